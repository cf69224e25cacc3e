#pragma once

// Pixels and a target port for tests of the pixel-array copies.

#include "platform/RastPort.h"

#include <vector>

namespace pixeltest {

// Source pixels whose four bytes tell where they came from: A = 0x80 + x,
// R = y, G = 0x55, B = 0xaa.
inline std::vector<UBYTE> NumberedPixels(int width, int height)
{
    std::vector<UBYTE> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            UBYTE* p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = UBYTE(0x80 + x);
            p[1] = UBYTE(y);
            p[2] = 0x55;
            p[3] = 0xaa;
        }
    return pixels;
}

struct Target {
    BitMap* bitmap;
    RastPort rp;
    Target(int width, int height) : bitmap(AllocBitMap(width, height, 32, BMF_CLEAR, nullptr))
    {
        InitRastPort(&rp);
        AttachRastPort(&rp, bitmap);
    }
    ~Target() { FreeBitMap(bitmap); }
    const UBYTE* At(int x, int y) const { return bitmap->Pixels + y * bitmap->BytesPerRow + x * 4; }
};

} // namespace pixeltest
