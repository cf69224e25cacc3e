/*
 * Implements picture objects as a small class whose instance holds a pointer to a separately
 * allocated record. Creation reads the file into plain pixel memory, DTM_PROCLAYOUT turns that
 * into a bitmap, and OM_GET answers from the record. The layout step has to come before the bitmap
 * is asked for. The record and its bitmap belong to the object and go with it.
 */
#include "platform/Datatypes.h"

#include "platform/PictureLoader.h"
#include "platform/Utility.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // A, R, G, B, rows width × 4 bytes
    BitMap* bitmap = nullptr;     // made by DTM_PROCLAYOUT
};

struct PictureData {
    Picture* picture;
};

IClass* PictureClass();

Picture* PictureOf(IClass* cl, Object* obj)
{
    return static_cast<PictureData*>(INST_DATA(cl, obj))->picture;
}

// Refuses a missing name, a source other than a file and a group other than pictures before
// touching the file; group 0 accepts anything. GetTagData takes the first match, so the name
// NewDTObjectA puts in front wins over a DTA_Name among the caller's tags.
bool LoadFromTags(Picture& picture, TagItem* tags)
{
    const char* name = reinterpret_cast<const char*>(GetTagData(DTA_Name, 0, tags));
    const ULONG source = ULONG(GetTagData(DTA_SourceType, DTST_FILE, tags));
    const ULONG group = ULONG(GetTagData(DTA_GroupID, 0, tags));
    if (!name || source != DTST_FILE || (group != 0 && group != GID_PICTURE))
        return false;
    picture.name = name;
    LoadedPicture loaded;
    if (LoadPictureFile(picture.name, loaded) != PictureStatus::Loaded)
        return false;
    picture.width = int(loaded.width);
    picture.height = int(loaded.height);
    picture.pixels = std::move(loaded.pixels);
    return true;
}

// Runs once; later calls find the bitmap and succeed at once. If the bitmap cannot be allocated
// the pixels are kept, so the call can be repeated.
bool Layout(Picture& picture)
{
    if (picture.bitmap)
        return true;
    BitMap* bitmap = AllocBitMap(ULONG(picture.width), ULONG(picture.height), 32, BMF_CLEAR, nullptr);
    if (!bitmap)
        return false;
    const size_t rowBytes = size_t(picture.width) * 4;
    // Rows are copied singly because the bitmap's BytesPerRow need not equal the packed row: a
    // width of 5 is 20 bytes in pixels, whatever the bitmap uses.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(bitmap->Pixels + size_t(y) * size_t(bitmap->BytesPerRow), &picture.pixels[size_t(y) * rowBytes],
                    rowBytes);
    picture.bitmap = bitmap;
    // The bitmap is the picture from now on.
    std::vector<uint8_t>().swap(picture.pixels);
    return true;
}

// The bitmap and name are handed out as pointers to the object's own data, so they are valid only
// while the object lives.
bool GetAttribute(const Picture& picture, IPTR attribute, IPTR* storage)
{
    switch (attribute) {
    case PDTA_DestBitMap:
        *storage = reinterpret_cast<IPTR>(picture.bitmap);
        return true;
    case DTA_Name:
        *storage = reinterpret_cast<IPTR>(picture.name.c_str());
        return true;
    case PDTA_Width:
        *storage = IPTR(picture.width);
        return true;
    case PDTA_Height:
        *storage = IPTR(picture.height);
        return true;
    default:
        return false;
    }
}

IPTR PictureDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        Object* made = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
        if (!made)
            return 0;
        auto* picture = new Picture{};
        // The record is attached before loading, so that on failure the ordinary OM_DISPOSE finds
        // and frees it along with the object.
        static_cast<PictureData*>(INST_DATA(cl, made))->picture = picture;
        if (!LoadFromTags(*picture, reinterpret_cast<opSet*>(msg)->ops_AttrList)) {
            CoerceMethod(cl, made, OM_DISPOSE);
            return 0;
        }
        return reinterpret_cast<IPTR>(made);
    }
    case OM_DISPOSE: {
        Picture* picture = PictureOf(cl, obj);
        // The record is released before the superclass call, which gives up the instance memory
        // holding the pointer to it.
        if (picture)
            FreeBitMap(picture->bitmap);
        delete picture;
        return DoSuperMethodA(cl, obj, msg);
    }
    case OM_GET: {
        auto* get = reinterpret_cast<opGet*>(msg);
        if (GetAttribute(*PictureOf(cl, obj), get->opg_AttrID, get->opg_Storage))
            return TRUE;
        return DoSuperMethodA(cl, obj, msg);
    }
    case DTM_PROCLAYOUT:
        return Layout(*PictureOf(cl, obj)) ? 1 : 0;
    default:
        return DoSuperMethodA(cl, obj, msg);
    }
}

IClass* PictureClass()
{
    static IClass* cl = MakeClass(nullptr, "rootclass", nullptr, sizeof(PictureData), PictureDispatcher);
    return cl;
}

} // namespace

// The tag array lives on the stack, which is enough because the tags are read during creation and
// the name is copied into the record.
Object* NewDTObjectA(const char* name, const TagItem* tags)
{
    if (!name || !PictureClass())
        return nullptr;
    // The name travels as the first tag, the caller's tags follow it.
    TagItem withName[] = {{DTA_Name, reinterpret_cast<IPTR>(name)},
                          {tags ? Tag(TAG_MORE) : Tag(TAG_DONE), reinterpret_cast<IPTR>(tags)}};
    return NewObjectA(PictureClass(), nullptr, withName);
}

ULONG GetDTAttrsA(Object* object, const TagItem* tags)
{
    if (!object)
        return 0;
    ULONG count = 0;
    TagItem* state = const_cast<TagItem*>(tags);
    while (const TagItem* tag = NextTagItem(&state)) {
        auto* storage = reinterpret_cast<IPTR*>(tag->ti_Data);
        // Items with a null storage pointer are skipped and not counted, so a count below the
        // number of tags shows that something was not read.
        if (storage && GetAttr(tag->ti_Tag, object, storage))
            ++count;
    }
    return count;
}

void DisposeDTObject(Object* object)
{
    DisposeObject(object);
}
