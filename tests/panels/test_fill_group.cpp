/*
 * Drives the fill page the way a user would and checks what reaches the rectangle's filler, the
 * canvas and the project's modified flag. The fixture builds a whole object window, because the
 * page works on the window's current object. A test first calls Select, which installs a filler,
 * makes the rectangle current and clears the counters, then acts on a gadget or sends the page a
 * method. File requests are answered by a handler from `answer` and counted, so no requester waits
 * for input. The filler's address is often compared too, to tell an edit in place from a
 * replacement.
 */
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "panels/FillGroup.h"
#include "panels/ObjectWindow.h"
#include "platform/Asl.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

#include "panel_test_support.h"

namespace {

using namespace panel_test;

namespace fs = std::filesystem;

// The fill page inside an object window whose current object is a
// rectangle of a drawing; the application names a recording canvas as the
// active one. Picture files live in a folder of the test's own.
class FillGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"ObjectWindow", CreateObjectWindowClass},
                                           {"ObjectListtree", CreateObjectListtreeClass},
                                           {"FillGroup", CreateFillGroupClass},
                                           {"Palette", CreatePaletteClass},
                                           {"GradientFill", CreateGradientFillClass},
                                           {"GradientStop", CreateGradientStopClass}};
        CreateClassesFrom(table, sizeof table / sizeof table[0]);
        window = NewObject(FindClass("ObjectWindow"), nullptr, TAG_DONE);
        ASSERT_NE(window, nullptr);
        // The window becomes a child of the application, so disposing the application in TearDown
        // also disposes the window and its page.
        app = NewObject(AppClass()->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
        // The canvas has no parent and is reached only through `activeCanvas`, which is why
        // TearDown disposes it separately.
        canvas = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
        activeCanvas = canvas;

        project = new GL_Project("Test.svg", 210.0, 297.0);
        rect = new GL_Rectangle();
        project->Add(rect);
        DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);
        // The page is made by the window, so its pointer comes from the window's instance data and
        // is valid only as long as the window lives.
        page = static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), window))->fillPage;
        ASSERT_NE(page, nullptr);
        ASSERT_NE(Data()->modeCycle, nullptr) << "the fill page was not made";

        folder = fs::path(PENUMBRIX_BINARY_DIR) / ("fill_group_test_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The handler captures the fixture and reads `answer` at the moment of the request, so a
        // test can change it between two choices. TearDown has to remove the handler before the
        // fixture goes away.
        SetFileRequestHandler([this](const FileRequestInfo&) {
            ++requests;
            return answer;
        });
    }
    // GoogleTest runs this even when an ASSERT stopped SetUp halfway, hence the null checks. The
    // order matters: the application goes first because its page still refers to the rectangle and
    // its filler, then the drawing, and the classes last, when none of their objects is left.
    void TearDown() override
    {
        SetFileRequestHandler(nullptr);
        activeCanvas = nullptr;
        if (app)
            MUI_DisposeObject(app);
        if (canvas)
            MUI_DisposeObject(canvas);
        // This needs the rectangle, which DeleteDrawing deletes next as a child of the project.
        if (rect)
            rect->DeleteFiller();
        DeleteDrawing(project);
        DeleteClasses();
        fs::remove_all(folder);
    }

    FillGroupData* Data() { return static_cast<FillGroupData*>(INST_DATA(FindClass("FillGroup"), page)); }
    int Refreshes() { return static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->refreshCount; }
    IPTR Mode() { return XGET(Data()->modeCycle, MUIA_Cycle_Active); }
    IPTR Page() { return XGET(Data()->pageGroup, MUIA_Group_ActivePage); }
    bool ContentShown() { return XGET(Data()->contentGroup, MUIA_ShowMe) != 0; }
    std::string FileText() { return reinterpret_cast<const char*>(XGET(Data()->fileString, MUIA_String_Contents)); }
    GL_Filler* EditorFiller() { return reinterpret_cast<GL_Filler*>(XGET(Data()->gradientEditor, MUIA_GradientFill_Filler)); }
    GL_Filler* Filler() { return rect->GetFiller(0); }

    // The rectangle gets the filler and becomes the window's current
    // object, as when the canvas selects it; nothing is counted before.
    void Select(GL_Filler* filler)
    {
        // The filler has to be in place before the rectangle is made current, as the page shows
        // what it finds at that moment.
        rect->SetFiller(filler);
        // Tests select the same rectangle again and again, so the page must read it anew even when
        // the object has not changed. The cast fixes the pointer type, because the value travels
        // as a plain integer and loses its class.
        nnset(window, MUIA_ObjectWindow_Object, static_cast<GL_Object*>(rect));
        Restart();
    }
    // Called by Select, and by tests after a preparing step of their own, so that the later checks
    // count just the action under test.
    void Restart()
    {
        project->SetModified(0);
        static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->refreshCount = 0;
        requests = 0;
    }
    static GL_Filler* Solid(uint32_t color)
    {
        auto* f = new GL_Filler();
        f->SetColor(color);
        return f;
    }
    // The user picks a mode from the cycle.
    void ChooseMode(LONG mode) { set(Data()->modeCycle, MUIA_Cycle_Active, mode); }

    // A PNG of one opaque colour in the test's folder.
    std::string MakePng(const std::string& name, int width, int height)
    {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
        // The colour is written as red, green, blue, alpha, so this is opaque red; the fillers in
        // these tests keep alpha in the top byte instead.
        gdk_pixbuf_fill(pixbuf, 0xff0000ffu);
        std::string path = (folder / name).string();
        // `name` may contain folders, which have to exist before the picture can be saved.
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
        g_object_unref(pixbuf);
        return path;
    }
    // Checks the state right after a load, when nothing is cropped. For a 6 x 4 picture, left and
    // top stand at 0 with maxima 4 and 2, while right and bottom stand at their maxima 6 and 4.
    void ExpectCropSliders(LONG width, LONG height)
    {
        const struct {
            Object* slider;
            LONG max;
            LONG value;
        } expected[] = {{Data()->cropLeftSlider, width - 2, 0},
                        {Data()->cropTopSlider, height - 2, 0},
                        {Data()->cropRightSlider, width, width},
                        {Data()->cropBottomSlider, height, height}};
        for (const auto& e : expected) {
            EXPECT_EQ(static_cast<LONG>(XGET(e.slider, MUIA_Numeric_Max)), e.max);
            EXPECT_EQ(static_cast<LONG>(XGET(e.slider, MUIA_Numeric_Value)), e.value);
        }
    }

    Object* app = nullptr;
    Object* window = nullptr;
    Object* page = nullptr;
    Object* canvas = nullptr;
    GL_Project* project = nullptr;
    GL_Rectangle* rect = nullptr;
    fs::path folder;
    // Unless a test sets another answer, each file request counts as cancelled.
    FileRequestAnswer answer = FileRequestCancelled();
    int requests = 0;
};

