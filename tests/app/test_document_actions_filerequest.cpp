// The drawing file requester: what it shows for each mode, the path it
// builds from the choice, and what it sends (or does not send) afterwards.
#include "test_application_support.h"

#include "app/FileRequest.h"
#include "ui/PrivateIds.h"
#include "platform/Asl.h"
#include "platform/Dos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What reached a stand-in canvas or application.
struct Sent {
    ULONG method;
    std::string path;
    bool appSleeping;
};

// The vector belongs to the test fixture and this is only a borrowed pointer; SetUp has to fill it
// in before any recorded method arrives, since the dispatcher uses it unchecked.
struct RecorderData {
    std::vector<Sent>* sent;
};

// Swallows the three methods a file request can end in and notes them instead of passing them on,
// so no drawing is loaded or saved. Everything else goes to the superclass, which keeps the object
// a working Area that can sit in a window.
IPTR RecorderDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<RecorderData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case MUIM_Display_Load:
    case MUIM_Display_Save:
    case MUIM_Application_OpenInNewWindow: {
        // All three messages carry the path as the first argument after the method ID, so one read
        // of slot 1 serves every case. A new case here must have the same layout.
        const char* path = reinterpret_cast<const char*>(reinterpret_cast<IPTR*>(msg)[1]);
        Object* app = _app(obj);
        // The path is copied into a string, so the record outlives the message. The sleep state is
        // read now, on arrival, because by the time a test looks at it the application may have
        // changed.
        d->sent->push_back({ULONG(msg->MethodID), path ? path : "", app && XGET(app, MUIA_Application_Sleep)});
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

class FileRequestTest : public apptest::GuiTest {
protected:
    void SetUp() override
    {
        apptest::GuiTest::SetUp();
        MakeApplication();
        ASSERT_NE(app, nullptr);
        recorderClass = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(RecorderData), RecorderDispatcher);
        ASSERT_NE(recorderClass, nullptr);
        canvas = NewObject(recorderClass->mcc_Class, nullptr, TAG_DONE);
        static_cast<RecorderData*>(INST_DATA(recorderClass->mcc_Class, canvas))->sent = &sent;
        window = apptest::OpenWindowWith(app, canvas);
        ASSERT_NE(window, nullptr);
        set(window, MUIA_Window_Title, "plan.svg");
    }

    void TearDown() override
    {
        // The handler from AnswerWith captures this fixture, so it is taken out before the fixture
        // goes away.
        SetFileRequestHandler(nullptr);
        DisposeApplication();
        // The class can go only after DisposeApplication has disposed of the canvas made from it.
        MUI_DeleteCustomClass(recorderClass);
        apptest::GuiTest::TearDown();
    }

    // Every request is answered with drawer and file; what it was asked is kept.
    void AnswerWith(const std::string& drawer, const std::string& file)
    {
        // Drawer and file are captured by value because the handler runs long after the references
        // passed to AnswerWith may have ended.
        SetFileRequestHandler([this, drawer, file](const FileRequestInfo& info) {
            asked.push_back(info);
            appSleptWhileAsked = XGET(app, MUIA_Application_Sleep) != 0;
            return FileRequestChosen(drawer, file);
        });
    }

    MUI_CustomClass* recorderClass = nullptr;
    Object* canvas = nullptr;
    Object* window = nullptr;
    std::vector<Sent> sent;
    std::vector<FileRequestInfo> asked;
    bool appSleptWhileAsked = false;
};

