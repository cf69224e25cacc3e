// Text.mui: a text with the layer's text codes (bold, alignment ...).
#include "platform/MuiInternal.h"

#include <algorithm>

using namespace mui::internal;

namespace {

// The three flags matter only in MUIM_AskMinMax. By default a text is never narrower than its
// contents, may grow wider and keeps its height.
struct TextData {
    std::string contents;
    std::string preParse;
    bool setMin = true;
    bool setMax = false;
    bool setVMax = true;
};

// Stores one tag and skips those it does not know. OM_NEW sends it the whole list, while OM_SET
// lets only the two strings through.
void ParseText(TextData* d, const TagItem* tag)
{
    switch (tag->ti_Tag) {
    case MUIA_Text_Contents: d->contents = TextOf(tag->ti_Data); break;
    case MUIA_Text_PreParse: d->preParse = TextOf(tag->ti_Data); break;
    case MUIA_Text_SetMin: d->setMin = tag->ti_Data != 0; break;
    case MUIA_Text_SetMax: d->setMax = tag->ti_Data != 0; break;
    case MUIA_Text_SetVMax: d->setVMax = tag->ti_Data != 0; break;
    default: break;
    }
}

IPTR TextDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        TextData* d = Construct<TextData>(cl, created);
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        // Tags are taken in list order, so the last one wins if an attribute is given twice.
        while (TagItem* tag = NextTagItem(&state))
            ParseText(d, tag);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<TextData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        TextData* d = Data<TextData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            // The size flags are fixed at creation: a later set of them is answered with NotMine,
            // just like an attribute of another class.
            if (tag->ti_Tag != MUIA_Text_Contents && tag->ti_Tag != MUIA_Text_PreParse)
                return TagResult::NotMine;
            ParseText(d, tag);
            // Sent without comparing old and new, so setting the same text again is reported
            // again.
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        TextData* d = Data<TextData>(cl, obj);
        // Both strings are handed out as pointers into the object's data, which hold only until
        // that string is next set or the object goes.
        if (m->opg_AttrID == MUIA_Text_Contents) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->contents.c_str());
            return TRUE;
        }
        if (m->opg_AttrID == MUIA_Text_PreParse) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->preParse.c_str());
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        TextData* d = Data<TextData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        int w = 0, h = 0;
        // Measured as one string with preParse in front, so that text codes there can count for
        // the contents as well.
        MeasureText(d->preParse + d->contents, w, h);
        // For a text of 60 by 12 the defaults add 60, 60 and MUI_MAXMAX to the widths and 12 to
        // each height. Without setMin the minimum adds 0, but the default width still has room for
        // the whole text.
        mm->MinWidth += static_cast<WORD>(d->setMin ? w : 0);
        mm->DefWidth += static_cast<WORD>(w);
        mm->MaxWidth += static_cast<WORD>(d->setMax ? w : MUI_MAXMAX);
        mm->MinHeight += static_cast<WORD>(h);
        mm->DefHeight += static_cast<WORD>(h);
        mm->MaxHeight += static_cast<WORD>(d->setVMax ? h : MUI_MAXMAX);
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// Rectangle.mui: spaces, bars and bar titles.
struct RectangleData {
    // Empty means no title; there is no separate flag for it.
    std::string barTitle;
    bool hbar = false;
    bool vbar = false;
};

IPTR RectangleDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        RectangleData* d = Construct<RectangleData>(cl, created);
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        d->barTitle = TextOf(GetTagData(MUIA_Rectangle_BarTitle, 0, tags));
        // A title makes the object a horizontal bar even without the HBar tag, otherwise it would
        // get no height for its text. This reads barTitle, so it must follow the line that fills
        // it.
        d->hbar = GetTagData(MUIA_Rectangle_HBar, FALSE, tags) != 0 || !d->barTitle.empty();
        d->vbar = GetTagData(MUIA_Rectangle_VBar, FALSE, tags) != 0;
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<RectangleData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        if (m->opg_AttrID == MUIA_Rectangle_BarTitle) {
            *m->opg_Storage = reinterpret_cast<IPTR>(Data<RectangleData>(cl, obj)->barTitle.c_str());
            return TRUE;
        }
        // A backend tells a bar from a thin space by these.
        if (m->opg_AttrID == MUIA_Rectangle_HBar || m->opg_AttrID == MUIA_Rectangle_VBar) {
            // The answer for HBar is also TRUE for a bar that only came about through its title.
            RectangleData* d = Data<RectangleData>(cl, obj);
            *m->opg_Storage = (m->opg_AttrID == MUIA_Rectangle_HBar ? d->hbar : d->vbar) ? TRUE : FALSE;
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        RectangleData* d = Data<RectangleData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // Without a title both stay 0, and the sizes below then come from the bar flags alone.
        int w = 0, h = 0;
        if (!d->barTitle.empty())
            MeasureText(d->barTitle, w, h);
        mm->MinWidth += static_cast<WORD>(w);
        mm->DefWidth += static_cast<WORD>(w);
        mm->MaxWidth += MUI_MAXMAX;
        // A plain bar is 2 high, and one whose title measures 12 is 12 high, in all three sizes.
        // Without hbar the object is a space: it asks for no height and may stretch without limit.
        mm->MinHeight += static_cast<WORD>(d->hbar ? std::max(h, 2) : 0);
        mm->DefHeight += static_cast<WORD>(d->hbar ? std::max(h, 2) : 0);
        mm->MaxHeight += static_cast<WORD>(d->hbar ? std::max(h, 2) : MUI_MAXMAX);
        // Has to come after the widths above, because MaxWidth is assigned here and not added to:
        // it replaces the open maximum and pins the bar to its minimum. If the superclass asks for
        // 4 and there is no title, minimum and maximum both end at 6.
        if (d->vbar) {
            mm->MinWidth += 2;
            mm->DefWidth += 2;
            mm->MaxWidth = static_cast<WORD>(mm->MinWidth);
        }
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

IClass* TextClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Text, AreaClass(), sizeof(TextData), TextDispatcher);
    return cl;
}

IClass* RectangleClass()
{
    // As with the other classes, made once on first use; the size given here reserves the room in
    // which OM_NEW constructs RectangleData.
    static IClass* cl = MakeBuiltinClass(MUIC_Rectangle, AreaClass(), sizeof(RectangleData), RectangleDispatcher);
    return cl;
}

// Copies a null-terminated array of C strings, so the result does not depend on the caller's
// memory. A null array gives an empty vector. Only a null pointer ends the list: an empty string
// is kept as an entry, so One, an empty string and Two give three texts.
std::vector<std::string> TextArray(IPTR value)
{
    std::vector<std::string> texts;
    const char* const* array = reinterpret_cast<const char* const*>(value);
    for (; array && *array; ++array)
        texts.emplace_back(*array);
    return texts;
}

} // namespace internal
} // namespace mui
