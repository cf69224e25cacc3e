// The PNG export window: what it offers for a drawing, how the sizes follow
// the view, that the file holds exactly the rendered view in the chosen mode,
// and that input it cannot export is explained and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "app/PNGExportWindow.h"
#include "ui/PrivateIds.h"
#include "files/PngWriter.h"
#include "files/test_png_writer_decode.h"
#include "model/GL_Filler.h"
#include "model/GL_HLine.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/ObjectTypes.h"
#include "platform/MuiHeadless.h"
#include "render/RenderBuffer.h"

namespace fs = std::filesystem;
using pngtest::DecodedPng;
using pngtest::DecodePngFile;

namespace {

// --- A drawing to export ------------------------------------------------------

constexpr uint32_t kShapeRed = 0xFFFF0000;
// Colours given to the render buffer are 0xAARRGGBB, while a decoded PNG has 0xRRGGBBAA, so this
// green is looked for as 0x00C000FF in the pictures.
constexpr uint32_t kGuideGreen = 0xFF00C000;

// Construction lines paint nothing on the canvas; this one paints its box,
// so that a picture shows whether construction lines were drawn at all.
class VisibleGuide : public GL_Object {
public:
    VisibleGuide(double x1, double y1, double x2, double y2)
    {
        SetBox(BBox{x1, y1, x2, y2});
    }
    // Reports itself as a construction line, so the project handles it like a real one although it
    // derives straight from GL_Object.
    int32_t GetType() override { return OBJTYPE_CONSTRUCTION; }
    void DrawContent(RenderBuffer* rb) override { rb->FillRect(kGuideGreen, GetBox().x1, GetBox().y1, GetBox().x2, GetBox().y2); }
};

// An A4 drawing with a red square, a visible guide and the grid; it deletes
// what it holds when it goes.
class TestDrawing {
public:
    explicit TestDrawing(const char* name = "/drawings/plan.svg") : project(new GL_Project(name, 210.0, 297.0)) {}
    // Takes the tree apart from the top: the layers are noted and unhooked from the project, then
    // each layer's objects and construction lines are deleted, then the layer, and the project
    // last. Squares and guides added through this class must therefore not be deleted by a test.
    ~TestDrawing()
    {
        project->DeleteFiller();
        std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
        // The qualified name calls GL_List's own version even if a derived class overrides it, so
        // this empties the plain list and nothing more. The pointers were copied beforehand
        // because they could not be found afterwards.
        project->GL_List::RemoveAll();
        for (GL_Object* object : layers) {
            auto* layer = static_cast<GL_Layer*>(object);
            DeleteAll(layer);
            DeleteAll(layer->GetConstructionLines());
            delete layer;
        }
        delete project;
    }
    // A copy would delete the same project a second time.
    TestDrawing(const TestDrawing&) = delete;
    TestDrawing& operator=(const TestDrawing&) = delete;

    // Outline and fill share one colour, so a picture shows the square as a single red area with
    // no border of another colour. The outline is 0.5 mm wide, which is 2 pixels at 4 pixels per
    // millimetre.
    void AddSquare(double x1, double y1, double x2, double y2)
    {
        auto* square = new GL_Rectangle();
        square->SetCorner1(x1, y1);
        square->SetCorner2(x2, y2);
        LineStyle style;
        style.width = 0.5;
        style.color = kShapeRed;
        square->SetStyle(style);
        auto* fill = new GL_Filler();
        fill->SetColor(kShapeRed);
        square->SetFiller(fill);
        project->Add(square);
    }
    void AddGuide(double x1, double y1, double x2, double y2) { project->AddConstructionLine(new VisibleGuide(x1, y1, x2, y2)); }

