// Window.mui: a root object in a window of the backend; opening runs setup,
// layout, show and draw over the whole tree; input messages reach the event
// handlers, the areas that asked for them and the gadget under the pointer.
#include "platform/GroupClass.h"
#include "platform/MuiInternal.h"
#include "platform/RastPort.h"
#include "platform/WindowData.h"

#include <algorithm>

using namespace mui::internal;

namespace {

// Goes by class before touching the instance data, so an object of another class gives null. The
// functions further down use that null as their guard.
WindowData* WinData(Object* windowObject)
{
    if (!IsA(windowObject, WindowClass()))
        return nullptr;
    return Data<WindowData>(WindowClass(), windowObject);
}

void InitPens(WindowData* w)
{
    w->pens[MPEN_SHINE] = 2;
    w->pens[MPEN_HALFSHINE] = 5;
    w->pens[MPEN_BACKGROUND] = 0;
    w->pens[MPEN_HALFSHADOW] = 6;
    w->pens[MPEN_SHADOW] = 4;
    w->pens[MPEN_TEXT] = 1;
    w->pens[MPEN_FILL] = 3;
    w->pens[MPEN_MARK] = 7;
}

// Thickness of the strip kept free at the right or bottom edge. It is part of Window::Width and
// Height but not of the root's box.
constexpr int kBorderScroller = 16;

// A window is never larger than the screen, so a size asked as a share of
// the way from minimum to maximum is a share of the way to the screen's
// edge when the contents could grow without end (any list can).
int ResolveSize(LONG requested, int mn, int df, int mx, int screen)
{
    // With mn 100, mx 10000 and a screen of 800, largest is 800: a request of -150 gives 100 + 700
    // * 50 / 100 = 450, and -350 gives half the screen, 400.
    int largest = std::max(mn, std::min(mx, screen));
    // Stays in force for a negative request outside both ranges below, such as -1.
    int size = df;
    if (requested >= 0)
        size = requested;
    else if (requested <= -300 && requested >= -400)
        size = screen * (-300 - requested) / 100;
    else if (requested <= -100 && requested >= -200)
        size = mn + (largest - mn) * (-100 - requested) / 100;
    // std::clamp needs its lower bound not above the upper one. The inner max ensures that, and
    // lets the minimum win when mx is smaller.
    return std::clamp(size, mn, std::max(mn, mx));
}

// Gathers in tree order and looks below a match and below objects that are no areas, so a scroller
// is found at any depth.
void CollectBorderScrollers(Object* obj, std::vector<Object*>& out)
{
    AreaData* a = AreaOf(obj);
    if (a && a->borderSide != MUIV_Prop_UseWinBorder_None)
        out.push_back(obj);
    for (Object* c = FirstChild(obj); c; c = NextSibling(c))
        CollectBorderScrollers(c, out);
}

// Sets up objects that joined the tree while the window was open. The walk ends at the first
// object on a branch without MADF_SETUP, whose children are left to its own MUIM_Setup; below
// objects already set up it goes on searching.
void EnsureSetup(Object* obj, MUI_RenderInfo* mri)
{
    AreaData* a = AreaOf(obj);
    if (!a)
        return;
    if (!(a->area.mad_Flags & MADF_SETUP)) {
        a->area.mad_RenderInfo = mri;
        DoMethod(obj, MUIM_Setup, mri);
        return;
    }
    for (Object* c = FirstChild(obj); c; c = NextSibling(c))
        EnsureSetup(c, mri);
}

// Content size of the window's inside, without the border scrollers.
void ContentInsets(WindowData* w, int& right, int& bottom)
{
    right = w->useRightScroller ? kBorderScroller : 0;
    bottom = w->useBottomScroller ? kBorderScroller : 0;
}

// Gives the root the window less the strips, then puts the scrollers into the strips. In a window
// of 400 x 300 with both strips the root gets 384 x 284, the right scroller starts at x 384 and
// the bottom one at y 284.
void LayoutWindow(Object* obj, WindowData* w)
{
    if (!w->root || !w->win)
        return;
    int right = 0, bottom = 0;
    ContentInsets(w, right, bottom);
    int cw = std::max(0, w->win->Width - right);
    int ch = std::max(0, w->win->Height - bottom);
    LayoutObject(w->root, IBox{0, 0, static_cast<WORD>(cw), static_cast<WORD>(ch)});
    std::vector<Object*> scrollers;
    // TakesPartInLayout leaves these objects out, so their boxes have to be set here, from the
    // final content size.
    CollectBorderScrollers(w->root, scrollers);
    for (Object* s : scrollers) {
        AreaData* a = AreaOf(s);
        MeasureObject(s);
        if (a->borderSide == MUIV_Prop_UseWinBorder_Right)
            a->area.mad_Box = IBox{static_cast<WORD>(cw), 0, static_cast<WORD>(right), static_cast<WORD>(ch)};
        else if (a->borderSide == MUIV_Prop_UseWinBorder_Bottom)
            a->area.mad_Box = IBox{0, static_cast<WORD>(ch), static_cast<WORD>(cw), static_cast<WORD>(bottom)};
        else
            a->area.mad_Box = IBox{0, 0, static_cast<WORD>(right), static_cast<WORD>(ch)};
    }
    (void)obj;
}

constexpr int kCascadeStep = 30;

// The window of the same id opened last while it is still open, or null.
const WindowData* LastOpenedLike(Object* app, Object* obj, ULONG id)
{
    const WindowData* last = nullptr;
    for (Object* other = FirstChild(app); other; other = NextSibling(other)) {
        // The application may have children that are no windows; WinData gives null for them.
        const WindowData* o = other != obj ? WinData(other) : nullptr;
        // win has to be set because Cascade reads its edges without a check; openedAs rises with
        // each opening, so the highest is the latest.
        if (o && o->open && o->win && o->id == id && (!last || o->openedAs > last->openedAs))
            last = o;
    }
    return last;
}

// A window of a kind already on the screen (a second drawing) opens offset
// from the last one of its kind instead of exactly over it; along an axis
// where the step would leave the screen it starts again at its own place.
void Cascade(Object* app, Object* obj, const WindowData* w, const Screen* screen, int width, int height, LONG& left,
             LONG& top)
{
    // An id of 0 names no kind, so there is nothing to compare with.
    if (!w->id || w->borderless)
        return;
    const WindowData* last = LastOpenedLike(app, obj, w->id);
    if (!last)
        return;
    const LONG nextLeft = last->win->LeftEdge + kCascadeStep;
    const LONG nextTop = last->win->TopEdge + kCascadeStep;
    // The axes are tested apart. On a screen 700 wide, a window 600 wide beside one at 100 would
    // reach 730, so left stays as passed in, while top may still move.
    if (nextLeft + width <= screen->Width)
        left = nextLeft;
    if (nextTop + height <= screen->Height)
        top = nextTop;
}

// Needs w->win and finished boxes, so LayoutWindow goes first. Show precedes draw, and the backend
// presents only once the whole tree has been drawn. Without a root nothing is cleared or
// presented.
void ShowAndDraw(Object* obj, WindowData* w)
{
    if (!w->root)
        return;
    DoMethod(w->root, MUIM_Show);
    // Pen 0 is the one InitPens assigns to MPEN_BACKGROUND.
    if (w->rp)
        SetRast(w->rp, 0);
    DoMethod(w->root, MUIM_Draw, MADF_DRAWOBJECT);
    mui::CurrentBackend().LayoutChanged(obj);
    mui::CurrentBackend().Present(obj, IBox{0, 0, w->win->Width, w->win->Height});
}

// Takes the tree through setup, measuring, sizing and placing before the backend window exists,
// then through layout, show and draw. Answers false, with the window still closed, if there is no
// application, the root's setup fails or the backend gives no RastPort.
bool OpenWindow(Object* obj, WindowData* w)
{
    Object* app = MUI_ApplicationOf(obj);
    if (!app)
        return false;
    Screen* screen = DefaultScreen();
    InitPens(w);
    // Window and RastPort are still null during setup; they are filled in once the backend has
    // opened the window. Objects keep a pointer to this struct, so later changes reach them.
    w->mri = MUI_RenderInfo{obj, screen, w->pens, nullptr, nullptr, 0};
    if (w->root) {
        // The root must be an area object, as AreaOf is used unchecked. It gets its render info
        // before MUIM_Setup so that its setup method can already use it.
        AreaOf(w->root)->area.mad_RenderInfo = &w->mri;
        if (!DoMethod(w->root, MUIM_Setup, &w->mri)) {
            AreaOf(w->root)->area.mad_RenderInfo = nullptr;
            return false;
        }
    }
    // Without a root the window defaults to 100 x 100 inside and may grow up to MUI_MAXMAX.
    MUI_MinMax mm = w->root ? MeasureObject(w->root) : MUI_MinMax{100, 100, MUI_MAXMAX, MUI_MAXMAX, 100, 100};
    int right = 0, bottom = 0;
    ContentInsets(w, right, bottom);
    IBox remembered{};
    bool known = w->id && ApplicationRecallWindowBox(app, w->id, remembered);
    // CloseWindow stores the whole window, strips included, whereas ResolveSize works on the
    // content. A remembered width of 416 with a strip of 16 is resolved as 400 and comes out as
    // 416 again.
    LONG reqW = known ? remembered.Width - right : w->reqWidth;
    LONG reqH = known ? remembered.Height - bottom : w->reqHeight;
    int width = ResolveSize(reqW, mm.MinWidth, mm.DefWidth, mm.MaxWidth, screen->Width) + right;
    int height = ResolveSize(reqH, mm.MinHeight, mm.DefHeight, mm.MaxHeight, screen->Height) + bottom;
    // A remembered place beats the requested one. A negative coordinate means centring: a width of
    // 416 on a screen of 800 gives 192, and a window larger than the screen starts at 0.
    LONG left = known ? remembered.Left : w->reqLeft;
    LONG top = known ? remembered.Top : w->reqTop;
    if (left < 0)
        left = std::max(0, (screen->Width - width) / 2);
    if (top < 0)
        top = std::max(0, (screen->Height - height) / 2);
    // Runs last, so the offset from an open window of the same id also replaces a remembered or
    // centred place.
    Cascade(app, obj, w, screen, width, height, left, top);
    // One counter for all windows. A failed opening uses up a number too, which does no harm
    // because only the order is compared.
    static unsigned long windowsOpened = 0;
    w->openedAs = ++windowsOpened;

    // Owned by the WindowData: deleted below if the backend fails, otherwise in CloseWindow.
    w->win = new Window{};
    w->win->LeftEdge = static_cast<WORD>(left);
    w->win->TopEdge = static_cast<WORD>(top);
    w->win->Width = static_cast<WORD>(width);
    w->win->Height = static_cast<WORD>(height);
    w->win->BorderRight = static_cast<BYTE>(right);
    w->win->BorderBottom = static_cast<BYTE>(bottom);
    w->win->WScreen = screen;
    w->win->UserObject = obj;
    w->win->PointerType = w->pointerType;
    // The backend receives the Window with its box, borders and pointer type already filled in.
    w->rp = mui::CurrentBackend().OpenWindow(obj, w->win);
    if (!w->rp) {
        // Setup has succeeded by now, so it must be undone before reporting failure.
        if (w->root)
            DoMethod(w->root, MUIM_Cleanup);
        delete w->win;
        w->win = nullptr;
        return false;
    }
    w->win->RPort = w->rp;
    w->mri.mri_Window = w->win;
    w->mri.mri_RastPort = w->rp;
    // ObjectAt and PresentObject ignore a window that is not open, so the flag is set before the
    // tree is laid out and shown.
    w->open = true;
    LayoutWindow(obj, w);
    ShowAndDraw(obj, w);
    return true;
}

// Undoes OpenWindow in reverse and needs w->win, so it may run only on an open window. The tree is
// hidden and cleaned up while the RastPort still exists, and the Window is deleted after the
// backend has let go of it.
void CloseWindow(Object* obj, WindowData* w)
{
    // Must come while open is still true: for a closed window WindowSet would only store
    // activateOnOpen, and active would stay set.
    if (w->active)
        SetAttrs(obj, MUIA_Window_Activate, FALSE, TAG_DONE);
    if (Object* app = MUI_ApplicationOf(obj)) {
        // Reads the box from the Window, hence before the delete. OpenWindow gets it back under
        // the same id.
        if (w->id)
            ApplicationRememberWindowBox(app, w->id, IBox{w->win->LeftEdge, w->win->TopEdge, w->win->Width, w->win->Height});
    }
    if (w->root) {
        DoMethod(w->root, MUIM_Hide);
        DoMethod(w->root, MUIM_Cleanup);
    }
    w->open = false;
    mui::CurrentBackend().CloseWindow(obj, w->win);
    w->mri.mri_Window = nullptr;
    w->mri.mri_RastPort = nullptr;
    w->rp = nullptr;
    delete w->win;
    w->win = nullptr;
    // The object pointers and both lists do not survive a close. The nodes are not owned and not
    // freed; objects have to register again after the next opening.
    w->pressed = nullptr;
    w->activeObject = nullptr;
    w->handlers.clear();
    w->idcmpAreas.clear();
}

// The new state is stored first, so code reached through the application or the backend already
// reads it.
void SetActive(Object* obj, WindowData* w, bool active)
{
    w->active = active;
    if (Object* app = MUI_ApplicationOf(obj))
        ApplicationWindowActivated(app, obj, active);
    mui::CurrentBackend().WindowChanged(obj, MUIA_Window_Activate);
}

// The old root is only unlinked, not disposed: from then on the window no longer frees it. The new
// one leaves any other parent before it is appended, so it never has two.
void ReplaceRoot(Object* obj, WindowData* w, Object* root)
{
    if (root == w->root)
        return;
    if (w->root && w->root->o_Runtime->parent == obj)
        FamilyUnlink(w->root);
    w->root = root;
    if (root) {
        if (root->o_Runtime->parent)
            FamilyUnlink(root);
        FamilyAppend(obj, root);
    }
}

// Stores one attribute for both OM_NEW (creating) and OM_SET. It mostly just records values;
// acting on them in an open window is left to WindowSet. Unknown tags are ignored here.
void ParseWindowTag(Object* obj, WindowData* w, const TagItem* tag, bool creating)
{
    IPTR v = tag->ti_Data;
    const char* text = reinterpret_cast<const char*>(v);
    switch (tag->ti_Tag) {
    case MUIA_Window_Title: w->title = text ? text : ""; break;
    case MUIA_Window_ScreenTitle: w->screenTitle = text ? text : ""; break;
    case MUIA_Window_ID: w->id = static_cast<ULONG>(v); break;
    case MUIA_Window_LeftEdge: w->reqLeft = static_cast<LONG>(v); break;
    case MUIA_Window_TopEdge: w->reqTop = static_cast<LONG>(v); break;
    case MUIA_Window_Width: w->reqWidth = static_cast<LONG>(v); break;
    case MUIA_Window_Height: w->reqHeight = static_cast<LONG>(v); break;
    case MUIA_Window_CloseGadget: w->closeGadget = v != 0; break;
    case MUIA_Window_DepthGadget: w->depthGadget = v != 0; break;
    case MUIA_Window_SizeGadget: w->sizeGadget = v != 0; break;
    case MUIA_Window_DragBar: w->dragBar = v != 0; break;
    case MUIA_Window_Borderless: w->borderless = v != 0; break;
    case MUIA_Window_UseRightBorderScroller: w->useRightScroller = v != 0; break;
    case MUIA_Window_UseBottomBorderScroller: w->useBottomScroller = v != 0; break;
    case MUIA_Window_DefaultObject: w->defaultObject = reinterpret_cast<Object*>(v); break;
    case MUIA_Window_NoMenus: w->noMenus = v != 0; break;
    case MUIA_Window_RootObject: ReplaceRoot(obj, w, reinterpret_cast<Object*>(v)); break;
    case MUIA_Window_Menustrip:
        // On a change the old strip loses its parent but is not disposed. A strip given at
        // creation has no predecessor to detach.
        if (w->menustrip && !creating)
            mui::internal::SetParent(w->menustrip, nullptr);
        w->menustrip = reinterpret_cast<Object*>(v);
        mui::internal::SetParent(w->menustrip, obj);
        break;
    case MUIA_Window_Activate:
        // Later changes never come this way, because WindowSet has its own case for this tag.
        if (creating)
            w->activateOnOpen = v != 0;
        break;
    default: break;
    }
}

// A root tag with null data means that building the contents failed, and so the window fails too.
// Leaving the tag out is allowed and gives a window without a root.
IPTR WindowNew(IClass* cl, Object* obj, opSet* msg)
{
    TagItem* rootTag = FindTagItem(MUIA_Window_RootObject, msg->ops_AttrList);
    if (rootTag && !rootTag->ti_Data) {
        // The root could not be made: the window fails, and takes its menu with it.
        DisposeObject(reinterpret_cast<Object*>(GetTagData(MUIA_Window_Menustrip, 0, msg->ops_AttrList)));
        return 0;
    }
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created) {
        // No window came into being to own the root, so it is disposed of here.
        DisposeObject(rootTag ? reinterpret_cast<Object*>(rootTag->ti_Data) : nullptr);
        return 0;
    }
    // The tags are written into this data, so it has to be constructed before the loop. For a
    // plain value given twice the later tag wins.
    WindowData* w = Construct<WindowData>(cl, created);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state))
        ParseWindowTag(created, w, tag, true);
    return reinterpret_cast<IPTR>(created);
}

