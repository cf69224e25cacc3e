/*
 * Edits the box of the current object as eight numbers in a MUI group, with four lock marks that
 * decide what stays fixed while a number changes. Setting the object attribute, on the page or on
 * the application while the page is set up, ends in ShowObject, which fills the fields. An
 * acknowledged field comes back as an Apply message: ApplyValue turns the number and the lock
 * states into a scaling or a move, after which the object is marked modified, the fields are shown
 * afresh and the active display is asked to refresh. Lock marks reach SetLock through
 * notifications and Set.
 */
#include "panels/PositionSizeGroup.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Object.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_LOCK = 163,
    TXT_LEFT = 164,
    TXT_TOP = 165,
    TXT_RIGHT = 166,
    TXT_BOTTOM = 167,
    TXT_CENTRE_X = 168,
    TXT_CENTRE_Y = 169,
    TXT_WIDTH = 170,
    TXT_HEIGHT = 171,
};

// MUIA_String_MaxLen counts the terminating zero, so a field holds at most 11 characters.
constexpr LONG kFieldLength = 12;
constexpr int kColumns = 5;

PositionSizeGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<PositionSizeGroupData*>(INST_DATA(cl, obj));
}

Object* Label(int catalogId)
{
    return MUI_MakeObject(MUIO_Label, GetString(catalogId), 0);
}

Object* NumberField()
{
    // The fixed text only sets the width, seven digits wide. The accepted characters are the same
    // kNumberChars that SetLock puts back when a row is unlocked, so both places must keep using
    // one list.
    return MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt, "1111111",
                         MUIA_String_MaxLen, kFieldLength, MUIA_String_Format, MUIV_String_Format_Right,
                         MUIA_String_Accept, PositionSizeGroup::kNumberChars, MUIA_CycleChain, TRUE, TAG_DONE);
}

Object* LockMark()
{
    return MUI_MakeObject(MUIO_Checkmark, nullptr);
}

Object* Space(bool vertical, LONG size)
{
    return MUI_MakeObject(vertical ? MUIO_VSpace : MUIO_HSpace, size);
}

// Row by row: label, field, label, field, lock, with thin rows of space
// between; the first row heads the lock column. Null when a part is
// missing (what was made is disposed of).
Object* LockGrid(const PositionSizeGroupData& parts)
{
    constexpr LONG kRowGap = 2;
    // The grid fills from left to right, so the array must stay a multiple of kColumns long: eight
    // rows of five, 40 children. One entry too few or too many would shift everything after it
    // into the wrong column.
    Object* children[] = {
        Space(false, 0), Space(false, 0), Space(false, 0), Space(false, 0), Label(TXT_LOCK),
        Label(TXT_LEFT), parts.leftField, Label(TXT_TOP), parts.topField, parts.lockTopLeft,
        Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap),
        Label(TXT_RIGHT), parts.rightField, Label(TXT_BOTTOM), parts.bottomField, parts.lockBottomRight,
        Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap),
        Label(TXT_CENTRE_X), parts.centreXField, Label(TXT_CENTRE_Y), parts.centreYField, parts.lockCentre,
        Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap), Space(true, kRowGap),
        Label(TXT_WIDTH), parts.widthField, Label(TXT_HEIGHT), parts.heightField, parts.lockSize,
    };
    Object* grid = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, kColumns, TAG_DONE);
    bool complete = grid != nullptr;
    for (Object* child : children)
        complete = complete && child;
    // No child has been added to the grid yet, so the children and the grid are still separate
    // objects and each is disposed of on its own. Once OM_ADDMEMBER has run, the grid owns its
    // children and disposes of them itself.
    if (!complete) {
        for (Object* child : children)
            MUI_DisposeObject(child);
        MUI_DisposeObject(grid);
        return nullptr;
    }
    for (Object* child : children)
        DoMethod(grid, OM_ADDMEMBER, child);
    return grid;
}

// A scaling along one axis by num / den about origin; a box without extent
// along that axis (den 0) cannot be scaled to a size.
bool ResizeAlong(GL_Object* obj, bool horizontal, Point origin, double num, double den)
{
    if (den == 0.0)
        return false;
    double factor = num / den;
    // A tiny but nonzero extent can still make the quotient overflow to infinity, and such a
    // factor must not reach the object's coordinates.
    if (!std::isfinite(factor))
        return false;
    if (horizontal)
        obj->ResizeX(origin, factor);
    else
        obj->ResizeY(origin, factor);
    return true;
}