TEST_F(FillGroupTest, ShowsEachKindOfFillerWithoutWritingIt)
{
    EXPECT_EQ(FillGroup::FillModeNames[0], std::string("No Fill"));
    EXPECT_EQ(FillGroup::FillModeNames[1], std::string("1 color"));
    EXPECT_EQ(FillGroup::FillModeNames[2], std::string("Picture"));
    EXPECT_EQ(FillGroup::FillModeNames[3], std::string("linear Gradient"));
    // The null ends the array, as a MUI cycle gadget requires for its entries.
    EXPECT_EQ(FillGroup::FillModeNames[4], nullptr);

    // Giving the filler a name is enough for the page to show it; the picture itself is not loaded
    // here.
    auto picture = [] {
        auto* p = new GL_PictureFiller();
        p->SetFileName("/pictures/sky.png");
        return static_cast<GL_Filler*>(p);
    };
    struct Case {
        const char* what;
        std::function<GL_Filler*()> make;
        IPTR mode;
        IPTR page;
    };
    const Case cases[] = {
        {"no filler", [] { return nullptr; }, 0, FillGroup::PAGE_NONE},
        {"one colour", [] { return Solid(0x80ff0000); }, 1, FillGroup::PAGE_COLOR},
        {"picture", picture, 2, FillGroup::PAGE_PICTURE},
        {"gradient", [] { return new GL_GradientFiller(); }, 3, FillGroup::PAGE_GRADIENT},
    };
    for (const Case& c : cases) {
        // `make` runs only when its case is reached, so each filler is created just before the
        // rectangle takes it.
        Select(c.make());
        GL_Filler* shown = Filler();
        EXPECT_TRUE(ContentShown()) << c.what;
        EXPECT_EQ(Mode(), c.mode) << c.what;
        EXPECT_EQ(Page(), c.page) << c.what;
        // The gradient editor may hold a gradient filler and nothing else; for the other kinds it
        // has to be empty.
        EXPECT_EQ(EditorFiller(), shown && shown->GetType() == FILLTYPE_GRADIENT ? shown : nullptr) << c.what;
        EXPECT_EQ(Filler(), shown) << c.what;
        EXPECT_EQ(Refreshes(), 0) << c.what;
        EXPECT_EQ(project->IsModified(), 0) << c.what;
    }
    Select(Solid(0x80ff0000));
    EXPECT_EQ(XGET(Data()->palette, MUIA_Palette_Color), 0x80ff0000u);
    EXPECT_EQ(Filler()->GetColor(), 0x80ff0000u);
    Select(picture());
    EXPECT_EQ(FileText(), "/pictures/sky.png");

    // A member of a filled group has no fill of its own: the page offers
    // every mode to give it one.
    Select(&sharedParentFiller);
    EXPECT_TRUE(ContentShown());
    EXPECT_EQ(Mode(), 0u);
    EXPECT_EQ(EditorFiller(), nullptr);
    Select(nullptr);
    EXPECT_TRUE(ContentShown());
    EXPECT_EQ(Mode(), 0u);
    EXPECT_EQ(Page(), static_cast<IPTR>(FillGroup::PAGE_NONE));
    // This filler is one global object and not the rectangle's own, so showing it must leave its
    // colour as it was.
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
}