TEST(FileRequestSetupTest, EachModeHasItsTitleSaveModeAndInitialSplit)
{
    struct Case {
        int32_t mode;
        const char* initialText;
        const char* title;
        bool saveMode;
        const char* drawer;
        const char* file;
    };
    // The split is at the last slash, which belongs to neither part: "/home/ann/plan.svg" gives
    // "/home/ann" and "plan.svg". In the root the slash is kept, as an empty drawer would mean
    // that none was given.
    const Case cases[] = {
        {FILEREQ_OPEN, "plan.svg", "Open drawing", false, "", "plan.svg"},
        {FILEREQ_SAVE_AS, "Unnamed.svg", "Save drawing", true, "", "Unnamed.svg"},
        {FILEREQ_OPEN_NEW_WINDOW, "Unnamed.svg", "Open drawing", false, "", "Unnamed.svg"},
        {FILEREQ_SAVE_AS, "/home/ann/plan.svg", "Save drawing", true, "/home/ann", "plan.svg"},
        {FILEREQ_OPEN, "/plan.svg", "Open drawing", false, "/", "plan.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initialText);
        FileRequestSetup setup = FileRequestSetupFor(c.mode, c.initialText);
        EXPECT_EQ(setup.title, c.title);
        EXPECT_EQ(setup.saveMode, c.saveMode);
        EXPECT_EQ(setup.drawer, c.drawer);
        EXPECT_EQ(setup.file, c.file);
    }
}

TEST(ChosenPathTest, ChosenDrawerElseCurrentFolderJoinedWithTheFile)
{
    std::string cwd;
    ASSERT_TRUE(GetCurrentDirName(cwd));
    FileRequester request{};

    request.fr_Drawer = "/data/drawings";
    request.fr_File = "plan.svg";
    EXPECT_EQ(ChosenPath(request, "/ignored"), "/data/drawings/plan.svg");

    request.fr_Drawer = "/data/drawings/";
    EXPECT_EQ(ChosenPath(request, ""), "/data/drawings/plan.svg");

    // With no drawer chosen the current folder takes its place; the second argument has no
    // influence here either.
    request.fr_Drawer.clear();
    EXPECT_EQ(ChosenPath(request, "/ignored"), JoinPath(cwd, "plan.svg"));
}

TEST(ChosenPathTest, PathsLongerThanAnyFixedBufferStayWhole)
{
    FileRequester request{};
    // The whole path is 1 + 400 + 1 + 254 = 656 characters long.
    request.fr_Drawer = "/" + std::string(400, 'd');
    request.fr_File = std::string(250, 'f') + ".svg";
    EXPECT_EQ(ChosenPath(request, ""), request.fr_Drawer + "/" + request.fr_File);
}

TEST_F(FileRequestTest, EachModeSendsItsMethodWithTheChosenPathWhileTheApplicationIsAwake)
{
    struct Case {
        int32_t mode;
        ULONG method;
        const char* title;
        const char* initialFile;
    };
    const Case cases[] = {
        {FILEREQ_OPEN, MUIM_Display_Load, "Open drawing", "plan.svg"},
        {FILEREQ_SAVE_AS, MUIM_Display_Save, "Save drawing", "plan.svg"},
        {FILEREQ_OPEN_NEW_WINDOW, MUIM_Application_OpenInNewWindow, "Open drawing", "Unnamed.svg"},
    };
    AnswerWith("/data", "chosen.svg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both records are emptied for each mode, so the counts of one below belong to this mode
        // alone.
        sent.clear();
        asked.clear();
        EXPECT_EQ(FileRequest(canvas, c.mode), 0u);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, c.title);
        // Opening and saving propose the window title set in SetUp, "plan.svg", while opening in a
        // new window proposes "Unnamed.svg".
        EXPECT_EQ(asked[0].initialFile, c.initialFile);
        EXPECT_EQ(asked[0].initialDrawer, "");
        EXPECT_EQ(asked[0].saveMode, c.mode == FILEREQ_SAVE_AS);
        EXPECT_TRUE(appSleptWhileAsked);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, c.method);
        EXPECT_EQ(sent[0].path, "/data/chosen.svg");
        EXPECT_FALSE(sent[0].appSleeping);
    }
}

TEST_F(FileRequestTest, CancellingSendsNothingAndWakesTheApplication)
{
    int asks = 0;
    SetFileRequestHandler([&asks](const FileRequestInfo&) {
        ++asks;
        return FileRequestCancelled();
    });
    for (int32_t mode : {FILEREQ_OPEN, FILEREQ_SAVE_AS, FILEREQ_OPEN_NEW_WINDOW})
        FileRequest(canvas, mode);
    EXPECT_EQ(asks, 3);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(XGET(app, MUIA_Application_Sleep));
}

TEST_F(FileRequestTest, AnUnknownModeOrNoTargetAsksNothing)
{
    // The handler would answer with a valid choice, so a false result and an empty path can come
    // only from refusing before anything is asked.
    AnswerWith("/data", "chosen.svg");
    std::string path;
    EXPECT_FALSE(AskForDrawingFile(canvas, 0, path));
    EXPECT_FALSE(AskForDrawingFile(canvas, 4, path));
    EXPECT_FALSE(AskForDrawingFile(nullptr, FILEREQ_OPEN, path));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(path.empty());
}

} // namespace
