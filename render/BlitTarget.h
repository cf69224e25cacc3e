#pragma once

#include <cstdint>

// The render library cannot see the platform layer, yet RenderBuffer::Blit
// must copy pixels into a window. The platform registers its ARGB pixel copy
// (WritePixelArray with RECTFMT_ARGB) here once at start-up; until then Blit
// copies nothing.
//
// The copy gets: the source pixels (bytes A, R, G, B per pixel), the source
// corner, the source's bytes per row, the opaque target (a RastPort*), the
// target corner and the size. Sizes are never negative and the source
// rectangle always lies inside the buffer; the target clips the rest.
using PixelCopyFn = void (*)(const uint8_t* src, int srcX, int srcY, int srcBytesPerRow,
                             void* rastPort, int dstX, int dstY, int w, int h);

// Installs the copy (null uninstalls it). Returns the previous one, so that a
// test can put it back.
PixelCopyFn SetPixelCopyHook(PixelCopyFn copy);

PixelCopyFn GetPixelCopyHook();