TEST_F(FillGroupTest, ChoosingAModeGivesTheObjectANewFillerAndRedraws)
{
    auto start = [](FillType type) -> GL_Filler* {
        switch (type) {
        case FILLTYPE_SOLID: return Solid(0xff123456);
        case FILLTYPE_PICTURE: return new GL_PictureFiller();
        case FILLTYPE_GRADIENT: return new GL_GradientFiller();
        case FILLTYPE_PARENT: return &sharedParentFiller;
        default: return nullptr;
        }
    };
    // Every mode can be chosen from every kind of fill, a group's too.
    const FillType starts[] = {FILLTYPE_NONE, FILLTYPE_SOLID, FILLTYPE_PICTURE, FILLTYPE_GRADIENT, FILLTYPE_PARENT};
    // Five starts and four modes make 20 pairs. Five are skipped below because the cycle already
    // shows the mode, among them a parent fill to mode 0, which leaves 15 changes to check.
    const LONG modes[] = {0, 1, 2, 3};
    for (FillType from : starts) {
        for (LONG mode : modes) {
            const std::string what = "from type " + std::to_string(from) + " to mode " + std::to_string(mode);
            Select(start(from));
            // The mode numbers equal the filler type numbers from none to gradient, which is why
            // they can be compared directly. The parent type has no entry in the cycle and shows
            // as 0.
            EXPECT_EQ(Mode(), from == FILLTYPE_PARENT ? 0u : static_cast<IPTR>(from)) << what;
            if (static_cast<IPTR>(mode) == Mode())
                continue;
            // Only the address is used later, since the mode change may delete the filler behind
            // it.
            GL_Filler* before = Filler();
            // ChooseMode uses set and not nnset: the page learns of the choice through the
            // notification.
            ChooseMode(mode);
            GL_Filler* after = Filler();
            EXPECT_EQ(after ? after->GetType() : FILLTYPE_NONE, mode) << what;
            if (mode != 0) {
                EXPECT_NE(after, before) << what;
            }
            EXPECT_EQ(Page(), static_cast<IPTR>(mode)) << what;
            EXPECT_EQ(EditorFiller(), mode == FILLTYPE_GRADIENT ? after : nullptr) << what;
            EXPECT_EQ(Refreshes(), 1) << what;
            EXPECT_NE(project->IsModified(), 0) << what;
            // The request is cancelled here, so picture mode too causes just the one redraw
            // checked above.
            EXPECT_EQ(requests, mode == FILLTYPE_PICTURE ? 1 : 0) << what;
        }
    }
}

