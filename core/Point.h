#pragma once

// A position in drawing coordinates: millimetres, x to the right, y downwards.
struct Point {
    double x = 0.0;
    double y = 0.0;
};
