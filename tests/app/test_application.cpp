// The application object: its menus, the active canvas, the selected object,
// the object window's methods, the tool window, the count of drawing windows
// and quitting. Canvases and the object window are small stand-ins that
// record what reaches them, so each test sees exactly the application's part.
#include "test_application_support.h"

#include "app/Application.h"
#include "app/AutoActivate.h"
#include "ui/ClassRegistry.h"
#include "ui/PrivateIds.h"
#include "app/ToolWindow.h"
#include "model/GL_Project.h"
#include "platform/MuiHeadless.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using apptest::GuiTest;

// ------------------------------------------------------------ stand-ins
// A canvas: answers its project, records the objects set on it and the
// refreshes, and on a close request asks as the real one does about a
// changed drawing ("Save|Discard|*Cancel": 1, 2, 0) before it tells the
// application that its window closed.
struct StubCanvasData {
    GL_Project* project;
    GL_Object* object;
    LONG objectSets;
    BOOL lastSetQuiet;
    LONG refreshes;
    LONG closeRequests;
    BOOL modified;
};

// Handles the few messages below itself and hands the rest to the Area class. OM_SET goes on to
// the superclass after it is recorded, so inherited attributes in the same tag list still take
// effect, while a refresh or a close request ends here.
IPTR StubCanvasDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<StubCanvasData*>(INST_DATA(cl, obj));
    switch (msg->MethodID) {
    case OM_SET: {
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        if (TagItem* object = FindTagItem(MUIA_Display_Object, tags)) {
            d->object = reinterpret_cast<GL_Object*>(object->ti_Data);
            d->objectSets += 1;
            // The selection is expected to arrive with MUIA_NoNotify, since a plain set would fire
            // the notifications on this attribute.
            d->lastSetQuiet = GetTagData(MUIA_NoNotify, FALSE, tags) != FALSE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Display_Project) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->project);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Display_Refresh: d->refreshes += 1; return 0;
    case MUIM_Display_CloseRequest: {
        d->closeRequests += 1;
        // An unchanged drawing skips the request, as && stops at modified. For a changed one only
        // 0, the Cancel button, leaves without telling the application, so the window stays open
        // and counted; Save and Discard both go on to the report below, and nothing is saved.
        if (d->modified && MUI_Request(_app(obj), _win(obj), 0, nullptr, "Save|Discard|*Cancel",
                                       "The drawing has changed") == 0)
            return 0;
        DoMethod(_app(obj), MUIM_Application_DisplayWindowClosed, _win(obj));
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// A drawing window: its canvas is the root, and closing it asks the canvas.
struct StubDrawingWindowData {
    Object* canvas;
};

IPTR StubDrawingWindowDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_GET && reinterpret_cast<opGet*>(msg)->opg_AttrID == MUIA_DisplayWindow_Display) {
        *reinterpret_cast<opGet*>(msg)->opg_Storage =
            reinterpret_cast<IPTR>(static_cast<StubDrawingWindowData*>(INST_DATA(cl, obj))->canvas);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, msg);
}

// The object window: counts tree rebuilds, keeps the current object (and
// whether it was set quietly) and answers a template.
struct StubObjectWindowData {
    LONG rebuilds;
    GL_Project* rebuiltFrom;
    GL_Object* object;
    BOOL lastSetQuiet;
    LONG added;
};

LineStyle templateStyle;

