#pragma once

#include <cstdint>

// The changed region of a render buffer in pixels. It is empty when
// x1 > x2 or y1 > y2; users take x2 - x1 and y2 - y1 as its size and clip it
// to their buffer before use, because the drawing primitives grow it without
// clamping.
struct DirtyRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    bool IsEmpty() const { return x1 > x2 || y1 > y2; }
};

// The empty rectangle that RenderBuffer::Clear leaves: any real pixel grows
// it to that pixel.
constexpr DirtyRect kClearedDirtyRect{32000, 32000, -1, -1};

// The empty rectangle that RenderBuffer::CopyFrom leaves when asked to reset.
constexpr DirtyRect kResetDirtyRect{32000, 32000, 0, 0};

inline bool operator==(const DirtyRect& a, const DirtyRect& b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

inline bool operator!=(const DirtyRect& a, const DirtyRect& b) { return !(a == b); }
