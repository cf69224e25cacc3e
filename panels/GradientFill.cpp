/*
 * Builds and runs the gradient editor, a MUI group that shows one filler it does not own and
 * writes edits straight into it. Set hands a filler to ShowFiller, which matches the stop objects
 * to its stops and fills the controls without notification, so nothing is written back. User input
 * returns through the notifications of Connect and LinkStop, changes the filler and ends in
 * Changed. The stop list, the stop group's children and the filler's stops share one order. Each
 * link carries a fixed index, so links are removed and remade around a change of that order.
 */
#include "panels/GradientFill.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Object.h"
#include "model/Geometry.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_VECTOR = 72,
    TXT_ANGLE = 73,
    TXT_COLORS = 74,
    TXT_ADD_COLOR = 75,
    TXT_DELETE_COLOR = 76,
};

// Limits only what the slider is set to when a filler is shown; the filler's own vector is not
// touched by it.
constexpr LONG kHighestShownAngle = 90;
constexpr size_t kInitialStops = 2;
// DeleteStop does nothing once no more than this many stop objects are left.
constexpr size_t kFewestStops = 2;

GradientFillData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<GradientFillData*>(INST_DATA(cl, obj));
}

// The third child is optional: without one its tag becomes TAG_IGNORE, which skips the pair, and
// the row holds two.
Object* HRow(Object* a, Object* b, Object* c = nullptr)
{
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, a, MUIA_Group_Child, b,
                         c ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), c, TAG_DONE);
}

Object* Button(const char* text)
{
    return MUI_MakeObject(MUIO_Button, text);
}

} // namespace

// AddStop picks the entry by the number of stops before the addition, less two: the third stop
// gets entry 0, the fourth entry 1, and after entry 9 the colours start over.
const uint32_t GradientFill::NewStopColors[10] = {0xff00ff00, 0xff0000ff, 0xffff0000, 0xffffff00, 0xffff00ff,
                                                  0xff00ffff, 0xff80ff80, 0xff8080ff, 0xffff8080, 0xff808080};

MUI_CustomClass* CreateGradientFillClass()
{
    return GradientFill::CreateClass();
}

MUI_CustomClass* GradientFill::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(GradientFillData), Dispatcher);
}

// Rounded, not cut: the vector of a 45 degree gradient, made by the "45"
// button itself, comes back a hair below 45.
LONG GradientFill::ShownAngle(const GradientVector& v)
{
    double degrees = std::round(VectorAngle(v.x2 - v.x1, v.y2 - v.y1) * 180.0 / kPi);
    // The limits are applied while the value is still a double, because converting NaN, an
    // infinity or a number too large for LONG is undefined. A direction of -30 is shown as 0 and
    // one of 135 as 90.
    if (!std::isfinite(degrees) || degrees < 0.0)
        return 0;
    if (degrees > kHighestShownAngle)
        return kHighestShownAngle;
    return static_cast<LONG>(degrees);
}

