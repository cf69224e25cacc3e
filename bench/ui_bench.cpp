// The program as a user has it: the application with its tool window,
// object window and one drawing window on the GTK backend. For one drawing
// file it times
//
//   read    the SVG reader alone on the file;
//   open    loading the file into the drawing window (read, the object
//           tree, the first render) until both windows have painted;
//   add     one rectangle drawn with the rectangle tool (click, move, click);
//   move    that rectangle moved with the edit tool (click on its centre,
//           move, click);
//   delete  one object deleted through the tree (its row clicked, then
//           "Delete").
//
// Each action counts from the first event until GTK has painted what it
// changed; time the main loop spends waiting in poll(), and the pauses
// between the user's events, are left out, so the figure is the work, not
// the frame clock's pacing. Medians over ROUNDS
// rounds, printed as one line of key=value pairs, milliseconds:
//
//   ui_bench IN.svg [ROUNDS] [--open-only | --edits-per-open=K]
//   read_ms=.. open_ms=.. add_ms=.. move_ms=.. delete_ms=.. objects=..
//
// Needs a display (bench/run starts Xvfb when there is none).
#include "app/Application.h"
#include "app/ClassTable.h"
#include "app/Display.h"
#include "app/DocumentActions.h"
#include "app/ProgramServices.h"
#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"
#include "model/GL_Project.h"
#include "panels/ObjectGUIGroup.h"
#include "panels/ObjectWindow.h"
#include "platform/Exec.h"
#include "platform/GtkBackend.h"
#include "platform/GtkWindowView.h"
#include "platform/Mui.h"
#include "platform/MuiBackend.h"
#include "render/RenderBuffer.h"
#include "tools/BaseTool.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ------------------------------------------------------------ waiting left out

GPollFunc systemPoll = nullptr;
double waitedMs = 0;

gint TimedPoll(GPollFD* fds, guint count, gint timeout)
{
    Clock::time_point start = Clock::now();
    gint result = systemPoll(fds, count, timeout);
    waitedMs += Since(start);
    return result;
}

int paints = 0;

void CountPaint(GdkFrameClock*, gpointer)
{
    ++paints;
}

// ------------------------------------------------------------ the program

struct Program {
    Object* app = nullptr;
    Object* objectWindow = nullptr;
    Object* canvas = nullptr;
    Object* canvasWindow = nullptr;
    Object* tree = nullptr;
    std::vector<GdkFrameClock*> clocks;
};

Object* NewOfClass(const char* name)
{
    IClass* cl = FindClass(name);
    return cl ? NewObject(cl, nullptr, TAG_DONE) : nullptr;
}

bool Start(Program& p)
{
    if (!OpenLibrary("muimaster.library", 20) || !mui::gtk::GtkAvailable())
        return false;
    std::setlocale(LC_NUMERIC, "C");
    CreateClasses();
    ObjectGUIGroup::RegisterPagePanelHook();
    ConnectProgramServices();
    Object* menu = MUI_MakeObject(MUIO_MenustripNM, AppMenuStrip(), 1);
    p.app = NewObject(FindClass("Application"), nullptr, MUIA_Application_Title, "Penumbrix ",
                      MUIA_Application_Base, "PENUMBRIXUIBENCH", MUIA_Application_Menustrip, menu, TAG_DONE);
    if (!p.app)
        return false;
    appObject = p.app;
    Object* toolWindow = NewOfClass("ToolWindow");
    p.objectWindow = NewOfClass("ObjectWindow");
    if (!toolWindow || !p.objectWindow)
        return false;
    set(p.app, MUIA_Application_ToolWindow, toolWindow);
    DoMethod(p.app, OM_ADDMEMBER, toolWindow);
    set(p.app, MUIA_Application_ObjectWindow, p.objectWindow);
    DoMethod(p.app, OM_ADDMEMBER, p.objectWindow);
    set(toolWindow, MUIA_Window_Open, TRUE);
    set(p.objectWindow, MUIA_Window_Open, TRUE);
    defaultScreen = reinterpret_cast<Screen*>(XGET(toolWindow, MUIA_Window_Screen));
    Object* window = NewDisplayWindow();
    if (!window)
        return false;
    DoMethod(p.app, MUIM_Application_AddDisplayWindow, window);
    p.canvas = reinterpret_cast<Object*>(XGET(p.app, MUIA_Application_ActiveDisplay));
    p.canvasWindow = p.canvas ? _win(p.canvas) : nullptr;
    p.tree = static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), p.objectWindow))->tree;
    for (Object* w : {p.objectWindow, p.canvasWindow}) {
        auto* view = mui::gtk::GtkBackend::Current()->ViewOf(w);
        if (!view)
            return false;
        GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(view->Toplevel()));
        g_signal_connect(clock, "after-paint", G_CALLBACK(CountPaint), nullptr);
        p.clocks.push_back(clock);
    }
    return p.canvas && p.canvasWindow;
}

// Runs the main loop until the windows have painted what changed (or
// nothing more comes) and nothing is pending.
void Settle()
{
    int before = paints;
    Clock::time_point start = Clock::now();
    while (Since(start) < 400 && (paints < before + 2 || g_main_context_pending(nullptr)))
        g_main_context_iteration(nullptr, paints < before + 2);
    while (g_main_context_pending(nullptr))
        g_main_context_iteration(nullptr, FALSE);
}

