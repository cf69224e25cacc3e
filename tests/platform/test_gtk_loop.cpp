// The main loop on GTK: MUIM_Application_NewInput hands back a signal mask,
// Wait sleeps in GLib until something happens, and Ctrl-C in the terminal
// ends the wait.
#include "test_gtk_support.h"

#include "platform/Exec.h"

#include <csignal>

using namespace gtktest;

namespace {

class GtkLoopTest : public GtkTest {};

TEST_F(GtkLoopTest, WaitReturnsWhenAGtkEventWasHandled)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    ULONG signals = 0;
    DoMethod(app_, MUIM_Application_NewInput, &signals);
    ASSERT_NE(signals, 0u) << "the loop waits for the backend's signal rather than spinning";
    // A pushed method waits for the next input round, which a GTK event starts.
    Object* target = MUI_NewObject(MUIC_Notify, TAG_DONE);
    DoMethod(app_, MUIM_Application_PushMethod, target, 3, MUIM_Set, MUIA_UserData, 5);
    g_timeout_add(30, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr);
    ULONG got = Wait(signals | SIGBREAKF_CTRL_C);
    EXPECT_TRUE(got & signals);
    DoMethod(app_, MUIM_Application_NewInput, &signals);
    EXPECT_EQ(XGET(target, MUIA_UserData), 5u);
    MUI_DisposeObject(target);
}

TEST_F(GtkLoopTest, CtrlCEndsTheWait)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    InstallBreakHandler();
    ULONG signals = 0;
    DoMethod(app_, MUIM_Application_NewInput, &signals);
    // While Wait blocks, the terminal's Ctrl-C arrives.
    g_timeout_add(30, [](gpointer) -> gboolean {
        std::raise(SIGINT);
        return G_SOURCE_REMOVE;
    }, nullptr);
    ULONG got = 0;
    do {
        got = Wait(SIGBREAKF_CTRL_C);
    } while (!(got & SIGBREAKF_CTRL_C));
    EXPECT_TRUE(got & SIGBREAKF_CTRL_C);
    RemoveBreakHandler();
}

} // namespace