    GL_Project* project;

private:
    // Works on a copy of the children, as the list is emptied before the first of them is deleted
    // and so holds no dangling pointers meanwhile.
    static void DeleteAll(GL_List* list)
    {
        std::vector<GL_Object*> children(list->GetChildren().begin(), list->GetChildren().end());
        list->GL_List::RemoveAll();
        for (GL_Object* child : children) delete child;
    }
};

// --- The application the window lives in ----------------------------------------

// Closes the windows it is asked to close, as the program's application does.
IPTR ClosingApplicationDispatcher(IClass* cl, Object* obj, Msg msg)
{
    // Slot 1 of the message, right after the method ID, is the window to close. It is only closed,
    // not disposed of, so tests can still ask it whether it is open.
    if (msg->MethodID == MUIM_Application_CloseWindow) {
        set(reinterpret_cast<Object*>(reinterpret_cast<IPTR*>(msg)[1]), MUIA_Window_Open, FALSE);
        return 0;
    }
    return DoSuperMethodA(cl, obj, msg);
}

// --- Reading the window ---------------------------------------------------------------

std::string Text(Object* field) { return reinterpret_cast<const char*>(XGET(field, MUIA_String_Contents)); }

// Enters the text and then confirms it, as a user does with Return. Tests count on the other size
// being up to date, or a request being waiting, once this returns.
void Type(Object* field, const char* text)
{
    mui::UserTyped(field, text);
    mui::UserAcknowledged(field);
}

bool IsOpen(Object* window) { return XGET(window, MUIA_Window_Open) != 0; }

// The pixel (x, y) of a render buffer as the word 0xRRGGBBAA a PNG holds.
uint32_t RgbaAt(const RenderBuffer& rb, int x, int y)
{
    // Rows are found by the buffer's stride, which may be larger than four bytes times the width.
    const uint8_t* p = rb.GetPixels() + static_cast<size_t>(y) * rb.GetStride() + x * 4;
    // The buffer holds alpha, red, green, blue in byte order, so the alpha byte moves to the end:
    // the bytes FF 00 C0 00 become 0x00C000FF.
    return uint32_t(p[1]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 8 | p[0];
}

// How many pixels of the picture have exactly this colour (0xRRGGBBAA).
int CountColor(const DecodedPng& png, uint32_t rgba)
{
    int count = 0;
    for (unsigned y = 0; y < png.height; ++y)
        for (unsigned x = 0; x < png.width; ++x) count += png.At(x, y) == rgba;
    return count;
}

// Fills blend their channels up a little, so the red square is red "enough".
bool IsShapeRed(uint32_t rgba)
{
    // Alpha is not looked at. 0xFF0000FF passes, while white, 0xFFFFFFFF, fails on its green and
    // blue.
    return (rgba >> 24) > 0xF0 && ((rgba >> 16) & 0xFF) < 0x10 && ((rgba >> 8) & 0xFF) < 0x10;
}

int CountShapeRed(const DecodedPng& png)
{
    int count = 0;
    for (unsigned y = 0; y < png.height; ++y)
        for (unsigned x = 0; x < png.width; ++x) count += IsShapeRed(png.At(x, y));
    return count;
}

// The first pixel where the picture differs from the buffer, as text; empty
// when every pixel of the picture is the buffer's.
std::string FirstDifference(const DecodedPng& png, const RenderBuffer& rb, int width, int height)
{
    // Reads width times height pixels from both sides, so callers first make sure that the picture
    // and the buffer are at least that large.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (png.At(x, y) != RgbaAt(rb, x, y)) {
                char text[96];
                // The fixed text and the two hexadecimal words take 42 characters, which leaves
                // ample room in the 96 bytes for both coordinates.
                std::snprintf(text, sizeof text, "pixel %d, %d: file %08x, rendered %08x", x, y, png.At(x, y),
                              RgbaAt(rb, x, y));
                return text;
            }
    return std::string();
}

// Each test gets a clean headless MUI, the window class, an application that can close windows and
// a folder of its own. Requests the window puts up are collected and fetched with TakeRequests,
// which is how tests tell an explained failure from a silent one.
class PngExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        windowClass = CreatePNGExportWindowClass();
        ASSERT_NE(windowClass, nullptr);
        // The application needs its own dispatcher because the export window is closed through
        // MUIM_Application_CloseWindow; without it the window would not close and the tests of Ok
        // and Cancel would fail.
        appClass = MUI_CreateCustomClass(nullptr, MUIC_Application, nullptr, 0, ClosingApplicationDispatcher);
        ASSERT_NE(appClass, nullptr);
        app = NewObject(appClass->mcc_Class, nullptr, MUIA_Application_Base, "PNGEXPORTTEST", TAG_DONE);
        ASSERT_NE(app, nullptr);
        folder = pngtest::MakeTestFolder("export");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override
    {
        // Disposing of the application takes its member windows with it, and only then are there
        // no objects left that use the two classes deleted next.
        MUI_DisposeObject(app);
        MUI_DeleteCustomClass(appClass);
        MUI_DeleteCustomClass(windowClass);
        mui::headless::SetRequestResponder(nullptr);
        fs::remove_all(folder);
    }

