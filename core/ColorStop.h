#pragma once

#include <cstdint>

// One colour of a gradient at an offset (0.0 ... 1.0) along its vector.
struct ColorStop {
    uint32_t colour = 0; // 0xAARRGGBB
    double offset = 0.0;
};
