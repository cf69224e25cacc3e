// Coloradjust.mui (edits a colour) and Colorfield.mui (shows one). Colours
// travel as three 32-bit components, each with its 8-bit value in the top
// byte (0xRRRRRRRR style).
#include "platform/MuiDraw.h"
#include "platform/MuiInternal.h"

using namespace mui::internal;

namespace {

// Shared by both classes; isField decides which set of attribute tags the object answers to and
// whether it draws itself.
struct ColorData {
    ULONG rgb[3] = {0, 0, 0};
    LONG pen = -1;
    bool isField = false;
};

ULONG RGBAttr(const ColorData* d)
{
    return d->isField ? MUIA_Colorfield_RGB : MUIA_Coloradjust_RGB;
}

// Index into rgb of a single-component tag, or -1 for any other tag. Setting and getting both rely
// on the negative answer to pass the tag on.
int Component(const ColorData* d, Tag tag)
{
    if (tag == (d->isField ? MUIA_Colorfield_Red : MUIA_Coloradjust_Red))
        return 0;
    if (tag == (d->isField ? MUIA_Colorfield_Green : MUIA_Coloradjust_Green))
        return 1;
    if (tag == (d->isField ? MUIA_Colorfield_Blue : MUIA_Coloradjust_Blue))
        return 2;
    return -1;
}

// Applies one tag, for OM_NEW as well as OM_SET, so both treat values alike.
TagResult ColorTag(Object* obj, ColorData* d, TagItem* tag)
{
    if (tag->ti_Tag == RGBAttr(d)) {
        auto* rgb = reinterpret_cast<const ULONG*>(tag->ti_Data);
        // A null array is ignored, and an equal colour causes neither a redraw nor a change
        // report.
        if (!rgb || (rgb[0] == d->rgb[0] && rgb[1] == d->rgb[1] && rgb[2] == d->rgb[2]))
            return TagResult::Unchanged;
        // The components are copied, so the caller's array need not outlive the call.
        d->rgb[0] = rgb[0];
        d->rgb[1] = rgb[1];
        d->rgb[2] = rgb[2];
    } else if (int c = Component(d, tag->ti_Tag); c >= 0) {
        if (d->rgb[c] == static_cast<ULONG>(tag->ti_Data))
            return TagResult::Unchanged;
        // All 32 bits are kept and compared, though drawing uses just the top byte.
        d->rgb[c] = static_cast<ULONG>(tag->ti_Data);
    } else if (d->isField && tag->ti_Tag == MUIA_Colorfield_Pen) {
        d->pen = static_cast<LONG>(tag->ti_Data);
    } else {
        return TagResult::NotMine;
    }
    Changed(obj, tag->ti_Tag);
    // Only the field paints its colour in MUIM_Draw, so only it has to be redrawn.
    if (d->isField)
        MUI_Redraw(obj, MADF_DRAWOBJECT);
    return TagResult::Changed;
}

IPTR ColorDispatcher(IClass* cl, Object* obj, Msg msg, bool isField)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        ColorData* d = Construct<ColorData>(cl, created);
        // Must precede the tag loop: with the wrong flag ColorTag would look for the other class's
        // tags and take none of these.
        d->isField = isField;
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state))
            ColorTag(created, d, tag);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        Destroy<ColorData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        ColorData* d = Data<ColorData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* t) { return ColorTag(obj, d, t); });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        ColorData* d = Data<ColorData>(cl, obj);
        // The answer is the address of the object's own array, not a copy. It shows later changes
        // and ends with the object, so a caller who needs the colour for longer must copy it.
        if (m->opg_AttrID == RGBAttr(d)) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->rgb);
            return TRUE;
        }
        if (int c = Component(d, static_cast<Tag>(m->opg_AttrID)); c >= 0) {
            *m->opg_Storage = d->rgb[c];
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // Smallest sizes: 16 × 12 for a field and 120 × 80 for the adjuster. The default is wider,
        // 24 or 160, but no higher, and both may grow in either direction.
        WORD w = isField ? 16 : 120, h = isField ? 12 : 80;
        mm->MinWidth += w;
        mm->DefWidth += isField ? 24 : 160;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MinHeight += h;
        mm->DefHeight += h;
        mm->MaxHeight += MUI_MAXMAX;
        return 0;
    }
    case MUIM_Draw: {
        // The superclass draws first, so the colour fill lands on top of what it painted.
        DoSuperMethodA(cl, obj, msg);
        ColorData* d = Data<ColorData>(cl, obj);
        AreaData* a = AreaOf(obj);
        // Setting a colour asks for a redraw even while the object is being created, so drawing
        // has to wait until it is shown and has a RastPort.
        if (isField && (a->area.mad_Flags & MADF_SHOWN) && _rp(obj)) {
            // Packs the three top bytes into 0xRRGGBB: 0xFF000000, 0x80000000 and 0x20000000
            // become 0xFF8020.
            ULONG rgb = ((d->rgb[0] >> 24) << 16) | ((d->rgb[1] >> 24) << 8) | (d->rgb[2] >> 24);
            mui::draw::FillBox(obj, _mleft(obj), _mtop(obj), _mright(obj), _mbottom(obj), rgb);
        }
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR ColoradjustDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return ColorDispatcher(cl, obj, msg, false);
}

IPTR ColorfieldDispatcher(IClass* cl, Object* obj, Msg msg)
{
    return ColorDispatcher(cl, obj, msg, true);
}

} // namespace

namespace mui {
namespace internal {

IClass* ColoradjustClass()
{
    // Both getters use the same data size and superclass; only the dispatcher differs, and it
    // supplies the isField flag.
    static IClass* cl = MakeBuiltinClass(MUIC_Coloradjust, AreaClass(), sizeof(ColorData), ColoradjustDispatcher);
    return cl;
}

IClass* ColorfieldClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Colorfield, AreaClass(), sizeof(ColorData), ColorfieldDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
