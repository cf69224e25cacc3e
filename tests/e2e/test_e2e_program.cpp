// The real program, started as a user starts it, on a private X server:
// its windows come up, a rectangle is drawn with the mouse, saved and the
// program quits through its menu; Ctrl-C ends it in order; without a
// display it says so.
#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "e2e_program.h"

#include <signal.h>

#include <filesystem>
#include <memory>

namespace {

using e2e::Geometry;
using e2e::Picture;
using e2e::Program;

bool IsDark(unsigned rgb)
{
    return ((rgb >> 16) & 0xff) < 90 && ((rgb >> 8) & 0xff) < 90 && (rgb & 0xff) < 90;
}

bool IsWhite(unsigned rgb)
{
    return ((rgb >> 16) & 0xff) > 235 && ((rgb >> 8) & 0xff) > 235 && (rgb & 0xff) > 235;
}

// A dark pixel within two pixels of (x, y) across a line that runs the other
// way (the outline is four pixels wide at the start's 4 pixels per mm).
bool DarkNear(const Picture& shot, int x, int y, bool horizontalLine)
{
    for (int d = -3; d <= 3; ++d) {
        if (IsDark(horizontalLine ? shot.Pixel(x, y + d) : shot.Pixel(x + d, y)))
            return true;
    }
    return false;
}

class EndToEnd : public e2e::ProgramTest {
protected:
    // The drawing window, the tool window and the object window are up.
    unsigned long WaitForWindows()
    {
        unsigned long drawing = program->WaitForWindow("^Unnamed\\.svg$");
        EXPECT_NE(0u, program->WaitForWindow("^Objects$")) << "the object window";
        EXPECT_NE(0u, program->WaitForWindow("^Penumbrix *$")) << "the tool window";
        return drawing;
    }

};

struct Point {
    int x, y;
};

// The middle of a tool button, found by its picture in the window's tool column.
bool FindToolButton(const Picture& shot, const Geometry& window, const char* image, Point& centre)
{
    Picture icon = e2e::LoadToolImage(image);
    if (!icon.Valid())
        return false;
    Geometry column{window.x, window.y, 140, window.height};
    int x = 0, y = 0;
    if (!e2e::FindImage(shot, icon, column, x, y))
        return false;
    centre = {x + icon.Width() / 2, y + icon.Height() / 2};
    return true;
}

// The canvas's top left corner: the first row of the window that is pure
// white over a long stretch (the page; bars and buttons are a lighter grey),
// and that row's first white pixel.
bool FindCanvas(const Picture& shot, const Geometry& window, Point& corner)
{
    auto page = [&](int x, int y) { return shot.Pixel(x, y) == 0xffffff; };
    const int left = window.x + 60, right = window.x + window.width - 20;
    for (int y = window.y + 20; y < window.y + window.height; ++y) {
        int white = 0;
        for (int x = left; x < right; ++x)
            white += page(x, y) ? 1 : 0;
        if (white < 300)
            continue;
        for (int x = left; x < right; ++x) {
            if (page(x, y + 5) && page(x + 1, y + 5) && page(x + 2, y + 5)) {
                // The page may begin left of where the search starts.
                while (x > window.x && page(x - 1, y + 5))
                    --x;
                corner = {x, y};
                return true;
            }
        }
    }
    return false;
}

std::string Move(Point p)
{
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
}

bool Overlap(const Geometry& a, const Geometry& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every tool's option bar shows in the tool window; however tall that
// grows, it never covers the object window's title, menu or tree.
TEST_F(EndToEnd, TheToolWindowStaysClearOfTheObjectWindow)
{
    unsigned long drawing = WaitForWindows();
    ASSERT_NE(0u, drawing);
    const unsigned long objects = program->WaitForWindow("^Objects$");
    EXPECT_FALSE(Overlap(program->GeometryOf(program->WaitForWindow("^Penumbrix *$")), program->GeometryOf(objects)))
        << "at the start";
    const Geometry window = program->GeometryOf(drawing);
    const Picture shot = program->WaitForScreen([&](const Picture& s) {
        Point p{};
        return FindToolButton(s, window, "align", p);
    });
    int chosen = 0;
    for (const char* tool : {"rect", "circle", "bezier", "arc", "line", "poly", "edit", "compound", "construct",
                             "align"}) {
        Point button{};
        if (!FindToolButton(shot, window, tool, button))
            continue;
        ++chosen;
        ASSERT_TRUE(program->Xdotool(Move(button) + " click 1"));
        // The tool window takes its new size, and the object window its
        // place, in a moment; a tool without options closes the tool window.
        bool clear = false;
        for (int tries = 0; tries < 30 && !clear; ++tries) {
            program->Xdotool("sleep 0.1");
            const unsigned long shown = program->WaitForWindow("^Penumbrix *$", 1);
            clear = !shown || !Overlap(program->GeometryOf(shown), program->GeometryOf(objects));
        }
        EXPECT_TRUE(clear) << "after choosing " << tool;
    }
    EXPECT_GE(chosen, 8) << "the tool buttons were found";
}

TEST_F(EndToEnd, DrawsARectangleSavesItAndQuitsThroughTheMenu)
{
    unsigned long drawing = WaitForWindows();
    ASSERT_NE(0u, drawing) << "the drawing window did not map";
    Geometry window = program->GeometryOf(drawing);
    ASSERT_GT(window.width, 200);

    Point lineButton{}, rectButton{};
    Picture shot = program->WaitForScreen([&](const Picture& s) { return FindToolButton(s, window, "rect", rectButton); });
    ASSERT_TRUE(FindToolButton(shot, window, "rect", rectButton)) << "no rectangle button";

    // Another tool first (when its button can be chosen), then the rectangle tool.
    if (FindToolButton(shot, window, "line", lineButton)) {
        EXPECT_LT(rectButton.y, lineButton.y) << "the rectangle tool comes first";
        ASSERT_TRUE(program->Xdotool(Move(lineButton) + " click 1"));
    }
    ASSERT_TRUE(program->Xdotool(Move(rectButton) + " click 1"));

    Point canvas{};
    ASSERT_TRUE(FindCanvas(shot, window, canvas)) << "no page in the drawing window";
    // Clear of the grid points (every 40 pixels) so nothing snaps.
    Point a{canvas.x + 100, canvas.y + 100}, b{canvas.x + 260, canvas.y + 220};
    ASSERT_TRUE(program->Xdotool(Move(a) + " click 1"));
    ASSERT_TRUE(program->Xdotool(Move({a.x + 50, a.y + 40})));
    ASSERT_TRUE(program->Xdotool(Move({b.x - 20, b.y - 10})));
    ASSERT_TRUE(program->Xdotool(Move(b) + " click 1"));

    const int midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
    auto rectangleShown = [&](const Picture& s) {
        return DarkNear(s, midX, a.y, true) && DarkNear(s, midX, b.y, true) && DarkNear(s, a.x, midY, false) &&
               DarkNear(s, b.x, midY, false);
    };
    shot = program->WaitForScreen(rectangleShown);
    EXPECT_TRUE(rectangleShown(shot)) << "the four sides of the rectangle";
    EXPECT_TRUE(IsWhite(shot.Pixel(midX, midY))) << "an outline, not filled";
    EXPECT_FALSE(DarkNear(shot, a.x - 30, midY, false)) << "nothing beside it";

    // "Save" under the new drawing's name, in the folder the program runs in.
    ASSERT_TRUE(program->Xdotool("windowfocus --sync " + std::to_string(drawing) + " key ctrl+s"));
    const std::string saved = program->Folder() + "/Unnamed.svg";
    if (program->WaitForWindow("^Save drawing$", 20)) {
        ASSERT_TRUE(program->Xdotool("key Return"));
    }
    for (int tries = 0; tries < 50 && !std::filesystem::exists(saved); ++tries)
        program->Xdotool("sleep 0.2");
    std::string svg = e2e::ReadFile(saved);
    EXPECT_NE(std::string::npos, svg.find("pq:rect=\"1\"")) << svg;

    // Project > Quit: the last menu entry.
    ASSERT_TRUE(program->Xdotool(Move({window.x + 25, window.y + 10}) + " click 1"));
    program->Xdotool("sleep 0.5 key Up sleep 0.2 key Return");
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(60, code)) << "the program did not quit";
    EXPECT_EQ(0, code);
}

TEST_F(EndToEnd, CtrlCEndsTheProgramInOrder)
{
    ASSERT_NE(0u, WaitForWindows());
    program->Signal(SIGINT);
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(60, code)) << "still running after Ctrl-C";
    EXPECT_EQ(0, code);
    EXPECT_EQ(std::string::npos, program->Stderr().find("ERROR")) << program->Stderr();
}