IPTR StubObjectWindowDispatcher(IClass* cl, Object* obj, Msg msg)
{
    auto* d = static_cast<StubObjectWindowData*>(INST_DATA(cl, obj));
    // The method messages are read as an array of IPTR words: word 0 is the method's id, word 1
    // its first argument.
    IPTR* words = reinterpret_cast<IPTR*>(msg);
    switch (msg->MethodID) {
    case MUIM_ObjectWindow_RefreshTree:
        d->rebuilds += 1;
        d->rebuiltFrom = reinterpret_cast<GL_Project*>(words[1]);
        return 0;
    case MUIM_ObjectWindow_ObjectAdded: d->added += 1; return 0;
    case MUIM_ObjectWindow_GetTemplate:
        // Only the template for new objects has an answer; every other number gives 0, so a test
        // can tell a passed-on argument from a fixed reply.
        return words[1] == IPTR(MUIV_ObjectWindow_GetTemplate_NewObject) ? reinterpret_cast<IPTR>(&templateStyle) : 0;
    case OM_SET: {
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        if (TagItem* object = FindTagItem(MUIA_ObjectWindow_Object, tags)) {
            d->object = reinterpret_cast<GL_Object*>(object->ti_Data);
            d->lastSetQuiet = GetTagData(MUIA_NoNotify, FALSE, tags) != FALSE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// Lets a unique_ptr give a class back to MUI; it is not called for a null pointer, so a class that
// could not be created needs no check.
struct ClassDeleter {
    void operator()(MUI_CustomClass* mcc) const { MUI_DeleteCustomClass(mcc); }
};
using ClassHandle = std::unique_ptr<MUI_CustomClass, ClassDeleter>;

// Runs the real application object against the three small classes. Windows added here become
// members of the application, which disposes them with itself; the classes and projects belong to
// the fixture and have to outlive them. A test adds windows, sends the application a method or
// sets an attribute, then reads the counters in the instance data or the application's own data.
class ApplicationTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        canvasClass.reset(
            MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(StubCanvasData), StubCanvasDispatcher));
        drawingWindowClass.reset(MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(StubDrawingWindowData),
                                                       StubDrawingWindowDispatcher));
        objectWindowClass.reset(MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(StubObjectWindowData),
                                                      StubObjectWindowDispatcher));
        ASSERT_NE(nullptr, FindClass("Application"));
        MakeApplication();
        ASSERT_NE(nullptr, app);
        appObject = app;
        data = ApplicationDataOf(app);
        ASSERT_NE(nullptr, data);
    }

    // The order matters: disposing the application disposes its windows and canvases, whose
    // dispatchers belong to the classes and whose data points at the projects. The projects go
    // only after that, and so do the classes, as a MUI class cannot be deleted while objects of it
    // exist.
    void TearDown() override
    {
        DisposeApplication();
        appObject = nullptr;
        projects.clear();
        canvasClass.reset();
        drawingWindowClass.reset();
        objectWindowClass.reset();
        GuiTest::TearDown();
    }

    // A drawing window with a stand-in canvas of its own drawing, not yet
    // added to the application.
    Object* NewDrawingWindow(bool modified = false)
    {
        // Held by unique_ptr, so a project keeps its address when the vector grows; the canvases
        // keep plain pointers to it.
        projects.push_back(std::make_unique<GL_Project>("Unnamed.svg", 210.0, 297.0));
        Object* canvas = NewObject(canvasClass->mcc_Class, nullptr, TAG_DONE);
        Canvas(canvas)->project = projects.back().get();
        Canvas(canvas)->modified = modified;
        Object* window = NewObject(drawingWindowClass->mcc_Class, nullptr, MUIA_Window_Width, 300,
                                   MUIA_Window_Height, 200, MUIA_Window_RootObject, canvas, TAG_DONE);
        static_cast<StubDrawingWindowData*>(INST_DATA(drawingWindowClass->mcc_Class, window))->canvas = canvas;
        // Links the window's close request to the canvas: when MUIA_Window_CloseRequest becomes
        // TRUE, the canvas gets MUIM_Display_CloseRequest. The 1 is the number of words that
        // follow it, here the method alone.
        DoMethod(window, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, canvas, 1, MUIM_Display_CloseRequest);
        return window;
    }

    Object* AddDrawingWindow(bool modified = false)
    {
        Object* window = NewDrawingWindow(modified);
        DoMethod(app, MUIM_Application_AddDisplayWindow, window);
        return window;
    }

    Object* InstallObjectWindow()
    {
        Object* window = NewObject(objectWindowClass->mcc_Class, nullptr, TAG_DONE);
        DoMethod(app, OM_ADDMEMBER, window);
        set(app, MUIA_Application_ObjectWindow, window);
        return window;
    }

    static Object* CanvasOf(Object* window) { return reinterpret_cast<Object*>(XGET(window, MUIA_DisplayWindow_Display)); }
    StubCanvasData* Canvas(Object* canvas) { return static_cast<StubCanvasData*>(INST_DATA(canvasClass->mcc_Class, canvas)); }
    StubObjectWindowData* ObjectWin(Object* w)
    {
        return static_cast<StubObjectWindowData*>(INST_DATA(objectWindowClass->mcc_Class, w));
    }
    // One round of the input loop: true when the application asked to quit.
    bool AskedToQuit()
    {
        // NewInput handles what is pending and returns without waiting for signals, so a test can
        // ask between two steps; quitting is seen only through this return value.
        ULONG signals = 0;
        return static_cast<LONG>(DoMethod(app, MUIM_Application_NewInput, &signals)) == MUIV_Application_ReturnID_Quit;
    }

    ClassHandle canvasClass, drawingWindowClass, objectWindowClass;
    std::vector<std::unique_ptr<GL_Project>> projects;
    ApplicationData* data = nullptr;
};

