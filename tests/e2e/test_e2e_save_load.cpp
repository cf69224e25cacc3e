// The real program on a private X server: a rectangle drawn with the mouse
// is saved through the GTK file chooser, the file holds it, and opening the
// file again brings it back into the program.
#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "e2e_program.h"
#include "files/SvgReader.h"
#include "model/GL_Project.h"
#include "model/ObjectTypes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using e2e::Geometry;
using e2e::Picture;
using e2e::Program;
using e2e::WaitUntil;
using Point = e2e::ScreenPoint;

bool IsWhite(unsigned rgb)
{
    return ((rgb >> 16) & 0xff) > 235 && ((rgb >> 8) & 0xff) > 235 && (rgb & 0xff) > 235;
}

bool IsDark(unsigned rgb)
{
    return ((rgb >> 16) & 0xff) < 90 && ((rgb >> 8) & 0xff) < 90 && (rgb & 0xff) < 90;
}

// The page is shown around p: nearly every pixel of a short row is white
// (grid marks are small and far apart).
bool PageAround(const Picture& shot, Point p)
{
    int white = 0;
    for (int dx = -20; dx <= 20; ++dx)
        white += IsWhite(shot.Pixel(p.x + dx, p.y)) ? 1 : 0;
    return white >= 36;
}

// An outline crosses the column at x somewhere between y1 and y2.
bool DarkInColumn(const Picture& shot, int x, int y1, int y2)
{
    for (int y = y1; y <= y2; ++y) {
        if (IsDark(shot.Pixel(x, y)))
            return true;
    }
    return false;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Shape {
    int32_t type = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The objects of a file as the program's reader reads them.
std::vector<Shape> ShapesIn(const std::string& path)
{
    std::vector<Shape> shapes;
    GL_Project project("read", 210.0, 297.0);
    project.RemoveAll();
    if (!LoadSvg(path.c_str(), &project).ok)
        return shapes;
    for (GL_Object* layer : project.GetChildren()) {
        for (GL_Object* object : static_cast<GL_List*>(layer)->GetChildren()) {
            const BBox& box = object->GetBox();
            shapes.push_back({object->GetType(), box.x1, box.y1, box.x2, box.y2});
        }
    }
    project.DeleteFiller();
    return shapes;
}

class SaveLoadEndToEnd : public e2e::ProgramTest {
protected:
    // Types a full path into the file chooser titled title and takes it.
    void Choose(const std::string& title, const std::string& path, bool replaceProposedName)
    {
        ASSERT_NE(0u, program->WaitForWindow(title)) << "no file chooser " << title;
        // A save chooser proposes a name, its stem selected: all of it goes.
        if (replaceProposedName) {
            ASSERT_TRUE(program->Xdotool("key ctrl+a"));
        }
        ASSERT_TRUE(program->Xdotool("type --delay 15 '" + path + "'"));
        ASSERT_TRUE(program->Xdotool("sleep 0.3 key Return"));
    }

};

TEST_F(SaveLoadEndToEnd, ARectangleIsSavedThroughTheFileChooserAndOpenedAgain)
{
    unsigned long drawing = program->WaitForWindow("^Unnamed\\.svg$");
    ASSERT_NE(0u, drawing) << "the drawing window did not map";
    ASSERT_NE(0u, program->WaitForWindow("^Objects$")) << "the start-up did not end";
    const Geometry window = program->GeometryOf(drawing);
    const Point centre{window.x + window.width / 2, window.y + window.height / 2};
    Picture shot = program->WaitForScreen([&](const Picture& s) { return PageAround(s, centre); });
    ASSERT_TRUE(PageAround(shot, centre)) << "no page in the middle of the drawing window";

    // The rectangle tool is current in a new window: click, move, click.
    const Point a{centre.x - 90, centre.y - 50};
    const Point b{centre.x + 90, centre.y + 50};
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo(a) + " click 1"));
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo({a.x + 40, a.y + 30})));
    ASSERT_TRUE(program->Xdotool(e2e::MoveTo(b) + " click 1"));
    shot = program->WaitForScreen([&](const Picture& s) { return DarkInColumn(s, centre.x, a.y - 6, a.y + 6); });
    ASSERT_TRUE(DarkInColumn(shot, centre.x, a.y - 6, a.y + 6)) << "the rectangle is not shown";

    // A drawing that never had a file: "Save" asks for one.
    const std::string saved = program->Folder() + "/rect.svg";
    Keys(drawing, "ctrl+s");
    Choose("^Save drawing$", saved, true);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved); })) << "nothing was saved";
    EXPECT_NE(0u, program->WaitForWindow("^rect\\.svg$")) << "the title follows the file";
    EXPECT_FALSE(fs::exists(program->Folder() + "/Unnamed.svg"));

    const std::vector<Shape> shapes = ShapesIn(saved);
    ASSERT_EQ(shapes.size(), 1u) << e2e::ReadFile(saved);
    EXPECT_EQ(shapes[0].type, OBJTYPE_RECTANGLE);
    // 180 x 100 pixels at 4 pixels per millimetre, give or take a snap.
    EXPECT_NEAR(shapes[0].x2 - shapes[0].x1, 45.0, 3.0);
    EXPECT_NEAR(shapes[0].y2 - shapes[0].y1, 25.0, 3.0);

    // Opened again (unchanged, so no question), the rectangle is what the
    // program holds: "Save" writes it back over a spoilt copy of the file.
    const std::string copy = program->Folder() + "/copy.svg";
    fs::copy_file(saved, copy);
    Keys(drawing, "ctrl+o");
    Choose("^Open drawing$", copy, false);
    ASSERT_NE(0u, program->WaitForWindow("^copy\\.svg$")) << "the file was not opened";
    WriteFile(copy, "spoilt");
    Keys(drawing, "ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return ShapesIn(copy).size() == 1; })) << e2e::ReadFile(copy);
    const std::vector<Shape> readBack = ShapesIn(copy);
    EXPECT_EQ(readBack[0].type, OBJTYPE_RECTANGLE);
    EXPECT_NEAR(readBack[0].x1, shapes[0].x1, 1e-3);
    EXPECT_NEAR(readBack[0].y1, shapes[0].y1, 1e-3);
    EXPECT_NEAR(readBack[0].x2, shapes[0].x2, 1e-3);
    EXPECT_NEAR(readBack[0].y2, shapes[0].y2, 1e-3);

    // Nothing is left unsaved: "Quit" asks nothing and the program ends.
    Keys(drawing, "ctrl+q");
    int code = -1;
    ASSERT_TRUE(program->WaitForExit(60, code)) << "the program did not quit";
    EXPECT_EQ(0, code);
}

} // namespace