TEST(EndToEndStart, WithoutADisplayItSaysSoAndEndsWith20)
{
    if (!std::filesystem::exists(e2e::ProgramPath()))
        GTEST_SKIP() << "the program was not built";
    Program program(":0");
    program.UnsetEnv("DISPLAY");
    program.UnsetEnv("WAYLAND_DISPLAY");
    ASSERT_TRUE(program.Start());
    int code = -1;
    ASSERT_TRUE(program.WaitForExit(60, code));
    EXPECT_EQ(20, code);
    EXPECT_NE(std::string::npos, program.Stderr().find("needs a graphical display")) << program.Stderr();
}

TEST(EndToEndStart, ADisplayThatCannotBeOpenedEndsWith20)
{
    if (!std::filesystem::exists(e2e::ProgramPath()))
        GTEST_SKIP() << "the program was not built";
    int number = 4999;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    Program program(":" + std::to_string(number));
    ASSERT_TRUE(program.Start());
    int code = -1;
    ASSERT_TRUE(program.WaitForExit(60, code));
    EXPECT_EQ(20, code);
    EXPECT_NE(std::string::npos, program.Stderr().find("cannot open the display")) << program.Stderr();
}

} // namespace

namespace {

// As on a desktop without a session bus: no settings backend is named and
// none can be reached.
class NoSessionBus : public EndToEnd {
protected:
    void Prepare(Program& p) override
    {
        p.UnsetEnv("GSETTINGS_BACKEND");
        p.UnsetEnv("DBUS_SESSION_BUS_ADDRESS");
        std::filesystem::create_directories(p.Folder() + "/run");
        p.SetEnv("XDG_RUNTIME_DIR=" + p.Folder() + "/run");
    }
};

TEST_F(NoSessionBus, TheFileChooserLeavesStandardErrorReadable)
{
    unsigned long drawing = WaitForWindows();
    ASSERT_NE(0u, drawing);
    ASSERT_TRUE(program->Xdotool("windowfocus --sync " + std::to_string(drawing) + " key ctrl+o"));
    unsigned long chooser = program->WaitForWindow("^Open drawing$");
    ASSERT_NE(0u, chooser) << "no file chooser";
    ASSERT_TRUE(program->Xdotool("windowfocus --sync " + std::to_string(chooser) + " key Escape"));
    ASSERT_TRUE(program->Xdotool("windowfocus --sync " + std::to_string(drawing) + " key ctrl+q"));
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(60, code)) << "the program did not quit";
    EXPECT_EQ(0, code);
    const std::string errors = program->Stderr();
    EXPECT_EQ(errors.find("dconf"), std::string::npos) << errors.substr(0, 2000);
    EXPECT_EQ(errors.find("GSettings"), std::string::npos) << errors.substr(0, 2000);
}

} // namespace
