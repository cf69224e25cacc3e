#include "app/PixelCopyHook.h"

#include "platform/Cybergraphics.h"
#include "render/BlitTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Source pixels whose four bytes tell where they came from: A = 0x80 + x,
// R = y, G = 0x55, B = 0xaa.
std::vector<UBYTE> NumberedPixels(int width, int height)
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

TEST(PixelCopyHook, BlitHookReachesWritePixelArray)
{
    const PixelCopyFn previous = GetPixelCopyHook();
    InitPixelCopyHook();
    ASSERT_NE(GetPixelCopyHook(), nullptr);
    const auto source = NumberedPixels(3, 3);
    Target target(5, 5);
    GetPixelCopyHook()(source.data(), 1, 1, 3 * 4, &target.rp, 0, 0, 2, 2);
    EXPECT_EQ(target.At(0, 0)[0], 0x81);
    EXPECT_EQ(target.At(1, 1)[1], 2);
    SetPixelCopyHook(previous);
}

} // namespace
