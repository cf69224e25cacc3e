// The fast solid-colour span blends must give exactly the bytes of AGG's own
// blender: for every colour alpha, channel value, pixel value and coverage,
// and for every run length the fast paths split a span into.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/SolidSpanBlend.h"

namespace {

// Runs each fast blend and its reference on equal copies of the same pixels and requires identical
// bytes, without any tolerance. One test goes through all colour alphas and channel values on a
// fixed span of 256 pixels; the other varies start and length with a few colours. Scramble
// supplies coverages and pixels from a state the caller keeps, so a fixed start value repeats the
// same data on every run.
uint8_t Scramble(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after very few steps.
    return uint8_t(state >> 24);
}

// 256 pixels whose every channel runs through all byte values.
std::vector<uint8_t> EveryChannelValue()
{
    std::vector<uint8_t> pixels(4 * 256);
    for (int i = 0; i < 256; ++i) {
        pixels[4 * i] = uint8_t(i);
        pixels[4 * i + 1] = uint8_t(i);
        pixels[4 * i + 2] = uint8_t(255 - i);
        // The exclusive or only reorders the 256 values, so alpha still takes each of them once,
        // but paired differently with the colours.
        pixels[4 * i + 3] = uint8_t(i ^ 0xA5);
    }
    return pixels;
}

void ExpectSameBytes(const std::vector<uint8_t>& fast, const std::vector<uint8_t>& reference, int alpha, int value)
{
    // ASSERT leaves only this helper at the first difference; the caller's loops go on with the
    // next colour. Both vectors must have the same length.
    for (size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], reference[i]) << "colour alpha " << alpha << " channel " << value << " pixel " << i / 4
                                         << " byte " << i % 4;
}

} // namespace

TEST(SolidSpanBlend, EveryColourPixelAndCoverageMatchesTheBlender)
{
    const std::vector<uint8_t> start = EveryChannelValue();
    std::vector<uint8_t> fullCovers(256, 255), mixedCovers(256);
    uint32_t state = 11;
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int value = 0; value < 256; ++value) {
            // Alpha comes first. 7 is odd, so value * 7 cut to a byte also reaches all 256 values.
            const uint8_t colour[4] = {uint8_t(alpha), uint8_t(value), uint8_t(255 - value), uint8_t(value * 7)};
            // Full coverage meets every (pixel, colour, alpha) triple; mixed
            // coverage, which only changes the alpha, is sampled.
            const bool mixed = value % 16 == 0;
            for (uint8_t& c : mixedCovers) c = Scramble(state);
            for (const std::vector<uint8_t>* covers : {&fullCovers, &mixedCovers}) {
                if (covers == &mixedCovers && !mixed) continue;
                // Blending changes the pixels in place, so each comparison needs fresh copies.
                std::vector<uint8_t> fast = start, reference = start;
                BlendSolidSpan(fast.data(), 256, colour, covers->data());
                BlendSolidSpanReference(reference.data(), 256, colour, covers->data());
                ExpectSameBytes(fast, reference, alpha, value);
            }
            // Runs share the lanes of spans; they are sampled too.
            for (uint8_t cover : {uint8_t(255), uint8_t(alpha * 31 + value)}) {
                // Full cover runs for every fourth value, other covers for every sixteenth.
                if (cover == 255 ? value % 4 != 0 : !mixed) continue;
                std::vector<uint8_t> fast = start, reference = start;
                BlendSolidRun(fast.data(), 256, colour, cover);
                BlendSolidRunReference(reference.data(), 256, colour, cover);
                ExpectSameBytes(fast, reference, alpha, value);
            }
        }
    }
}

TEST(SolidSpanBlend, EveryLengthAndOffsetTouchesOnlyItsPixels)
{
    const uint8_t colours[][4] = {{0x80, 10, 200, 90}, {0xFF, 1, 2, 3}, {0x00, 9, 9, 9}};
    uint32_t state = 3;
    std::vector<uint8_t> covers(64);
    for (uint8_t& c : covers) c = Scramble(state);
    // Puts a full and an empty coverage side by side within a span, which scrambled values might
    // not contain.
    covers[5] = 255;
    covers[6] = 0;
    for (const auto& colour : colours) {
        // The furthest span ends at pixel 8 + 40 = 48 of 64, which leaves at least 16 untouched
        // pixels behind it to check.
        for (size_t offset = 0; offset < 9; ++offset) {
            for (size_t length = 0; length <= 40; ++length) {
                std::vector<uint8_t> start(4 * 64);
                for (uint8_t& b : start) b = Scramble(state);
                std::vector<uint8_t> fast = start, reference = start;
                BlendSolidSpan(fast.data() + 4 * offset, length, colour, covers.data());
                BlendSolidSpanReference(reference.data() + 4 * offset, length, colour, covers.data());
                ASSERT_EQ(fast, reference) << "span at " << offset << " of " << length;
                fast = start;
                reference = start;
                BlendSolidRun(fast.data() + 4 * offset, length, colour, 200);
                BlendSolidRunReference(reference.data() + 4 * offset, length, colour, 200);
                ASSERT_EQ(fast, reference) << "run at " << offset << " of " << length;
                // Compares with the starting pixels as well, because a reference that wrote
                // outside the run in the same way would go unnoticed above.
                for (size_t i = 0; i < 4 * offset; ++i) ASSERT_EQ(fast[i], start[i]);
                for (size_t i = 4 * (offset + length); i < fast.size(); ++i) ASSERT_EQ(fast[i], start[i]);
            }
        }
    }
}