TEST_F(FillGroupTest, OneColourTakesThePalettesSelectedColour)
{
    Select(nullptr);
    // The quiet nnset leaves the colour in the palette without reporting an edit, so the new
    // filler can get it only when the mode is chosen.
    nnset(Data()->palette, MUIA_Palette_Color, 0x40a0b0c0u);
    ChooseMode(1);
    ASSERT_NE(Filler(), nullptr);
    EXPECT_EQ(Filler()->GetType(), FILLTYPE_SOLID);
    EXPECT_EQ(Filler()->GetColor(), 0x40a0b0c0u);
}

TEST_F(FillGroupTest, PictureModeAsksForAFileAndLoadsItIntoTheNewFiller)
{
    // A cancelled requester leaves an empty picture filler.
    Select(Solid(0xff00ff00));
    // Cancelling does not undo the choice: the old solid filler is gone, and the redraw belongs to
    // the mode change alone.
    ChooseMode(2);
    ASSERT_NE(Filler(), nullptr);
    ASSERT_EQ(Filler()->GetType(), FILLTYPE_PICTURE);
    auto* empty = static_cast<GL_PictureFiller*>(Filler());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(empty->GetPixels(), nullptr);
    EXPECT_STREQ(empty->GetFileName(), "");
    EXPECT_EQ(FileText(), "");
    EXPECT_EQ(Refreshes(), 1);

    // A picked file, also one deep in folders with a long path, is loaded
    // into the filler the object holds.
    const std::string folders[] = {"", std::string(70, 'p') + "/" + std::string(70, 'q') + "/"};
    // The second folder adds 142 characters to the path, which the filler and the text field must
    // both give back whole.
    for (const std::string& sub : folders) {
        std::string path = MakePng(sub + "red.png", 6, 4);
        // Going back to no filler puts the cycle on 0, so that choosing mode 2 is a change again
        // in the second round.
        Select(nullptr);
        // The answer has to be ready before the mode is chosen, because the request is made and
        // answered within that call.
        answer = FileRequestChosen(fs::path(path).parent_path().string(), "red.png");
        ChooseMode(2);
        ASSERT_NE(Filler(), nullptr);
        ASSERT_EQ(Filler()->GetType(), FILLTYPE_PICTURE);
        auto* picture = static_cast<GL_PictureFiller*>(Filler());
        EXPECT_EQ(picture->GetFileName(), path);
        EXPECT_EQ(FileText(), path);
        EXPECT_EQ(picture->GetWidth(), 6u);
        EXPECT_EQ(picture->GetHeight(), 4u);
        EXPECT_NE(picture->GetPixels(), nullptr);
        ExpectCropSliders(6, 4);
        EXPECT_EQ(Refreshes(), 2) << "the load and the mode change";
    }
}

