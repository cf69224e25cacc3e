#pragma once

// A bounding box in millimetres; (x1, y1) is the top-left corner. Setters may
// leave it unordered until the owning object's UpdateBBox runs.
struct BBox {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};