    // A window for the drawing, member of the application and open, as the
    // canvas makes it.
    Object* OpenWindowFor(GL_Project* project)
    {
        Object* window = NewObject(windowClass->mcc_Class, nullptr, MUIA_PNGExportWindow_Project, project, TAG_DONE);
        if (!window) return nullptr;
        // A window can be opened only as a member of an application, so it is added before the
        // open attribute is set.
        DoMethod(app, OM_ADDMEMBER, window);
        set(window, MUIA_Window_Open, TRUE);
        return window;
    }
    PNGExportWindowData* DataOf(Object* window) const
    {
        // The data is found at the offset of this window class, so the object must have been made
        // from windowClass.
        return static_cast<PNGExportWindowData*>(INST_DATA(windowClass->mcc_Class, window));
    }
    // Output into the test's folder.
    void ExportTo(Object* window, const char* file)
    {
        set(DataOf(window)->filePanel, MUIA_Filepanel_Drawer, folder.c_str());
        set(DataOf(window)->filePanel, MUIA_Filepanel_File, file);
    }
    void SetView(Object* window, const char* left, const char* top, const char* right, const char* bottom)
    {
        // The edges are passed as text, as if typed. They are not taken over by this call but with
        // the next size entered, so a test that needs the new view calls Type afterwards.
        SetAttrs(window, MUIA_PNGExportWindow_Left, left, MUIA_PNGExportWindow_Top, top, MUIA_PNGExportWindow_Right,
                 right, MUIA_PNGExportWindow_Bottom, bottom, TAG_DONE);
    }
    // Runs the methods pushed for after the current one (closing, above all).
    void RunPushedMethods()
    {
        // One round of input handling is enough to run what was pushed; the signals it returns are
        // of no interest because nothing waits on them.
        ULONG signals = 0;
        DoMethod(app, MUIM_Application_NewInput, &signals);
    }
    std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to compare with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string In(const char* name) const { return folder + "/" + name; }

    MUI_CustomClass* windowClass = nullptr;
    MUI_CustomClass* appClass = nullptr;
    Object* app = nullptr;
    std::string folder;
};

} // namespace

TEST(PngExportClass, IsRegisteredUnderItsName)
{
    // Registers the program's classes for this test alone; it does not use the fixture, and
    // DeleteClasses below undoes the registration.
    CreateClasses();
    MUI_CustomClass* registered = FindCustomClass("PNGExportWindow");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->mcc_Super, MUI_GetClass(MUIC_Window));
    DeleteClasses();
}

TEST_F(PngExport, OffersTheDrawingsNameAsPngInItsDrawer)
{
    // As long as a drawing's name can be: 299 bytes.
    const std::string longDrawer = "/" + std::string(100, 'd') + "/" + std::string(90, 'e');
    // The drawer has 1 + 100 + 1 + 90 = 192 characters; with the slash, these 102 and ".svg" that
    // makes 299.
    const std::string longFile = std::string(102, 'f');
    // Only a lower-case ".svg" at the end is exchanged for ".png". Any other name has ".png"
    // added, so "plan.SVG" becomes "plan.SVG.png" and "notes" becomes "notes.png".
    struct Case {
        std::string drawing, drawer, file;
    } cases[] = {
        {"/home/ann/plans/house.svg", "/home/ann/plans", "house.png"},
        {"Unnamed.svg", "", "Unnamed.png"},
        {"plan.SVG", "", "plan.SVG.png"},
        {"/a.svg", "/", "a.png"},
        {"notes", "", "notes.png"},
        {"dir/.svg", "dir", ".png"},
        {longDrawer + "/" + longFile + ".svg", longDrawer, longFile + ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawing);
        TestDrawing drawing(c.drawing.c_str());
        Object* window = OpenWindowFor(drawing.project);
        ASSERT_NE(window, nullptr);
        Object* panel = DataOf(window)->filePanel;
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(panel, MUIA_Filepanel_Drawer)), c.drawer.c_str());
        EXPECT_STREQ(reinterpret_cast<const char*>(XGET(panel, MUIA_Filepanel_File)), c.file.c_str());
        // The window leaves the application first, as TearDown would otherwise dispose of it a
        // second time. It also has to go before the drawing it points to, which ends with this
        // round.
        DoMethod(app, OM_REMMEMBER, window);
        MUI_DisposeObject(window);
    }
}

