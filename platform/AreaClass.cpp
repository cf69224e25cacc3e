// Area.mui: the box of every visible object, its frame, input mode and
// selected state, setup/show/draw life cycle and input hooks.
#include "platform/MuiDraw.h"
#include "platform/MuiInternal.h"

#include <algorithm>

using namespace mui::internal;

namespace {

// Stores one tag in the area record; AreaNew and AreaSet both go through here, so a value means
// the same at creation and later. It neither compares nor notifies, which is left to AreaSet. Tags
// it does not know are skipped, since the list also carries tags for other classes.
void ParseAreaTag(AreaData* d, const TagItem* tag)
{
    IPTR v = tag->ti_Data;
    switch (tag->ti_Tag) {
    case MUIA_Frame: d->frame = static_cast<LONG>(v); break;
    case MUIA_Background: d->background = static_cast<LONG>(v); break;
    case MUIA_InputMode: d->inputMode = static_cast<LONG>(v); break;
    case MUIA_Selected: d->selected = v != 0; break;
    case MUIA_Pressed: d->pressed = v != 0; break;
    case MUIA_Disabled: d->disabled = v != 0; break;
    case MUIA_ShowMe: d->showMe = v != 0; break;
    case MUIA_ShowSelState: d->showSelState = v != 0; break;
    case MUIA_Area_DrawsOwnBackground: d->ownBackground = v != 0; break;
    // The combined weight writes both axes, so the order of tags counts: MUIA_Weight 50 followed
    // by MUIA_HorizWeight 200 leaves 200 across and 50 down, while the reverse order leaves 50 for
    // both.
    case MUIA_Weight: d->weightH = d->weightV = static_cast<LONG>(v); break;
    case MUIA_HorizWeight: d->weightH = static_cast<LONG>(v); break;
    case MUIA_VertWeight: d->weightV = static_cast<LONG>(v); break;
    case MUIA_FixWidth: d->fixWidth = static_cast<LONG>(v); break;
    case MUIA_FixHeight: d->fixHeight = static_cast<LONG>(v); break;
    case MUIA_MaxWidth: d->maxWidth = static_cast<LONG>(v); break;
    case MUIA_MaxHeight: d->maxHeight = static_cast<LONG>(v); break;
    // A null pointer becomes empty text here and in the string cases below. MeasureObject takes an
    // empty text as "no fixed width", so null also switches the limit off.
    case MUIA_FixWidthTxt: d->fixWidthTxt = v ? reinterpret_cast<const char*>(v) : ""; break;
    case MUIA_FixHeightTxt: d->fixHeightTxt = v ? reinterpret_cast<const char*>(v) : ""; break;
    case MUIA_ShortHelp: d->shortHelp = v ? reinterpret_cast<const char*>(v) : ""; break;
    case MUIA_FrameTitle: d->frameTitle = v ? reinterpret_cast<const char*>(v) : ""; break;
    case MUIA_ContextMenu: d->contextMenu = v; break;
    case MUIA_ControlChar: d->controlChar = static_cast<LONG>(v); break;
    case MUIA_CycleChain: d->cycleChain = v != 0; break;
    case MUIA_Draggable: d->draggable = v != 0; break;
    case MUIA_Dropable: d->dropable = v != 0; break;
    default: break;
    }
}

// Picks out the four boolean states for which AreaSet compares old and new values and reports
// changes. Null means the tag is stored without either. A state added here also needs its case in
// ParseAreaTag, or AreaSet would report a change that was never stored.
bool* StateField(AreaData* d, Tag tag)
{
    switch (tag) {
    case MUIA_Selected: return &d->selected;
    case MUIA_Pressed: return &d->pressed;
    case MUIA_Disabled: return &d->disabled;
    case MUIA_ShowMe: return &d->showMe;
    default: return nullptr;
    }
}

// The superclass must create the object first, because the area record lives inside the finished
// instance. o_Area is set before the tags are read, so AreaOf works from then on. Initial values
// are stored directly, without the change reports of AreaSet.
IPTR AreaNew(IClass* cl, Object* obj, opSet* msg)
{
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created)
        return 0;
    AreaData* d = Construct<AreaData>(cl, created);
    created->o_Area = &d->area;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state))
        ParseAreaTag(d, tag);
    return reinterpret_cast<IPTR>(created);
}

