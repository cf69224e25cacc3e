// Image.mui (image specs: check marks, pop-up buttons), Bitmap.mui (a
// bitmap shown at a fixed size) and Dtpic.mui (a picture file).
#include "platform/MuiDraw.h"
#include "platform/MuiInternal.h"
#include "platform/RastPort.h"

#include <algorithm>

using namespace mui::internal;

namespace {

// Implements two area subclasses, one for an image known by a number and one that copies a
// ready-made bitmap to the screen. Both follow the same path: creation reads the tags into a
// struct in the object, MUIM_AskMinMax turns that state into size limits for the layout, and
// MUIM_Draw paints inside the content box the layout has given. In both of these the superclass
// runs first, since its sizes are added to and its drawing is painted over. Painting also waits
// for MADF_SHOWN, because an object that is not shown has no usable position.
struct ImageData {
    LONG imageKind = 0;
    bool freeHoriz = false;
    bool freeVert = false;
    LONG state = 0;
};

IPTR ImageDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclass goes first because there is no object to hold ImageData until it returns.
        // If it fails there is nothing to undo here.
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        ImageData* d = Construct<ImageData>(cl, created);
        TagItem* tags = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        d->imageKind = static_cast<LONG>(GetTagData(MUIA_Image_Spec, 0, tags));
        // The two free flags are read at creation only. OM_SET answers NotMine for them, so
        // whether the image can grow is settled from then on.
        d->freeHoriz = GetTagData(MUIA_Image_FreeHoriz, FALSE, tags) != 0;
        d->freeVert = GetTagData(MUIA_Image_FreeVert, FALSE, tags) != 0;
        d->state = static_cast<LONG>(GetTagData(MUIA_Image_State, 0, tags));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // This must come before the superclass call, which frees the memory the struct lies in.
        Destroy<ImageData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        ImageData* d = Data<ImageData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            if (tag->ti_Tag == MUIA_Image_Spec)
                d->imageKind = static_cast<LONG>(tag->ti_Data);
            else if (tag->ti_Tag == MUIA_Image_State)
                d->state = static_cast<LONG>(tag->ti_Data);
            else
                return TagResult::NotMine;
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        ImageData* d = Data<ImageData>(cl, obj);
        if (m->opg_AttrID == MUIA_Image_Spec) {
            *m->opg_Storage = static_cast<IPTR>(d->imageKind);
            return TRUE;
        }
        if (m->opg_AttrID == MUIA_Image_State) {
            *m->opg_Storage = static_cast<IPTR>(d->state);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        ImageData* d = Data<ImageData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        mm->MinWidth += 16;
        mm->DefWidth += 16;
        // Without the free flag the same 16 is added to minimum, default and maximum, so the
        // content cannot change width. With it the content may be stretched from 16 upwards. The
        // height works the same way with 14 and freeVert.
        mm->MaxWidth += d->freeHoriz ? MUI_MAXMAX : 16;
        mm->MinHeight += 14;
        mm->DefHeight += 14;
        mm->MaxHeight += d->freeVert ? MUI_MAXMAX : 14;
        return 0;
    }
    case MUIM_Draw: {
        DoSuperMethodA(cl, obj, msg);
        // A check mark shows its state with a filled box.
        AreaData* a = AreaOf(obj);
        // The mark follows the area's selected flag, not the state field of ImageData. The box is
        // inset by 3 on each side: for content of 16 by 14 at position 0,0 the right and bottom
        // edges are 15 and 13, so the corners are 3,3 and 12,10. An unselected check mark adds
        // nothing to what the superclass drew.
        if (Data<ImageData>(cl, obj)->imageKind == MUII_CheckMark && a->selected && (a->area.mad_Flags & MADF_SHOWN))
            mui::draw::FillBox(obj, _mleft(obj) + 3, _mtop(obj) + 3, _mright(obj) - 3, _mbottom(obj) - 3, 0x000000);
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// The bitmap and the colour table are borrowed pointers. Nothing in this class copies or frees
// them, so whoever supplies a bitmap must keep it alive as long as the object may draw it. A width
// or height of 0 means that the bitmap's own size is used.
struct BitmapData {
    BitMap* bitmap = nullptr;
    LONG width = 0;
    LONG height = 0;
    bool transparent = false;
    const ULONG* sourceColors = nullptr;
};

// Stores one tag in the matching field and ignores tags it does not know, which lets OM_NEW pass
// the whole creation list through it. OM_SET uses it too, so both read a value in the same way.
void ParseBitmap(BitmapData* d, const TagItem* tag)
{
    switch (tag->ti_Tag) {
    case MUIA_Bitmap_Bitmap: d->bitmap = reinterpret_cast<BitMap*>(tag->ti_Data); break;
    case MUIA_Bitmap_Width: d->width = static_cast<LONG>(tag->ti_Data); break;
    case MUIA_Bitmap_Height: d->height = static_cast<LONG>(tag->ti_Data); break;
    case MUIA_Bitmap_Transparent: d->transparent = tag->ti_Data != 0; break;
    case MUIA_Bitmap_SourceColors: d->sourceColors = reinterpret_cast<const ULONG*>(tag->ti_Data); break;
    default: break;
    }
}

IPTR BitmapDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        BitmapData* d = Construct<BitmapData>(cl, created);
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        // NextTagItem follows TAG_MORE and skips TAG_IGNORE, so chained lists are read as well. As
        // each tag overwrites its field, the last duplicate wins: widths of 10 and then 20 leave
        // 20. GetTagData, used for the image class, takes the first one instead.
        while (TagItem* tag = NextTagItem(&state))
            ParseBitmap(d, tag);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // This ends the struct alone; the BitMap it points to is left untouched.
        Destroy<BitmapData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        BitmapData* d = Data<BitmapData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            if (tag->ti_Tag < MUIA_Bitmap_Bitmap || tag->ti_Tag > MUIA_Bitmap_Width)
                return TagResult::NotMine;
            ParseBitmap(d, tag);
            Changed(obj, tag->ti_Tag);
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        BitmapData* d = Data<BitmapData>(cl, obj);
        switch (m->opg_AttrID) {
        case MUIA_Bitmap_Bitmap: *m->opg_Storage = reinterpret_cast<IPTR>(d->bitmap); return TRUE;
        case MUIA_Bitmap_Width: *m->opg_Storage = static_cast<IPTR>(d->width); return TRUE;
        case MUIA_Bitmap_Height: *m->opg_Storage = static_cast<IPTR>(d->height); return TRUE;
        case MUIA_Bitmap_Transparent: *m->opg_Storage = d->transparent; return TRUE;
        default: return DoSuperMethodA(cl, obj, msg);
        }
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        BitmapData* d = Data<BitmapData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // A given size wins, then the bitmap's own, then 0. With width 0 and a bitmap 48 wide the
        // result is 48; with width 32 and the same bitmap it is 32. The value goes into minimum,
        // default and maximum alike, so the layout cannot stretch the object.
        LONG w = d->width > 0 ? d->width : (d->bitmap ? d->bitmap->Width : 0);
        LONG h = d->height > 0 ? d->height : (d->bitmap ? d->bitmap->Height : 0);
        mm->MinWidth += static_cast<WORD>(w);
        mm->DefWidth += static_cast<WORD>(w);
        mm->MaxWidth += static_cast<WORD>(w);
        mm->MinHeight += static_cast<WORD>(h);
        mm->DefHeight += static_cast<WORD>(h);
        mm->MaxHeight += static_cast<WORD>(h);
        return 0;
    }
    case MUIM_Draw: {
        DoSuperMethodA(cl, obj, msg);
        BitmapData* d = Data<BitmapData>(cl, obj);
        AreaData* a = AreaOf(obj);
        // Without a bitmap or a RastPort just the superclass's drawing remains. Pixels are copied
        // unscaled from the bitmap's top left corner, limited to the smaller of content box and
        // bitmap: a bitmap 48 wide in a box of 32 shows its first 32 columns, while in a box of 64
        // it fills 48 and leaves the rest as it was. BytesPerRow leads from one source row to the
        // next.
        if (d->bitmap && (a->area.mad_Flags & MADF_SHOWN) && _rp(obj))
            WritePixelArray(d->bitmap->Pixels, 0, 0, d->bitmap->BytesPerRow, _rp(obj), _mleft(obj), _mtop(obj),
                            std::min<LONG>(_mwidth(obj), d->bitmap->Width), std::min<LONG>(_mheight(obj), d->bitmap->Height),
                            RECTFMT_ARGB);
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

IClass* ImageClass()
{
    // Made on the first call and kept for the life of the program. The size passed here reserves
    // the room in which the dispatcher constructs its struct.
    static IClass* cl = MakeBuiltinClass(MUIC_Image, AreaClass(), sizeof(ImageData), ImageDispatcher);
    return cl;
}

IClass* BitmapClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Bitmap, AreaClass(), sizeof(BitmapData), BitmapDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
