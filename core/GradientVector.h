#pragma once

// Start and end of a linear gradient in the coordinates of the filled box.
struct GradientVector {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};