// Stores each tag in list order. A state that already has the wanted value is left alone and its
// tag goes into the unchanged list, which is handed to SetSuperWithout together with the message.
// The other tags take effect here first, then the superclass gets its turn.
IPTR AreaSet(IClass* cl, Object* obj, opSet* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    std::vector<Tag> unchanged;
    bool showChanged = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (bool* field = StateField(d, tag->ti_Tag)) {
            // Nonzero data counts as true, so setting a selected object to 5 compares equal to its
            // present state and is no change.
            bool value = tag->ti_Data != 0;
            if (*field == value) {
                unchanged.push_back(tag->ti_Tag);
                continue;
            }
            if (tag->ti_Tag == MUIA_ShowMe)
                showChanged = true;
        }
        ParseAreaTag(d, tag);
        // A state tag only gets this far when its value differs. The field is written before
        // Changed is called, so code that reads the attribute in response sees the new value.
        if (StateField(d, tag->ti_Tag))
            Changed(obj, tag->ti_Tag);
    }
    // Showing or hiding an object alters the room its neighbours get, so the whole window is laid
    // out again, once after the loop however many tags came in. Before setup there is no layout to
    // renew; the stored flag is enough.
    if (showChanged && (d->area.mad_Flags & MADF_SETUP))
        WindowRelayout(MUI_WindowOf(obj));
    return SetSuperWithout(cl, obj, msg, unchanged);
}

// Answers from the record and passes attributes without a case, such as MUIA_FixWidth, to the
// superclass. String answers point into the record's own storage, so they hold only until that
// text is set again or the object is disposed of.
IPTR AreaGet(IClass* cl, Object* obj, opGet* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    const MUI_AreaData& a = d->area;
    switch (msg->opg_AttrID) {
    case MUIA_Frame: *store = static_cast<IPTR>(d->frame); return TRUE;
    case MUIA_Background: *store = static_cast<IPTR>(d->background); return TRUE;
    case MUIA_InputMode: *store = static_cast<IPTR>(d->inputMode); return TRUE;
    case MUIA_Selected: *store = d->selected; return TRUE;
    case MUIA_Pressed: *store = d->pressed; return TRUE;
    case MUIA_Disabled: *store = d->disabled; return TRUE;
    case MUIA_ShowMe: *store = d->showMe; return TRUE;
    // There is one answer for two weights: the combined attribute reports the horizontal one, even
    // when the vertical weight differs.
    case MUIA_Weight:
    case MUIA_HorizWeight: *store = static_cast<IPTR>(d->weightH); return TRUE;
    case MUIA_VertWeight: *store = static_cast<IPTR>(d->weightV); return TRUE;
    case MUIA_ContextMenu: *store = d->contextMenu; return TRUE;
    case MUIA_ControlChar: *store = static_cast<IPTR>(d->controlChar); return TRUE;
    case MUIA_CycleChain: *store = d->cycleChain; return TRUE;
    case MUIA_Draggable: *store = d->draggable; return TRUE;
    case MUIA_Dropable: *store = d->dropable; return TRUE;
    case MUIA_ShortHelp: *store = reinterpret_cast<IPTR>(d->shortHelp.c_str()); return TRUE;
    case MUIA_Left: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Left)); return TRUE;
    case MUIA_Top: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Top)); return TRUE;
    case MUIA_Width: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Width)); return TRUE;
    case MUIA_Height: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Height)); return TRUE;
    // The right and bottom edges are inclusive: a box with Left 10 and Width 5 covers columns 10
    // to 14, so 14 is answered.
    case MUIA_Right: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Left + a.mad_Box.Width - 1)); return TRUE;
    case MUIA_Bottom: *store = static_cast<IPTR>(static_cast<LONG>(a.mad_Box.Top + a.mad_Box.Height - 1)); return TRUE;
    case MUIA_InnerLeft:
    case MUIA_InnerTop: *store = static_cast<IPTR>(FrameWidth(d->frame)); return TRUE;
    case MUIA_InnerRight:
    case MUIA_InnerBottom: *store = static_cast<IPTR>(FrameWidth(d->frame)); return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// Ties the object to its window's render info and derives the frame insets. A text frame is 1
