#pragma once

#include <cstdint>

#include <agg_path_storage.h>

// What a band of the export keeps of an outline as it is built: every
// vertex near the band's rows, and of every run of vertices farther than a
// reach above or below them only the first two and the last two. The edges
// and joins that reach the band's rows stay exactly as they were (each
// join depends on a vertex and its two neighbours), and the band's path
// stays as short as the part of the outline it shows.
//
// A vertex on the one before it adds nothing (the stroker drops it), so it
// takes no neighbour's place among those kept.
class BandPathFilter {
public:
    // The band's rows [top, bottom) and the reach beyond which runs are
    // shortened; a negative reach keeps every vertex.
    void SetBand(int32_t top, int32_t bottom, double reach);
    bool Shortens() const { return reach >= 0.0; }

    void MoveTo(agg::path_storage& path, double x, double y);
    void LineTo(agg::path_storage& path, double x, double y);
    // Adds the last vertices of a run that were held back: before anything
    // else goes into the path, and before it is used.
    void Flush(agg::path_storage& path);

private:
    // -1 above the rows beyond the reach, 1 below, else 0.
    int Side(double y) const;
    void StartRun(int side, double x, double y);

    int32_t top = 0;
    int32_t bottom = 0;
    double reach = -1.0;
    int runSide = 0;
    unsigned runLength = 0;
    unsigned heldCount = 0;
    double held[2][2] = {};
    double last[2] = {};
};