TEST_F(PngExport, StartsWithThePageAtAWidthOf1024)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    PNGExportWindowData* d = DataOf(window);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(window, MUIA_Window_Title)), "Export PNG");
    EXPECT_EQ(Text(d->leftField), "0");
    EXPECT_EQ(Text(d->topField), "0");
    EXPECT_EQ(Text(d->rightField), "210.00");
    EXPECT_EQ(Text(d->bottomField), "297.00");
    EXPECT_EQ(Text(d->xField), "1024");
    // 1024 x 297 / 210 + 0.5 = 1448.7, of which the whole pixels count.
    EXPECT_EQ(Text(d->yField), "1448");
    // The buttons stand in the order of the mode constants, so the active index can be compared
    // with a mode directly.
    EXPECT_EQ(XGET(d->modeRadio, MUIA_Radio_Active), IPTR(PNGEXPORT_MODE_DRAWING_ONLY));
    EXPECT_TRUE(mui::headless::TakeRequests().empty());
}

TEST_F(PngExport, EachSizeFollowsTheOtherInTheViewsProportion)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    PNGExportWindowData* d = DataOf(window);
    // The steps build on each other: a null view keeps the one before, so the first two work on
    // the whole page. In the third the view is 100 by 50, and a width of 400 gives a height of
    // 200.
    struct Step {
        const char* view[4]; // null: as it is
        bool widthTyped;
        const char* typed;
        const char* expectedOther;
    } steps[] = {
        {{nullptr}, true, "100", "141"},  // 100 x 297 / 210 = 141.4
        {{nullptr}, false, "100", "71"},  // 100 x 210 / 297 = 70.7
        {{"10", "10", "110", "60"}, true, "400", "200"},
        {{"0", "0", "3", "1"}, false, "5", "15"},
        {{"0", "0", "2", "1"}, true, "3", "2"}, // 1.5 rounds up
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        if (s.view[0]) SetView(window, s.view[0], s.view[1], s.view[2], s.view[3]);
        Type(s.widthTyped ? d->xField : d->yField, s.typed);
        EXPECT_EQ(Text(s.widthTyped ? d->yField : d->xField), s.expectedOther);
        // The size that was typed must stay as it is; computing it back from the rounded other
        // size could change it, as 71 x 297 / 210 + 0.5 gives 100 but 2 x 2 / 1 gives 4 instead of
        // 3.
        EXPECT_EQ(Text(s.widthTyped ? d->xField : d->yField), s.typed);
    }
    // A view typed alone is taken with the next size only.
    SetView(window, "0", "0", "100", "100");
    // Still the values of the last step, whose view ended at 2 on the right.
    EXPECT_EQ(Text(d->xField), "3");
    EXPECT_EQ(d->right, 2.0);
    Type(d->xField, "50");
    EXPECT_EQ(Text(d->yField), "50");
    EXPECT_EQ(d->right, 100.0);
    EXPECT_TRUE(mui::headless::TakeRequests().empty());
}