// ------------------------------------------------------------ menus
struct MenuLine {
    UBYTE type;
    const char* label;
    // Null means the entry must have no shortcut at all, not that it goes unchecked.
    const char* key;
    MenuCommand code;
};

// Walks both lists until either ends, then checks that both ended together. With one entry too
// many in the table, i equals expected.size() but table[i] is no NM_END; with one too few, NM_END
// is reached while i is still below expected.size(). Either way just one of the two last checks
// fails, which tells the cases apart.
void ExpectMenu(const NewMenu* table, const std::vector<MenuLine>& expected)
{
    size_t i = 0;
    for (; table[i].nm_Type != NM_END && i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << expected[i].label);
        EXPECT_EQ(expected[i].type, table[i].nm_Type);
        EXPECT_STREQ(expected[i].label, table[i].nm_Label);
        if (expected[i].key)
            EXPECT_STREQ(expected[i].key, table[i].nm_CommKey);
        else
            EXPECT_EQ(nullptr, table[i].nm_CommKey);
        EXPECT_EQ(static_cast<IPTR>(expected[i].code), reinterpret_cast<IPTR>(table[i].nm_UserData));
    }
    EXPECT_EQ(expected.size(), i);
    EXPECT_EQ(NM_END, table[i].nm_Type);
}

TEST_F(ApplicationTest, TheApplicationMenuHoldsWhatNeedsNoDrawing)
{
    ExpectMenu(AppMenuStrip(), {
                                   {NM_TITLE, "Project", nullptr, MENUCMD_PROJECT_TITLE},
                                   {NM_ITEM, "New", "N", MENUCMD_NEW},
                                   {NM_ITEM, "About...", nullptr, MENUCMD_ABOUT},
                                   {NM_ITEM, "Quit", "Q", MENUCMD_QUIT},
                                   {NM_TITLE, "Settings", nullptr, MENUCMD_SETTINGS_TITLE},
                                   {NM_ITEM, "Penumbrix...", nullptr, MENUCMD_SETTINGS},
                                   {NM_ITEM, "MUI Settings...", nullptr, MENUCMD_MUI_SETTINGS},
                               });
}

TEST_F(ApplicationTest, TheDrawingWindowMenuHoldsEveryCommand)
{
    ExpectMenu(WindowMenuStrip(), {
                                      {NM_TITLE, "Project", nullptr, MENUCMD_PROJECT_TITLE},
                                      {NM_ITEM, "New", "N", MENUCMD_NEW},
                                      {NM_ITEM, "Open...", "O", MENUCMD_OPEN},
                                      {NM_ITEM, "Open in New Window...", nullptr, MENUCMD_OPEN_NEW_WINDOW},
                                      {NM_ITEM, "Save", "S", MENUCMD_SAVE},
                                      {NM_ITEM, "Save As...", nullptr, MENUCMD_SAVE_AS},
                                      {NM_ITEM, "Export PNG...", nullptr, MENUCMD_EXPORT_PNG},
                                      {NM_ITEM, "About...", nullptr, MENUCMD_ABOUT},
                                      {NM_ITEM, "Quit", "Q", MENUCMD_QUIT},
                                      {NM_TITLE, "Settings", nullptr, MENUCMD_SETTINGS_TITLE},
                                      {NM_ITEM, "Penumbrix...", nullptr, MENUCMD_SETTINGS},
                                      {NM_ITEM, "MUI Settings...", nullptr, MENUCMD_MUI_SETTINGS},
                                  });
}

TEST_F(ApplicationTest, MenuCommandsOpenTheirWindows)
{
    Object* about = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Text, TAG_DONE), TAG_DONE);
    Object* prefs = NewObject(FindClass("PrefsWindow"), nullptr, TAG_DONE);
    ASSERT_NE(nullptr, prefs);
    DoMethod(app, OM_ADDMEMBER, about);
    DoMethod(app, OM_ADDMEMBER, prefs);
    data->aboutWindow = about;
    data->prefsWindow = prefs;

    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_ABOUT);
    EXPECT_TRUE(XGET(about, MUIA_Window_Open));
    EXPECT_FALSE(XGET(prefs, MUIA_Window_Open));
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_SETTINGS);
    EXPECT_TRUE(XGET(prefs, MUIA_Window_Open));
    // The canvas's codes and the titles do nothing here.
    for (MenuCommand code : {MENUCMD_PROJECT_TITLE, MENUCMD_OPEN, MENUCMD_SAVE, MENUCMD_SAVE_AS, MENUCMD_EXPORT_PNG,
                             MENUCMD_SETTINGS_TITLE})
        EXPECT_EQ(0u, DoMethod(app, MUIM_Application_MenuCommand, code));
    EXPECT_EQ(0, data->displayWindowCount);
}

