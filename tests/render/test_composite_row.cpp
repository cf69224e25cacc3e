// The fast row compositing must give exactly the bytes of AGG's own
// premultiplied blender, for every source alpha and channel value and for
// every block length the fast paths split a row into.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
    CompositeRowReference(reference.data(), src.data(), 65536);
    const std::vector<uint8_t> below = fast;
    for (const CompositeRowKernel& kernel : CompositeRowKernels()) {
        fast = below;
        kernel.compose(fast.data(), src.data(), 65536);
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], reference[i]) << kernel.name << ", pixel " << i / 4 << " byte " << i % 4;
    }
    fast = below;
    CompositeRowPremultiplied(fast.data(), src.data(), 65536);
    EXPECT_EQ(fast, reference);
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
        CompositeRowReference(reference.data(), src.data(), length);
        for (const CompositeRowKernel& kernel : CompositeRowKernels()) {
            std::vector<uint8_t> composed = fast;
            kernel.compose(composed.data(), src.data(), length);
            EXPECT_EQ(composed, reference) << kernel.name << ", length " << length;
        }
    }
}

TEST(CompositeRow, TransparentPixelsWithColoursAmongOthersLeaveTheirDestination)
{
    // Not premultiplied: a source pixel of alpha 0 may still carry colours,
    // and next to blended pixels in one block it must not add them.
    uint32_t state = 5;
    const size_t length = 67;
    std::vector<uint8_t> src(4 * length), below(4 * length);
    for (size_t i = 0; i < length; ++i) {
        src[4 * i] = i % 3 == 0 ? 0 : uint8_t(1 + Scramble(state) % 254);
        for (int c = 1; c < 4; ++c) src[4 * i + c] = uint8_t(Scramble(state));
        for (int c = 0; c < 4; ++c) below[4 * i + c] = uint8_t(Scramble(state));
    }
    std::vector<uint8_t> reference = below;
    CompositeRowReference(reference.data(), src.data(), length);
    for (size_t i = 0; i < length; i += 3)
        ASSERT_EQ(0, std::memcmp(&reference[4 * i], &below[4 * i], 4)) << "pixel " << i;
    for (const CompositeRowKernel& kernel : CompositeRowKernels()) {
        std::vector<uint8_t> composed = below;
        kernel.compose(composed.data(), src.data(), length);
        EXPECT_EQ(composed, reference) << kernel.name;
    }
}
