// Modal dialogs on GTK: MUI_Request answers with the gadget clicked (and
// 0 when the window manager closes it); the file requester is a file
// chooser whose choice comes back split into drawer and file.
#include "test_gtk_support.h"

#include "platform/Asl.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace gtktest;

namespace {

// The requests block in a loop of their own until they are answered. A test therefore schedules
// its action first and then makes the call; the action runs from inside that loop.
class GtkDialogTest : public GtkTest {
protected:
    // Runs action inside the dialog's own loop once a dialog is up.
    static void WhenDialogShows(std::function<void(GtkWidget*)> action)
    {
        // The timer callback is a plain C function pointer and cannot capture, so the action
        // travels as a heap copy that outlives this call. Whatever it captures by reference stays
        // valid while the test waits in the request.
        auto* pending = new std::function<void(GtkWidget*)>(std::move(action));
        g_timeout_add(20, [](gpointer data) -> gboolean {
            auto* act = static_cast<std::function<void(GtkWidget*)>*>(data);
            GList* tops = gtk_window_list_toplevels();
            GtkWidget* dialog = nullptr;
            for (GList* l = tops; l; l = l->next) {
                // A dialog counts only once it is mapped; until then the timer keeps polling every
                // 20 ms.
                if (GTK_IS_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
                    dialog = GTK_WIDGET(l->data);
            }
            // Only the list belongs to the caller, not the windows in it.
            g_list_free(tops);
            if (!dialog)
                return G_SOURCE_CONTINUE;
            (*act)(dialog);
            // Freeing the action goes together with removing the timer, so it runs exactly once.
            delete act;
            return G_SOURCE_REMOVE;
        }, pending);
    }

    static GtkWidget* ButtonLabelled(GtkWidget* dialog, const char* label)
    {
        // The button area is found through the button with response 0, so the dialog must have
        // one. The result is null when no label matches.
        GtkWidget* area = gtk_widget_get_parent(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0));
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(area));
        GtkWidget* found = nullptr;
        for (GList* b = buttons; b; b = b->next) {
            if (GTK_IS_BUTTON(b->data) && g_strcmp0(gtk_button_get_label(GTK_BUTTON(b->data)), label) == 0)
                found = GTK_WIDGET(b->data);
        }
        g_list_free(buttons);
        return found;
    }
};

TEST_F(GtkDialogTest, RequestAnswersWithTheGadgetClicked)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    std::string shownText;
    WhenDialogShows([&](GtkWidget* dialog) {
        gchar* text = nullptr;
        g_object_get(dialog, "text", &text, nullptr);
        // The property can be null, and a std::string must not be built from a null pointer.
        shownText = text ? text : "";
        g_free(text);
        GtkWidget* button = ButtonLabelled(dialog, "Discard");
        ASSERT_NE(button, nullptr);
        RealClick(button, 4, 4);
    });
    LONG answer = MUI_Request(app_, window, 0, nullptr, "*Save|Discard|Cancel", "The drawing has changed");
    // Gadgets count from 1 at the left and the last one is 0: Save is 1, Discard 2, Cancel 0. The
    // star is a marker and not part of the label.
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(shownText, "The drawing has changed");
}

TEST_F(GtkDialogTest, RequestClosedByTheWindowManagerIsTheLastGadget)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    WhenDialogShows([](GtkWidget* dialog) {
        GdkEvent* del = gdk_event_new(GDK_DELETE);
        // Freeing the event drops a reference to its window, so one is taken here for it to give
        // back.
        del->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
        gtk_main_do_event(del);
        gdk_event_free(del);
    });
    EXPECT_EQ(MUI_Request(app_, window, 0, nullptr, "*Save|Discard|Cancel", "The drawing has changed"), 0);
}

TEST_F(GtkDialogTest, FileRequesterIsAModalChooser)
{
    Object* window = OpenWindowWith(nullptr);
    ASSERT_TRUE(Mapped(window));
    std::string dir = settings_ + "/drawings";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/plan.svg") << "<svg/>";
    // Starts with the opposite of the expected value, so the check below also proves that the
    // action ran.
    bool saveMode = true;
    std::string title;
    WhenDialogShows([&](GtkWidget* dialog) {
        saveMode = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE;
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(dialog)));
        gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), (dir + "/plan.svg").c_str());
        // The chooser reads the folder on its own time; it takes the choice once it shows the file.
        g_timeout_add(20, [](gpointer chooser) -> gboolean {
            // Allows 500 tries of 20 ms, about 10 seconds, and then cancels, so a file that never
            // appears fails the test instead of blocking it.
            static int tries = 0;
            gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
            bool ready = chosen && g_str_has_suffix(chosen, "plan.svg");
            g_free(chosen);
            if (!ready && ++tries < 500)
                return G_SOURCE_CONTINUE;
            gtk_dialog_response(GTK_DIALOG(chooser), ready ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
            return G_SOURCE_REMOVE;
        }, dialog);
    });
    FileRequester* request = AllocAslRequestTags(ASL_FileRequest, ASLFR_TitleText, "Open drawing",
                                                 ASLFR_InitialDrawer, dir.c_str(), ASLFR_InitialFile, "", TAG_DONE);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(AslRequest(request, nullptr));
    EXPECT_FALSE(saveMode);
    EXPECT_EQ(title, "Open drawing");
    // The path is compared in canonical form, with links resolved.
    EXPECT_EQ(request->fr_Drawer, std::filesystem::canonical(dir).string());
    EXPECT_EQ(request->fr_File, "plan.svg");

    // An action serves one dialog only, so the second request needs its own. It reuses the same
    // requester, which is why that is freed last.
    WhenDialogShows([](GtkWidget* dialog) { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL); });
    EXPECT_FALSE(AslRequest(request, nullptr));
    EXPECT_EQ(request->fr_File, "plan.svg") << "a cancel keeps the last choice";
    FreeAslRequest(request);
}

} // namespace
