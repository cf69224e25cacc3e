// The real program's tools on a private X server: right after a tool change
// the pointer over an object shows what a click would do, and a group read
// from a file is dragged with the edit tool while the object window shows
// its members.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include "ProgramTest.h"
#include "e2e_program.h"
#include "files/SvgReader.h"
#include "files/SVGSaver.h"
#include "model/GL_Compound.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ObjectTypes.h"

#include <string>


namespace {

using e2e::Geometry;
using e2e::Picture;
using e2e::WaitUntil;
using Spot = e2e::ScreenPoint;

// The pointer's shape on the display: its name, or its serial for a shape
// without one (the default arrow).
std::string PointerShape(const std::string& display)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return "";
    std::string shape;
    int major = 4, minor = 0; // the extension answers cursor names from version 2 on
    if (!XFixesQueryVersion(x, &major, &minor)) {
        XCloseDisplay(x);
        return "";
    }
    if (XFixesCursorImage* cursor = XFixesGetCursorImage(x)) {
        shape = cursor->name && *cursor->name ? cursor->name : "#" + std::to_string(cursor->cursor_serial);
        XFree(cursor);
    }
    XCloseDisplay(x);
    return shape;
}

// The page is pure white; the grid and outlines on it are dark. Anything
// else (the window's own grey) lies outside the canvas.
bool OnPage(unsigned rgb)
{
    const unsigned r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    return rgb == 0xffffff || (r < 90 && g < 90 && b < 90);
}

// The screen point of the page's top left corner: from the middle of the
// window, left and up over the page until it ends.
bool FindPageOrigin(const Picture& shot, const Geometry& window, Spot& origin)
{
    Spot p{window.x + window.width / 2, window.y + window.height / 2};
    if (!OnPage(shot.Pixel(p.x, p.y)))
        return false;
    int x = p.x;
    while (x > window.x && OnPage(shot.Pixel(x - 1, p.y)))
        --x;
    int y = p.y;
    while (y > window.y && OnPage(shot.Pixel(p.x, y - 1)))
        --y;
    origin = {x, y};
    return true;
}

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t type = 0;
    size_t members = 0;
};

// The first object of a file as the program's reader reads it.
Box FirstObjectIn(const std::string& path)
{
    Box found;
    GL_Project project("read", 210.0, 297.0);
    project.RemoveAll();
    if (!LoadSvg(path.c_str(), &project).ok)
        return found;
    for (GL_Object* layer : project.GetChildren()) {
        for (GL_Object* object : static_cast<GL_List*>(layer)->GetChildren()) {
            const BBox& b = object->GetBox();
            found = {b.x1, b.y1, b.x2, b.y2, object->GetType(),
                     object->GetType() == OBJTYPE_COMPOUND ? static_cast<GL_List*>(object)->Count() : 0};
            project.DeleteFiller();
            return found;
        }
    }
    return found;
}

// A group of two rectangles, (20, 20) to (50, 40) mm, saved as a drawing.
// No outline passes the group's centre, so that only its handle is caught
// there.
bool WriteGroup(const std::string& path)
{
    GL_Project project("group.svg", 210.0, 297.0);
    auto* group = new GL_Compound;
    auto* first = new GL_Rectangle;
    first->SetCorner1(20, 20);
    first->SetCorner2(40, 28);
    auto* second = new GL_Rectangle;
    second->SetCorner1(30, 25);
    second->SetCorner2(50, 40);
    group->Add(first);
    group->Add(second);
    project.Add(group);
    SVGSaver saver;
    const bool saved = saver.SaveTo(&project, path) != 0;
    project.DeleteFiller();
    return saved;
}

class ToolsEndToEnd : public e2e::ProgramTest {
protected:
    // A tool's button in the drawing window, found by its picture.
    Spot ToolButton(const Geometry& window, const std::string& image)
    {
        Spot at{-1, -1};
        const Picture picture = e2e::LoadToolImage(image);
        const Picture shot = program->Screenshot();
        int x = 0, y = 0;
        if (picture.Valid() && e2e::FindImage(shot, picture, window, x, y))
            at = {x + picture.Width() / 2, y + picture.Height() / 2};
        return at;
    }

