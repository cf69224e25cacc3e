// A real drag of a row of the object tree onto another, with the pointer
// of an X server (xdotool) on the GTK tree view. Skips without a display,
// without GTK or without xdotool.
//
// The pointer is shared by everything on one X server, and other GUI tests
// may run at the same time: the test starts an X server of its own when it
// can (Xvfb), so no other test moves its pointer in the middle of the drag.
#include "test_object_window_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Layer.h"
#include "platform/GtkBackend.h"
#include "platform/GtkMirror.h"
#include "platform/GtkWindowView.h"
#include "platform/MuiHeadless.h"

using namespace objwintest;

namespace {

// Runs the GLib loop until done() holds; the limit only guards against a
// hang, it measures nothing.
bool RunUntil(const std::function<bool()>& done, int limitMilliseconds = 10000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void Drain()
{
    gdk_display_sync(gdk_display_get_default());
    for (int i = 0; i < 500 && g_main_context_pending(nullptr); ++i)
        g_main_context_iteration(nullptr, FALSE);
}

bool HaveCommand(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb of our own; it tells the display number it took once it accepts
// clients. It serves GTK for the rest of the process (GTK keeps its display
// open) and is stopped when the process ends.
class PrivateServer {
public:
    ~PrivateServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }

    // The display name, or "" when no server could be started.
    const std::string& Start()
    {
        if (pid > 0 || tried)
            return display;
        tried = true;
        int fds[2];
        if (pipe(fds) != 0)
            return display;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd waitFor{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&waitFor, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
        return display;
    }

private:
    pid_t pid = -1;
    bool tried = false;
    std::string display;
};

PrivateServer privateServer;

class ObjectTreeGtkDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveCommand("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        // GTK can open one display per process: use the shared one when it
        // is already open.
        if (!gdk_display_get_default() && HaveCommand("Xvfb")) {
            const std::string& display = privateServer.Start();
            if (!display.empty())
                setenv("DISPLAY", display.c_str(), 1);
        }
        if (!getenv("DISPLAY") || !mui::gtk::GtkAvailable())
            GTEST_SKIP() << "no display for GTK";
        TakeTurnOnDisplay();
        mui::SetBackend(mui::gtk::MakeGtkBackend());
        ASSERT_NE(mui::gtk::GtkBackend::Current(), nullptr);
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"ObjectWindow", CreateObjectWindowClass},
                                           {"ObjectListtree", CreateObjectListtreeClass}};
        CreateClassesFrom(table, 2);
    }

    void TearDown() override
    {
        if (app)
            MUI_DisposeObject(app);
        if (display)
            MUI_DisposeObject(display);
        if (mui::gtk::GtkBackend::Current()) {
            mui::headless::Reset();
            Drain();
        }
        DeleteClasses();
        if (lockFile >= 0) {
            flock(lockFile, LOCK_UN);
            close(lockFile);
        }
        for (GL_Object* o : objects) {
            o->GL_Object::DeleteFiller();
            delete o;
        }
    }

    // On a display shared with other GUI tests, the tests of the GUI layer
    // take turns by a lock named after the display; so does this one.
    void TakeTurnOnDisplay()
    {
        std::string display = getenv("DISPLAY");
        for (char& c : display) {
            if (c == '/' || c == ':')
                c = '_';
        }
        lockFile = open(("/tmp/penumbrix-gtk-tests" + display + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFile >= 0)
            flock(lockFile, LOCK_EX);
    }

    // Where a row of the GTK view is on the screen, for the pointer.
    bool RowOnScreen(GtkTreeView* view, const char* path, double within, int& x, int& y)
    {
        GtkTreePath* p = gtk_tree_path_new_from_string(path);
        GdkRectangle area{};
        gtk_tree_view_get_background_area(view, p, nullptr, &area);
        gtk_tree_path_free(p);
        GdkWindow* bin = gtk_tree_view_get_bin_window(view);
        if (!bin || area.height <= 0)
            return false;
        int ox = 0, oy = 0;
        gdk_window_get_origin(bin, &ox, &oy);
        x = ox + area.x + 30;
        y = oy + area.y + static_cast<int>(area.height * within);
        return true;
    }

    static void Pointer(const std::string& action)
    {
        std::string command = "xdotool " + action;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Drain();
    }

    int lockFile = -1;
    Object* app = nullptr;
    Object* display = nullptr;
    std::vector<GL_Object*> objects;
};

} // namespace