// ------------------------------------------------------------ active canvas and selection
TEST_F(ApplicationTest, AnotherActiveCanvasRebuildsTheTreeTheSameOneDoesNot)
{
    // In place before the drawing windows, so a rebuild caused by merely adding them would spoil
    // the count of 1 expected below.
    Object* objectWindow = InstallObjectWindow();
    Object* a = CanvasOf(AddDrawingWindow());
    Object* b = CanvasOf(AddDrawingWindow());

    set(app, MUIA_Application_ActiveDisplay, a);
    EXPECT_EQ(1, ObjectWin(objectWindow)->rebuilds);
    EXPECT_EQ(Canvas(a)->project, ObjectWin(objectWindow)->rebuiltFrom);
    EXPECT_EQ(IPTR(a), XGET(app, MUIA_Application_ActiveDisplay));

    set(app, MUIA_Application_ActiveDisplay, a);
    EXPECT_EQ(1, ObjectWin(objectWindow)->rebuilds) << "the same canvas again";

    set(app, MUIA_Application_ActiveDisplay, b);
    EXPECT_EQ(2, ObjectWin(objectWindow)->rebuilds);
    EXPECT_EQ(Canvas(b)->project, ObjectWin(objectWindow)->rebuiltFrom);
}

TEST_F(ApplicationTest, AStyleChangeRefreshesOnlyTheActiveCanvas)
{
    Object* objectWindow = InstallObjectWindow();
    Object* a = CanvasOf(AddDrawingWindow());
    Object* b = CanvasOf(AddDrawingWindow());
    // Adding a window already refreshes its canvas, so the checks compare with the counts taken
    // here instead of with fixed numbers.
    LONG aBefore = Canvas(a)->refreshes;
    LONG bBefore = Canvas(b)->refreshes;
    LineStyle style;

    set(app, MUIA_Application_ActiveDisplay, a);
    set(objectWindow, MUIA_ObjectWindow_Style, &style);
    EXPECT_EQ(aBefore + 1, Canvas(a)->refreshes);
    EXPECT_EQ(bBefore, Canvas(b)->refreshes);

    set(app, MUIA_Application_ActiveDisplay, b);
    set(objectWindow, MUIA_ObjectWindow_Style, &style);
    EXPECT_EQ(aBefore + 1, Canvas(a)->refreshes);
    EXPECT_EQ(bBefore + 1, Canvas(b)->refreshes);
}

TEST_F(ApplicationTest, TheSelectedObjectReachesObjectWindowAndActiveCanvasQuietly)
{
    Object* objectWindow = InstallObjectWindow();
    Object* a = CanvasOf(AddDrawingWindow());
    set(app, MUIA_Application_ActiveDisplay, a);
    GL_Project* project = Canvas(a)->project;

    set(app, MUIA_Application_SelectedObject, project);
    EXPECT_EQ(project, ObjectWin(objectWindow)->object);
    EXPECT_TRUE(ObjectWin(objectWindow)->lastSetQuiet);
    EXPECT_EQ(project, Canvas(a)->object);
    EXPECT_TRUE(Canvas(a)->lastSetQuiet);
}

TEST_F(ApplicationTest, WithoutAnActiveCanvasTheSelectionReachesOnlyTheObjectWindow)
{
    Object* objectWindow = InstallObjectWindow();
    Object* first = AddDrawingWindow();
    Object* second = AddDrawingWindow();
    set(app, MUIA_Application_ActiveDisplay, CanvasOf(second));
    // Closing the second-to-last window leaves no active canvas.
    DoMethod(app, MUIM_Application_DisplayWindowClosed, second);
    // No canvas takes over: the remaining window is still open, yet its canvas has to be made
    // active before it gets a selection.
    EXPECT_EQ(0u, XGET(app, MUIA_Application_ActiveDisplay));

    // Taken after the close, so whatever opening, activating and closing set on the canvases is
    // left out. The sum stays the same only if neither canvas gets the object, as the counts never
    // fall.
    LONG before = Canvas(CanvasOf(first))->objectSets + Canvas(CanvasOf(second))->objectSets;
    set(app, MUIA_Application_SelectedObject, Canvas(CanvasOf(first))->project);
    EXPECT_EQ(Canvas(CanvasOf(first))->project, ObjectWin(objectWindow)->object);
    EXPECT_EQ(before, Canvas(CanvasOf(first))->objectSets + Canvas(CanvasOf(second))->objectSets);
}