// Stop edits and the two colour buttons arrive here as methods of their own, while the angle and
// the selected stop arrive as attributes through Set.
IPTR GradientFill::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE: return Dispose(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_GradientFill_StopChanged:
        StopChanged(obj, DataOf(cl, obj), reinterpret_cast<MUIP_GradientFill_StopChanged*>(msg)->index);
        return 0;
    case MUIM_GradientFill_AddStop: AddStop(obj, DataOf(cl, obj)); return 0;
    case MUIM_GradientFill_DeleteStop: DeleteStop(obj, DataOf(cl, obj)); return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR GradientFill::New(IClass* cl, Object* obj, opSet* msg)
{
    // The instance data does not exist until the superclass has made the object, so the parts are
    // collected in a local first and copied in afterwards.
    GradientFillData parts;
    parts.angleSlider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 360, MUIA_Numeric_Value, 0,
                                      MUIA_CycleChain, TRUE, TAG_DONE);
    parts.angle0Button = Button(" 0\xb0");
    parts.angle45Button = Button("45\xb0");
    parts.angle90Button = Button("90\xb0");
    parts.addButton = Button(GetString(TXT_ADD_COLOR));
    parts.deleteButton = Button(GetString(TXT_DELETE_COLOR));
    parts.stopGroup = MUI_NewObject(MUIC_Group, TAG_DONE);
    for (size_t i = 0; i < kInitialStops && parts.stopGroup; ++i) {
        // The first stops carry default values; ShowFiller gives them real ones.
        Object* stop = NewStop(nullptr);
        if (!stop) {
            // Disposing of the group also disposes of a stop already added to it. The null group
            // then makes the content below fail, and with it the whole editor.
            MUI_DisposeObject(parts.stopGroup);
            parts.stopGroup = nullptr;
            break;
        }
        DoMethod(parts.stopGroup, OM_ADDMEMBER, stop);
        parts.stops.push_back(stop);
    }
    parts.scrollContent = MUI_NewObject(
        MUIC_Virtgroup, MUIA_Group_Child, MUI_MakeObject(MUIO_BarTitle, GetString(TXT_VECTOR)), MUIA_Group_Child,
        HRow(MUI_MakeObject(MUIO_Label, GetString(TXT_ANGLE), 0), parts.angleSlider), MUIA_Group_Child,
        HRow(parts.angle0Button, parts.angle45Button, parts.angle90Button), MUIA_Group_Child,
        MUI_MakeObject(MUIO_BarTitle, GetString(TXT_COLORS)), MUIA_Group_Child, parts.stopGroup, MUIA_Group_Child,
        MUI_MakeObject(MUIO_VSpace, 0), TAG_DONE);
    Object* scroller = MUI_NewObject(MUIC_Scrollgroup, MUIA_Scrollgroup_FreeHoriz, FALSE, MUIA_Scrollgroup_Contents,
                                     parts.scrollContent, TAG_DONE);
    // A part that could not be made makes the editor fail; the groups
    // dispose of what was made with them.
    Object* created = DoSuperNew(cl, obj, MUIA_Group_Child, scroller, MUIA_Group_Child,
                                 HRow(parts.addButton, parts.deleteButton), TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    // BOOPSI hands out raw memory, so the data, which holds a std::vector, has to be constructed
    // in place; Dispose is the counterpart.
    GradientFillData* d = new (INST_DATA(cl, created)) GradientFillData(parts);
    Connect(created, d);
    return reinterpret_cast<IPTR>(created);
}

IPTR GradientFill::Dispose(IClass* cl, Object* obj, Msg msg)
{
    // The destructor frees the vector's storage and must run before the superclass call, which
    // releases the memory the data lies in. The stop objects themselves are children and go with
    // the group.
    DataOf(cl, obj)->~GradientFillData();
    return DoSuperMethodA(cl, obj, msg);
}

void GradientFill::Connect(Object* obj, GradientFillData* d)
{
    LinkAllStops(obj, d);
    // The slider does not write to the filler itself: it sets the editor's angle attribute,
    // MUIV_TriggerValue standing for the new value, and Set passes that on to SetAngle.
    DoMethod(d->angleSlider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, obj, 3, MUIM_Set,
             MUIA_GradientFill_Angle, MUIV_TriggerValue);
    const struct {
        Object* button;
        LONG degrees;
    } presets[] = {{d->angle0Button, 0}, {d->angle45Button, 45}, {d->angle90Button, 90}};
    // The preset buttons only move the slider, on release; its notification above then does the
    // edit, so slider and filler follow the same path.
    for (const auto& preset : presets)
        DoMethod(preset.button, MUIM_Notify, MUIA_Pressed, FALSE, d->angleSlider, 3, MUIM_Set, MUIA_Numeric_Value,
                 preset.degrees);
    DoMethod(d->addButton, MUIM_Notify, MUIA_Pressed, FALSE, obj, 1, MUIM_GradientFill_AddStop);
    DoMethod(d->deleteButton, MUIM_Notify, MUIA_Pressed, FALSE, obj, 1, MUIM_GradientFill_DeleteStop);
}

IPTR GradientFill::Set(IClass* cl, Object* obj, opSet* msg)
{
    GradientFillData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    // The attributes are handled in list order before the superclass sees them, so notifications
    // it sends find the editor already up to date.
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_GradientFill_Filler: ShowFiller(obj, d, reinterpret_cast<GL_GradientFiller*>(tag->ti_Data)); break;
        case MUIA_GradientFill_SelectedStop: SelectStop(d, reinterpret_cast<Object*>(tag->ti_Data)); break;
        case MUIA_GradientFill_Angle: SetAngle(obj, d, static_cast<LONG>(tag->ti_Data)); break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR GradientFill::Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_GradientFill_Filler) {
        *msg->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->filler);
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// ---------------------------------------------------------------- stop objects

Object* GradientFill::NewStop(const ColorStop* stop)
{
    // The class is looked up by name for each new stop; callers must be ready for null, whether
    // the class or the object could not be had.
    IClass* cl = FindClass("GradientStop");
    if (!cl)
        return nullptr;
    return NewObject(cl, nullptr, stop ? Tag(MUIA_GradientStop_Stop) : Tag(TAG_IGNORE), stop, TAG_DONE);
}

// Both links carry what they need, so that a stop tells its index without
// the editor searching for it.
void GradientFill::LinkStop(Object* obj, Object* stop, size_t index)
{
    // The index is fixed at the moment of linking. After an insertion or removal the later stops
    // would report a wrong index, so the whole list must be unlinked and linked again.
    DoMethod(stop, MUIM_Notify, MUIA_GradientStop_Stop, MUIV_EveryTime, obj, 2, MUIM_GradientFill_StopChanged,
             static_cast<IPTR>(index));
    // Only becoming selected is reported. SelectStop clears the previous stop itself.
    DoMethod(stop, MUIM_Notify, MUIA_Selected, TRUE, obj, 3, MUIM_Set, MUIA_GradientFill_SelectedStop, stop);
}

void GradientFill::UnlinkStop(Object* obj, Object* stop)
{
    // Naming the editor as the target leaves links from the stop to other objects in place.
    DoMethod(stop, MUIM_KillNotifyObj, MUIA_GradientStop_Stop, obj);
    DoMethod(stop, MUIM_KillNotifyObj, MUIA_Selected, obj);
}

void GradientFill::LinkAllStops(Object* obj, GradientFillData* d)
{
    for (size_t i = 0; i < d->stops.size(); ++i)
        LinkStop(obj, d->stops[i], i);
}

void GradientFill::UnlinkAllStops(Object* obj, GradientFillData* d)
{
    for (Object* stop : d->stops)
        UnlinkStop(obj, stop);
}

long GradientFill::IndexOf(const GradientFillData* d, Object* stop)
{
    auto it = std::find(d->stops.begin(), d->stops.end(), stop);
    return it == d->stops.end() ? -1 : static_cast<long>(it - d->stops.begin());
}

// ---------------------------------------------------------------- showing

void GradientFill::ShowFiller(Object* obj, GradientFillData* d, GL_GradientFiller* filler)
{
    // Stored even when null, which is what switches the edits off; the controls then keep the
    // values last shown.
    d->filler = filler;
    if (!filler)
        return;
    // Must come before the count is matched: stops that stay would otherwise be linked twice by
    // LinkAllStops, and each edit would be reported twice.
    UnlinkAllStops(obj, d);
    // A negative count is taken as zero, since the cast to size_t would turn it into a huge
    // number.
    MatchStopCount(d, static_cast<size_t>(std::max<int32_t>(filler->GetStopCount(), 0)));
    for (size_t i = 0; i < d->stops.size(); ++i) {
        ColorStop stop = filler->GetStop(static_cast<unsigned>(i));
        nnset(d->stops[i], MUIA_GradientStop_Stop, &stop);
    }
    LinkAllStops(obj, d);
    nnset(d->angleSlider, MUIA_Numeric_Value, ShownAngle(filler->GetVector()));
}

// One stop object per stop of the filler; a stop object that cannot be made
// ends the growing.
void GradientFill::MatchStopCount(GradientFillData* d, size_t count)
{
    // Stops are removed from the end, so the remaining ones keep their indices. With five stop
    // objects and a count of three, objects 4 and 3 go and 0 to 2 stay. They are disposed of only
    // after the group has finished its change. The caller unlinks before and links after.
    std::vector<Object*> surplus;
    DoMethod(d->stopGroup, MUIM_Group_InitChange);
    while (d->stops.size() > count) {
        Object* stop = d->stops.back();
        d->stops.pop_back();
        DoMethod(d->stopGroup, OM_REMMEMBER, stop);
        surplus.push_back(stop);
    }
    while (d->stops.size() < count) {
        Object* stop = NewStop(nullptr);
        if (!stop)
            break;
        DoMethod(d->stopGroup, OM_ADDMEMBER, stop);
        d->stops.push_back(stop);
    }
    DoMethod(d->stopGroup, MUIM_Group_ExitChange);
    for (Object* stop : surplus) {
        // A selected stop that goes may not stay selected in name.
        if (stop == d->selectedStop)
            d->selectedStop = nullptr;
        MUI_DisposeObject(stop);
    }
}

// At most one stop looks selected.
void GradientFill::SelectStop(GradientFillData* d, Object* stop)
{
    // A repeated selection ends here, and so does an object that is not, or no longer, in the
    // list; null is let through and clears the selection.
    if (stop == d->selectedStop || (stop && IndexOf(d, stop) < 0))
        return;
    if (d->selectedStop)
        nnset(d->selectedStop, MUIA_Selected, FALSE);
    d->selectedStop = stop;
    if (stop)
        nnset(stop, MUIA_Selected, TRUE);
}

// ---------------------------------------------------------------- edits

void GradientFill::SetAngle(Object* obj, GradientFillData* d, LONG degrees)
{
    if (!d->filler)
        return;
    // The slider works in degrees and the filler in radians: 90 becomes about 1.571.
    d->filler->SetAngle(degrees * kPi / 180.0);
    Changed(obj, d);
}

void GradientFill::StopChanged(Object* obj, GradientFillData* d, IPTR index)
{
    // Both counts are checked because they can differ: MatchStopCount may have stopped growing
    // early, leaving fewer stop objects than the filler has stops.
    if (!d->filler || index >= d->stops.size() || index >= static_cast<IPTR>(d->filler->GetStopCount()))
        return;
    // This points to a stop the stop object holds, so it is handed on at once and not kept.
    const auto* stop = reinterpret_cast<const ColorStop*>(XGET(d->stops[index], MUIA_GradientStop_Stop));
    if (!stop)
        return;
    d->filler->SetStop(static_cast<unsigned>(index), stop);
    Changed(obj, d);
}

// The new stop goes before the selected one, or between the first two, at
// the middle of its neighbours' offsets.
void GradientFill::AddStop(Object* obj, GradientFillData* d)
{
    if (!d->filler || d->filler->GetStopCount() >= static_cast<int32_t>(GL_GradientFiller::kMaxStops))
        return;
    const size_t count = d->stops.size();
    long selected = IndexOf(d, d->selectedStop);
    // A selected first stop counts like no selection, so the first stop stays first. The clamp
    // below covers a list with fewer than one entry.
    size_t p = selected > 0 ? static_cast<size_t>(selected) : 1;
    p = std::min(p, count);

    const int32_t before = d->filler->GetStopCount();
    ColorStop added;
    // The double remainder keeps the index within 0 to 9 even for fewer than two stops: a count of
    // 0 gives -2, which becomes 8.
    added.colour = NewStopColors[((before - 2) % 10 + 10) % 10];
    // With stops at 0.0, 0.5 and 1.0 and the last one selected, p is 2 and the new offset is 0.75.
    // With nothing selected p is 1 and it is 0.25. A missing neighbour counts as 0.0 below or 1.0
    // above.
    double lower = p > 0 ? d->filler->GetStop(static_cast<unsigned>(p - 1)).offset : 0.0;
    double upper = p < static_cast<size_t>(std::max(before, 0)) ? d->filler->GetStop(static_cast<unsigned>(p)).offset
                                                                : 1.0;
    added.offset = (lower + upper) / 2.0;

    UnlinkAllStops(obj, d);
    // Made before the filler is touched, so that a failure leaves filler and list as they were;
    // only the links have to be restored.
    Object* stop = NewStop(&added);
    if (!stop) {
        LinkAllStops(obj, d);
        return;
    }
    d->filler->InsertStop(static_cast<unsigned>(p), &added);
    DoMethod(d->stopGroup, MUIM_Group_InitChange);
    // The second argument is the child to insert after, null meaning the front, so the group's
    // order matches the position used in the list and the filler.
    DoMethod(d->stopGroup, MUIM_Family_Insert, stop, p > 0 ? d->stops[p - 1] : nullptr);
    DoMethod(d->stopGroup, MUIM_Group_ExitChange);
    // The selection is kept as an object, not an index, so it still names the same stop although
    // that stop has moved up by one.
    d->stops.insert(d->stops.begin() + static_cast<std::ptrdiff_t>(p), stop);
    LinkAllStops(obj, d);
    Changed(obj, d);
}

void GradientFill::DeleteStop(Object* obj, GradientFillData* d)
{
    if (!d->filler || !d->selectedStop || d->stops.size() <= kFewestStops)
        return;
    // The index is taken while the stop is still in the list, as both the list and the filler need
    // it below.
    long k = IndexOf(d, d->selectedStop);
    if (k < 0)
        return;
    Object* stop = d->selectedStop;
    UnlinkAllStops(obj, d);
    DoMethod(d->stopGroup, MUIM_Group_InitChange);
    DoMethod(d->stopGroup, OM_REMMEMBER, stop);
    DoMethod(d->stopGroup, MUIM_Group_ExitChange);
    MUI_DisposeObject(stop);
    // Cleared at once, as the object is gone. Nothing is selected afterwards, so a further
    // deletion needs a new selection.
    d->selectedStop = nullptr;
    d->stops.erase(d->stops.begin() + k);
    // With the second of four stops deleted, the former stops 2 and 3 are now 1 and 2 and get
    // links with those indices.
    LinkAllStops(obj, d);
    d->filler->RemoveStop(static_cast<unsigned>(k));
    Changed(obj, d);
}

// The drawing holding the filler must be saved before it is closed. The
// filler's owner is the current object of the window the editor sits in
// (the object window); the filler itself is only compared, never read.
void GradientFill::Changed(Object* obj, GradientFillData* d)
{
    Object* window = _win(obj);
    auto* object = window ? reinterpret_cast<GL_Object*>(XGET(window, MUIA_ObjectWindow_Object)) : nullptr;
    // The object is marked only if its first filler is the one edited; the canvas is refreshed in
    // either case.
    if (object && object->GetFiller(0) == d->filler)
        object->MarkModified();
    RefreshCanvas(obj);
}

void GradientFill::RefreshCanvas(Object* obj)
{
    Object* app = _app(obj);
    // With no application or no active canvas there is nothing to redraw, and the edit stands all
    // the same.
    Object* display = app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr;
    if (display)
        DoMethod(display, MUIM_Display_Refresh);
}