TEST_F(FillGroupTest, AFileNameTypedIntoTheFieldIsLoadedInPlace)
{
    const std::string red = MakePng("red.png", 5, 3);
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    // The expected path is built from what the system reports, which may differ from `folder` when
    // a symbolic link is on the way.
    const std::string here = fs::current_path().string();
    struct Case {
        const char* typed;
        std::string fileName;
        uint32_t width, height;
    };
    const Case cases[] = {
        {"red.png", here + "/red.png", 5, 3},  // looked up in the current directory
        {red.c_str(), red, 5, 3},
    };
    for (const Case& c : cases) {
        Select(new GL_PictureFiller());
        GL_Filler* filler = Filler();
        mui::UserTyped(Data()->fileString, c.typed);
        // The acknowledgement stands for pressing Return in the field, and each typed name in
        // these tests is followed by one.
        mui::UserAcknowledged(Data()->fileString);
        auto* picture = static_cast<GL_PictureFiller*>(Filler());
        // The picture is loaded into the filler already there; a new filler would be a change of
        // mode.
        EXPECT_EQ(Filler(), filler) << c.typed;
        EXPECT_EQ(picture->GetFileName(), c.fileName) << c.typed;
        EXPECT_EQ(picture->GetWidth(), c.width) << c.typed;
        EXPECT_EQ(picture->GetHeight(), c.height) << c.typed;
        ExpectCropSliders(static_cast<LONG>(c.width), static_cast<LONG>(c.height));
        EXPECT_EQ(Refreshes(), 1) << c.typed;
        EXPECT_NE(project->IsModified(), 0) << c.typed;
    }
    // Only a picture filler takes a file, and an empty name is none.
    Select(new GL_PictureFiller());
    mui::UserTyped(Data()->fileString, "");
    mui::UserAcknowledged(Data()->fileString);
    EXPECT_STREQ(static_cast<GL_PictureFiller*>(Filler())->GetFileName(), "");
    Select(Solid(0xff0000ff));
    mui::UserTyped(Data()->fileString, "red.png");
    mui::UserAcknowledged(Data()->fileString);
    EXPECT_EQ(Filler()->GetType(), FILLTYPE_SOLID);
    // Select cleared the counters, so this covers only the name typed while a solid filler was
    // shown.
    EXPECT_EQ(Refreshes(), 0);
    fs::current_path(before);
}

// A picture that cannot be had is told once, naming the file; the filler
// keeps its picture and its name, and nothing else changes.
TEST_F(FillGroupTest, ARefusedPictureIsToldAndChangesNothing)
{
    const std::string red = MakePng("red.png", 5, 3);
    // A picture file whose header claims 40000 x 40000 pixels.
    std::string huge = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                       std::string("\0\0\x9c\x40\0\0\x9c\x40\x08\x06\0\0\0", 13) +
                       std::string("\x51\x0c\x0e\x05", 4) + std::string("\0\0\0\x40IDAT", 8) + std::string(64, 'x');
    // The header of huge.png claims 40000 * 40000 = 1600 million pixels, 32 times the limit, so
    // the refusal has to come from the claimed size: hardly any picture data follows it.
    const struct {
        const char* name;
        std::string bytes; // none: no such file
        const char* told;
    } cases[] = {
        {"huge.png", huge, "40000 x 40000 pixels are more than the 50 million a picture may have"},
        {"missing.png", "", "cannot be opened"},
        {"text.png", "no picture here", ""},
        {"folder", "", "not a regular file"},
    };
    // The last case names this directory, which exists but cannot be read as a picture.
    fs::create_directories(folder / "folder");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        if (!c.bytes.empty()) {
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
            std::fclose(file);
        }
        Select(new GL_PictureFiller());
        auto* picture = static_cast<GL_PictureFiller*>(Filler());
        // A good picture is loaded first so that the refused one has something to leave unchanged.
        mui::UserTyped(Data()->fileString, red.c_str());
        mui::UserAcknowledged(Data()->fileString);
        ASSERT_EQ(picture->GetWidth(), 5u);
        // TakeRequests also empties the record, so the single request expected below can come only
        // from the refused file.
        EXPECT_TRUE(mui::headless::TakeRequests().empty());
        Restart();

        mui::UserTyped(Data()->fileString, path.c_str());
        mui::UserAcknowledged(Data()->fileString);

        const auto told = mui::headless::TakeRequests();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].text.find("\"" + path + "\""), std::string::npos) << told[0].text;
        EXPECT_NE(told[0].text.find(c.told), std::string::npos) << told[0].text;
        EXPECT_EQ(Filler(), picture);
        EXPECT_EQ(picture->GetFileName(), red);
        EXPECT_EQ(picture->GetWidth(), 5u);
        EXPECT_NE(picture->GetPixels(), nullptr);
        EXPECT_EQ(FileText(), red) << "the field names the picture the fill has";
        // The sliders still fit the 5 x 3 picture, with maxima of 3 and 1 for left and top.
        ExpectCropSliders(5, 3);
        EXPECT_EQ(Refreshes(), 0);
        EXPECT_EQ(project->IsModified(), 0);
    }
}

