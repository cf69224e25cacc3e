#pragma once

#include <cstdint>

struct Object;

// The canvas's input record for tools, refilled for every input event.
struct ToolEvent {
    uint32_t eventClass = 0; // IDCMP_MOUSEBUTTONS, IDCMP_MOUSEMOVE, IDCMP_RAWKEY, IDCMP_INTUITICKS
    uint32_t code = 0;
    uint32_t qualifier = 0;
    int32_t pixelX = 0; // relative to the canvas's left/top edge
    int32_t pixelY = 0;
    double x = 0.0; // mm; the caught point when snapping caught one
    double y = 0.0;
    double scale = 4.0; // pixels per millimetre
    uint32_t seconds = 0;
    uint32_t micros = 0;
    Object* display = nullptr;
    void* message = nullptr; // the input message itself
};
