#pragma once

#include <agg_basics.h>

// A pass-through stage of a vertex pipeline that records the box of the
// vertices flowing through it, so that the stroke's box comes for free while
// the rasteriser pulls the stroke, instead of running the pipeline twice.
template <class VertexSource>
class BoundsTracker {
public:
    explicit BoundsTracker(VertexSource& source) : source(source) {}

    void rewind(unsigned pathId) { source.rewind(pathId); }

    unsigned vertex(double* x, double* y)
    {
        const unsigned cmd = source.vertex(x, y);
        if (agg::is_vertex(cmd)) Record(*x, *y);
        return cmd;
    }

    bool HasVertex() const { return seen; }
    double X1() const { return x1; }
    double Y1() const { return y1; }
    double X2() const { return x2; }
    double Y2() const { return y2; }

private:
    void Record(double x, double y)
    {
        if (!seen) {
            x1 = x2 = x;
            y1 = y2 = y;
            seen = true;
            return;
        }
        if (x < x1) x1 = x;
        if (y < y1) y1 = y;
        if (x > x2) x2 = x;
        if (y > y2) y2 = y;
    }

    VertexSource& source;
    bool seen = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
