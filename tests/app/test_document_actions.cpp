// The canvas's document commands in a headless application: saving and
// loading with a scripted file requester, the "The drawing has changed"
// questions answered by a scripted responder, and what a failure leaves.
#include "test_application_support.h"

#include "app/Application.h"
#include "ui/ClassRegistry.h"
#include "app/Display.h"
#include "tools/DisplayTools.h"
#include "app/DisplayWindow.h"
#include "app/DocumentActions.h"
#include "ui/PrivateIds.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "panels/ObjectWindow.h"
#include "platform/Asl.h"
#include "platform/Dos.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kChanged = "The drawing has changed";

// A file that cannot be read gives an empty string and no failure, so a test comparing two
// readings relies on the first one having found content.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Adding the rectangle also marks the drawing as modified, which SavedThenChanged checks. The
// drawing holds the object from then on; the returned pointer serves to look it up or to hand it
// to a tool.
GL_Rectangle* AddRectangle(GL_Project* project, const char* name, double x1, double y1, double x2, double y2)
{
    auto* rect = new GL_Rectangle;
    rect->SetCorner1(x1, y1);
    rect->SetCorner2(x2, y2);
    rect->SetName(name);
    project->Add(rect);
    return rect;
}

std::vector<Object*> MembersOf(Object* family)
{
    std::vector<Object*> members;
    // NextObject advances the cursor before it returns a member. Collecting them in a vector lets
    // a test check the count and then index; a family without a list gives an empty vector.
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(family, MUIA_Family_List));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* member = NextObject(&cstate))
        members.push_back(member);
    return members;
}

// What a drawing holds, object by object, as text: enough to tell two
// drawings apart by their shapes, places and names.
std::string Describe(GL_Project* project)
{
    std::ostringstream text;
    // The children of a project are its layers, and each layer is a list of objects, hence the
    // cast. Layer brackets are written even when empty, so a lost or additional layer shows.
    // Numbers print with the stream's default six significant digits, so tiny rounding differences
    // from a trip through a file do not count.
    for (GL_Object* layer : project->GetChildren()) {
        text << "layer[";
        for (GL_Object* object : static_cast<GL_List*>(layer)->GetChildren()) {
            const BBox& box = object->GetBox();
            text << object->GetType() << ":" << object->GetName() << "@" << box.x1 << "," << box.y1 << ","
                 << box.x2 << "," << box.y2 << " ";
        }
        text << "]";
    }
    return text.str();
}

// Every question and file request is recorded first and then answered from the front of a queue,
// one entry per request. With the queues empty a question gets its default gadget and a file
// request is cancelled, so a test scripts only the answers that differ from this.
class DocumentActionsTest : public apptest::GuiTest {
public:
    void SetUp() override
    {
        apptest::GuiTest::SetUp();
        ASSERT_FALSE(folder.Path().empty());
        mui::headless::SetRequestResponder([this](const mui::RequestInfo& request) {
            questions.push_back(request);
            return NextAnswer(request);
        });
        SetFileRequestHandler([this](const FileRequestInfo& info) {
            fileRequests.push_back(info);
            if (chosenFiles.empty())
                return FileRequestCancelled();
            std::string path = chosenFiles.front();
            chosenFiles.erase(chosenFiles.begin());
            // The scripted path is split into drawer and file name, the two parts a file requester
            // returns, so the code under test has to join them again.
            return FileRequestChosen(DrawerOf(path), FilePart(path.c_str()));
        });
        MakeApplication();
        ASSERT_NE(app, nullptr);
        window = AddDrawingWindow();
        ASSERT_NE(window, nullptr);
        // A second drawing window, so that closing the first one shows (its
        // window goes) instead of ending the input loop.
        spare = AddDrawingWindow();
        ASSERT_NE(spare, nullptr);
        canvas = CanvasOf(window);
        ASSERT_NE(Display::Of(canvas), nullptr);
    }

    void TearDown() override
    {
        // Both handlers capture this fixture, so they are removed before the base class takes the
        // application down; a request made during that no longer lands in the recorded lists.
        SetFileRequestHandler(nullptr);
        mui::headless::SetRequestResponder(nullptr);
        apptest::GuiTest::TearDown();
    }

    Object* AddDrawingWindow()
    {
        Object* w = NewObject(FindClass("DisplayWindow"), nullptr, MUIA_Display_BufferWidth, 640,
                              MUIA_Display_BufferHeight, 480, TAG_DONE);
        // The application learns of the window through its own method, the one that keeps
        // displayWindowCount, rather than through a plain OM_ADDMEMBER. A window that could not be
        // created comes back as null for the caller to check.
        if (w)
            DoMethod(app, MUIM_Application_AddDisplayWindow, w);
        return w;
    }

