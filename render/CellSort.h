#pragma once

// The rasteriser sorts the cells of every row by x before the sweep; most
// rows of a drawing's shapes hold a handful of cells. AGG's quicksort reads
// both cells of every comparison through their pointers; this sort keeps the
// keys of short rows beside the pointers and falls back to std::sort for long
// ones. Cells of equal x are summed by the sweep, so their order among
// themselves does not matter and the coverage is the same.

#include <algorithm>

#include <agg_rasterizer_cells_aa.h>

namespace agg {

template <>
inline void qsort_cells<cell_aa>(cell_aa** start, unsigned num)
{
    constexpr unsigned kShortRow = 32;
    if (num < 2) return;
    if (num > kShortRow) {
        std::sort(start, start + num, [](const cell_aa* a, const cell_aa* b) { return a->x < b->x; });
        return;
    }
    int keys[kShortRow];
    keys[0] = start[0]->x;
    for (unsigned i = 1; i < num; ++i) {
        cell_aa* const cell = start[i];
        const int key = cell->x;
        unsigned j = i;
        for (; j > 0 && keys[j - 1] > key; --j) {
            keys[j] = keys[j - 1];
            start[j] = start[j - 1];
        }
        keys[j] = key;
        start[j] = cell;
    }
}

} // namespace agg
