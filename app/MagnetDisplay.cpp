/*
 * Turns a snap candidate and two counters into the texts of a one-row MUI group. Creation makes
 * the four text objects and keeps their pointers in the instance data, through which the later
 * methods write. The counters arrive as attributes and are compared with the stored pair first,
 * while a candidate arrives by a method of its own and its three texts are set every time.
 * DescribeCandidate chooses those texts without touching an object or the instance data.
 */
#include "app/MagnetDisplay.h"

#include "ui/Catalog.h"
#include "ui/PrivateIds.h"
#include "model/GL_Object.h"
#include "model/SnapCandidate.h"

#include <cstdio>

namespace {

// Catalog ids of the snap status texts.
enum : int32_t {
    TXT_NONE = 116,
    TXT_NEW = 117,
    TXT_CATCH = 118,
    TXT_LOCKED = 119,
    TXT_POINT = 120,
    TXT_LINE = 121,
};

struct HandleName {
    int32_t id;
    int32_t text;
};

constexpr HandleName kHandleNames[] = {
    {HANDLE_TOP_LEFT, 122},    {HANDLE_TOP_RIGHT, 123},    {HANDLE_TOP_MID, 124},
    {HANDLE_MID_LEFT, 125},    {HANDLE_MID_RIGHT, 126},    {HANDLE_MID, 127},
    {HANDLE_BOTTOM_LEFT, 128}, {HANDLE_BOTTOM_RIGHT, 129}, {HANDLE_BOTTOM_MID, 130},
};

// Blank texts keep each column its width when it has nothing to say.
constexpr const char* kBlankTarget = "                       ";     // 23
constexpr const char* kBlankType = "                         ";     // 25
// The initial texts stand from creation until the first ShowCandidate, which replaces all three.
// Their widths differ from the blanks used after that, 18 against 25 characters for the type.
constexpr const char* kInitialType = "                  ";          // 18
constexpr const char* kInitialTarget = "                            "; // 28
constexpr const char* kInitialState = "                       ";     // 23

MagnetDisplayData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<MagnetDisplayData*>(INST_DATA(cl, obj));
}

// The text is never narrower than its contents. With fixed it cannot grow wider either; New passes
// false for the state text alone, so that column takes up the spare width of the row.
Object* MakeText(const char* text, bool fixed)
{
    return MUI_NewObject(MUIC_Text, MUIA_Text_Contents, text, MUIA_Text_SetMin, TRUE, MUIA_Text_SetMax,
                         fixed ? TRUE : FALSE, TAG_DONE);
}

// A state other than the three listed reads as TXT_NONE, so the result is a catalog text for
// whatever number comes in.
const char* StateText(int32_t state)
{
    switch (state) {
    case SNAPSTATE_NEW: return GetString(TXT_NEW);
    case SNAPSTATE_CATCH: return GetString(TXT_CATCH);
    case SNAPSTATE_LOCKED: return GetString(TXT_LOCKED);
    default: return GetString(TXT_NONE);
    }
}

const char* TargetText(const SnapCandidate& c)
{
    switch (c.kind) {
    case SNAPKIND_LINE: return GetString(TXT_LINE);
    case SNAPKIND_POINT: return GetString(TXT_POINT);
    case SNAPKIND_HANDLE: {
        // HandleText answers null for an id outside its table. The blank replaces it here, so the
        // target text is never taken from a null pointer.
        const char* text = HandleText(c.id);
        return text ? text : kBlankTarget;
    }
    default: return kBlankTarget;
    }
}

IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    Object* count = MakeText(" 0/0 ", true);
    Object* type = MakeText(kInitialType, true);
    Object* target = MakeText(kInitialTarget, true);
    Object* state = MakeText(kInitialState, false);
    // The order of the children is the order of the columns. The caller's tags are chained behind
    // with TAG_MORE, so they reach the group as well.
    TagItem own[] = {{MUIA_Group_Horiz, TRUE},
                     {MUIA_Frame, static_cast<IPTR>(MUIV_Frame_Text)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(count)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(type)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(target)},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(MUI_MakeObject(MUIO_VBar, 0))},
                     {MUIA_Group_Child, reinterpret_cast<IPTR>(state)},
                     {TAG_MORE, reinterpret_cast<IPTR>(msg->ops_AttrList)}};
    opSet withOwn{OM_NEW, own, nullptr};
    Object* group = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withOwn)));
    if (!group)
        return 0;
    // During OM_NEW obj is not yet an instance, so the data must be taken from the object the
    // superclass returned, and only after the test for null.
    MagnetDisplayData* d = DataOf(cl, group);
    *d = MagnetDisplayData{count, type, target, state, 0, 0, {}};
    return reinterpret_cast<IPTR>(group);
}

IPTR Set(IClass* cl, Object* obj, opSet* msg)
{
    MagnetDisplayData* d = DataOf(cl, obj);
    // Both values are gathered in locals before anything is compared, so a message carrying both
    // rewrites the text once: with 0 and 0 stored, a count of 5 and a found of 2 give "2/5".
    int32_t count = d->candidateCount;
    int32_t found = d->found;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag == MUIA_MagnetDisplay_CandidateCount)
            count = static_cast<int32_t>(tag->ti_Data);
        else if (tag->ti_Tag == MUIA_MagnetDisplay_Found)
            found = static_cast<int32_t>(tag->ti_Data);
    }
    // The engine sets both on every event; the text is rewritten only when
    // it would read differently.
    if (count != d->candidateCount || found != d->found) {
        d->candidateCount = count;
        d->found = found;
        // Two 32-bit numbers of at most 11 characters, the slash and the final 0 make 24 bytes,
        // which fit the 32 of the buffer.
        std::snprintf(d->count, sizeof d->count, "%ld/%ld", static_cast<long>(found), static_cast<long>(count));
        set(d->countText, MUIA_Text_Contents, d->count);
    }
    // The superclass gets the whole list, since the message may also carry attributes of the group
    // itself.
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR ShowCandidate(IClass* cl, Object* obj, MUIP_MagnetDisplay_ShowCandidate* msg)
{
    MagnetDisplayData* d = DataOf(cl, obj);
    MagnetTexts texts = DescribeCandidate(msg->candidate);
    set(d->targetText, MUIA_Text_Contents, texts.target);
    set(d->typeText, MUIA_Text_Contents, texts.type);
    set(d->stateText, MUIA_Text_Contents, texts.state);
    return 0;
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_MagnetDisplay_ShowCandidate:
        return ShowCandidate(cl, obj, reinterpret_cast<MUIP_MagnetDisplay_ShowCandidate*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

const char* HandleText(int32_t id)
{
    for (const HandleName& handle : kHandleNames) {
        if (handle.id == id)
            return GetString(handle.text);
    }
    return nullptr;
}

MagnetTexts DescribeCandidate(const SnapCandidate* c)
{
    // Starting from the complete blank answer lets every early exit return three usable texts. A
    // candidate of kind 0 counts as nothing caught, just like null.
    MagnetTexts texts{kBlankType, kBlankTarget, GetString(TXT_NONE)};
    if (!c || c->kind == 0)
        return texts;
    // Without an owner, or with an empty type name, the blank stays. The name is handed on as a
    // pointer, not copied, so the result must not be used longer than that string lives.
    if (c->owner) {
        const char* name = c->owner->GetTypeName();
        if (name && *name)
            texts.type = name;
    }
    texts.state = StateText(c->state);
    texts.target = TargetText(*c);
    return texts;
}

MUI_CustomClass* CreateMagnetDisplayClass()
{
    // The size given here reserves the memory that DataOf casts, so both must name the same
    // struct.
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(MagnetDisplayData), Dispatcher);
}