    // Screen point of a point of the page at 100 % (4 pixels per mm).
    Spot At(double xmm, double ymm) const
    {
        return {origin.x + static_cast<int>(xmm * 4.0 + 0.5), origin.y + static_cast<int>(ymm * 4.0 + 0.5)};
    }

    Spot origin{0, 0};
};

TEST_F(ToolsEndToEnd, AGroupIsDraggedWithTheObjectWindowOpenAndThePointerShowsTheGrip)
{
    unsigned long drawing = program->WaitForWindow("^Unnamed\\.svg$");
    ASSERT_NE(0u, drawing) << "the drawing window did not map";
    ASSERT_NE(0u, program->WaitForWindow("^Objects$")) << "the object window did not map";
    const std::string file = program->Folder() + "/group.svg";
    ASSERT_TRUE(WriteGroup(file));
    ASSERT_EQ(FirstObjectIn(file).members, 2u) << e2e::ReadFile(file);

    Keys(drawing, "ctrl+o");
    ASSERT_NE(0u, program->WaitForWindow("^Open drawing$")) << "no file chooser";
    ASSERT_TRUE(program->Xdotool("sleep 0.5 type --delay 15 '" + file + "'"));
    ASSERT_TRUE(program->Xdotool("sleep 0.3 key Return"));
    ASSERT_NE(0u, program->WaitForWindow("^group\\.svg$")) << "the file was not opened";
    const Geometry window = program->GeometryOf(drawing);
    Picture shot = program->WaitForScreen([&](const Picture& s) { return FindPageOrigin(s, window, origin); });
    ASSERT_TRUE(FindPageOrigin(shot, window, origin)) << "no page in the drawing window";

    // The shape over the page with the rectangle tool; then the edit tool,
    // chosen by its button, and the pointer onto the group's centre handle
    // in one move.
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo(At(100, 100)) + " sleep 0.3 " + e2e::MoveTo(At(101, 100)) + " sleep 0.3"));
    const std::string plain = PointerShape(display->Name());
    const Spot edit = ToolButton(window, "edit");
    ASSERT_GE(edit.x, 0) << "no edit tool button";
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo(edit) + " click 1 sleep 1"));
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo(At(35, 30))));
    std::string overHandle;
    EXPECT_TRUE(WaitUntil([&] { return (overHandle = PointerShape(display->Name())) != plain; }))
        << "the pointer shape stays " << plain << " over the centre handle right after the tool change";
    EXPECT_EQ(overHandle, "move");

    // The drag, in small steps: the tree holds the group's members all along.
    ASSERT_TRUE(program->Xdotool("click 1"));
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(program->Xdotool(e2e::MoveTo(At(35 + step, 30 + step / 2.0)) + " sleep 0.03"));
    ASSERT_TRUE(program->Xdotool("click 1 sleep 0.3"));
    int code = 0;
    ASSERT_FALSE(program->WaitForExit(0, code)) << "the program ended during the drag: " << program->Stderr();

    // Saved back into its file: the group as the drag left it.
    Keys(drawing, "ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return FirstObjectIn(file).x1 > 30.0; })) << e2e::ReadFile(file);
    const Box box = FirstObjectIn(file);
    EXPECT_EQ(box.members, 2u);
    EXPECT_EQ(box.type, OBJTYPE_COMPOUND);
    EXPECT_NEAR(box.x1, 40.0, 0.5) << "moved by the drag, 20 mm to the right";
    EXPECT_NEAR(box.y1, 30.0, 0.5) << "and 10 mm down";
    EXPECT_NEAR(box.x2 - box.x1, 30.0, 1e-6);
    EXPECT_NEAR(box.y2 - box.y1, 20.0, 1e-6);
    EXPECT_FALSE(program->WaitForExit(0, code)) << program->Stderr();
}

} // namespace
