// String.mui: a one-line text field. The program sets its contents; typing
// (from a backend, mui::UserTyped) keeps to the accepted characters and the
// maximum length.
#include "platform/MuiInternal.h"

#include <cstdio>
#include <cstdlib>

using namespace mui::internal;

namespace {

// State of one field. maxLen cuts contents from the program and from typing alike, while accept
// and reject are looked at only in UserTyped, so the program may set characters the user cannot
// type.
struct StringData {
    std::string contents;
    std::string accept;
    std::string reject;
    // Tells a missing accept string, which lets every character through, from an empty one, which
    // lets none through.
    bool hasAccept = false;
    LONG maxLen = 80;
    LONG format = MUIV_String_Format_Left;
    // Kept and handed back on request only; the field does not own the list or dispose of it.
    Object* attachedList = nullptr;
    bool advanceOnCR = false;
    bool secret = false;
    LONG bufferPos = 0;
};

// The field holds at most maxLen - 1 characters, as a buffer of maxLen would.
std::string Limit(const StringData* d, const std::string& text)
{
    // The default of 80 leaves room for 79 characters, and 1 leaves room for none. A maxLen of 0
    // or below means no limit. Lengths are counted in bytes.
    if (d->maxLen > 0 && text.size() > static_cast<size_t>(d->maxLen - 1))
        return text.substr(0, static_cast<size_t>(d->maxLen - 1));
    return text;
}

// Applies one tag, for OM_NEW and OM_SET alike. While creating, the test for equal contents is
// skipped, so a starting text goes through even if it matches the empty default; the answer is
// then ignored, whereas OM_SET hands it to WalkSet.
TagResult StringTag(Object* obj, StringData* d, TagItem* tag, bool creating)
{
    switch (tag->ti_Tag) {
    case MUIA_String_Contents: {
        std::string value = Limit(d, TextOf(tag->ti_Data));
        if (!creating && value == d->contents)
            return TagResult::Unchanged;
        d->contents = value;
        // The position moves behind the last character that was kept, so it is 5 after setting
        // Hello.
        d->bufferPos = static_cast<LONG>(value.size());
        Changed(obj, MUIA_String_Contents);
        return TagResult::Changed;
    }
    case MUIA_String_Integer: {
        char text[32];
        // The inner cast to LONG brings back the sign that the unsigned tag value hides, so -5 is
        // printed as -5. A long of 64 bits needs at most 21 bytes with its end mark, so 32 are
        // enough.
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<LONG>(tag->ti_Data)));
        std::string value = Limit(d, text);
        if (!creating && value == d->contents)
            return TagResult::Unchanged;
        d->contents = value;
        // Reported as a change of Contents, because the number is not stored by itself: StringGet
        // works it out from the text.
        Changed(obj, MUIA_String_Contents);
        return TagResult::Changed;
    }
    case MUIA_String_Accept:
        // Tested on the raw tag value, since the string copied in the next step no longer shows
        // whether a null was given.
        d->hasAccept = tag->ti_Data != 0;
        d->accept = TextOf(tag->ti_Data);
        return TagResult::Changed;
    case MUIA_String_Reject: d->reject = TextOf(tag->ti_Data); return TagResult::Changed;
    // A new limit counts for contents set from now on; the text already held is not cut.
    case MUIA_String_MaxLen: d->maxLen = static_cast<LONG>(tag->ti_Data); return TagResult::Changed;
    case MUIA_String_Format: d->format = static_cast<LONG>(tag->ti_Data); return TagResult::Changed;
    case MUIA_String_AttachedList: d->attachedList = reinterpret_cast<Object*>(tag->ti_Data); return TagResult::Changed;
    case MUIA_String_AdvanceOnCR: d->advanceOnCR = tag->ti_Data != 0; return TagResult::Changed;
    case MUIA_String_Secret: d->secret = tag->ti_Data != 0; return TagResult::Changed;
    case MUIA_String_BufferPos: d->bufferPos = static_cast<LONG>(tag->ti_Data); return TagResult::Changed;
    case MUIA_String_Acknowledge: return TagResult::Changed;   // notifies on every Return
    default: return TagResult::NotMine;
    }
}