// The window owns its root and its menu strip and disposes of both. WindowData is destroyed only
// after the last use of w, and the superclass comes last because obj is still needed until then.
IPTR WindowDispose(IClass* cl, Object* obj, Msg msg)
{
    WindowData* w = Data<WindowData>(cl, obj);
    // Closing comes before the unlink, since CloseWindow looks up the application to store the box
    // and report the deactivation.
    if (w->open)
        CloseWindow(obj, w);
    if (obj->o_Runtime->parent)
        FamilyUnlink(obj);
    if (w->root) {
        // Unlinked first, so the window's child list holds no pointer to a disposed root.
        FamilyUnlink(w->root);
        DisposeObject(w->root);
    }
    DisposeObject(w->menustrip);
    mui::CurrentBackend().ObjectDisposed(obj);
    Destroy<WindowData>(cl, obj);
    return DoSuperMethodA(cl, obj, msg);
}

IPTR WindowSet(IClass* cl, Object* obj, opSet* msg)
{
    WindowData* w = Data<WindowData>(cl, obj);
    // Collects tags that changed nothing; SetSuperWithout gets them along with the list at the
    // end.
    std::vector<Tag> unchanged;
    bool moved = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        bool on = tag->ti_Data != 0;
        switch (tag->ti_Tag) {
        case MUIA_Window_Open:
            // No call is made when the state already matches. An opening that fails counts as
            // unchanged; the comma expression runs CloseWindow and yields false, so a close counts
            // as a change.
            if (on == w->open || (on ? !OpenWindow(obj, w) : (CloseWindow(obj, w), false)))
                unchanged.push_back(tag->ti_Tag);
            // Re-enters WindowSet, which needs open to be true by now. It also applies when the
            // window was open already but not active.
            if (on && w->open && w->activateOnOpen && !w->active)
                SetAttrs(obj, MUIA_Window_Activate, TRUE, TAG_DONE);
            break;
        case MUIA_Window_Activate:
            // A closed window cannot be active: the wish is kept for the next opening and the tag
            // counts as unchanged.
            if (!w->open) {
                w->activateOnOpen = on;
                unchanged.push_back(tag->ti_Tag);
            } else if (on == w->active) {
                unchanged.push_back(tag->ti_Tag);
            } else {
                SetActive(obj, w, on);
            }
            break;
        case MUIA_Window_Title:
        case MUIA_Window_ScreenTitle:
        case MUIA_Window_Menustrip:
            ParseWindowTag(obj, w, tag, false);
            mui::CurrentBackend().WindowChanged(obj, tag->ti_Tag);
            break;
        case MUIA_Window_Sleep:
            w->sleep = on;
            mui::CurrentBackend().WindowChanged(obj, MUIA_Window_Sleep);
            break;
        case MUIA_Window_ActiveObject:
            if (static_cast<LONG>(tag->ti_Data) >= 0)
                w->activeObject = reinterpret_cast<Object*>(tag->ti_Data);
            break;
        case MUIA_Window_PointerType:
            // win is null while the window is closed; pointerType keeps the value, and OpenWindow
            // copies it into the next Window.
            SetWindowPointer(w->win, WA_PointerType, tag->ti_Data, TAG_DONE);
            w->pointerType = static_cast<ULONG>(tag->ti_Data);
            break;
        case MUIA_Window_LeftEdge:
        case MUIA_Window_TopEdge:
        case MUIA_Window_Width:
        case MUIA_Window_Height:
            ParseWindowTag(obj, w, tag, false);
            // Acted on after the loop, so setting width and height in one call leads to one resize
            // instead of two.
            moved = true;
            break;
        case MUIA_Window_RootObject:
            ParseWindowTag(obj, w, tag, false);
            // EnsureSetup, run by the relayout, gives the new tree its setup.
            if (w->open)
                WindowRelayout(obj);
            break;
        default:
            ParseWindowTag(obj, w, tag, false);
            break;
        }
    }
    if (moved && w->open) {
        // Negative positions and sizes of 0 or below are no real coordinates for an open window:
        // they leave the current value alone and are resolved at the next opening.
        if (w->reqLeft >= 0)
            w->win->LeftEdge = static_cast<WORD>(w->reqLeft);
        if (w->reqTop >= 0)
            w->win->TopEdge = static_cast<WORD>(w->reqTop);
        if (w->reqWidth > 0 || w->reqHeight > 0)
            mui::WindowResized(obj, w->reqWidth > 0 ? w->reqWidth : w->win->Width,
                               w->reqHeight > 0 ? w->reqHeight : w->win->Height);
    }
    // Read after the loop, so a root set in this same list is the one that receives it.
    if (w->root)
        ForwardSet(w->root, msg->ops_AttrList);
    return SetSuperWithout(cl, obj, msg, unchanged);
}

