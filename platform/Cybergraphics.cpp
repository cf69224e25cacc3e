/*
 * Copies rectangles of 4-byte pixels in both directions between caller memory and the surface
 * behind a RastPort. Each copy checks its arguments and has ClipToPort cut the rectangle down to
 * the reachable part; the resulting box also says how far to move the start on the memory side.
 * Rows are then copied one by one, because the two sides may have different row lengths, with
 * SurfaceRow finding the surface address.
 */
#include "platform/Cybergraphics.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr LONG bytesPerPixel = 4;

// The part of a width × height rectangle at (portX, portY) that the port can
// reach, and how far its corner moved: the same shift applies to the memory side.
struct CopyBox {
    LONG portX = 0, portY = 0, width = 0, height = 0;
    LONG shiftX = 0, shiftY = 0;
};

// Edges are inclusive. With drawable columns 0 to 99, a width of 30 at portX -10 spans -10 to 19,
// leaving portX 0, width 20 and shiftX 10. False means nothing is left to copy, and box is
// untouched.
bool ClipToPort(const RastPort* rp, LONG portX, LONG portY, LONG width, LONG height, CopyBox& box)
{
    LONG left, top, right, bottom;
    if (width <= 0 || height <= 0 || !RastPortDrawableBox(rp, left, top, right, bottom))
        return false;
    // 64-bit so that huge sizes near the LONG limit cannot wrap.
    const int64_t x1 = std::max<int64_t>(portX, left);
    const int64_t y1 = std::max<int64_t>(portY, top);
    const int64_t x2 = std::min<int64_t>(int64_t(portX) + width - 1, right);
    const int64_t y2 = std::min<int64_t>(int64_t(portY) + height - 1, bottom);
    if (x2 < x1 || y2 < y1)
        return false;
    box.portX = LONG(x1);
    box.portY = LONG(y1);
    box.width = LONG(x2 - x1 + 1);
    box.height = LONG(y2 - y1 + 1);
    box.shiftX = LONG(x1 - portX);
    box.shiftY = LONG(y1 - portY);
    return true;
}

// Turns port coordinates into a surface address by adding the port's origin. The caller must have
// clipped the position, as nothing is checked here.
UBYTE* SurfaceRow(const RastPort* rp, LONG portX, LONG portY)
{
    const BitMap* surface = rp->BitMap;
    const ptrdiff_t offset = ptrdiff_t(portY + rp->OriginY) * surface->BytesPerRow +
                             ptrdiff_t(portX + rp->OriginX) * bytesPerPixel;
    return surface->Pixels + offset;
}

} // namespace

ULONG WritePixelArray(const void* src, LONG srcX, LONG srcY, LONG srcBytesPerRow, RastPort* rp, LONG dstX,
                      LONG dstY, LONG width, LONG height, UBYTE format)
{
    CopyBox box;
    if (format != RECTFMT_ARGB || !src || srcX < 0 || srcY < 0 || srcBytesPerRow <= 0 ||
        !ClipToPort(rp, dstX, dstY, width, height, box))
        return 0;
    const auto* memory = static_cast<const UBYTE*>(src);
    const size_t rowBytes = size_t(box.width) * bytesPerPixel;
    for (LONG row = 0; row < box.height; ++row) {
        // The shift skips source pixels that fell outside the port, so the remaining ones keep
        // their place in the picture.
        const UBYTE* from = memory + ptrdiff_t(srcY + box.shiftY + row) * srcBytesPerRow +
                            ptrdiff_t(srcX + box.shiftX) * bytesPerPixel;
        std::memcpy(SurfaceRow(rp, box.portX, box.portY + row), from, rowBytes);
    }
    return ULONG(box.width) * ULONG(box.height);
}

// The mirror of WritePixelArray: here the port side is the source, and the shift moves the
// destination, so clipped pixels leave gaps in dst instead of moving the rest.
ULONG ReadPixelArray(void* dst, LONG dstX, LONG dstY, LONG dstBytesPerRow, const RastPort* rp, LONG srcX,
                     LONG srcY, LONG width, LONG height, UBYTE format)
{
    CopyBox box;
    if (format != RECTFMT_ARGB || !dst || dstX < 0 || dstY < 0 || dstBytesPerRow <= 0 ||
        !ClipToPort(rp, srcX, srcY, width, height, box))
        return 0;
    auto* memory = static_cast<UBYTE*>(dst);
    const size_t rowBytes = size_t(box.width) * bytesPerPixel;
    for (LONG row = 0; row < box.height; ++row) {
        UBYTE* to = memory + ptrdiff_t(dstY + box.shiftY + row) * dstBytesPerRow +
                    ptrdiff_t(dstX + box.shiftX) * bytesPerPixel;
        std::memcpy(to, SurfaceRow(rp, box.portX, box.portY + row), rowBytes);
    }
    return ULONG(box.width) * ULONG(box.height);
}
