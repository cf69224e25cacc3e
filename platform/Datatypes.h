// Picture objects: a picture file read into a bitmap, for picture fills.
//
//     Object* o = NewDTObject(path, DTA_SourceType, DTST_FILE, DTA_GroupID, GID_PICTURE, TAG_DONE);
//     if (o && DoMethod(o, DTM_PROCLAYOUT, nullptr, 1)) {
//         BitMap* bm = nullptr;
//         GetDTAttrs(o, PDTA_DestBitMap, &bm, TAG_DONE);
//         ... ReadPixelArray through a RastPort on bm ...
//     }
//     DisposeDTObject(o);
//
// The bitmap is 32-bit A, R, G, B (depth 32) and belongs to the object.
// Code that must not depend on the rest of the platform layer uses
// LoadPictureFile (PictureLoader.h) directly.
#pragma once

#include "platform/Intuition.h"
#include "platform/RastPort.h"

constexpr ULONG MakeGroupID(char a, char b, char c, char d)
{
    return (ULONG(UBYTE(a)) << 24) | (ULONG(UBYTE(b)) << 16) | (ULONG(UBYTE(c)) << 8) | ULONG(UBYTE(d));
}

enum : ULONG {
    DTST_FILE = 2,                              // the source is a file name
    GID_PICTURE = MakeGroupID('p', 'i', 'c', 't'),
    PMODE_V42 = 0,
    PMODE_V43 = 1,
};

enum : Tag {
    DTA_SourceType = TAG_USER + 0x1001,     // DTST_FILE (the default and the only one)
    DTA_Name = TAG_USER + 0x1064,           // get: the file name
    DTA_GroupID = TAG_USER + 0x1065,        // GID_PICTURE, or 0 for any
    PDTA_Remap = TAG_USER + 0x10d3,         // accepted and ignored
    PDTA_Screen = TAG_USER + 0x10d5,        // accepted and ignored
    PDTA_FreeSourceBitMap = TAG_USER + 0x10d6, // accepted and ignored
    PDTA_DestBitMap = TAG_USER + 0x10d8,    // get: the bitmap, null before DTM_PROCLAYOUT
    PDTA_DestMode = TAG_USER + 0x10fb,      // accepted and ignored: the bitmap is always 32-bit
    PDTA_Width = TAG_USER + 0x10fe,         // get: width in pixels (our own)
    PDTA_Height = TAG_USER + 0x10ff,        // get: height in pixels (our own)
};

enum : ULONG {
    DTM_PROCLAYOUT = 0x60d,
};

// DTM_PROCLAYOUT message: DoMethod(o, DTM_PROCLAYOUT, gadgetInfo, initial).
struct gpLayout {
    IPTR MethodID;
    GadgetInfo* gpl_GInfo;
    IPTR gpl_Initial;
};

// The picture object of the file, or null when it is no regular file, cannot
// be read or is no picture gdk-pixbuf knows. Unknown tags are ignored.
Object* NewDTObjectA(const char* name, const TagItem* tags);

template <typename... A>
inline Object* NewDTObject(const char* name, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return NewDTObjectA(name, pack.get());
}

// Each item's ti_Data points to an IPTR-sized place for the value of its
// tag. Answers the number of attributes read.
ULONG GetDTAttrsA(Object* object, const TagItem* tags);

template <typename... A>
inline ULONG GetDTAttrs(Object* object, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return GetDTAttrsA(object, pack.get());
}

// Null is allowed.
void DisposeDTObject(Object* object);
