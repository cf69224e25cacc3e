#pragma once

#include <cstdint>

// What snapping needs to know of the pointer: where it is, how far a pixel
// reaches there and when it moved. The canvas's input record for the tools
// (tools/ToolEvent.h) is one. Snap puts the caught point into x and y, so
// that whoever hands the query in sees the point the pointer snapped to.
struct SnapQuery {
    double x = 0.0; // mm; the caught point when snapping caught one
    double y = 0.0;
    double scale = 4.0; // pixels per millimetre
    uint32_t seconds = 0;
};
