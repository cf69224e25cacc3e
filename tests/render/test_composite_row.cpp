// The fast row compositing must give exactly the bytes of AGG's own
// premultiplied blender, for every source alpha and channel value and for
// every block length the fast paths split a row into.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/CompositeRow.h"

namespace {

uint32_t Scramble(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

} // namespace

TEST(CompositeRow, EveryAlphaAndChannelMatchesTheBlender)
{
    // Pixel i has alpha i / 256 and channels derived from i % 256; the
    // destination is noise. Premultiplied or not, the bytes must agree.
    std::vector<uint8_t> src(4 * 65536), fast(4 * 65536), reference;
    uint32_t state = 7;
    for (uint32_t i = 0; i < 65536; ++i) {
        src[4 * i] = uint8_t(i >> 8);
        src[4 * i + 1] = uint8_t(i);
        src[4 * i + 2] = uint8_t(255 - i);
        src[4 * i + 3] = uint8_t(i ^ 0x5A);
        for (int c = 0; c < 4; ++c) fast[4 * i + c] = uint8_t(Scramble(state));
    }
    reference = fast;
    CompositeRowPremultiplied(fast.data(), src.data(), 65536);
    CompositeRowReference(reference.data(), src.data(), 65536);
    for (size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], reference[i]) << "pixel " << i / 4 << " byte " << i % 4;
}

TEST(CompositeRow, BlocksOfTransparentOpaqueAndMixedPixelsAtEveryLength)
{
    uint32_t state = 99;
    for (size_t length : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 1921u}) {
        std::vector<uint8_t> src(4 * length), fast(4 * length);
        for (size_t i = 0; i < length; ++i) {
            // Runs of eight alike, then a few mixed, as objects over a clear
            // buffer look.
            const uint32_t kind = (i / 8) % 4;
            const uint8_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : uint8_t(Scramble(state));
            src[4 * i] = alpha;
            for (int c = 1; c < 4; ++c) src[4 * i + c] = uint8_t(alpha ? Scramble(state) % (alpha + 1u) : 0);
            for (int c = 0; c < 4; ++c) fast[4 * i + c] = uint8_t(Scramble(state));
        }
        std::vector<uint8_t> reference = fast;
        CompositeRowPremultiplied(fast.data(), src.data(), length);
        CompositeRowReference(reference.data(), src.data(), length);
        EXPECT_EQ(fast, reference) << "length " << length;
    }
}