IPTR StringGet(IClass* cl, Object* obj, opGet* msg)
{
    StringData* d = Data<StringData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    case MUIA_String_Contents:
    // The caller gets a pointer into the field's own string, good only until the contents change
    // or the object is disposed of.
    case MUIA_String_Acknowledge: *store = reinterpret_cast<IPTR>(d->contents.c_str()); return TRUE;
    // Parses the leading number: 12abc gives 12, and a text that does not start with a number
    // gives 0.
    case MUIA_String_Integer: *store = static_cast<IPTR>(static_cast<LONG>(std::strtol(d->contents.c_str(), nullptr, 10))); return TRUE;
    case MUIA_String_Accept: *store = reinterpret_cast<IPTR>(d->hasAccept ? d->accept.c_str() : nullptr); return TRUE;
    case MUIA_String_Reject: *store = reinterpret_cast<IPTR>(d->reject.c_str()); return TRUE;
    case MUIA_String_MaxLen: *store = static_cast<IPTR>(d->maxLen); return TRUE;
    case MUIA_String_Format: *store = static_cast<IPTR>(d->format); return TRUE;
    case MUIA_String_AttachedList: *store = reinterpret_cast<IPTR>(d->attachedList); return TRUE;
    case MUIA_String_BufferPos: *store = static_cast<IPTR>(d->bufferPos); return TRUE;
    case MUIA_String_Secret: *store = d->secret; return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

IPTR StringDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        // The field's frame and background go to the superclass ahead of the caller's tags, which
        // TAG_MORE chains on without copying them. The array lives on the stack, so it serves this
        // one call only.
        TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_String)},
                              {MUIA_Background, static_cast<IPTR>(MUII_TextBack)},
                              {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withDefaults{OM_NEW, defaults, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults)));
        if (!created)
            return 0;
        StringData* d = Construct<StringData>(cl, created);
        // Limits first, so that contents given with them are cut to them.
        if (TagItem* maxLen = FindTagItem(MUIA_String_MaxLen, m->ops_AttrList))
            d->maxLen = static_cast<LONG>(maxLen->ti_Data);
        // Walks the caller's own list, not the chained one, as the two defaults mean nothing to
        // StringTag.
        TagItem* state = m->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state))
            StringTag(created, d, tag, true);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<StringData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        StringData* d = Data<StringData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* t) { return StringTag(obj, d, t, false); });
    }
    case OM_GET: return StringGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // Only the width can grow; the height is the same 14 in all three sizes, for one line of
        // text.
        mm->MinWidth += 24;
        mm->DefWidth += 80;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MinHeight += 14;
        mm->DefHeight += 14;
        mm->MaxHeight += 14;
        return 0;
    }
    case MUIM_Export: {
        auto* m = reinterpret_cast<MUIP_Export*>(msg);
        // The object ID is the key in the dataspace, so a field without one is not saved.
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace)
            m->dataspace->Set(id, Data<StringData>(cl, obj)->contents);
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_Import: {
        auto* m = reinterpret_cast<MUIP_Import*>(msg);
        // Goes by the same ID as the export. If nothing was saved under it, the field keeps its
        // contents; a found text goes through set, so it is cut to maxLen and listeners hear of
        // it.
        if (ULONG id = obj->o_Runtime->objectID; id && m->dataspace) {
            if (const std::string* v = m->dataspace->Find(id))
                set(obj, MUIA_String_Contents, v->c_str());
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {

void UserTyped(Object* stringObject, const std::string& text)
{
    // Data would read a StringData that objects of other classes do not have, so they are turned
    // away first.
    if (!internal::IsA(stringObject, internal::StringClass()))
        return;
    StringData* d = Data<StringData>(internal::StringClass(), stringObject);
    // text is the whole new contents and not an addition to the old. With accept 0123456789 and
    // reject 0, typing 10a2 leaves 12: the a is not accepted and the 0 is rejected. The set at the
    // end applies maxLen.
    std::string kept;
    for (char c : text) {
        if (d->hasAccept && d->accept.find(c) == std::string::npos)
            continue;
        if (!d->reject.empty() && d->reject.find(c) != std::string::npos)
            continue;
        kept += c;
    }
    set(stringObject, MUIA_String_Contents, kept.c_str());
}

void UserAcknowledged(Object* stringObject)
{
    if (!internal::IsA(stringObject, internal::StringClass()))
        return;
    // The current text goes along as the value for listeners; StringTag takes nothing from it, so
    // contents and position stay as they are.
    StringData* d = Data<StringData>(internal::StringClass(), stringObject);
    set(stringObject, MUIA_String_Acknowledge, d->contents.c_str());
}

namespace internal {

IClass* StringClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_String, AreaClass(), sizeof(StringData), StringDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
