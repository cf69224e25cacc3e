// Copies of rectangles of 32-bit pixels between memory and a RastPort.
//
// Memory holds each pixel as the bytes A, R, G, B. Writing copies all four
// bytes as they are (alpha is not blended); both calls clip to the port's
// surface and clip rectangle, so any position and size is safe.
#pragma once

#include "platform/RastPort.h"

// Pixel formats of the copies.
enum : UBYTE {
    RECTFMT_RGB = 0,   // 3 bytes R, G, B (not supported: copies nothing)
    RECTFMT_RGBA = 1,  // not supported: copies nothing
    RECTFMT_ARGB = 2,  // 4 bytes A, R, G, B
};

// Copies width × height pixels from src (starting at srcX, srcY, rows
// srcBytesPerRow apart) to (dstX, dstY) of rp. Returns the number of pixels
// written.
ULONG WritePixelArray(const void* src, LONG srcX, LONG srcY, LONG srcBytesPerRow, RastPort* rp, LONG dstX,
                      LONG dstY, LONG width, LONG height, UBYTE format);

// Copies width × height pixels from (srcX, srcY) of rp into dst at (dstX,
// dstY), rows dstBytesPerRow apart. Pixels outside the port are left as they
// are in dst. Returns the number of pixels read.
ULONG ReadPixelArray(void* dst, LONG dstX, LONG dstY, LONG dstBytesPerRow, const RastPort* rp, LONG srcX,
                     LONG srcY, LONG width, LONG height, UBYTE format);