// Returns false without touching the object when a coordinate is not finite, which can happen even
// with finite input because the caller adds an offset to the centre. Apply then leaves the drawing
// unmodified.
bool MoveCentre(GL_Object* obj, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    obj->MoveCentreTo(x, y);
    return true;
}

} // namespace

MUI_CustomClass* CreatePositionSizeGroupClass()
{
    return PositionSizeGroup::CreateClass();
}

MUI_CustomClass* PositionSizeGroup::CreateClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(PositionSizeGroupData), Dispatcher);
}

IPTR PositionSizeGroup::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // The destructor has to run before the superclass disposes of the object, because the
        // instance data goes away with it. The fields and marks are children of the group and are
        // disposed of there.
        DataOf(cl, obj)->~PositionSizeGroupData();
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET:
        if (reinterpret_cast<opGet*>(msg)->opg_AttrID == MUIA_PositionSizeGroup_Object) {
            *reinterpret_cast<opGet*>(msg)->opg_Storage = reinterpret_cast<IPTR>(DataOf(cl, obj)->object);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    case MUIM_Setup: return Setup(cl, obj, msg);
    case MUIM_Cleanup: return Cleanup(cl, obj, msg);
    case MUIM_PositionSizeGroup_Apply: {
        auto* m = reinterpret_cast<MUIP_PositionSizeGroup_Apply*>(msg);
        Apply(obj, DataOf(cl, obj), m->field, m->text);
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR PositionSizeGroup::New(IClass* cl, Object* obj, opSet* msg)
{
    // The parts are collected in a local copy because the instance data does not exist until the
    // superclass has created the object. The copy is then constructed into the instance data, and
    // only after that can Connect use it.
    PositionSizeGroupData parts;
    parts.leftField = NumberField();
    parts.topField = NumberField();
    parts.rightField = NumberField();
    parts.bottomField = NumberField();
    parts.centreXField = NumberField();
    parts.centreYField = NumberField();
    parts.widthField = NumberField();
    parts.heightField = NumberField();
    parts.lockTopLeft = LockMark();
    parts.lockBottomRight = LockMark();
    parts.lockCentre = LockMark();
    parts.lockSize = LockMark();
    // A part that could not be made makes the page fail.
    Object* grid = LockGrid(parts);
    if (!grid)
        return 0;
    Object* created = DoSuperNew(cl, obj, MUIA_Group_Child, grid, MUIA_Group_Child,
                                 MUI_MakeObject(MUIO_VSpace, 0), TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    PositionSizeGroupData* d = new (INST_DATA(cl, created)) PositionSizeGroupData(parts);
    Connect(created, d);
    return reinterpret_cast<IPTR>(created);
}

void PositionSizeGroup::Connect(Object* obj, PositionSizeGroupData* d)
{
    Object* fields[] = {d->leftField,    d->topField,     d->rightField, d->bottomField,
                        d->centreXField, d->centreYField, d->widthField, d->heightField};
    // The field number just counts up from PSFIELD_LEFT, so this array must keep the order of the
    // PSFIELD_ values; swapping two entries would apply a typed number to the wrong edge.
    IPTR number = PSFIELD_LEFT;
    for (Object* field : fields) {
        DoMethod(field, MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, obj, 3, MUIM_PositionSizeGroup_Apply,
                 number, MUIV_TriggerValue);
        ++number;
    }
    const struct {
        Object* mark;
        IPTR attr;
    } locks[] = {{d->lockTopLeft, MUIA_PositionSizeGroup_LockTopLeft},
                 {d->lockBottomRight, MUIA_PositionSizeGroup_LockBottomRight},
                 {d->lockCentre, MUIA_PositionSizeGroup_LockCentre},
                 {d->lockSize, MUIA_PositionSizeGroup_LockSize}};
    // A click on a mark becomes a set of the page's own lock attribute, so clicks and sets from
    // outside both go through SetLock.
    for (const auto& lock : locks)
        DoMethod(lock.mark, MUIM_Notify, MUIA_Selected, MUIV_EveryTime, obj, 3, MUIM_Set, lock.attr,
                 MUIV_TriggerValue);
}

// The application is known only once the page sits in a window of it: a
// tool that changes an object tells the page through the application.
IPTR PositionSizeGroup::Setup(IClass* cl, Object* obj, Msg msg)
{
    IPTR result = DoSuperMethodA(cl, obj, msg);
    PositionSizeGroupData* d = DataOf(cl, obj);
    Object* app = _app(obj);
    // The superclass goes first, and a failed setup registers nothing. listenedApp remembers where
    // the notification was made, which prevents a second one and tells Cleanup what to remove.
    if (result && app && !d->listenedApp) {
        DoMethod(app, MUIM_Notify, MUIA_PositionSizeGroup_Object, MUIV_EveryTime, obj, 3, MUIM_Set,
                 MUIA_PositionSizeGroup_Object, MUIV_TriggerValue);
        d->listenedApp = app;
    }
    return result;
}

IPTR PositionSizeGroup::Cleanup(IClass* cl, Object* obj, Msg msg)
{
    PositionSizeGroupData* d = DataOf(cl, obj);
    if (d->listenedApp) {
        // Without this the application would go on sending sets to a page that has left its window
        // and may be disposed of. Clearing listenedApp lets the next Setup register again.
        DoMethod(d->listenedApp, MUIM_KillNotifyObj, MUIA_PositionSizeGroup_Object, obj);
        d->listenedApp = nullptr;
    }
    return DoSuperMethodA(cl, obj, msg);
}

IPTR PositionSizeGroup::Set(IClass* cl, Object* obj, opSet* msg)
{
    PositionSizeGroupData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_PositionSizeGroup_Object:
        case MUIA_ObjectWindow_Object: ShowObject(d, reinterpret_cast<GL_Object*>(tag->ti_Data)); break;
        case MUIA_PositionSizeGroup_LockTopLeft: SetLock(d, d->lockTopLeft, tag->ti_Data != 0); break;
        case MUIA_PositionSizeGroup_LockBottomRight: SetLock(d, d->lockBottomRight, tag->ti_Data != 0); break;
        case MUIA_PositionSizeGroup_LockCentre: SetLock(d, d->lockCentre, tag->ti_Data != 0); break;
        case MUIA_PositionSizeGroup_LockSize: SetLock(d, d->lockSize, tag->ti_Data != 0); break;
        default: break;
        }
    }
    // The tags are passed on after they have been handled, so the superclass sees its own
    // attributes and notifications on the page's attributes fire once the fields are already up to
    // date.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Without notification, so that showing a box never applies it.
void PositionSizeGroup::ShowObject(PositionSizeGroupData* d, GL_Object* object)
{
    // The pointer is kept but not owned. Apply uses it later, so the page must be given another
    // object or null before this one is deleted.
    d->object = object;
    Object* fields[] = {d->leftField,    d->topField,     d->rightField, d->bottomField,
                        d->centreXField, d->centreYField, d->widthField, d->heightField};
    if (!object) {
        for (Object* field : fields)
            nnset(field, MUIA_String_Contents, "");
        return;
    }
    Point p1 = object->GetP1();
    Point p2 = object->GetP2();
    // The values stand in the same order as the fields above. Corners (10, 20) and (30, 60) give
    // centre 20, 40 and size 20, 40.
    const double values[] = {p1.x, p1.y, p2.x, p2.y, (p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0,
                             p2.x - p1.x, p2.y - p1.y};
    char text[64];
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
        // Two decimals are shown, so 3.14159 becomes 3.14, and that rounded text is what a later
        // acknowledge applies.
        std::snprintf(text, sizeof text, "%.2f", values[i]);
        nnset(fields[i], MUIA_String_Contents, text);
    }
}

// At most one lock is on; a locked row keeps its values but takes no input.
void PositionSizeGroup::SetLock(PositionSizeGroupData* d, Object* lock, bool on)
{
    Object* rows[][3] = {{d->lockTopLeft, d->leftField, d->topField},
                         {d->lockBottomRight, d->rightField, d->bottomField},
                         {d->lockCentre, d->centreXField, d->centreYField},
                         {d->lockSize, d->widthField, d->heightField}};
    for (auto& row : rows) {
        if (row[0] != lock)
            continue;
        // No notification here: the change usually comes from this very mark, and announcing it
        // would lead straight back into SetLock.
        nnset(lock, MUIA_Selected, on ? TRUE : FALSE);
        const char* accepted = on ? "" : kNumberChars;
        set(row[1], MUIA_String_Accept, accepted);
        set(row[2], MUIA_String_Accept, accepted);
    }
    if (!on)
        return;
    // With notification, so that the other rows take input again.
    for (auto& row : rows) {
        // Each set returns through Connect's notification to SetLock with on false, which reopens
        // that row's fields and stops at the early return above, so the recursion is one level
        // deep.
        if (row[0] != lock && XGET(row[0], MUIA_Selected))
            set(row[0], MUIA_Selected, FALSE);
    }
}

// Changes the box so that the chosen field takes the value v, and returns false if nothing was
// done. An edge or centre value scales about the point that stays fixed, or moves the object when
// its size is to be kept. Locks come in as parameters, so the result depends on the object and the
// arguments alone.
bool PositionSizeGroup::ApplyValue(GL_Object* obj, int32_t field, double v, bool lockTopLeft, bool lockBottomRight,
                                   bool lockCentre, bool lockSize)
{
    if (!obj || !std::isfinite(v))
        return false;
    const Point p1 = obj->GetP1();
    const Point p2 = obj->GetP2();
    const Point c = obj->GetCentre();
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, cx = c.x, cy = c.y;
    switch (field) {
    case PSFIELD_LEFT:
        // For a box from 10 to 30 with centre 20: with the centre locked, left 15 scales by (20 -
        // 15) / (20 - 10) = 0.5 to 15 ... 25. With the size locked, left 20 moves the centre to
        // 30, giving 20 ... 40. Otherwise the right edge stays, and left 20 scales by 10 / 20 to
        // 20 ... 30.
        if (lockCentre)
            return ResizeAlong(obj, true, c, cx - v, cx - x1);
        if (lockSize)
            return MoveCentre(obj, cx + (v - x1), cy);
        return ResizeAlong(obj, true, p2, x2 - v, x2 - x1);
    case PSFIELD_TOP:
        if (lockCentre)
            return ResizeAlong(obj, false, c, cy - v, cy - y1);
        if (lockSize)
            return MoveCentre(obj, cx, cy + (v - y1));
        return ResizeAlong(obj, false, p2, y2 - v, y2 - y1);
    case PSFIELD_RIGHT:
        if (lockCentre)
            return ResizeAlong(obj, true, c, v - cx, x2 - cx);
        if (lockSize)
            return MoveCentre(obj, cx + (v - x2), cy);
        return ResizeAlong(obj, true, p1, v - x1, x2 - x1);
    case PSFIELD_BOTTOM:
        if (lockCentre)
            return ResizeAlong(obj, false, c, v - cy, y2 - cy);
        if (lockSize)
            return MoveCentre(obj, cx, cy + (v - y2));
        return ResizeAlong(obj, false, p1, v - y1, y2 - y1);
    case PSFIELD_CENTREX:
        // With the top left corner locked, a new centre has to change the size: for 10 ... 30,
        // centre 25 scales by (25 - 10) / (20 - 10) = 1.5 about 10, giving 10 ... 40. Without a
        // corner lock the object just moves.
        if (lockTopLeft)
            return ResizeAlong(obj, true, p1, v - x1, cx - x1);
        if (lockBottomRight)
            return ResizeAlong(obj, true, p2, v - x2, cx - x2);
        return MoveCentre(obj, v, cy);
    case PSFIELD_CENTREY:
        if (lockTopLeft)
            return ResizeAlong(obj, false, p1, v - y1, cy - y1);
        if (lockBottomRight)
            return ResizeAlong(obj, false, p2, v - y2, cy - y2);
        return MoveCentre(obj, cx, v);
    // The locked corner is the fixed point; without a corner lock the box grows evenly about its
    // centre. Width 50 for 10 ... 30 scales by 50 / 20 = 2.5, giving -5 ... 45.
    case PSFIELD_WIDTH: return ResizeAlong(obj, true, lockTopLeft ? p1 : lockBottomRight ? p2 : c, v, x2 - x1);
    case PSFIELD_HEIGHT: return ResizeAlong(obj, false, lockTopLeft ? p1 : lockBottomRight ? p2 : c, v, y2 - y1);
    default: return false;
    }
}

// Every applied value is a change of the drawing, a move as much as a
// scaling: the drawing must be saved before it is closed.
void PositionSizeGroup::Apply(Object* obj, PositionSizeGroupData* d, IPTR field, const char* text)
{
    double v = 0.0;
    // Text that does not begin with a number is ignored, and the field keeps it as typed.
    if (!d->object || !text || std::sscanf(text, "%lf", &v) != 1)
        return;
    bool changed = ApplyValue(d->object, static_cast<int32_t>(field), v, XGET(d->lockTopLeft, MUIA_Selected) != 0,
                              XGET(d->lockBottomRight, MUIA_Selected) != 0, XGET(d->lockCentre, MUIA_Selected) != 0,
                              XGET(d->lockSize, MUIA_Selected) != 0);
    if (!changed)
        return;
    // One number can change several others, as a new left edge also changes centre and width, so
    // the object is set again to rewrite all the fields. ShowObject fills them without
    // notification, so this does not start another Apply.
    d->object->MarkModified();
    set(obj, MUIA_PositionSizeGroup_Object, d->object);
    Object* app = _app(obj);
    Object* display = app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr;
    if (display)
        DoMethod(display, MUIM_Display_Refresh);
}
