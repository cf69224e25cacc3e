#pragma once

#include <cstdint>
#include <vector>

#include <agg_path_storage.h>

// What a view of a few rows and columns of a buffer needs of an outline to
// paint them with the bytes a paint of the whole buffer leaves there: of
// every run of vertices that lie beyond one side of the view by more than
// what their fill or stroke reaches, only the first two and the last two.
//
// Why that changes no pixel of the view: what is taken out and the chord
// that replaces it together form a closed figure on that far side, and a
// closed figure adds no winding, nor any cover to the rasteriser's cells,
// anywhere off it. The edges and joins that reach the view stay as they
// were; the two joins the chord makes are checked to stay on the far side
// too (a run is kept whole where a chord would turn sharply near the view).
//
// How far a stroke reaches is worked out per vertex from its join: a sharp
// join reaches far only where the outline turns sharply, so smooth curves
// and plain corners lose all that lies a few pixels from the view.
//
// The outline holds moves, lines and closes only; any other command keeps
// it whole.
class AreaPathFilter {
public:
    // The view's pixels [left, right) x [top, bottom).
    void SetArea(double left, double top, double right, double bottom);

    // The outline a fill of in needs; false when it needs all of in (out is
    // then left empty).
    bool ForFill(const agg::path_storage& in, agg::path_storage& out);
    // The same for a stroke of that width in pixels: sharp joins as miters
    // up to miterLimit half widths, others round or bevelled.
    bool ForStroke(const agg::path_storage& in, double width, bool sharpJoins, double miterLimit,
                   agg::path_storage& out);

    // Whether a fill of the outline (non-zero winding, sub-paths closed)
    // covers every pixel of [left, right) x [top, bottom) wholly: no edge
    // comes within a pixel of them, and they lie inside.
    static bool FillCovers(const agg::path_storage& outline, double left, double top, double right,
                           double bottom);

private:
    struct Vertex {
        double x, y;
        unsigned cmd;
    };
    struct Stroke {
        double half;
        bool sharp;
        double limit;
    };

    bool Filter(const agg::path_storage& in, const Stroke* stroke, agg::path_storage& out);
    // One sub-path, vertices [first, end) of in, closed or not.
    void FilterSubPath(const agg::path_storage& in, size_t first, size_t end, bool closed, const Stroke* stroke,
                       agg::path_storage& out);
    // How far the stroke reaches from vertex at with neighbours before and after.
    static double JoinReach(const Vertex& before, const Vertex& at, const Vertex& after, const Stroke& stroke);
    // The sides of the view (bits) that point lies beyond by more than reach.
    unsigned SidesBeyond(double x, double y, double reach) const;
    // Whether the chord from f to t of a run beyond sides (a before f, b
    // after t) leaves the joins it makes beyond one of those sides.
    bool ChordStaysBeyond(const Vertex& a, const Vertex& f, const Vertex& t, const Vertex& b, unsigned sides,
                          const Stroke* stroke) const;

    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    // Kept between calls, so that filtering allocates nothing once warm.
    std::vector<uint8_t> sides;
};