    static Object* CanvasOf(Object* w) { return reinterpret_cast<Object*>(XGET(w, MUIA_DisplayWindow_Display)); }
    Display* D() const { return Display::Of(canvas); }
    GL_Project* Drawing() const { return D()->GetProject(); }
    std::string Title() const
    {
        // A window without a title reads as an empty string, so a comparison fails cleanly instead
        // of following a null pointer.
        const char* title = reinterpret_cast<const char*>(XGET(window, MUIA_Window_Title));
        return title ? title : "";
    }
    bool WindowOpen() const { return XGET(window, MUIA_Window_Open) != 0; }
    std::string PathOf(const std::string& name) const { return folder.Path() + "/" + name; }

    // The gadget the responder presses: the one named by the next scripted
    // answer, else the default.
    int NextAnswer(const mui::RequestInfo& request)
    {
        if (answers.empty())
            return request.defaultGadget;
        const std::string wanted = answers.front();
        answers.erase(answers.begin());
        // Gadgets are matched by their exact label and answered by index: with "Save", "Discard"
        // and "Cancel", the answer "Discard" gives 1.
        for (size_t i = 0; i < request.gadgets.size(); ++i) {
            if (request.gadgets[i] == wanted)
                return int(i);
        }
        // A misspelt or unexpected answer fails the test but lets it run on, with the requester
        // treated as closed. ASSERT cannot be used here because the method returns a value.
        ADD_FAILURE() << "no gadget \"" << wanted << "\" in \"" << request.text << "\"";
        return mui::RequestClosed;
    }

    // Sends the command straight to the canvas, so no menu strip is involved.
    void Menu(int32_t code) { DoMethod(canvas, MUIM_Display_MenuCommand, code); }
    void SaveTo(const std::string& path) { DoMethod(canvas, MUIM_Display_Save, path.c_str()); }
    void LoadFrom(const std::string& path) { DoMethod(canvas, MUIM_Display_Load, path.c_str()); }
    // Stands for the user's click on the close gadget. It acts on the current window member, so a
    // test that wants another window closed assigns that first.
    void Close() { set(window, MUIA_Window_CloseRequest, TRUE); }

    // A drawing saved at path, then changed again.
    void SavedThenChanged(const std::string& path)
    {
        AddRectangle(Drawing(), "first", 10, 10, 50, 40);
        SaveTo(path);
        ASSERT_EQ(Drawing()->IsModified(), 0);
        // Exists in memory only, while the file has just "first". Tests look for "second" in the
        // file to learn whether a later save really wrote.
        AddRectangle(Drawing(), "second", 60, 60, 90, 120);
        ASSERT_NE(Drawing()->IsModified(), 0);
    }

    apptest::TempFolder folder;
    Object* window = nullptr;
    Object* spare = nullptr;
    Object* canvas = nullptr;
    std::vector<mui::RequestInfo> questions;
    // Used up from the front; a test that meets the same question twice has to script the answer
    // twice.
    std::vector<std::string> answers;
    std::vector<FileRequestInfo> fileRequests;
    std::vector<std::string> chosenFiles;
};

// ------------------------------------------------------------ saving and loading

