// Dtpic.mui: a picture read from a file ("PROGDIR:" names are resolved),
// shown at its own size.
#include "platform/Datatypes.h"
#include "platform/Dos.h"
#include "platform/MuiInternal.h"
#include "platform/RastPort.h"

#include <algorithm>

using namespace mui::internal;

namespace {

constexpr int kMissingPictureSize = 24;

// Has C++ members, so it lives from Construct in OM_NEW to Destroy in OM_DISPOSE. bitmap is
// borrowed from picture and must not be used after it.
struct DtpicData {
    std::string name;
    Object* picture = nullptr;   // the datatype object, owning the bitmap
    BitMap* bitmap = nullptr;
};

// Clears both pointers together, because the bitmap goes away with the object that owns it.
void Unload(DtpicData* d)
{
    DisposeDTObject(d->picture);
    d->picture = nullptr;
    d->bitmap = nullptr;
}

// Replaces the current picture. The name is stored before anything can fail, so OM_GET answers the
// requested name even when bitmap stays null.
void Load(DtpicData* d, const std::string& name)
{
    Unload(d);
    d->name = name;
    if (name.empty())
        return;
    std::string path = ResolveProgDir(name);
    d->picture = NewDTObject(path.c_str(), DTA_SourceType, DTST_FILE, DTA_GroupID, GID_PICTURE, TAG_DONE);
    if (!d->picture)
        return;
    // The layout has to run before the bitmap is asked for; when it fails, the object is dropped
    // and the placeholder size applies.
    if (!DoMethod(d->picture, DTM_PROCLAYOUT, nullptr, 1)) {
        Unload(d);
        return;
    }
    GetDTAttrs(d->picture, PDTA_DestBitMap, &d->bitmap, TAG_DONE);
}

IPTR DtpicDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!created)
            return 0;
        DtpicData* d = Construct<DtpicData>(cl, created);
        // A picture that cannot be loaded does not make OM_NEW fail; the object is still returned.
        Load(d, TextOf(GetTagData(MUIA_Dtpic_Name, 0, reinterpret_cast<opSet*>(msg)->ops_AttrList)));
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE:
        // The picture goes first, while the instance data still holds its pointer; the superclass
        // comes last because it ends the object itself.
        Unload(Data<DtpicData>(cl, obj));
        Destroy<DtpicData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: {
        DtpicData* d = Data<DtpicData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* tag) {
            if (tag->ti_Tag != MUIA_Dtpic_Name)
                return TagResult::NotMine;
            Load(d, TextOf(tag->ti_Data));
            Changed(obj, MUIA_Dtpic_Name);
            // The new picture may differ in size, which changes the answer to MUIM_AskMinMax.
            WindowRelayout(MUI_WindowOf(obj));
            return TagResult::Changed;
        });
    }
    case OM_GET: {
        auto* m = reinterpret_cast<opGet*>(msg);
        DtpicData* d = Data<DtpicData>(cl, obj);
        // The answer points into the instance data, so it holds only until the name is set again
        // or the object is disposed of.
        if (m->opg_AttrID == MUIA_Dtpic_Name) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->name.c_str());
            return TRUE;
        }
        if (m->opg_AttrID == MUIA_Bitmap_Bitmap) {
            *m->opg_Storage = reinterpret_cast<IPTR>(d->bitmap);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        DtpicData* d = Data<DtpicData>(cl, obj);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        WORD w = static_cast<WORD>(d->bitmap ? d->bitmap->Width : kMissingPictureSize);
        WORD h = static_cast<WORD>(d->bitmap ? d->bitmap->Height : kMissingPictureSize);
        // Equal additions to minimum, default and maximum keep the picture from adding any
        // stretch: a 64 by 48 bitmap adds 64 to the three widths and 48 to the three heights, on
        // top of the superclass's values.
        mm->MinWidth += w;
        mm->DefWidth += w;
        mm->MaxWidth += w;
        mm->MinHeight += h;
        mm->DefHeight += h;
        mm->MaxHeight += h;
        return 0;
    }
    case MUIM_Draw: {
        DoSuperMethodA(cl, obj, msg);
        DtpicData* d = Data<DtpicData>(cl, obj);
        // Copies unscaled from the top left corner. Taking the smaller of object and bitmap size
        // keeps the copy from reading past the bitmap or painting past the object's inner area.
        if (d->bitmap && (AreaOf(obj)->area.mad_Flags & MADF_SHOWN) && _rp(obj))
            WritePixelArray(d->bitmap->Pixels, 0, 0, d->bitmap->BytesPerRow, _rp(obj), _mleft(obj), _mtop(obj),
                            std::min<LONG>(_mwidth(obj), d->bitmap->Width),
                            std::min<LONG>(_mheight(obj), d->bitmap->Height), RECTFMT_ARGB);
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

IClass* DtpicClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Dtpic, AreaClass(), sizeof(DtpicData), DtpicDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
