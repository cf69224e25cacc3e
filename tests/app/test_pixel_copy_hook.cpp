/*
 * Installs the pixel copy hook, copies a 2 by 2 block from inside a 3 by 3 numbered source through
 * it, checks two target pixels and finally puts the previous hook back.
 */
#include "app/PixelCopyHook.h"

#include "platform/Cybergraphics.h"
#include "render/BlitTarget.h"

#include "platform/test_pixel_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pixeltest::NumberedPixels;
using pixeltest::Target;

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