TEST_F(DocumentActionsTest, SaveAsThenOpenGivesTheSameObjectsTitleAndAnUnmodifiedDrawing)
{
    AddRectangle(Drawing(), "door", 10, 20, 60, 80);
    AddRectangle(Drawing(), "window", 100, 40, 130, 70);
    auto* line = new GL_Line;
    line->SetStart(5, 5);
    line->SetEnd(200, 290);
    Drawing()->Add(line);
    // Taken from the drawing in memory before anything is written, so the later comparison covers
    // both the writing and the reading.
    const std::string saved = Describe(Drawing());
    const std::string path = PathOf("house.svg");

    chosenFiles = {path};
    Menu(MENUCMD_SAVE_AS);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].title, "Save drawing");
    EXPECT_TRUE(fileRequests[0].saveMode);
    EXPECT_EQ(fileRequests[0].initialFile, "Unnamed.svg");
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Drawing()->IsModified(), 0);
    EXPECT_STREQ(Drawing()->GetName(), path.c_str());
    EXPECT_EQ(Title(), "house.svg");
    EXPECT_TRUE(questions.empty());

    // The drawing changes; opening the file again asks first.
    AddRectangle(Drawing(), "extra", 1, 1, 2, 2);
    // Kept for its address alone, to show that opening puts another project in place instead of
    // refilling this one.
    GL_Project* before = Drawing();
    answers = {"Discard"};
    chosenFiles = {path};
    Menu(MENUCMD_OPEN);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, kChanged);
    EXPECT_EQ(questions[0].gadgets, (std::vector<std::string>{"Discard", "Cancel"}));
    // Index 1 is "Cancel", so the default answer keeps the changes.
    EXPECT_EQ(questions[0].defaultGadget, 1);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[1].title, "Open drawing");
    EXPECT_FALSE(fileRequests[1].saveMode);
    // Once the drawing has a file, the requester proposes that file's name instead of
    // "Unnamed.svg".
    EXPECT_EQ(fileRequests[1].initialFile, "house.svg");

    EXPECT_NE(Drawing(), before);
    // The rectangle "extra" was added after saved was taken, so equality also proves that it was
    // discarded.
    EXPECT_EQ(Describe(Drawing()), saved);
    EXPECT_EQ(Drawing()->IsModified(), 0);
    EXPECT_STREQ(Drawing()->GetName(), path.c_str());
    EXPECT_EQ(Title(), "house.svg");
    EXPECT_EQ(reinterpret_cast<GL_Project*>(XGET(canvas, MUIA_Display_Project)), Drawing());
}

TEST_F(DocumentActionsTest, SaveWritesToTheDrawingsFileWithoutAsking)
{
    const std::string path = PathOf("plan.svg");
    SavedThenChanged(path);
    // Read while only "first" is in the file, so a difference later means that the menu command
    // wrote.
    const std::string firstVersion = ReadFile(path);
    fileRequests.clear();

    Menu(MENUCMD_SAVE);
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_EQ(Drawing()->IsModified(), 0);
    EXPECT_NE(ReadFile(path), firstVersion);
    EXPECT_NE(ReadFile(path).find("second"), std::string::npos);
}

TEST_F(DocumentActionsTest, SaveOfANeverSavedDrawingAsksForAFileInsteadOfWritingUnnamed)
{
    AddRectangle(Drawing(), "draft", 10, 10, 20, 20);
    Menu(MENUCMD_SAVE); // cancelled
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(fileRequests[0].saveMode);
    EXPECT_EQ(fileRequests[0].initialFile, "Unnamed.svg");
    // A cancelled requester counts as not saved: the modified flag and the title stay, and the
    // next Save has to ask again.
    EXPECT_NE(Drawing()->IsModified(), 0);
    EXPECT_EQ(Title(), "Unnamed.svg");

    const std::string path = PathOf("draft.svg");
    chosenFiles = {path};
    Menu(MENUCMD_SAVE);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Drawing()->IsModified(), 0);
    EXPECT_EQ(Title(), "draft.svg");
}

TEST_F(DocumentActionsTest, PathsLongerThanTheDrawingsNameAreSavedAndLoadedWhole)
{
    std::string drawer = folder.Path();
    // Four folder names of 90 characters, each with its slash, add 4 x 91 = 364 characters. The
    // length comes from nesting because file systems commonly limit a single name to 255.
    for (int i = 0; i < 4; ++i)
        drawer += "/" + std::string(90, char('a' + i));
    fs::create_directories(drawer);
    const std::string path = drawer + "/long.svg";
    // Guards the premise: should the limit for names grow beyond this path, the test stops here
    // instead of passing without having tried a cut name.
    ASSERT_GT(path.size(), GL_Object::kMaxNameLength);

    SavedThenChanged(path);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Title(), "long.svg");
    // The object's name is cut at its limit, so the full path has to come from FileOf; GetName is
    // no substitute for it with long paths.
    EXPECT_EQ(DocumentActions::FileOf(Drawing()), path);

    Menu(MENUCMD_SAVE);
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_NE(ReadFile(path).find("second"), std::string::npos);
    // Nothing was written where the cut name points.
    EXPECT_FALSE(fs::exists(Drawing()->GetName()));

    const std::string saved = Describe(Drawing());
    LoadFrom(path);
    EXPECT_EQ(Describe(Drawing()), saved);
    EXPECT_EQ(DocumentActions::FileOf(Drawing()), path);
    EXPECT_EQ(Title(), "long.svg");
}