TEST_F(ApplicationTest, PassesTheObjectWindowsMethodsOn)
{
    EXPECT_EQ(0u, DoMethod(app, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject))
        << "no object window yet";
    Object* objectWindow = InstallObjectWindow();
    EXPECT_EQ(reinterpret_cast<IPTR>(&templateStyle),
              DoMethod(app, MUIM_ObjectWindow_GetTemplate, MUIV_ObjectWindow_GetTemplate_NewObject));
    EXPECT_EQ(0u, DoMethod(app, MUIM_ObjectWindow_GetTemplate, 1));
    DoMethod(app, MUIM_ObjectWindow_ObjectAdded, projects.empty() ? nullptr : projects.front().get());
    DoMethod(app, MUIM_ObjectWindow_RefreshTree, nullptr);
    EXPECT_EQ(1, ObjectWin(objectWindow)->added);
    EXPECT_EQ(1, ObjectWin(objectWindow)->rebuilds);
}

// ------------------------------------------------------------ drawing windows
TEST_F(ApplicationTest, AnAddedDrawingWindowOpensAndIsRefreshed)
{
    Object* window = AddDrawingWindow();
    EXPECT_EQ(1, data->displayWindowCount);
    EXPECT_TRUE(XGET(window, MUIA_Window_Open));
    EXPECT_EQ(1, Canvas(CanvasOf(window))->refreshes);
    EXPECT_EQ(IPTR(app), IPTR(_app(window)));
}

TEST_F(ApplicationTest, TheLastDrawingWindowToCloseEndsTheLoop)
{
    Object* first = AddDrawingWindow();
    Object* second = AddDrawingWindow();
    EXPECT_EQ(2, data->displayWindowCount);

    DoMethod(app, MUIM_Application_DisplayWindowClosed, first);
    EXPECT_EQ(1, data->displayWindowCount);
    EXPECT_FALSE(XGET(first, MUIA_Window_Open));
    EXPECT_FALSE(AskedToQuit());

    // The count goes from 1 to 0 here, so unlike the first window this one is left open and the
    // application asks to quit instead.
    DoMethod(app, MUIM_Application_DisplayWindowClosed, second);
    EXPECT_EQ(0, data->displayWindowCount);
    EXPECT_TRUE(XGET(second, MUIA_Window_Open)) << "the last one stays until the end";
    EXPECT_TRUE(AskedToQuit());
}

TEST_F(ApplicationTest, QuitAsksEveryChangedDrawing)
{
    int asked = 0;
    // The responder counts the buttons from 0, so its 1 is Discard and its 2 Cancel, whereas
    // MUI_Request in the canvas gives 2 and 0 for them.
    mui::headless::SetRequestResponder([&](const mui::RequestInfo&) {
        ++asked;
        return 1; // "Discard"
    });
    Object* first = AddDrawingWindow(true);
    Object* second = AddDrawingWindow(true);
    // Each canvas asks, gets Discard and reports its window closed: the count goes 2, 1, 0, and at
    // 0 the application asks to quit.
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    EXPECT_EQ(2, asked);
    EXPECT_EQ(1, Canvas(CanvasOf(first))->closeRequests);
    EXPECT_EQ(1, Canvas(CanvasOf(second))->closeRequests);
    EXPECT_EQ(0, data->displayWindowCount);
    EXPECT_TRUE(AskedToQuit());
    // The responder refers to the local asked, so it has to go before the function ends.
    mui::headless::SetRequestResponder(nullptr);
}

TEST_F(ApplicationTest, CancelOnEitherDrawingKeepsTheProgramRunning)
{
    for (int cancelled : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "cancel on window " << cancelled);
        int asked = 0;
        mui::headless::SetRequestResponder([&](const mui::RequestInfo&) {
            // asked++ gives the number of the request before counting it. With cancelled = 0 the
            // answers are 2, 1, so the first window stays and the second goes; with cancelled = 1
            // they are 1, 2 and it is the other way round. This expects the windows to be asked in
            // the order they were added.
            return asked++ == cancelled ? 2 : 1; // the default "Cancel", else "Discard"
        });
        Object* windows[2] = {AddDrawingWindow(true), AddDrawingWindow(true)};
        DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
        EXPECT_EQ(2, asked);
        // Whichever window was cancelled, the other took the count from 2 to 1, so it is really
        // closed and not left open as the last one would be.
        EXPECT_EQ(1, data->displayWindowCount);
        EXPECT_TRUE(XGET(windows[cancelled], MUIA_Window_Open));
        EXPECT_FALSE(XGET(windows[1 - cancelled], MUIA_Window_Open));
        EXPECT_FALSE(AskedToQuit());
        mui::headless::SetRequestResponder(nullptr);
        // One window is still open and counted, so the next round needs a new application; data
        // pointed into the old one and is fetched again below.
        DisposeApplication();
        MakeApplication();
        appObject = app;
        data = ApplicationDataOf(app);
    }
}