template <typename Action>
double Timed(Action action)
{
    Settle();
    double waitedBefore = waitedMs;
    Clock::time_point start = Clock::now();
    action();
    Settle();
    return Since(start) - (waitedMs - waitedBefore);
}

// ------------------------------------------------------------ the user

void Deliver(Program& p, ULONG eventClass, UWORD code, double xmm, double ymm)
{
    Display* display = Display::Of(p.canvas);
    IntuiMessage message{};
    message.Class = eventClass;
    message.Code = code;
    message.MouseX = static_cast<WORD>(_mleft(p.canvas) + display->GetRenderBuffer()->ToPixelX(xmm));
    message.MouseY = static_cast<WORD>(_mtop(p.canvas) + display->GetRenderBuffer()->ToPixelY(ymm));
    mui::DeliverInput(p.canvasWindow, message);
    // The canvas passes a move on only some time after the last one. The
    // pause is waiting, like the main loop's in poll(): left out.
    const Clock::time_point pause = Clock::now();
    g_usleep(2000);
    waitedMs += Since(pause);
}

void ClickAt(Program& p, double x, double y)
{
    Deliver(p, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x, y);
    Deliver(p, IDCMP_MOUSEBUTTONS, SELECTDOWN, x, y);
    Deliver(p, IDCMP_MOUSEBUTTONS, SELECTUP, x, y);
}

// The row deleted: the middle of the first layer of 1,000 objects.
constexpr size_t kVictimRow = 125;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int CountObjects(GL_List* list)
{
    int count = 0;
    for (GL_Object* child : list->GetChildren()) {
        ++count;
        if (auto* inner = (child->GetKind() & OBJKIND_LIST) ? dynamic_cast<GL_List*>(child) : nullptr)
            count += CountObjects(inner);
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_bench IN.svg [ROUNDS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // For profiling the open alone.
    const bool openOnly = argc > 3 && std::string(argv[3]) == "--open-only";
    // For profiling the edits: K rounds of add, move and delete after each open.
    const std::string editsFlag = "--edits-per-open=";
    const int editsPerOpen = argc > 3 && std::string(argv[3]).rfind(editsFlag, 0) == 0
                                 ? std::max(1, std::atoi(argv[3] + editsFlag.size()))
                                 : 1;
    systemPoll = g_main_context_get_poll_func(nullptr);
    g_main_context_set_poll_func(nullptr, TimedPoll);
    Program p;
    if (!Start(p)) {
        std::fprintf(stderr, "ui_bench: the program could not start (no display?)\n");
        return 1;
    }
    Display* display = Display::Of(p.canvas);
    std::vector<double> reads, opens, adds, moves, deletes;
    int objects = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string error;
        Clock::time_point start = Clock::now();
        GL_Project* alone = DocumentActions::ReadDrawing(path, *display->GetProject(), error);
        reads.push_back(Since(start));
        if (!alone) {
            std::fprintf(stderr, "ui_bench: %s\n", error.c_str());
            return 1;
        }
        // Left in memory, as the program leaves a drawing it replaced.
        opens.push_back(Timed([&] { DocumentActions(*display).Load(path); }));
        GL_Project* project = display->GetProject();
        objects = CountObjects(project);
        if (openOnly)
            continue;
        for (int edit = 0; edit < editsPerOpen; ++edit) {
            // In the middle of the page, 20 mm across.
            const double x = 100 + round + edit % 20, y = 140 + round + edit / 20;
            DoMethod(p.canvas, MUIM_Display_SetTool, TOOLINDEX_RECTANGLE);
            adds.push_back(Timed([&] {
                ClickAt(p, x, y);
                Deliver(p, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x + 10, y + 7);
                ClickAt(p, x + 20, y + 14);
            }));
            DoMethod(p.canvas, MUIM_Display_SetTool, TOOLINDEX_EDIT);
            moves.push_back(Timed([&] {
                ClickAt(p, x + 10, y + 7);
                Deliver(p, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x + 15, y + 9);
                Deliver(p, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x + 20, y + 11);
                ClickAt(p, x + 20, y + 11);
            }));
            // The same row of the first layer at every size: generate_drawing
            // writes the same first objects whatever the count, so the
            // object deleted is the same, and the figures compare the
            // drawing around it (the middle of a smaller layer).
            GL_List* layer = dynamic_cast<GL_List*>(project->GetChildren().empty() ? nullptr : project->GetChildren().front());
            const size_t children = layer ? layer->GetChildren().size() : 0;
            GL_Object* victim = children ? *std::next(layer->GetChildren().begin(),
                                                      long(std::min(kVictimRow, children / 2)))
                                         : nullptr;
            APTR row = victim ? reinterpret_cast<APTR>(DoMethod(p.tree, MUIM_ObjectListtree_FindNode, victim)) : nullptr;
            if (row) {
                deletes.push_back(Timed([&] {
                    set(p.tree, MUIA_Listtree_Active, row);
                    DoMethod(p.objectWindow, MUIM_ObjectWindow_DeleteEntry);
                }));
            }
            DoMethod(p.canvas, MUIM_Display_SetTool, TOOLINDEX_RECTANGLE);
        }
    }
    std::printf("read_ms=%.3f open_ms=%.3f add_ms=%.3f move_ms=%.3f delete_ms=%.3f objects=%d\n", Median(reads),
                Median(opens), Median(adds), Median(moves), Median(deletes), objects);
    std::fflush(stdout);
    // The program's own shutdown is not measured; leave at once.
    std::_Exit(0);
}