TEST_F(DocumentActionsTest, AFailedSaveIsToldKeepsNameTitleFlagAndTheOldFile)
{
    const std::string good = PathOf("kept.svg");
    SavedThenChanged(good);
    const std::string oldFile = ReadFile(good);
    // Serves as the parent in the first case: nothing can be created below a regular file,
    // whatever rights the test runs with.
    WriteFile(PathOf("plain-file"), "not a folder");
    fs::create_directory(PathOf("folder.svg"));

    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"parent is a regular file", PathOf("plain-file/x.svg")},
        {"a folder in the way", PathOf("folder.svg")},
        {"missing folder", PathOf("missing/x.svg")},
    };
    // The cases share one drawing without a reset. That works because each failure is expected to
    // leave the name, the flag and the file as they were, so every round starts from the same
    // state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        questions.clear();
        chosenFiles = {c.path};
        Menu(MENUCMD_SAVE_AS);
        // Exactly one message, with nothing but "Ok" to press; no answer is scripted, so the
        // responder takes its default gadget.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].text.find(c.path), std::string::npos) << questions[0].text;
        EXPECT_EQ(questions[0].gadgets, (std::vector<std::string>{"Ok"}));
        EXPECT_NE(Drawing()->IsModified(), 0);
        EXPECT_STREQ(Drawing()->GetName(), good.c_str());
        EXPECT_EQ(Title(), "kept.svg");
        EXPECT_EQ(ReadFile(good), oldFile);
        EXPECT_EQ(DocumentActions::FileOf(Drawing()), good);
    }
    // The folder that was in the way must not have been replaced by a file.
    EXPECT_TRUE(fs::is_directory(PathOf("folder.svg")));
    // Save still goes to the file the drawing has.
    Menu(MENUCMD_SAVE);
    EXPECT_EQ(Drawing()->IsModified(), 0);
    EXPECT_NE(ReadFile(good).find("second"), std::string::npos);
}

TEST_F(DocumentActionsTest, ALoadThatFailsIsToldAndLeavesTheDrawingAsItWas)
{
    const std::string current = PathOf("current.svg");
    SavedThenChanged(current);
    WriteFile(PathOf("broken.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"1\" y=\"2\"</svg>");
    fs::create_directory(PathOf("folder.svg"));

    struct Case {
        const char* what;
        std::string path;
        const char* told; // part of the message
    };
    const Case cases[] = {
        {"parse error", PathOf("broken.svg"), "Parse error at line 1"},
        {"folder", PathOf("folder.svg"), "is a folder"},
        {"device", "/dev/null", "is not a file"},
        {"missing", PathOf("missing.svg"), "could not be opened"},
    };
    // Address and content are both kept: the address reveals a swapped project, the content one
    // that was emptied or partly filled in place.
    GL_Project* drawing = Drawing();
    const std::string content = Describe(drawing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        questions.clear();
        LoadFrom(c.path);
        // The drawing is modified, yet the one question is the failure message: the load method
        // used here does not ask about changes, as the Open menu command does.
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].text.find(c.path), std::string::npos) << questions[0].text;
        EXPECT_NE(questions[0].text.find(c.told), std::string::npos) << questions[0].text;
        EXPECT_EQ(Drawing(), drawing);
        EXPECT_EQ(Describe(Drawing()), content);
        EXPECT_NE(Drawing()->IsModified(), 0);
        EXPECT_STREQ(Drawing()->GetName(), current.c_str());
        EXPECT_EQ(Title(), "current.svg");
    }
}