TEST_F(ApplicationTest, QuitAsksOnlyTheWindowsStillOpen)
{
    Object* closed = AddDrawingWindow(true);
    Object* open = AddDrawingWindow(true);
    // Tells the application directly, past the canvas, so closeRequests of this window stays 0
    // unless quitting asks it. The window object still exists, which is why quitting has to leave
    // closed windows out.
    DoMethod(app, MUIM_Application_DisplayWindowClosed, closed);
    int asked = 0;
    mui::headless::SetRequestResponder([&](const mui::RequestInfo&) {
        ++asked;
        return 2; // "Cancel"
    });
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(0, Canvas(CanvasOf(closed))->closeRequests);
    EXPECT_EQ(1, Canvas(CanvasOf(open))->closeRequests);
    EXPECT_FALSE(AskedToQuit());
    EXPECT_EQ(1, data->displayWindowCount);
    mui::headless::SetRequestResponder(nullptr);
}

// Adds one to the int its hook's h_Data points at, so a plain MUI window can count its close
// requests without a class of its own.
IPTR CountCall(Hook* hook, APTR, APTR)
{
    *static_cast<int*>(hook->h_Data) += 1;
    return 0;
}

TEST_F(ApplicationTest, QuitWithoutDrawingWindowsDoesNothing)
{
    Object* other = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Text, TAG_DONE), TAG_DONE);
    DoMethod(app, OM_ADDMEMBER, other);
    set(other, MUIA_Window_Open, TRUE);
    int closeRequests = 0;
    Hook counter{nullptr, &CountCall, nullptr, &closeRequests};
    // The 3 counts the words passed on: MUIM_CallHook, the hook and one argument.
    DoMethod(other, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, MUIV_Notify_Self, 3, MUIM_CallHook, &counter, 0);
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    EXPECT_EQ(0, closeRequests);
    EXPECT_FALSE(AskedToQuit());
    // With a drawing window the other open windows are asked as well.
    AddDrawingWindow();
    DoMethod(app, MUIM_Application_MenuCommand, MENUCMD_QUIT);
    // The new drawing window is unchanged, so it closes without a request and takes the count to
    // 0; the plain window is asked once and does not hold up quitting.
    EXPECT_EQ(1, closeRequests);
    EXPECT_TRUE(AskedToQuit());
}

TEST_F(ApplicationTest, ActivatingTheDisplayActivatesItsWindow)
{
    DoMethod(app, MUIM_Application_ActivateDisplay); // no active canvas: nothing
    Object* window = AddDrawingWindow();
    Object* other = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, MUI_NewObject(MUIC_Text, TAG_DONE), TAG_DONE);
    DoMethod(app, OM_ADDMEMBER, other);
    set(other, MUIA_Window_Open, TRUE);
    // Plays the window system reporting that other became active. The ASSERT_FALSE below makes
    // sure that the drawing window is not active, as otherwise the last check would hold even if
    // MUIM_Application_ActivateDisplay did nothing.
    mui::WindowActivated(other, true);
    set(app, MUIA_Application_ActiveDisplay, CanvasOf(window));
    ASSERT_FALSE(XGET(window, MUIA_Window_Activate));
    DoMethod(app, MUIM_Application_ActivateDisplay);
    EXPECT_TRUE(XGET(window, MUIA_Window_Activate));
}

