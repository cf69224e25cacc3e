#pragma once

#include <cstdint>

// A standalone integer painter of linear colour gradients over a whole 32-bit
// image. It is independent of the AGG render buffer; RenderBuffer::FillGradient
// does not use it.

// The target: width x height pixels of bytesPerPixel bytes (only 4 is
// painted), rows bytesPerRow bytes apart, starting at data.
struct GradientImage {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;
    int32_t bytesPerRow = 0;
    uint8_t* data = nullptr;
};

// One colour stop as the caller gives it. The colour's bytes, most
// significant first, are the pixel's bytes in memory order (0xAARRGGBB for
// pixels stored A, R, G, B). position is in percent of the gradient's length;
// 0 spreads the stop evenly among the others. The first stop always sits at
// 0 % and the last at 100 %.
struct GradientSpot {
    uint32_t colour = 0;
    int32_t position = 0;
};

// Integer interpolation of a value from a start to an end value over count
// steps, the rounding error carried from step to step.
struct IntDda {
    int64_t index = 0;
    int64_t value = 0;
    int64_t count = 1;
    int64_t end = 0;
    int64_t remainder = 0;  // |difference % count|
    int64_t difference = 0;
    int64_t error = 0;
    int64_t quotient = 0;
    int64_t direction = 1;  // +1 when from < to, else -1
    int64_t previous = -1;

    // Positions the interpolator at step startIndex (jumping there directly
    // when it is above 0). A count below 1 is taken as 1, so that no caller
    // can divide by zero.
    void Init(int64_t startIndex, int64_t steps, int64_t from, int64_t to);
    void Step();
};

// Paints the whole image with a linear gradient: (x1, y1) is where the first
// stop's colour ends, (x2, y2) where the last stop's colour begins; the
// colour is constant along lines at right angles to the gradient.
// Returns 1 when the image was painted; 0 (image untouched) when the two
// points are equal, when count < 2 or stops is null, when the image is not a
// valid 4-byte-per-pixel image, when a coordinate lies beyond
// kGradientCoordinateLimit, or when scratch memory cannot be had.
// An image without pixels (width or height 0) counts as painted.
int32_t RasterLinearGradient(GradientImage* image, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2, const GradientSpot* stops, int32_t count);

// Coordinates farther from the origin than this are refused, which keeps all
// of the painter's products inside 64-bit integers.
constexpr int32_t kGradientCoordinateLimit = 1 << 28;