TEST_F(DocumentActionsTest, ADrawingWithARefusedPictureOpensAndTellsItOnce)
{
    // A picture file whose header claims 40000 x 40000 pixels.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8) +
                      std::string("\0\0\x9c\x40\0\0\x9c\x40\x08\x06\0\0\0", 13);
    png += std::string("\x51\x0c\x0e\x05", 4); // the header's CRC
    // The length is passed explicitly because the literal starts with zero bytes, at which a
    // string built from it would otherwise end.
    png += std::string("\0\0\0\x40IDAT", 8) + std::string(64, 'x'); // the size is told at the first pixel data
    WriteFile(PathOf("huge.png"), png);
    // The picture is named relative to the drawing, while the message is checked for its full
    // path, so the name has to be resolved against the drawing's folder.
    WriteFile(PathOf("with-picture.svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
              "<pattern id=\"p\"><image xlink:href=\"huge.png\"/></pattern>"
              "<circle cx=\"20\" cy=\"20\" r=\"10\" style=\"fill:url(#p)\"/>"
              "<line x1=\"0\" y1=\"0\" x2=\"50\" y2=\"50\"/></svg>");
    questions.clear();
    LoadFrom(PathOf("with-picture.svg"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].text.find(PathOf("huge.png")), std::string::npos) << questions[0].text;
    EXPECT_NE(questions[0].text.find("left out"), std::string::npos) << questions[0].text;
    EXPECT_STREQ(Drawing()->GetName(), PathOf("with-picture.svg").c_str());
    ASSERT_EQ(Drawing()->Count(), 1u);
    // Both the circle and the line survive: refusing the picture costs the circle its fill image,
    // not its place in the drawing.
    EXPECT_EQ(static_cast<GL_List*>(Drawing()->GetChild(0))->Count(), 2u);

    questions.clear();
    LoadFrom(PathOf("with-picture.svg"));
    EXPECT_EQ(questions.size(), 1u) << "told again for every load, once";
}

TEST_F(DocumentActionsTest, OpenAsksOnlyAboutAModifiedDrawingAndCancelKeepsEverything)
{
    // Unmodified: straight to the requester (cancelled here).
    Menu(MENUCMD_OPEN);
    // The fresh drawing has no changes, so there is nothing to ask about.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(fileRequests.size(), 1u);

    AddRectangle(Drawing(), "kept", 10, 10, 20, 20);
    GL_Project* drawing = Drawing();
    // This file does not exist. It is scripted so that a requester opened by mistake would return
    // a choice and not just another cancel.
    chosenFiles = {PathOf("never-read.svg")};
    Menu(MENUCMD_OPEN); // "Cancel", the default
    ASSERT_EQ(questions.size(), 1u);
    // Still the single request from the first Open: cancelling the question ends the command
    // before the requester appears.
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(Drawing(), drawing);
    EXPECT_NE(Drawing()->IsModified(), 0);
}

// ------------------------------------------------------------ closing

TEST_F(DocumentActionsTest, CloseAnswersDecideWhetherTheWindowGoesAndWhatIsSaved)
{
    struct Case {
        const char* answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"Save", true, true},
        {"Discard", true, false},
        {"Cancel", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case gets a window of its own, because the first two cases close theirs. Assigning
        // window and canvas redirects Drawing, Close and WindowOpen to it.
        window = AddDrawingWindow();
        canvas = CanvasOf(window);
        const std::string path = PathOf(std::string(c.answer) + ".svg");
        SavedThenChanged(path);
        const std::string before = ReadFile(path);
        questions.clear();
        answers = {c.answer};
        Close();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, kChanged);
        EXPECT_EQ(questions[0].gadgets, (std::vector<std::string>{"Save", "Discard", "Cancel"}));
        // Index 2 is "Cancel", so closing by default loses nothing.
        EXPECT_EQ(questions[0].defaultGadget, 2);
        EXPECT_EQ(WindowOpen(), !c.closes);
        // Saving adds "second" to the file, so changed content means written. "Discard" and
        // "Cancel" must both leave the file alone; WindowOpen tells those two apart.
        EXPECT_EQ(ReadFile(path) != before, c.written);
    }
}

TEST_F(DocumentActionsTest, AnUnmodifiedDrawingClosesWithoutAQuestion)
{
    Close();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(WindowOpen());
}

TEST_F(DocumentActionsTest, ACloseWhoseSaveFailsKeepsTheWindowAndTheChanges)
{
    const std::string path = PathOf("sub/plan.svg");
    fs::create_directory(PathOf("sub"));
    SavedThenChanged(path);
    // The drawing's folder is replaced by a plain file: the save must fail.
    fs::remove_all(PathOf("sub"));
    // With a regular file where the folder was, recreating the folder cannot rescue the save
    // either.
    WriteFile(PathOf("sub"), "in the way");

    answers = {"Save"};
    Close();
    // The first entry is the question about the changes, the second the report of the failed save.
    // Only the first has a scripted answer; the report takes its default gadget.
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].text, kChanged);
    EXPECT_NE(questions[1].text.find(path), std::string::npos) << questions[1].text;
    EXPECT_TRUE(WindowOpen());
    EXPECT_NE(Drawing()->IsModified(), 0);
    EXPECT_EQ(Title(), "plan.svg");
}