// ------------------------------------------------------------ tool window
class ToolWindowTest : public ApplicationTest {
protected:
    // Adds the real tool window to the base fixture's application. It becomes a member, so the
    // base TearDown disposes it with the application.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        toolWindow = NewObject(FindClass("ToolWindow"), nullptr, TAG_DONE);
        ASSERT_NE(nullptr, toolWindow);
        DoMethod(app, OM_ADDMEMBER, toolWindow);
        set(app, MUIA_Application_ToolWindow, toolWindow);
    }
    // Makes an option bar that belongs to nobody yet; showing it makes it a child of the tool
    // window's content group. The name is only a text inside, so two bars of the same name are
    // different objects.
    Object* Bar(const char* name)
    {
        return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, name, TAG_DONE),
                             TAG_DONE);
    }
    // Lists the content group's children in order, the placeholder first. NextObject walks the
    // list through cstate, which starts at the list's head and is moved on by each call.
    std::vector<Object*> Children()
    {
        Object* content = static_cast<ToolWindowData*>(INST_DATA(FindClass("ToolWindow"), toolWindow))->contentGroup;
        std::vector<Object*> children;
        auto* list = reinterpret_cast<MUI_ChildList*>(XGET(content, MUIA_Group_ChildList));
        Object* cstate = list ? list->lh_Head : nullptr;
        while (Object* child = NextObject(&cstate))
            children.push_back(child);
        return children;
    }
    // Reads the object's own flag, not whether it can be seen on screen: a bar in a closed tool
    // window may still be shown in this sense.
    bool Shown(Object* obj) { return XGET(obj, MUIA_ShowMe) != 0; }
    Object* toolWindow = nullptr;
};

TEST_F(ToolWindowTest, ShowsTheOptionBarOfTheCurrentTool)
{
    Object* rect = Bar("rect");
    Object* poly = Bar("poly");
    DoMethod(app, MUIM_Application_ShowToolOptions, rect);
    EXPECT_TRUE(XGET(toolWindow, MUIA_Window_Open));
    std::vector<Object*> children = Children();
    ASSERT_EQ(2u, children.size());
    EXPECT_FALSE(Shown(children[0])) << "the placeholder space";
    EXPECT_EQ(rect, children[1]);
    EXPECT_TRUE(Shown(rect));

    DoMethod(app, MUIM_Application_ShowToolOptions, poly);
    EXPECT_EQ(3u, Children().size()) << "a new bar is added";
    EXPECT_FALSE(Shown(rect));
    EXPECT_TRUE(Shown(poly));

    DoMethod(app, MUIM_Application_ShowToolOptions, rect);
    EXPECT_EQ(3u, Children().size()) << "a bar already there is only shown";
    EXPECT_TRUE(Shown(rect));
    EXPECT_FALSE(Shown(poly));
}

// Showing a tool's options opens the tool window without taking activation
// from the window the user works in: pointer moves go to the active window
// only, and the canvas must go on hearing them after a tool change.
TEST_F(ToolWindowTest, ShowingOptionsLeavesTheActiveWindowActive)
{
    Object* area = MUI_NewObject(MUIC_Rectangle, TAG_DONE);
    Object* drawing = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, area, TAG_DONE);
    DoMethod(app, OM_ADDMEMBER, drawing);
    set(drawing, MUIA_Window_Open, TRUE);
    set(drawing, MUIA_Window_Activate, TRUE);
    ASSERT_TRUE(XGET(drawing, MUIA_Window_Activate));
    // The first round opens the tool window and the later ones change the bar in an open one. Each
    // round makes a new bar, the second rect included, so all three are added rather than shown
    // again.
    for (const char* name : {"rect", "poly", "rect"}) {
        SCOPED_TRACE(name);
        DoMethod(app, MUIM_Application_ShowToolOptions, Bar(name));
        EXPECT_TRUE(XGET(toolWindow, MUIA_Window_Open));
        EXPECT_FALSE(XGET(toolWindow, MUIA_Window_Activate));
        EXPECT_TRUE(XGET(drawing, MUIA_Window_Activate));
    }
}

TEST_F(ToolWindowTest, AToolWithoutOptionsClosesTheToolWindow)
{
    Object* rect = Bar("rect");
    DoMethod(app, MUIM_Application_ShowToolOptions, rect);
    // Null stands for a tool without options: the window closes, while rect keeps its shown flag.
    // The null set on the tool window itself below must not hide it either.
    DoMethod(app, MUIM_Application_ShowToolOptions, nullptr);
    EXPECT_FALSE(XGET(toolWindow, MUIA_Window_Open));
    set(toolWindow, MUIA_ToolWindow_OptionBar, nullptr);
    EXPECT_TRUE(Shown(rect)) << "a null bar is ignored";
}

// A window system may make the tool window wider than its option bar (a
// menu bar across the top needs the room); its contents must not hold it
// narrower than that, or window and contents argue about the width for ever.
TEST_F(ToolWindowTest, LetsTheWindowBeWiderThanItsOptionBar)
{
    Object* autoActivate = NewObject(FindClass("AutoActivate"), nullptr, TAG_DONE);
    ASSERT_NE(nullptr, autoActivate);
    // Starts at zero, as each class adds its own needs to what the structure holds; the minimum
    // found below is then the whole demand.
    MUI_MinMax mm{};
    DoMethod(autoActivate, MUIM_AskMinMax, &mm);
    EXPECT_EQ(0, mm.MinWidth);
    EXPECT_EQ(0, mm.MinHeight);
    EXPECT_GE(mm.MaxWidth, 1000);
    MUI_DisposeObject(autoActivate);
}