TEST_F(PngExport, TheViewLandsOnThePictureAtTheScaleOfItsHeight)
{
    TestDrawing drawing;
    drawing.AddSquare(10.0, 10.0, 12.0, 12.0); // the view's top left corner
    drawing.AddSquare(60.0, 35.0, 70.0, 45.0);
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    ExportTo(window, "view.png");
    SetView(window, "10", "10", "110", "60");
    Type(DataOf(window)->xField, "400");
    // The probes below hold for this size only: 200 pixels for 50 mm make the scale 4.
    ASSERT_EQ(Text(DataOf(window)->yField), "200");
    DoMethod(window, MUIM_PNGExportWindow_Export);
    EXPECT_TRUE(mui::headless::TakeRequests().empty());

    const DecodedPng png = DecodePngFile(In("view.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 400u);
    ASSERT_EQ(png.height, 200u);
    // 4 pixels per millimetre from (10 mm, 10 mm): the corner square covers
    // pixels 0 ... 8, the middle one 200 ... 240 across and 100 ... 140 down.
    struct Probe {
        // Around the middle square the probes lie 2 pixels inside or 4 pixels outside its edges,
        // so the outline and soft edges do not decide the result. The last one checks the far
        // corner, which a picture at too large or too small a scale could miss.
        unsigned x, y;
        bool red;
    } probes[] = {
        {0, 0, true},    {4, 4, true},    {12, 12, false}, {220, 120, true}, {202, 102, true},
        {238, 138, true}, {196, 120, false}, {244, 120, false}, {220, 96, false}, {220, 144, false},
        {399, 199, false},
    };
    for (const Probe& p : probes) {
        const uint32_t rgba = png.At(p.x, p.y);
        EXPECT_EQ(IsShapeRed(rgba), p.red) << "pixel " << p.x << ", " << p.y << std::hex << ": " << rgba;
    }
}

TEST_F(PngExport, TheFileHoldsExactlyTheRenderedPixels)
{
    TestDrawing drawing;
    drawing.AddSquare(20.0, 30.0, 150.0, 200.0);
    drawing.AddSquare(100.0, 100.0, 205.0, 290.0);
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    ExportTo(window, "exact.png");
    // A width that is no multiple of 4: rows must be taken at the buffer's stride.
    Type(DataOf(window)->xField, "1023");
    // 1023 x 297 / 210 + 0.5 = 1447.3, cut to whole pixels.
    ASSERT_EQ(Text(DataOf(window)->yField), "1447");
    DoMethod(window, MUIM_PNGExportWindow_Export);

    RenderBuffer expected(1023, 1447);
    // The scale must come from the height as in the export. The width would give 1023 / 210 =
    // 4.8714 instead of 4.8721, enough to shift edges and break the exact comparison.
    const double scale = 1447 / 297.0;
    expected.SetScale(scale);
    drawing.project->RenderForExport(&expected);

    const DecodedPng png = DecodePngFile(In("exact.png"));
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 1023u);
    ASSERT_EQ(png.height, 1447u);
    // Four bytes for each pixel and no padding: what the buffer's stride adds to a row must not
    // get into the file.
    EXPECT_EQ(png.rowBytes, 1023u * 4);
    EXPECT_EQ(FirstDifference(png, expected, 1023, 1447), "");

    const pngtest::PngcheckVerdict verdict = pngtest::RunPngcheck(In("exact.png"));
    // The tool need not be installed; without it the comparison above has to be enough.
    if (verdict.available) {
        EXPECT_TRUE(verdict.passed) << verdict.report;
    }
}

TEST_F(PngExport, DrawingOnlyLeavesGridAndGuidesOutWhileWysiwygShowsTheCanvas)
{
    TestDrawing drawing;
    drawing.AddSquare(20.0, 20.0, 60.0, 60.0);
    drawing.AddGuide(100.0, 100.0, 140.0, 140.0);
    auto* line = new GL_HLine; // painted on the canvas, in no export
    line->SetPoint(50.0, 150.0);
    line->SetAngle(0.3);
    drawing.project->AddConstructionLine(line);
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    PNGExportWindowData* d = DataOf(window);
    // The canvas's default view: 4 pixels per millimetre, the whole page.
    Type(d->xField, "840");
    // 840 / 210 and 1188 / 297 are both exactly 4, so the picture can be compared with a canvas
    // pixel by pixel.
    ASSERT_EQ(Text(d->yField), "1188");

    ExportTo(window, "drawing.png");
    DoMethod(window, MUIM_PNGExportWindow_Export);
    set(d->modeRadio, MUIA_Radio_Active, PNGEXPORT_MODE_WYSIWYG);
    ExportTo(window, "canvas.png");
    // The same window exports twice: closing was only pushed by the first export, and pushed
    // methods have not been run in between.
    DoMethod(window, MUIM_PNGExportWindow_Export);
    EXPECT_TRUE(mui::headless::TakeRequests().empty());

    // The canvas: background, the page in white, then the whole drawing.
    RenderBuffer canvas(840, 1188);
    canvas.Clear(0xFF008080);
    canvas.FillRect(0xFFFFFFFF, 0.0, 0.0, 210.0, 297.0);
    // With this at 0 the GL_HLine stays out of the reference, while the green box is painted all
    // the same. The checks below ask for both in the wysiwyg picture.
    canvas.SetShowConstruction(0);
    drawing.project->DrawContent(&canvas);
    RenderBuffer layersAlone(840, 1188);
    drawing.project->RenderForExport(&layersAlone);

    const DecodedPng drawingOnly = DecodePngFile(In("drawing.png"));
    const DecodedPng wysiwyg = DecodePngFile(In("canvas.png"));
    ASSERT_TRUE(drawingOnly.ok);
    ASSERT_TRUE(wysiwyg.ok);
    EXPECT_EQ(FirstDifference(wysiwyg, canvas, 840, 1188), "");
    // Drawing only must match what RenderForExport paints by itself, with no canvas background and
    // no grid under it.
    EXPECT_EQ(FirstDifference(drawingOnly, layersAlone, 840, 1188), "");

    // Grid marks are black pluses every 10 mm; the guide paints green.
    const uint32_t black = 0x000000FF;
    const uint32_t green = 0x00C000FF;
    // 10 mm at 4 pixels per millimetre is pixel 40. The red square begins at 20 mm, so nothing
    // covers this grid mark.
    EXPECT_EQ(wysiwyg.At(40, 40), black); // the grid point (10 mm, 10 mm)
    EXPECT_GT(CountColor(wysiwyg, green), 0);
    EXPECT_EQ(drawingOnly.At(40, 40), 0xFFFFFFFFu);
    EXPECT_EQ(CountColor(drawingOnly, black), 0);
    EXPECT_EQ(CountColor(drawingOnly, green), 0);
    // Shifting makes room for the alpha byte, which turns the guide colour into the 0xRRGGBBAA
    // order of the decoded picture.
    const uint32_t guide = (RenderBuffer::GUIDE_COLOUR << 8) | 0xFF;
    EXPECT_EQ(CountColor(wysiwyg, guide), 0) << "the canvas's guides stay out of the picture";
    EXPECT_EQ(CountColor(drawingOnly, guide), 0);
    // The square is 40 by 40 mm with 16 pixels to each square millimetre, 25600 in all; half of
    // them is enough to show that it was drawn.
    EXPECT_GT(CountShapeRed(drawingOnly), 40 * 40 * 16 / 2); // the square itself
}

TEST_F(PngExport, SizesThatCannotBeExportedAreExplainedAndNothingIsTaken)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    PNGExportWindowData* d = DataOf(window);
    // A height of 1 x 1 / 9999 + 0.5 = 0.5001 is cut to 0. The two cases beyond the field come to
    // about 297000 million and 10000 million pixels, more than a 32-bit integer holds, so the
    // limit has to be tested before converting.
    struct Case {
        const char* what;
        const char* view[4];
        bool widthTyped;
        const char* typed;
        const char* explanation;
    } cases[] = {
        {"right on left", {"10", "0", "10", "297"}, true, "500", "no width"},
        {"right left of left", {"50", "0", "10", "297"}, true, "500", "no width"},
        {"bottom on top", {"0", "20", "210", "20"}, false, "500", "no height"},
        {"bottom above top", {"0", "90", "210", "20"}, true, "500", "no height"},
        {"edge not a number", {"inf", "0", "210", "297"}, true, "500", "numbers"},
        {"width of 0", {"0", "0", "210", "297"}, true, "0", "0 pixels wide"},
        {"height of 0", {"0", "0", "210", "297"}, false, "0", "0 pixels high"},
        {"height rounds to 0", {"0", "0", "9999", "1"}, true, "1", "0 pixels high"},
        {"height beyond the field", {"0", "0", "0.001", "297"}, true, "999999", "at most 999999"},
        {"width beyond the field", {"0", "0", "99999", "0.01"}, false, "999", "at most 999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the window's data from before the bad input, against which sizes and edges are
        // compared afterwards.
        const PNGExportWindowData before = *d;
        const std::string otherBefore = Text(c.widthTyped ? d->yField : d->xField);
        SetView(window, c.view[0], c.view[1], c.view[2], c.view[3]);
        Type(c.widthTyped ? d->xField : d->yField, c.typed);
        const auto asked = mui::headless::TakeRequests();
        // Exactly one request: the user is told once, even where view and size could both be
        // complained about.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].text.find(c.explanation), std::string::npos) << asked[0].text;
        EXPECT_EQ(Text(c.widthTyped ? d->yField : d->xField), otherBefore);
        EXPECT_EQ(d->x, before.x);
        EXPECT_EQ(d->y, before.y);
        EXPECT_EQ(d->left, before.left);
        EXPECT_EQ(d->right, before.right);
        EXPECT_EQ(d->top, before.top);
        EXPECT_EQ(d->bottom, before.bottom);
        // Back to a view that works, for the next case.
        SetView(window, "0", "0", "210", "297");
        // Entering a size makes the window take the good view over, and the empty request list
        // shows that the refused input has left nothing behind.
        Type(d->xField, "1024");
        ASSERT_TRUE(mui::headless::TakeRequests().empty());
    }
    EXPECT_TRUE(IsOpen(window));
}

TEST_F(PngExport, AnExportThatCannotBeMadeIsExplainedWritesNothingAndKeepsTheWindow)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    PNGExportWindowData* d = DataOf(window);
    Object* orphan = NewObject(windowClass->mcc_Class, nullptr, TAG_DONE); // made without a drawing
    ASSERT_NE(orphan, nullptr);
    // As a member of the application the orphan is disposed of in TearDown like the other window.
    DoMethod(app, OM_ADDMEMBER, orphan);
    set(orphan, MUIA_Window_Open, TRUE);
    set(DataOf(orphan)->filePanel, MUIA_Filepanel_Drawer, folder.c_str());
    set(DataOf(orphan)->filePanel, MUIA_Filepanel_File, "orphan.png");

    // In the last case the view is square, so the picture is 999999 pixels each way. That is
    // within the limit of the size fields but needs about 4 million million bytes, so it is
    // refused at the export and not when typed.
    struct Case {
        const char* what;
        Object* window;
        const char* file;
        const char* size; // typed into X; null: as it is
        const char* explanation;
    } cases[] = {
        {"no drawing", orphan, "orphan.png", nullptr, "no drawing"},
        {"no file name", window, "", nullptr, "name for the PNG file"},
        {"larger than the memory", window, "huge.png", "999999", "more than this computer has"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The orphan has its drawer and file already, and its size is left alone.
        if (c.window == window) ExportTo(window, c.file);
        if (c.size) {
            SetView(window, "0", "0", "100", "100");
            Type(d->xField, c.size);
        }
        DoMethod(c.window, MUIM_PNGExportWindow_Export);
        // Had the failed export pushed a close, it would take effect here, so the window being
        // open afterwards means something.
        RunPushedMethods();
        const auto asked = mui::headless::TakeRequests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].text.find(c.explanation), std::string::npos) << asked[0].text;
        EXPECT_TRUE(IsOpen(c.window));
        EXPECT_TRUE(FilesInFolder().empty());
    }
    // Failed exports must not mark the drawing as changed.
    EXPECT_FALSE(drawing.project->IsModified());
}