TEST_F(DocumentActionsTest, ClosingANeverSavedDrawingWithSaveAsksForAFileAndCancellingKeepsTheWindow)
{
    AddRectangle(Drawing(), "draft", 10, 10, 20, 20);
    answers = {"Save"};
    // "Save" leads on to the requester, and with no file scripted that is cancelled. The cancel
    // has to stop the close as well, or the unsaved rectangle would be lost.
    Close(); // the file requester is cancelled
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_TRUE(WindowOpen());
    EXPECT_NE(Drawing()->IsModified(), 0);

    const std::string path = PathOf("draft.svg");
    // The first Close used up its answer, so it is scripted again.
    answers = {"Save"};
    chosenFiles = {path};
    Close();
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_FALSE(WindowOpen());
}

TEST_F(DocumentActionsTest, QuitWithAFailingSaveKeepsTheProgramRunning)
{
    const std::string path = PathOf("sub/plan.svg");
    fs::create_directory(PathOf("sub"));
    SavedThenChanged(path);
    fs::remove_all(PathOf("sub"));
    WriteFile(PathOf("sub"), "in the way");

    answers = {"Save", "Ok"}; // this window fails to save; the spare one is unmodified and goes
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    EXPECT_TRUE(WindowOpen());
    // The fixture started with two drawing windows. The spare one closed and the one whose save
    // failed remains, so the count is 1 and the program has a reason to go on.
    EXPECT_EQ(ApplicationDataOf(app)->displayWindowCount, 1);
}

// ------------------------------------------------------------ the tool and the old drawing

// A tool that is always drawing an object of the canvas's drawing, and
// notes at its Break what the canvas held then.
struct BreakWitness : public BaseTool {
    // The state is static because the factory makes the tool inside the canvas and the test gets
    // no pointer to the instance. It therefore outlives each test, and a test sets the members it
    // relies on before using them.
    static inline GL_Object* building = nullptr;
    static inline GL_Project* projectAtBreak = nullptr;
    static inline bool objectInDrawingAtBreak = false;
    static inline int breaks = 0;
    static inline int choicesBeforeBreak = 0;

    // Counts a chosen item only as long as no Break has come, so a result of 1 proves that the
    // menu choice reached the tool first.
    void MenuChoice(Object* item) override { choicesBeforeBreak += breaks == 0 && item ? 1 : 0; }
    ToolResult Break(Object* canvas) override
    {
        ++breaks;
        projectAtBreak = Display::Of(canvas)->GetProject();
        // Asked at the moment of the Break: if the drawing had been exchanged already, the object
        // would not be found in the current one.
        objectInDrawingAtBreak = building && projectAtBreak->IsInDrawing(building);
        GL_Object* discarded = building;
        // Cleared before the object is handed over, so GetObject no longer offers an object that
        // the canvas is about to discard.
        building = nullptr;
        return ToolResult::With(TOOLRES_DISCARD, discarded);
    }
    GL_Object* GetObject() override { return building; }
    static BaseTool* Make() { return new BreakWitness; }
};

// A drawing window whose canvas has the witness as its current tool.
Object* AddWitnessWindow(DocumentActionsTest* test, Object*& window)
{
    // The slot is lent out only while the window is built. Its canvas keeps the witness it got
    // then, and windows made later get the ordinary tool again.
    const ToolFactory previous = FindToolFactory(TOOLINDEX_ALIGN);
    RegisterToolFactory(TOOLINDEX_ALIGN, &BreakWitness::Make);
    window = test->AddDrawingWindow();
    RegisterToolFactory(TOOLINDEX_ALIGN, previous);
    if (!window)
        return nullptr;
    Object* canvas = reinterpret_cast<Object*>(XGET(window, MUIA_DisplayWindow_Display));
    DoMethod(canvas, MUIM_Display_SetTool, TOOLINDEX_ALIGN);
    return canvas;
}