IPTR WindowGet(IClass* cl, Object* obj, opGet* msg)
{
    WindowData* w = Data<WindowData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    // Hands out a pointer into the stored string, so it is valid only until that text changes or
    // the window is disposed of.
    auto str = [store](const std::string& s) { *store = reinterpret_cast<IPTR>(s.c_str()); return TRUE; };
    // An open window answers its real box, a closed one the request as it was set, which may be a
    // negative code.
    auto geometry = [&](LONG requested, WORD actual) {
        *store = static_cast<IPTR>(static_cast<LONG>(w->open ? actual : requested));
        return TRUE;
    };
    switch (msg->opg_AttrID) {
    case MUIA_Window_Open: *store = w->open; return TRUE;
    case MUIA_Window_Activate: *store = w->active; return TRUE;
    // No state is kept for a close request: setting it is an event, so reading it gives FALSE.
    case MUIA_Window_CloseRequest: *store = FALSE; return TRUE;
    case MUIA_Window_Title: return str(w->title);
    case MUIA_Window_ScreenTitle: return str(w->screenTitle);
    case MUIA_Window_ID: *store = w->id; return TRUE;
    case MUIA_Window_RootObject: *store = reinterpret_cast<IPTR>(w->root); return TRUE;
    case MUIA_Window_Menustrip: *store = reinterpret_cast<IPTR>(w->menustrip); return TRUE;
    case MUIA_Window_Window: *store = reinterpret_cast<IPTR>(w->win); return TRUE;
    case MUIA_Window_Screen: *store = reinterpret_cast<IPTR>(DefaultScreen()); return TRUE;
    case MUIA_Window_LeftEdge: return geometry(w->reqLeft, w->win ? w->win->LeftEdge : 0);
    case MUIA_Window_TopEdge: return geometry(w->reqTop, w->win ? w->win->TopEdge : 0);
    case MUIA_Window_Width: return geometry(w->reqWidth, w->win ? w->win->Width : 0);
    case MUIA_Window_Height: return geometry(w->reqHeight, w->win ? w->win->Height : 0);
    // Tests the pointer position that DeliverInput stored last.
    case MUIA_Window_MouseObject:
        *store = reinterpret_cast<IPTR>(w->win ? mui::ObjectAt(obj, w->win->MouseX, w->win->MouseY) : nullptr);
        return TRUE;
    case MUIA_Window_DefaultObject: *store = reinterpret_cast<IPTR>(w->defaultObject); return TRUE;
    case MUIA_Window_ActiveObject: *store = reinterpret_cast<IPTR>(w->activeObject); return TRUE;
    case MUIA_Window_Sleep: *store = w->sleep; return TRUE;
    case MUIA_Window_PointerType: *store = w->win ? w->win->PointerType : w->pointerType; return TRUE;
    case MUIA_Window_CloseGadget: *store = w->closeGadget; return TRUE;
    case MUIA_Window_DepthGadget: *store = w->depthGadget; return TRUE;
    case MUIA_Window_SizeGadget: *store = w->sizeGadget; return TRUE;
    case MUIA_Window_UseRightBorderScroller: *store = w->useRightScroller; return TRUE;
    case MUIA_Window_UseBottomBorderScroller: *store = w->useBottomScroller; return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// A node already in the list is not added again, so a handler runs once per message.
IPTR AddEventHandler(WindowData* w, MUI_EventHandlerNode* node)
{
    if (!node || std::find(w->handlers.begin(), w->handlers.end(), node) != w->handlers.end())
        return 0;
    // Keeps the list in falling priority, with equal ones in the order added: into 5, 0, 0 a node
    // of 3 goes second and another 0 goes last.
    auto pos = std::find_if(w->handlers.begin(), w->handlers.end(),
                            [node](MUI_EventHandlerNode* h) { return h->ehn_Priority < node->ehn_Priority; });
    w->handlers.insert(pos, node);
    return 0;
}

IPTR RemEventHandler(WindowData* w, MUI_EventHandlerNode* node)
{
    w->handlers.erase(std::remove(w->handlers.begin(), w->handlers.end(), node), w->handlers.end());
    return 0;
}

// With stopAtFirst the root is asked only if the window itself answers 0. Otherwise both always
// run and their results are combined with or.
IPTR ForwardToRoot(IClass* cl, Object* obj, Msg msg, bool stopAtFirst)
{
    IPTR own = DoSuperMethodA(cl, obj, msg);
    if (stopAtFirst && own)
        return own;
    WindowData* w = Data<WindowData>(cl, obj);
    IPTR fromRoot = w->root ? DoMethodA(w->root, msg) : 0;
    return stopAtFirst ? fromRoot : (own | fromRoot);
}

IPTR WindowExport(IClass* cl, Object* obj, MUIP_Export* msg)
{
    WindowData* w = Data<WindowData>(cl, obj);
    // Only an open window with an id writes its box, as text: "100 50 416 300" stands for left,
    // top, width and height. The root exports its own data in either case.
    if (w->id && w->win && msg->dataspace) {
        msg->dataspace->windows[w->id] = std::to_string(w->win->LeftEdge) + " " + std::to_string(w->win->TopEdge) +
                                         " " + std::to_string(w->win->Width) + " " + std::to_string(w->win->Height);
    }
    return ForwardToRoot(cl, obj, reinterpret_cast<Msg>(msg), false);
}

IPTR WindowDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return WindowNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return WindowDispose(cl, obj, msg);
    case OM_SET: return WindowSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return WindowGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Window_AddEventHandler:
        return AddEventHandler(Data<WindowData>(cl, obj), reinterpret_cast<MUIP_Window_AddEventHandler*>(msg)->ehnode);
    case MUIM_Window_RemEventHandler:
        return RemEventHandler(Data<WindowData>(cl, obj), reinterpret_cast<MUIP_Window_RemEventHandler*>(msg)->ehnode);
    // Accepted without effect and not passed to the superclass.
    case MUIM_Window_ScreenToBack:
    case MUIM_Window_ScreenToFront:
    case MUIM_Window_ToBack:
    case MUIM_Window_ToFront:
    case MUIM_Window_Snapshot:
        return 0;
    case MUIM_FindUData:
    case MUIM_GetUData: return ForwardToRoot(cl, obj, msg, true);
    case MUIM_SetUData:
    case MUIM_SetUDataOnce:
    case MUIM_Import: return ForwardToRoot(cl, obj, msg, false);
    case MUIM_Export: return WindowExport(cl, obj, reinterpret_cast<MUIP_Export*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// Boxes are in window coordinates, so x and y go down unchanged. The right and bottom edges are
// outside: Left 10 with Width 20 covers 10 to 29. A child is found only where its parent is hit
// too.
Object* DeepestAt(Object* obj, int x, int y)
{
    AreaData* a = AreaOf(obj);
    if (!a || !(a->area.mad_Flags & MADF_SHOWN))
        return nullptr;
    const IBox& b = a->area.mad_Box;
    if (x < b.Left || y < b.Top || x >= b.Left + b.Width || y >= b.Top + b.Height)
        return nullptr;
    std::vector<Object*> kids = Children(obj);
    // Later siblings are tried first, so the later one wins where boxes overlap.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (Object* hit = DeepestAt(*it, x, y))
            return hit;
    }
    return obj;
}

// One disabled ancestor is enough, so disabling a group stops the gadgets inside it as well.
bool EffectivelyDisabled(Object* obj)
{
    for (Object* o = obj; o; o = o->o_Runtime->parent) {
        AreaData* a = AreaOf(o);
        if (a && a->disabled)
            return true;
    }
    return false;
}

// Climbs from the deepest hit to the nearest object with an input mode, so a click on a label
// inside a button finds the button.
Object* GadgetAt(Object* windowObject, int x, int y)
{
    for (Object* o = mui::ObjectAt(windowObject, x, y); o && AreaOf(o); o = o->o_Runtime->parent) {
        // A disabled gadget ends the search; the click does not fall through to a gadget further
        // up.
        if (AreaOf(o)->inputMode != MUIV_InputMode_None)
            return EffectivelyDisabled(o) ? nullptr : o;
    }
    return nullptr;
}

// Needs an area object, since the result of AreaOf is not checked.
bool Inside(Object* obj, int x, int y)
{
    AreaData* a = AreaOf(obj);
    const IBox& b = a->area.mad_Box;
    return x >= b.Left && y >= b.Top && x < b.Left + b.Width && y < b.Top + b.Height;
}

// Immediate and Toggle gadgets are finished on the button press. A RelVerify gadget is kept in
// pressed until the release, which decides whether the click counts.
void PressGadget(Object* windowObject, WindowData* w, const IntuiMessage& m)
{
    if (m.Code == SELECTDOWN) {
        Object* g = GadgetAt(windowObject, m.MouseX, m.MouseY);
        if (!g)
            return;
        AreaData* a = AreaOf(g);
        if (IsA(g, StringClass()))
            w->activeObject = g;
        switch (a->inputMode) {
        case MUIV_InputMode_Immediate: set(g, MUIA_Selected, TRUE); break;
        case MUIV_InputMode_Toggle: set(g, MUIA_Selected, a->selected ? FALSE : TRUE); break;
        case MUIV_InputMode_RelVerify:
            SetAttrs(g, MUIA_Selected, TRUE, MUIA_Pressed, TRUE, TAG_DONE);
            w->pressed = g;
            break;
        default: break;
        }
    } else if (m.Code == SELECTUP && w->pressed) {
        Object* g = w->pressed;
        // Cleared before any attribute is set, so code run by a notification finds no press
        // pending.
        w->pressed = nullptr;
        if (!IsAlive(g))
            return;
        set(g, MUIA_Selected, FALSE);
        // Only a release inside the box reports the end of the press. Elsewhere nnset resets the
        // attribute without notification, so moving off the gadget cancels the click.
        if (Inside(g, m.MouseX, m.MouseY))
            set(g, MUIA_Pressed, FALSE);
        else
            nnset(g, MUIA_Pressed, FALSE);
    }
}

} // namespace

namespace mui {
namespace internal {

IClass* WindowClass()
{
    // Built on the first call and shared from then on; each window object gets room for one
    // WindowData.
    static IClass* cl = MakeBuiltinClass(MUIC_Window, NotifyClass(), sizeof(WindowData), WindowDispatcher);
    return cl;
}

WindowData* WindowDataOf(Object* windowObject)
{
    return WinData(windowObject);
}

void WindowRequestIDCMP(Object* windowObject, Object* area)
{
    WindowData* w = WinData(windowObject);
    // An area is listed once, so it gets a message once however often it asks.
    if (w && std::find(w->idcmpAreas.begin(), w->idcmpAreas.end(), area) == w->idcmpAreas.end())
        w->idcmpAreas.push_back(area);
}

void WindowRejectIDCMP(Object* windowObject, Object* area)
{
    if (WindowData* w = WinData(windowObject))
        w->idcmpAreas.erase(std::remove(w->idcmpAreas.begin(), w->idcmpAreas.end(), area), w->idcmpAreas.end());
}

// Brackets a group of changes. Pairs may nest, and until the outermost one ends WindowRelayout
// only records that it is wanted.
void WindowBeginChange(Object* windowObject)
{
    if (WindowData* w = WinData(windowObject))
        ++w->changeDepth;
}

void WindowEndChange(Object* windowObject)
{
    WindowData* w = WinData(windowObject);
    // An end without a begin is ignored, so the depth does not drop below zero.
    if (!w || w->changeDepth == 0)
        return;
    // Going from 2 to 1 does nothing; from 1 to 0 runs one relayout for all the changes, if one
    // was asked for.
    if (--w->changeDepth == 0 && w->relayoutPending)
        WindowRelayout(windowObject);
}

// Drops the pointers to obj held for input, so that later messages do not reach it. An object can
// have several handler nodes, and all of them go.
void WindowForgetObject(Object* windowObject, Object* obj)
{
    WindowData* w = WinData(windowObject);
    if (!w)
        return;
    if (w->pressed == obj)
        w->pressed = nullptr;
    if (w->activeObject == obj)
        w->activeObject = nullptr;
    w->idcmpAreas.erase(std::remove(w->idcmpAreas.begin(), w->idcmpAreas.end(), obj), w->idcmpAreas.end());
    w->handlers.erase(std::remove_if(w->handlers.begin(), w->handlers.end(),
                                     [obj](MUI_EventHandlerNode* h) { return h->ehn_Object == obj; }),
                      w->handlers.end());
}

// Sets up, measures, places and draws the tree again, keeping the window's size as far as the new
// limits allow. Requests made inside a change bracket or during a running pass are merged into one
// later pass.
void WindowRelayout(Object* windowObject)
{
    WindowData* w = WinData(windowObject);
    if (!w || !w->open)
        return;
    if (w->changeDepth > 0 || w->inRelayout) {
        w->relayoutPending = true;
        return;
    }
    // Reset before the work, so that a request arriving during this pass can be told from the one
    // being served.
    w->relayoutPending = false;
    w->inRelayout = true;
    if (w->root) {
        DoMethod(w->root, MUIM_Hide);
        // Has to come before measuring, because objects added since the last pass have had no
        // setup yet.
        EnsureSetup(w->root, &w->mri);
        MUI_MinMax mm = MeasureObject(w->root);
        int right = 0, bottom = 0;
        ContentInsets(w, right, bottom);
        // Limits apply to the content, not the strips: with a window of 416, a strip of 16 and a
        // new minimum of 500, the width becomes 516.
        int width = std::clamp<int>(w->win->Width - right, mm.MinWidth, std::max(mm.MinWidth, mm.MaxWidth)) + right;
        int height = std::clamp<int>(w->win->Height - bottom, mm.MinHeight, std::max(mm.MinHeight, mm.MaxHeight)) + bottom;
        if (width != w->win->Width || height != w->win->Height) {
            w->win->Width = static_cast<WORD>(width);
            w->win->Height = static_cast<WORD>(height);
            // Null means the old RastPort stays in use. A new one has to be stored in all three
            // places, since the tree draws through mri.
            if (RastPort* rp = CurrentBackend().ResizeWindow(windowObject, w->win)) {
                w->rp = rp;
                w->win->RPort = rp;
                w->mri.mri_RastPort = rp;
            }
        }
        LayoutWindow(windowObject, w);
        ShowAndDraw(windowObject, w);
    }
    w->inRelayout = false;
    // Serves a request made during the pass, now that inRelayout no longer blocks it.
    if (w->relayoutPending)
        WindowRelayout(windowObject);
}

// A page group is as big as its biggest page (GroupAskMinMax) and places
// every page in its whole box (GroupLayoutChildren, hidden pages too), so
// showing another page needs no measuring of the window, which costs
// milliseconds on GTK: the group is shown and drawn again as it stands.
void WindowPageChanged(Object* windowObject, Object* group)
{
    WindowData* w = WinData(windowObject);
    AreaData* a = AreaOf(group);
    // With changes pending or a pass running the boxes may be out of date, so the short way is not
    // open. WindowRelayout then decides whether to run now, later or not at all.
    if (!w || !w->open || !a || w->changeDepth > 0 || w->inRelayout || w->relayoutPending) {
        WindowRelayout(windowObject);
        return;
    }
    // A group not shown (on a page of another group not shown now) shows its
    // active page when it is shown itself.
    if (!(a->area.mad_Flags & MADF_SHOWN))
        return;
    // Hide and show make the group switch to its new page. Only the group's box is presented, as
    // nothing outside it has changed.
    DoMethod(group, MUIM_Hide);
    DoMethod(group, MUIM_Show);
    DoMethod(group, MUIM_Draw, MADF_DRAWOBJECT);
    CurrentBackend().LayoutChanged(windowObject);
    CurrentBackend().Present(windowObject, a->area.mad_Box);
}

// Draws nothing itself: it passes on the object's current box, so drawing must be done before the
// call.
void PresentObject(Object* obj)
{
    Object* windowObject = MUI_WindowOf(obj);
    WindowData* w = WinData(windowObject);
    AreaData* a = AreaOf(obj);
    if (w && w->open && a)
        CurrentBackend().Present(windowObject, a->area.mad_Box);
}

// Border scrollers are left out because LayoutWindow places them outside the root's box.
bool TakesPartInLayout(Object* obj)
{
    AreaData* a = AreaOf(obj);
    return a && a->showMe && a->borderSide == MUIV_Prop_UseWinBorder_None;
}

// Stores the box and lets a group place its children, so one call on the root lays out the whole
// tree.
void LayoutObject(Object* obj, const IBox& box)
{
    AreaData* a = AreaOf(obj);
    if (!a)
        return;
    a->area.mad_Box = box;
    if (GroupOf(obj))
        GroupLayoutChildren(obj);
}

} // namespace internal

// ------------------------------------------------------------ input into the layer
Object* ObjectAt(Object* windowObject, int x, int y)
{
    WindowData* w = WinData(windowObject);
    if (!w || !w->open || !w->root)
        return nullptr;
    std::vector<Object*> scrollers;
    // Scrollers are tried first because they lie outside the root's box, where DeepestAt gives up
    // at once: at x 390 in a window of 400, a root 384 wide is not hit.
    CollectBorderScrollers(w->root, scrollers);
    for (Object* s : scrollers) {
        if (Inside(s, x, y))
            return s;
    }
    return DeepestAt(w->root, x, y);
}

RastPort* WindowRastPort(Object* windowObject)
{
    WindowData* w = WinData(windowObject);
    return w ? w->rp : nullptr;
}

// The pointer is good only until the window closes, when the struct is deleted.
Window* WindowStruct(Object* windowObject)
{
    WindowData* w = WinData(windowObject);
    return w ? w->win : nullptr;
}

// Offers a message to the event handlers by priority, then to the areas that asked for its class,
// and last, for mouse buttons, to the gadget under the pointer.
void DeliverInput(Object* windowObject, const IntuiMessage& message)
{
    WindowData* w = WinData(windowObject);
    if (!w || !w->open)
        return;
    IntuiMessage m = message;
    m.IDCMPWindow = w->win;
    bool pointerOnly = m.Class == IDCMP_MOUSEMOVE || m.Class == IDCMP_INTUITICKS;
    if (pointerOnly && !w->active)
        return;   // the pointer is reported to the active window only
    // A press activates the window and is then handled as usual, so the same click also works the
    // gadget. A release does not activate.
    if (m.Class == IDCMP_MOUSEBUTTONS && !w->active && !(m.Code & IECODE_UP_PREFIX))
        SetAttrs(windowObject, MUIA_Window_Activate, TRUE, TAG_DONE);
    w->win->MouseX = m.MouseX;
    w->win->MouseY = m.MouseY;

    // Loops over a copy, since a handler may add or remove nodes and so invalidate iterators into
    // the real list.
    std::vector<MUI_EventHandlerNode*> handlers = w->handlers;
    for (MUI_EventHandlerNode* h : handlers) {
        if (!WinData(windowObject) || !w->open)
            return;
        // A node removed by an earlier handler may be gone already, so it is looked up by address
        // before its fields are read.
        if (std::find(w->handlers.begin(), w->handlers.end(), h) == w->handlers.end())
            continue;
        if (!(h->ehn_Events & m.Class) || !IsAlive(h->ehn_Object))
            continue;
        // With a class given, the method starts at that class instead of the object's own.
        IPTR result = h->ehn_Class ? CoerceMethod(h->ehn_Class, h->ehn_Object, MUIM_HandleEvent, &m, MUIKEY_NONE)
                                   : DoMethod(h->ehn_Object, MUIM_HandleEvent, &m, MUIKEY_NONE);
        // An eaten message also skips the areas and the gadget press.
        if (result & MUI_EventHandlerRC_Eat)
            return;
    }
    std::vector<Object*> areas = w->idcmpAreas;
    for (Object* area : areas) {
        if (!w->open)
            return;
        // As with the handlers, an area taken off the list during the loop is passed over before
        // it is touched.
        if (std::find(w->idcmpAreas.begin(), w->idcmpAreas.end(), area) == w->idcmpAreas.end())
            continue;
        AreaData* a = AreaOf(area);
        if (a && (a->idcmp & m.Class) && (a->area.mad_Flags & MADF_SHOWN))
            DoMethod(area, MUIM_HandleInput, &m, MUIKEY_NONE);
    }
    if (w->open && m.Class == IDCMP_MOUSEBUTTONS)
        PressGadget(windowObject, w, m);
}

// Only sets the attribute and closes nothing; closing is up to whoever watches it.
void WindowCloseClicked(Object* windowObject)
{
    if (WinData(windowObject))
        SetAttrs(windowObject, MUIA_Window_CloseRequest, TRUE, TAG_DONE);
}

// Goes through OM_SET, where an equal state ends the matter. A backend that reports back the
// change it was just told of therefore starts no loop.
void WindowActivated(Object* windowObject, bool active)
{
    if (WinData(windowObject))
        SetAttrs(windowObject, MUIA_Window_Activate, active ? TRUE : FALSE, TAG_DONE);
}

// An unchanged size returns at once. The tree is hidden before the size changes, and the relayout
// then fits the window to the content's limits, so the final size may differ from the one passed
// in.
void WindowResized(Object* windowObject, int width, int height)
{
    WindowData* w = WinData(windowObject);
    if (!w || !w->open || (width == w->win->Width && height == w->win->Height))
        return;
    if (w->root)
        DoMethod(w->root, MUIM_Hide);
    w->win->Width = static_cast<WORD>(std::max(width, 1));
    w->win->Height = static_cast<WORD>(std::max(height, 1));
    if (RastPort* rp = CurrentBackend().ResizeWindow(windowObject, w->win)) {
        w->rp = rp;
        w->win->RPort = rp;
        w->mri.mri_RastPort = rp;
    }
    // The relayout that follows covers any request still waiting.
    w->relayoutPending = false;
    internal::WindowRelayout(windowObject);
}

} // namespace mui

// Only WA_PointerType is looked at. UserObject, set by OpenWindow, leads back to the window object
// the backend knows.
void SetWindowPointerA(Window* window, TagItem* tags)
{
    if (!window)
        return;
    if (TagItem* tag = FindTagItem(WA_PointerType, tags)) {
        window->PointerType = static_cast<ULONG>(tag->ti_Data);
        if (window->UserObject)
            mui::CurrentBackend().WindowChanged(window->UserObject, MUIA_Window_PointerType);
    }
}