TEST_F(PngExport, AFileThatCannotBeWrittenIsReportedAndTheWindowStaysForAnotherTry)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    Object* panel = DataOf(window)->filePanel;
    Type(DataOf(window)->xField, "64");
    // This folder is not created, so opening the file fails with a reason from the system, which
    // the message must give together with the full path.
    const std::string missing = folder + "/missing";
    set(panel, MUIA_Filepanel_Drawer, missing.c_str());
    set(panel, MUIA_Filepanel_File, "a.png");
    DoMethod(window, MUIM_PNGExportWindow_Export);
    RunPushedMethods();
    auto asked = mui::headless::TakeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(missing + "/a.png"), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("No such file or directory"), std::string::npos) << asked[0].text;
    EXPECT_TRUE(IsOpen(window));
    EXPECT_TRUE(FilesInFolder().empty());

    set(panel, MUIA_Filepanel_Drawer, folder.c_str());
    // Only the drawer was changed; the file name and size from the failed try are still in place.
    DoMethod(window, MUIM_PNGExportWindow_Export);
    EXPECT_TRUE(IsOpen(window)); // closing waits for the current method to end
    RunPushedMethods();
    EXPECT_FALSE(IsOpen(window));
    EXPECT_TRUE(mui::headless::TakeRequests().empty());
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"a.png"});
}