TEST_F(DocumentActionsTest, TheToolIsBrokenOffWhileTheOldDrawingIsStillInPlace)
{
    const std::string path = PathOf("other.svg");
    AddRectangle(Drawing(), "in the file", 10, 10, 20, 20);
    SaveTo(path);

    Object* w = nullptr;
    Object* c = AddWitnessWindow(this, w);
    ASSERT_NE(c, nullptr);
    // Kept to compare with the project the tool saw at its Break; after the load it is compared by
    // address and not used as a drawing.
    GL_Project* old = Display::Of(c)->GetProject();
    BreakWitness::building = AddRectangle(old, "half drawn", 30, 30, 40, 40);
    BreakWitness::breaks = 0;

    DoMethod(c, MUIM_Display_Load, path.c_str());
    EXPECT_EQ(BreakWitness::breaks, 1);
    EXPECT_EQ(BreakWitness::projectAtBreak, old);
    EXPECT_TRUE(BreakWitness::objectInDrawingAtBreak);
    GL_Project* loaded = Display::Of(c)->GetProject();
    EXPECT_NE(loaded, old);
    // The file was saved from the fixture's own drawing, which is still open in the first window
    // and serves as the reference.
    EXPECT_EQ(Describe(loaded), Describe(Drawing()));
    // The canvas must not go on pointing at an object of the drawing that was replaced.
    EXPECT_EQ(XGET(c, MUIA_Display_Object), 0u);

    // A load that fails does not break the tool off.
    BreakWitness::building = AddRectangle(loaded, "again", 30, 30, 40, 40);
    BreakWitness::breaks = 0;
    DoMethod(c, MUIM_Display_Load, PathOf("missing.svg").c_str());
    EXPECT_EQ(BreakWitness::breaks, 0);
    EXPECT_TRUE(loaded->IsInDrawing(BreakWitness::building));
    // The witness is still the current tool when the fixture is torn down, so it must stop naming
    // an object that goes with its drawing.
    BreakWitness::building = nullptr;
}

TEST_F(DocumentActionsTest, TheTreeShowsTheOpenedFilesNameAtOnce)
{
    Object* objects = NewObject(FindClass("ObjectWindow"), nullptr, TAG_DONE);
    ASSERT_NE(objects, nullptr);
    DoMethod(app, OM_ADDMEMBER, objects);
    set(app, MUIA_Application_ObjectWindow, objects);
    Object* tree = static_cast<ObjectWindowData*>(INST_DATA(FindClass("ObjectWindow"), objects))->tree;

    // The rows as the tree shows them when it is filled again (a screen
    // shows them then and keeps them until something changes).
    struct Shown {
        Hook hook{};
        Object* tree = nullptr;
        std::vector<std::string> projectRow;
        static IPTR Entry(Hook* h, APTR, APTR)
        {
            auto* self = static_cast<Shown*>(h->h_Data);
            // Every refill overwrites the row, so the test sees what the last refill showed, not
            // what the tree would answer if asked later.
            self->projectRow = mui::TreeRowTexts(self->tree, 0);
            return 0;
        }
    } shown;
    shown.hook.h_Entry = &Shown::Entry;
    shown.hook.h_Data = &shown;
    shown.tree = tree;
    // Quiet going back to FALSE marks the end of a refill, the moment the rows become visible. The
    // 2 counts the parameters that follow, MUIM_CallHook and the hook.
    DoMethod(tree, MUIM_Notify, MUIA_Listtree_Quiet, FALSE, MUIV_Notify_Self, 2, MUIM_CallHook, &shown.hook);

    const std::string path = PathOf("plan.svg");
    AddRectangle(Drawing(), "in the file", 10, 10, 20, 20);
    // Saved under one name and copied to the other, so the drawing is called "first.svg" until the
    // load. Saving directly to the path would put "plan.svg" in the row beforehand and the check
    // would prove nothing.
    SaveTo(PathOf("first.svg"));
    std::filesystem::copy_file(PathOf("first.svg"), path);
    LoadFrom(path);
    ASSERT_EQ(Drawing()->GetName(), path);
    const std::vector<std::string> projectRow = shown.projectRow;
    ASSERT_EQ(projectRow.size(), 2u);
    EXPECT_NE(projectRow[1].find("plan.svg"), std::string::npos) << projectRow[1];
    EXPECT_EQ(projectRow[1].find("Unnamed"), std::string::npos) << projectRow[1];
}

TEST_F(DocumentActionsTest, TheContextMenuOffersBreakWhichReachesTheToolAndDiscardsItsObject)
{
    Object* w = nullptr;
    Object* c = AddWitnessWindow(this, w);
    ASSERT_NE(c, nullptr);
    GL_Project* drawing = Display::Of(c)->GetProject();
    BreakWitness::building = AddRectangle(drawing, "half drawn", 30, 30, 40, 40);
    // A copy of the pointer, because Break clears the static one before the final check needs it.
    GL_Object* building = BreakWitness::building;
    BreakWitness::breaks = 0;
    BreakWitness::choicesBeforeBreak = 0;

    // The point lies 20 pixels inside the canvas's inner box, so the menu is the one the canvas
    // offers for its tool.
    Object* strip = mui::OpenContextMenu(w, _mleft(c) + 20, _mtop(c) + 20);
    ASSERT_NE(strip, nullptr);
    std::vector<Object*> menus = MembersOf(strip);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(menus[0], MUIA_Menu_Title)), "Tool");
    std::vector<Object*> items = MembersOf(menus[0]);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(items[0], MUIA_Menuitem_Title)), "Break");
    EXPECT_EQ(XGET(items[0], MUIA_UserData), IPTR(0x10000001));

    // Ends the menu with "Break" as the chosen item, the way a user's pick would.
    mui::ContextMenuClosed(w, items[0]);
    EXPECT_EQ(BreakWitness::choicesBeforeBreak, 1);
    EXPECT_EQ(BreakWitness::breaks, 1);
    EXPECT_FALSE(drawing->GetActiveLayer()->Contains(building, 1)) << "discarded, and deleted by the canvas";
}