TEST_F(FillGroupTest, ColourAndAlphaEditsChangeTheFillerInPlace)
{
    // MUI's colour adjuster takes red, green and blue as 32-bit fractions, so 0xffffffff is full
    // green.
    ULONG green[3] = {0, 0xffffffffu, 0};
    struct Case {
        const char* what;
        std::function<void(FillGroupData*)> edit;
        uint32_t expected;
    };
    // Each edit touches its own part of the colour. Alpha 128 is 0x80 and replaces only the top
    // byte of 0xffff0000, while the green from the adjuster replaces the lower three bytes and
    // keeps alpha 0xff.
    const Case cases[] = {
        {"alpha 128", [](FillGroupData* d) { set(d->alphaSlider, MUIA_Numeric_Value, 128); }, 0x80ff0000},
        {"adjuster green", [&](FillGroupData* d) { set(d->colorAdjuster, MUIA_Coloradjust_RGB, green); }, 0xff00ff00},
    };
    for (const Case& c : cases) {
        Select(Solid(0xffff0000));
        // The palette quietly gets the filler's own colour, so both agree before the edit and the
        // redraw counted below is the edit's.
        nnset(Data()->palette, MUIA_Palette_Color, 0xffff0000u);
        GL_Filler* filler = Filler();
        c.edit(Data());
        EXPECT_EQ(Filler(), filler) << c.what;
        EXPECT_EQ(Filler()->GetColor(), c.expected) << c.what;
        EXPECT_EQ(Refreshes(), 1) << c.what;
        EXPECT_NE(project->IsModified(), 0) << c.what;
    }

    // A picture filler takes the colour too; an object without filler and a
    // member of a filled group keep what they have.
    Select(new GL_PictureFiller());
    // The message goes straight to the page, which shows that the page itself decides which
    // fillers take a colour.
    DoMethod(page, MUIM_FillGroup_ColorChanged, 0x11223344);
    EXPECT_EQ(Filler()->GetColor(), 0x11223344u);
    EXPECT_EQ(Refreshes(), 1);
    Select(&sharedParentFiller);
    DoMethod(page, MUIM_FillGroup_ColorChanged, 0x11223344);
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
    Select(nullptr);
    DoMethod(page, MUIM_FillGroup_ColorChanged, 0x11223344);
    EXPECT_EQ(Filler(), nullptr);
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(FillGroupTest, CropAndAngleSettingsReachOnlyAPictureFiller)
{
    std::string path = MakePng("wide.png", 64, 48);
    auto* picture = new GL_PictureFiller();
    // Loaded before Select, so the page starts from a picture of known size with its full area
    // showing.
    picture->Load(path);
    Select(picture);
    set(page, MUIA_FillGroup_CropLeft, 5);
    set(page, MUIA_FillGroup_CropTop, 7);
    set(page, MUIA_FillGroup_CropRight, 60);
    set(page, MUIA_FillGroup_CropBottom, 40);
    set(page, MUIA_FillGroup_Angle, 90);
    EXPECT_EQ(picture->GetCropLeft(), 5u);
    EXPECT_EQ(picture->GetCropTop(), 7u);
    EXPECT_EQ(picture->GetCropRight(), 60u);
    EXPECT_EQ(picture->GetCropBottom(), 40u);
    // The attribute takes degrees and the filler keeps radians, so 90 becomes pi / 2.
    EXPECT_NEAR(picture->GetAngle(), 1.570796327, 1e-9);
    // Each edge limits the one opposite so that at least one pixel stays between them: left 5
    // gives right a minimum of 6, and bottom 40 gives top a maximum of 39.
    EXPECT_EQ(static_cast<LONG>(XGET(Data()->cropRightSlider, MUIA_Numeric_Min)), 6);
    EXPECT_EQ(static_cast<LONG>(XGET(Data()->cropBottomSlider, MUIA_Numeric_Min)), 8);
    EXPECT_EQ(static_cast<LONG>(XGET(Data()->cropLeftSlider, MUIA_Numeric_Max)), 59);
    EXPECT_EQ(static_cast<LONG>(XGET(Data()->cropTopSlider, MUIA_Numeric_Max)), 39);
    // Five settings were made, four edges and the angle, and each redraws once.
    EXPECT_EQ(Refreshes(), 5);
    EXPECT_NE(project->IsModified(), 0);

    // The filler refuses an edge outside the picture.
    set(page, MUIA_FillGroup_CropLeft, 64);
    // 64 equals the picture's width and also lies past the right edge at 60, so the earlier value
    // 5 stays.
    EXPECT_EQ(picture->GetCropLeft(), 5u);

    Select(Solid(0xff000000));
    set(page, MUIA_FillGroup_CropLeft, 5);
    set(page, MUIA_FillGroup_Angle, 90);
    // A filler of another kind ignores both settings, and without a change there is no redraw
    // either.
    EXPECT_EQ(Filler()->GetAngle(), 0.0);
    EXPECT_EQ(Refreshes(), 0);
}

TEST_F(FillGroupTest, TheGradientEditorEditsTheObjectsGradientUntilTheModeChanges)
{
    Select(new GL_GradientFiller());
    auto* gradient = static_cast<GL_GradientFiller*>(Filler());
    Object* editor = Data()->gradientEditor;
    ASSERT_EQ(EditorFiller(), gradient);
    DoMethod(editor, MUIM_GradientFill_AddStop);
    EXPECT_EQ(gradient->GetStopCount(), 3);
    set(editor, MUIA_GradientFill_Angle, 90);
    EXPECT_NEAR(gradient->GetAngle(), 1.570796327, 1e-9);
    // One redraw for the added stop and one for the angle, so edits made inside the editor reach
    // the canvas through the page.
    EXPECT_EQ(Refreshes(), 2);
    EXPECT_NE(project->IsModified(), 0);

    // "No Fill" deletes the gradient: the editor lets go of it, and its
    // buttons change nothing any more.
    ChooseMode(0);
    EXPECT_EQ(Filler(), nullptr);
    // The editor has to drop its pointer together with the gradient, or the calls below would work
    // on a deleted filler.
    EXPECT_EQ(EditorFiller(), nullptr);
    // Choosing the mode was itself a change, so the counters start again before the editor is
    // tried without a gradient.
    Restart();
    DoMethod(editor, MUIM_GradientFill_AddStop);
    set(editor, MUIA_GradientFill_Angle, 45);
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_EQ(project->IsModified(), 0);
}

TEST_F(FillGroupTest, WithoutACurrentObjectNothingIsMadeOrChanged)
{
    Select(Solid(0xff00ff00));
    // Another drawing shown: the window forgets its object and the page
    // empties.
    DoMethod(window, MUIM_ObjectWindow_RefreshTree, project);
    EXPECT_EQ(XGET(window, MUIA_ObjectWindow_Object), 0u);
    EXPECT_EQ(Mode(), 0u);
    EXPECT_EQ(Page(), static_cast<IPTR>(FillGroup::PAGE_NONE));
    Restart();
    // The page now shows mode 0, so the order 1, 2, 0 makes each choice differ from the one
    // before. Mode 2 would normally ask for a file, but without an object to fill there must be no
    // request.
    for (LONG mode : {1, 2, 0}) {
        ChooseMode(mode);
        EXPECT_EQ(requests, 0);
    }
    DoMethod(page, MUIM_FillGroup_ColorChanged, 0x11223344);
    DoMethod(page, MUIM_FillGroup_PictureChosen, "red.png");
    set(page, MUIA_FillGroup_CropLeft, 1);
    // Filler() asks the rectangle directly and not the window, so this shows that the object the
    // window forgot still has its old colour.
    EXPECT_EQ(Filler()->GetColor(), 0xff00ff00u);
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_EQ(project->IsModified(), 0);
}

} // namespace