// thick, giving an offset of 1 and a size reduction of 2. Input wishes noted by MUI_RequestIDCMP
// before there was a window are passed on now.
IPTR AreaSetup(IClass* cl, Object* obj, MUIP_Setup* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    int f = FrameWidth(d->frame);
    d->area.mad_RenderInfo = msg->RenderInfo;
    d->area.mad_addleft = d->area.mad_addtop = static_cast<BYTE>(f);
    d->area.mad_subwidth = d->area.mad_subheight = static_cast<BYTE>(2 * f);
    d->area.mad_Flags |= MADF_SETUP;
    if (d->idcmp)
        WindowRequestIDCMP(msg->RenderInfo ? msg->RenderInfo->mri_WindowObject : nullptr, obj);
    return TRUE;
}

IPTR AreaCleanup(IClass* cl, Object* obj)
{
    AreaData* d = Data<AreaData>(cl, obj);
    // The window is reached through the render info, so the input request has to be withdrawn
    // before that pointer is cleared below.
    if (d->area.mad_RenderInfo)
        WindowRejectIDCMP(d->area.mad_RenderInfo->mri_WindowObject, obj);
    // The shown flag goes as well, so AreaDraw and MUI_Redraw do nothing from here on even if no
    // MUIM_Hide came first.
    d->area.mad_Flags &= ~(MADF_SETUP | MADF_SHOWN);
    d->area.mad_RenderInfo = nullptr;
    return 0;
}

// Adds the frame on both sides to what is already in the structure instead of assigning, so that
// each class in the chain can contribute its share. MeasureObject therefore has to start from
// zeroes.
IPTR AreaAskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    int f = 2 * FrameWidth(Data<AreaData>(cl, obj)->frame);
    MUI_MinMax* mm = msg->MinMaxInfo;
    mm->MinWidth += f;
    mm->MinHeight += f;
    mm->DefWidth += f;
    mm->DefHeight += f;
    mm->MaxWidth += f;
    mm->MaxHeight += f;
    return 0;
}

IPTR AreaDraw(IClass* cl, Object* obj, MUIP_Draw* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    if (!(d->area.mad_Flags & MADF_SHOWN) || !d->area.mad_RenderInfo || !d->area.mad_RenderInfo->mri_RastPort)
        return 0;
    // A pure MADF_DRAWUPDATE pass paints no background, and neither does an object that draws its
    // own. The selected look needs both the state and showSelState.
    if ((msg->flags & MADF_DRAWOBJECT) && !d->ownBackground)
        mui::draw::AreaBackground(obj, d->background, d->selected && d->showSelState, d->frame);
    return 0;
}