TEST_F(DocumentActionsTest, ALoadedPageSizeReachesTheScrollers)
{
    AddRectangle(Drawing(), "wide", 10, 10, 20, 20);
    Drawing()->SetX2(420.0);
    Drawing()->SetY2(297.0);
    const std::string path = PathOf("a3.svg");
    SaveTo(path);

    // A new window starts with its own page size, so the 420 x 297 checked below can come only
    // from the file.
    window = AddDrawingWindow();
    canvas = CanvasOf(window);
    LoadFrom(path);
    EXPECT_DOUBLE_EQ(Drawing()->GetPageWidth(), 420.0);
    EXPECT_DOUBLE_EQ(Drawing()->GetPageHeight(), 297.0);
    EXPECT_EQ(Title(), "a3.svg");
    auto* parts = static_cast<DisplayWindowData*>(INST_DATA(FindClass("DisplayWindow"), window));
    // The scrollers count four units per millimetre in the view a new window opens with: 420 x 4 =
    // 1680 across and 297 x 4 = 1188 down.
    EXPECT_EQ(XGET(parts->horizScroller, MUIA_Prop_Entries), 1680u);
    EXPECT_EQ(XGET(parts->vertScroller, MUIA_Prop_Entries), 1188u);
}

TEST_F(DocumentActionsTest, OpenInNewWindowLoadsTheChosenFileIntoANewDrawingWindow)
{
    const std::string path = PathOf("shared.svg");
    AddRectangle(Drawing(), "shared", 10, 20, 30, 40);
    SaveTo(path);
    const std::string content = Describe(Drawing());

    Screen screen{0, 0, 800, 600};
    defaultScreen = &screen;
    chosenFiles = {path};
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_OPEN_NEW_WINDOW);
    // The screen is a local variable, so the global pointer is cleared before the first ASSERT,
    // which could leave the test early.
    defaultScreen = nullptr;
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].initialFile, "Unnamed.svg");

    Object* opened = nullptr;
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(app, MUIA_Application_WindowList));
    Object* cstate = list ? list->lh_Head : nullptr;
    while (Object* w = NextObject(&cstate)) {
        const char* title = reinterpret_cast<const char*>(XGET(w, MUIA_Window_Title));
        // The menu command returns no window, so the new one is found by its title. The fixture's
        // window was saved to the same file and has the same title, hence the comparison with
        // window.
        if (w != window && title && std::string(title) == "shared.svg")
            opened = w;
    }
    ASSERT_NE(opened, nullptr);
    GL_Project* loaded = Display::Of(CanvasOf(opened))->GetProject();
    EXPECT_EQ(Describe(loaded), content);
    // A drawing that has just been loaded counts as unmodified, so closing this window would not
    // ask anything.
    EXPECT_EQ(loaded->IsModified(), 0);
    EXPECT_EQ(DocumentActions::FileOf(loaded), path);
}

TEST_F(DocumentActionsTest, ExportPngOpensAnExportWindowForTheDrawing)
{
    // Counts open windows only, since the application's list can also hold closed ones. The test
    // compares with the count before the command, so it does not depend on how many windows the
    // fixture opens.
    auto windows = [this] {
        int open = 0;
        auto* list = reinterpret_cast<MUI_ChildList*>(XGET(app, MUIA_Application_WindowList));
        Object* cstate = list ? list->lh_Head : nullptr;
        while (Object* w = NextObject(&cstate))
            open += XGET(w, MUIA_Window_Open) ? 1 : 0;
        return open;
    };
    const int before = windows();
    Menu(MENUCMD_EXPORT_PNG);
    EXPECT_EQ(windows(), before + 1);
}

} // namespace