// The pointer leaving the active tool window gives the drawing window back
// the keyboard, once per excursion.
TEST_F(ToolWindowTest, LeavingTheToolWindowActivatesTheDrawing)
{
    Object* drawing = AddDrawingWindow();
    set(app, MUIA_Application_ActiveDisplay, CanvasOf(drawing));
    set(toolWindow, MUIA_Window_Open, TRUE);
    // Puts activation back on the tool window, as the window system would report it; leaving
    // matters only while the tool window is the active one.
    auto activeTool = [&] { mui::WindowActivated(toolWindow, true); };
    activeTool();
    Window* win = mui::WindowStruct(toolWindow);
    ASSERT_NE(nullptr, win);
    const int w = win->Width, h = win->Height;
    ASSERT_FALSE(XGET(drawing, MUIA_Window_Activate));

    struct Case {
        int x, y;
        bool activates;
    };
    // Up to 20 pixels outside an edge still count as near, 21 do not. For a window 200 wide, x =
    // 220 leaves activation alone and x = 221 passes it to the drawing window.
    for (Case c : {Case{-20, 5, false}, Case{5, -20, false}, Case{w + 20, 5, false}, Case{5, h + 20, false},
                   Case{-21, 5, true}, Case{5, -21, true}, Case{w + 21, 5, true}, Case{5, h + 21, true}}) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        activeTool();
        // A move to the middle comes first, so that the move out starts a new excursion; without
        // it a case that follows an activating one would be ignored, as activation is asked for
        // once per excursion.
        mui::headless::MouseMove(toolWindow, w / 2, h / 2);
        mui::headless::MouseMove(toolWindow, c.x, c.y);
        EXPECT_EQ(c.activates, XGET(drawing, MUIA_Window_Activate) != 0);
    }
}

TEST_F(ToolWindowTest, ARefusedActivationIsNotAskedForAgainUntilThePointerReturns)
{
    Object* drawing = AddDrawingWindow();
    set(app, MUIA_Application_ActiveDisplay, CanvasOf(drawing));
    set(toolWindow, MUIA_Window_Open, TRUE);
    mui::WindowActivated(toolWindow, true);
    mui::headless::MouseMove(toolWindow, 5, 5);
    mui::headless::MouseMove(toolWindow, -40, 5);
    ASSERT_TRUE(XGET(drawing, MUIA_Window_Activate));

    // The window system kept the tool window active after all.
    mui::WindowActivated(toolWindow, true);
    // Takes back the flag the first request set, so that a second request would be seen in the
    // check below.
    mui::WindowActivated(drawing, false);
    mui::headless::MouseMove(toolWindow, -60, 5);
    EXPECT_FALSE(XGET(drawing, MUIA_Window_Activate)) << "asked once per excursion";

    mui::headless::MouseMove(toolWindow, 5, 5);
    mui::headless::MouseMove(toolWindow, -40, 5);
    EXPECT_TRUE(XGET(drawing, MUIA_Window_Activate)) << "asked again after coming back";
}

TEST_F(ToolWindowTest, NoActiveCanvasNothingToActivate)
{
    // Added but never made the active display, so the application has no canvas to give activation
    // to.
    Object* drawing = AddDrawingWindow();
    set(toolWindow, MUIA_Window_Open, TRUE);
    mui::WindowActivated(toolWindow, true);
    mui::headless::MouseMove(toolWindow, -40, 5);
    EXPECT_FALSE(XGET(drawing, MUIA_Window_Activate));
    EXPECT_TRUE(XGET(toolWindow, MUIA_Window_Activate));
}

TEST(AutoActivateMargin, IsTwentyPixelsAroundTheWindow)
{
    struct Case {
        int x, y;
        bool beyond;
    };
    // For a window of 100 by 50 the limits are -20 and 120 across, -20 and 70 down, all of them
    // still inside; one pixel more on one axis is enough to be beyond. The corner (-20, -20) shows
    // that two axes at their limits do not add up.
    for (Case c : {Case{0, 0, false}, Case{-20, -20, false}, Case{120, 70, false}, Case{-21, 0, true},
                   Case{0, -21, true}, Case{121, 0, true}, Case{0, 71, true}}) {
        EXPECT_EQ(c.beyond, PointerBeyondMargin(c.x, c.y, 100, 50)) << c.x << ", " << c.y;
    }
}

} // namespace