TEST_F(PngExport, DrawerAndFileMakeThePath)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    // 8 by 11 pixels keep the six exports quick, as only the paths matter here.
    Type(DataOf(window)->xField, "8");
    // To the file system the colon is an ordinary character, so "Work:pics" is one real folder
    // inside the test's folder.
    ASSERT_EQ(fs::create_directory(In("Work:pics")), true);
    ASSERT_EQ(fs::create_directory(In("sub")), true);
    // Longer than any fixed buffer of a few hundred characters.
    const std::string deep = "sub/" + std::string(200, 'd');
    ASSERT_EQ(fs::create_directory(In(deep.c_str())), true);
    const fs::path before = fs::current_path();
    // Drawers without a leading slash count from the current folder, so it is moved into the
    // test's folder. It applies to the whole process and is put back at the end, before TearDown
    // removes the folder.
    fs::current_path(folder);
    // A slash goes between drawer and file unless the drawer is empty or already ends in a colon
    // or slash: "Work:" gives "Work:a.png", but "Work:pics" gives "Work:pics/a.png".
    struct Case {
        std::string drawer;
        std::string file;
        std::string written;
    } cases[] = {
        {"", "plain.png", "plain.png"},
        {"Work:", "a.png", "Work:a.png"},
        {"Work:pics", "a.png", "Work:pics/a.png"},
        {"sub", "b.png", "sub/b.png"},
        {folder + "/sub/", "c.png", "sub/c.png"},
        {folder + "/" + deep, std::string(200, 'n') + ".png", deep + "/" + std::string(200, 'n') + ".png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        set(DataOf(window)->filePanel, MUIA_Filepanel_Drawer, c.drawer.c_str());
        set(DataOf(window)->filePanel, MUIA_Filepanel_File, c.file.c_str());
        DoMethod(window, MUIM_PNGExportWindow_Export);
        EXPECT_TRUE(mui::headless::TakeRequests().empty());
        EXPECT_TRUE(DecodePngFile(In(c.written.c_str())).ok);
    }
    fs::current_path(before);
}