TEST_F(ObjectTreeGtkDrag, DraggingARowOntoTheUpperHalfOfAnotherPutsItBeforeThatObject)
{
    // Project, then the layer with A, B, C: the rows "0", "1", "1:0" ...
    auto* project = new GL_Project("Drag.svg", 210.0, 297.0);
    GL_List* layer = project->GetActiveLayer();
    GL_Rectangle* a = Rect("A");
    GL_Rectangle* b = Rect("B");
    GL_Rectangle* c = Rect("C");
    objects = {project, layer, a, b, c};
    project->Add(a);
    project->Add(b);
    project->Add(c);
    project->SetModified(0);

    Object* window = NewObject(FindClass("ObjectWindow"), nullptr, MUIA_Window_Height, 700, TAG_DONE);
    ASSERT_NE(window, nullptr);
    app = MUI_NewObject(MUIC_Application, MUIA_Application_Base, "OBJTREEDRAG", MUIA_Application_Window, window,
                        TAG_DONE);
    ASSERT_NE(app, nullptr);
    display = NewStandInDisplay(project);
    set(window, MUIA_Window_Open, TRUE);
    DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);
    auto* d = static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), window));

    mui::gtk::GtkWindowView* view = mui::gtk::GtkBackend::Current()->ViewOf(window);
    ASSERT_NE(view, nullptr);
    mui::gtk::GtkMirror* mirror = mui::gtk::GtkBackend::Current()->MirrorFor(d->tree);
    ASSERT_NE(mirror, nullptr);
    GtkWidget* scroller = mirror->Widget();
    ASSERT_TRUE(GTK_IS_BIN(scroller));
    auto* tree = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(scroller)));
    ASSERT_TRUE(RunUntil([&] {
        return gtk_widget_get_mapped(GTK_WIDGET(view->Toplevel())) && gtk_widget_get_mapped(GTK_WIDGET(tree)) &&
               gtk_tree_view_get_bin_window(tree) && !g_main_context_pending(nullptr);
    }));
    Drain();

    int fromX = 0, fromY = 0, toX = 0, toY = 0;
    ASSERT_TRUE(RowOnScreen(tree, "1:2", 0.5, fromX, fromY));   // C
    ASSERT_TRUE(RowOnScreen(tree, "1:0", 0.2, toX, toY));       // the upper part of A

    Pointer("mousemove --sync " + std::to_string(fromX) + " " + std::to_string(fromY));
    Pointer("mousedown 1");
    ASSERT_TRUE(RunUntil([&] {
        auto* active = reinterpret_cast<MUIS_Listtree_TreeNode*>(XGET(d->tree, MUIA_Listtree_Active));
        return active && active->tn_User == c;
    })) << "the pressed row becomes the active entry";
    Pointer("mousemove --sync " + std::to_string(fromX) + " " + std::to_string(fromY - 12));
    Pointer("mousemove --sync " + std::to_string(toX) + " " + std::to_string(toY + 2));
    Pointer("mousemove --sync " + std::to_string(toX) + " " + std::to_string(toY));
    Pointer("mouseup 1");
    ASSERT_TRUE(RunUntil([&] { return layer->GetChild(0) == c; })) << "the drop did not arrive";
    Drain();

    EXPECT_EQ(layer->GetChild(1), a);
    EXPECT_EQ(layer->GetChild(2), b);
    EXPECT_EQ(project->IsModified(), 1);
    EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), reinterpret_cast<IPTR>(c));
    // The view shows the new order.
    GtkTreeModel* model = gtk_tree_view_get_model(tree);
    GtkTreeIter iter;
    GtkTreePath* first = gtk_tree_path_new_from_string("1:0");
    ASSERT_TRUE(gtk_tree_model_get_iter(model, &iter, first));
    gtk_tree_path_free(first);
    gchar* name = nullptr;
    gtk_tree_model_get(model, &iter, 3, &name, -1);   // the name column's text
    EXPECT_STREQ(name, "C");
    g_free(name);
}