// Only toggle objects with a nonzero object ID are saved, as the ID is the key in the dataspace.
// AreaImport applies the same test, so the two must change together.
IPTR AreaExport(IClass* cl, Object* obj, MUIP_Export* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    ULONG id = obj->o_Runtime->objectID;
    if (id && d->inputMode == MUIV_InputMode_Toggle && msg->dataspace)
        msg->dataspace->Set(id, d->selected ? "1" : "0");
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR AreaImport(IClass* cl, Object* obj, MUIP_Import* msg)
{
    AreaData* d = Data<AreaData>(cl, obj);
    ULONG id = obj->o_Runtime->objectID;
    if (id && d->inputMode == MUIV_InputMode_Toggle && msg->dataspace) {
        // An ID without an entry keeps its present state. A found value goes through set rather
        // than into the field, so the comparison and change report of AreaSet apply; text other
        // than "1" means not selected.
        if (const std::string* value = msg->dataspace->Find(id))
            set(obj, MUIA_Selected, *value == "1" ? TRUE : FALSE);
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR AreaDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return AreaNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // The backend is told while the record still exists. The record is destroyed before the
        // superclass disposes of the object that contains it, and o_Area is cleared in between so
        // that AreaOf answers null during the rest of the disposal.
        mui::CurrentBackend().ObjectDisposed(obj);
        Destroy<AreaData>(cl, obj);
        obj->o_Area = nullptr;
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return AreaSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return AreaGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Setup: return AreaSetup(cl, obj, reinterpret_cast<MUIP_Setup*>(msg));
    case MUIM_Cleanup: return AreaCleanup(cl, obj);
    case MUIM_AskMinMax: return AreaAskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_Show: Data<AreaData>(cl, obj)->area.mad_Flags |= MADF_SHOWN; return TRUE;
    case MUIM_Hide: Data<AreaData>(cl, obj)->area.mad_Flags &= ~MADF_SHOWN; return 0;
    case MUIM_Draw: return AreaDraw(cl, obj, reinterpret_cast<MUIP_Draw*>(msg));
    case MUIM_HandleEvent:
    case MUIM_HandleInput:
    case MUIM_ContextMenuAdd:
    case MUIM_ContextMenuChoice:
    case MUIM_DragBegin:
    case MUIM_DragFinish:
    case MUIM_DragDrop:
        // These hooks end here with a neutral answer and are not passed up; a subclass that wants
        // them handles them itself. The same goes for drags, which are refused unless a subclass
        // says otherwise.
        return 0;
    case MUIM_DragQuery: return MUIV_DragQuery_Refuse;
    case MUIM_DragReport: return MUIV_DragReport_Continue;
    case MUIM_Export: return AreaExport(cl, obj, reinterpret_cast<MUIP_Export*>(msg));
    case MUIM_Import: return AreaImport(cl, obj, reinterpret_cast<MUIP_Import*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

// The class is made on the first call and shared afterwards. Asking for NotifyClass in the
// initialiser makes sure the superclass exists first.
IClass* AreaClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Area, NotifyClass(), sizeof(AreaData), AreaDispatcher);
    return cl;
}

AreaData* AreaOf(Object* obj)
{
    if (!obj || !obj->o_Area)
        return nullptr;
    // The public part is the first member of the area's record.
    return reinterpret_cast<AreaData*>(obj->o_Area);
}

int FrameWidth(LONG frame)
{
    switch (frame) {
    case MUIV_Frame_None:
    case MUIV_Frame_Virtual: return 0;
    case MUIV_Frame_Text: return 1;
    default: return 2;
    }
}

std::string StripEscapes(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\33') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;
        char code = text[++i];
        if ((code == 'O' || code == 'I' || code == 'P') && i + 1 < text.size() && text[i + 1] == '[') {
            size_t close = text.find(']', i + 1);
            i = close == std::string::npos ? text.size() : close;
        }
    }
    return out;
}

// Estimates the size with a fixed cell of 8 by 14. A final newline opens no further line:
// "ab\ncde\n" has two lines, the longest of 3 characters, giving 24 by 28. Empty text still has
// the height of one line.
void MeasureText(const std::string& text, int& width, int& height)
{
    constexpr int kCharWidth = 8;
    constexpr int kLineHeight = 14;
    std::string plain = StripEscapes(text);
    int lines = 1;
    size_t longest = 0, current = 0;
    for (char c : plain) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    if (!plain.empty() && plain.back() == '\n')
        --lines;
    width = static_cast<int>(longest) * kCharWidth;
    height = std::max(lines, 1) * kLineHeight;
}

// Works out an object's size limits in rising priority: the classes' own answer, the backend's
// adjustment, fixed texts, fixed pixel sizes, then the maximum caps. The result is also kept in
// the record. An object without an area measures zero.
MUI_MinMax MeasureObject(Object* obj)
{
    MUI_MinMax mm{};
    AreaData* d = AreaOf(obj);
    if (!d)
        return mm;
    DoMethod(obj, MUIM_AskMinMax, &mm);
    mui::CurrentBackend().AdjustMinMax(obj, mm);
    int f = 2 * FrameWidth(d->frame);
    // A fixed size pins minimum, default and maximum to one value. The frame is added on top:
    // fixWidth 100 with a 2 thick frame gives 104.
    auto fix = [](WORD& mn, WORD& df, WORD& mx, int value) { mn = df = mx = static_cast<WORD>(value); };
    if (!d->fixWidthTxt.empty()) {
        int w = 0, h = 0;
        MeasureText(d->fixWidthTxt, w, h);
        fix(mm.MinWidth, mm.DefWidth, mm.MaxWidth, w + f);
    }
    if (!d->fixHeightTxt.empty()) {
        int w = 0, h = 0;
        MeasureText(d->fixHeightTxt, w, h);
        fix(mm.MinHeight, mm.DefHeight, mm.MaxHeight, h + f);
    }
    if (d->fixWidth > 0)
        fix(mm.MinWidth, mm.DefWidth, mm.MaxWidth, d->fixWidth + f);
    if (d->fixHeight > 0)
        fix(mm.MinHeight, mm.DefHeight, mm.MaxHeight, d->fixHeight + f);
    // A cap never pushes the maximum below the minimum: with minimum 80, maximum 200 and a cap of
    // 50 the result is 80. Zero or less means no cap.
    if (d->maxWidth > 0)
        mm.MaxWidth = static_cast<WORD>(std::max<int>(mm.MinWidth, std::min<int>(mm.MaxWidth, d->maxWidth)));
    if (d->maxHeight > 0)
        mm.MaxHeight = static_cast<WORD>(std::max<int>(mm.MinHeight, std::min<int>(mm.MaxHeight, d->maxHeight)));
    // The limits must be in order before the defaults are clamped, since std::clamp is undefined
    // when the lower bound exceeds the upper.
    mm.MaxWidth = std::max(mm.MaxWidth, mm.MinWidth);
    mm.MaxHeight = std::max(mm.MaxHeight, mm.MinHeight);
    mm.DefWidth = std::clamp(mm.DefWidth, mm.MinWidth, mm.MaxWidth);
    mm.DefHeight = std::clamp(mm.DefHeight, mm.MinHeight, mm.MaxHeight);
    d->minmax = mm;
    return mm;
}

} // namespace internal
} // namespace mui

// Does nothing unless the object is shown and has a RastPort, so it may be called at any time,
// even with null. Only the two draw bits of flags are passed on, and the result is presented right
// after drawing.
void MUI_Redraw(Object* obj, ULONG flags)
{
    AreaData* d = AreaOf(obj);
    if (!d || !(d->area.mad_Flags & MADF_SHOWN) || !d->area.mad_RenderInfo || !d->area.mad_RenderInfo->mri_RastPort)
        return;
    DoMethod(obj, MUIM_Draw, flags & (MADF_DRAWOBJECT | MADF_DRAWUPDATE));
    PresentObject(obj);
}

void MUI_RequestIDCMP(Object* obj, ULONG flags)
{
    AreaData* d = AreaOf(obj);
    if (!d)
        return;
    // Flags accumulate over calls. Before setup they are merely remembered, and AreaSetup makes
    // the request once there is a window.
    d->idcmp |= flags;
    if (d->area.mad_Flags & MADF_SETUP)
        WindowRequestIDCMP(MUI_WindowOf(obj), obj);
}
