#pragma once

#include <cstdint>

#include "model/SnapQuery.h"

struct Object;

// The canvas's input record for tools, refilled for every input event. Its
// SnapQuery part (the pointer in mm, the scale, the time in seconds) is what
// the snapping engine reads, and where it leaves the caught point.
struct ToolEvent : SnapQuery {
    uint32_t eventClass = 0; // IDCMP_MOUSEBUTTONS, IDCMP_MOUSEMOVE, IDCMP_RAWKEY, IDCMP_INTUITICKS
    uint32_t code = 0;
    uint32_t qualifier = 0;
    int32_t pixelX = 0; // relative to the canvas's left/top edge
    int32_t pixelY = 0;
    uint32_t micros = 0;
    Object* display = nullptr;
    void* message = nullptr; // the input message itself
};
