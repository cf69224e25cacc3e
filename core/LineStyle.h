#pragma once

#include <cstdint>
#include <type_traits>

enum LineJoin : int32_t {
    LINEJOIN_SHARP = 0, // mitred
    LINEJOIN_ROUND = 1,
    LINEJOIN_FLAT = 2,  // bevelled
};

enum LineCap : int32_t {
    LINECAP_FLAT = 0, // butt
    LINECAP_ROUND = 1,
};

// The outline style of an object. It is one contiguous value without
// pointers: it is copied whole on every render and save, so copies must be
// plain block copies.
struct LineStyle {
    static constexpr int kMaxDashes = 100;

    double width = 1.0;          // mm
    int32_t join = LINEJOIN_ROUND;
    int32_t cap = LINECAP_FLAT;
    uint32_t color = 0xff000000; // 0xAARRGGBB
    int32_t dashCount = 0;       // as counted when read from a file
    // Dash and gap lengths in line widths, ended by 0.0; a first 0.0 means solid.
    double dashes[kMaxDashes + 1] = {};
};

static_assert(std::is_trivially_copyable<LineStyle>::value, "LineStyle must copy as one block");