TEST_F(PngExport, OkExportsAndCancelClosesWithoutAFile)
{
    TestDrawing drawing;
    drawing.AddSquare(10.0, 10.0, 50.0, 50.0);
    // Both rounds use one drawing and a new window each, and different file names show which
    // button wrote a file.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        Object* window = OpenWindowFor(drawing.project);
        ASSERT_NE(window, nullptr);
        ExportTo(window, ok ? "ok.png" : "cancel.png");
        mui::headless::Click(ok ? DataOf(window)->okButton : DataOf(window)->cancelButton);
        RunPushedMethods();
        EXPECT_FALSE(IsOpen(window));
        EXPECT_TRUE(mui::headless::TakeRequests().empty());
    }
    // Only the file of the Ok round exists, so Cancel wrote none.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"ok.png"});
    const DecodedPng png = DecodePngFile(In("ok.png"));
    EXPECT_EQ(png.width, 1024u);
    EXPECT_EQ(png.height, 1448u);
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space is cut down to what the process already uses and a
// little more, so that the picture's memory cannot be had although the
// machine has plenty.
TEST_F(PngExport, MemoryThatCannotBeHadIsReportedNotFatal)
{
    TestDrawing drawing;
    Object* window = OpenWindowFor(drawing.project);
    ASSERT_NE(window, nullptr);
    ExportTo(window, "big.png");
    Type(DataOf(window)->xField, "8000");
    // 8000 x 11314 pixels of 4 bytes are about 345 MiB, far more than the 64 MiB left free below.
    ASSERT_EQ(Text(DataOf(window)->yField), "11314");

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(statm, nullptr);
    // The first number in statm is the size of the address space in pages, so it is multiplied by
    // the page size for the limit, which counts bytes.
    ASSERT_EQ(std::fscanf(statm, "%ld", &pages), 1);
    std::fclose(statm);
    rlimit tight = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    tight.rlim_cur = static_cast<rlim_t>(pages) * sysconf(_SC_PAGE_SIZE) + 64u * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    DoMethod(window, MUIM_PNGExportWindow_Export);
    // The limit is lifted directly after the export, before the checks, because these allocate
    // memory too and a failed one would leave the test early with the limit in force.
    setrlimit(RLIMIT_AS, &saved);

    RunPushedMethods();
    const auto asked = mui::headless::TakeRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("not enough free memory"), std::string::npos) << asked[0].text;
    EXPECT_TRUE(IsOpen(window));
    EXPECT_TRUE(FilesInFolder().empty());
}
#endif
