// The rasteriser's row sort must order every row's cells by x, keep every
// cell exactly once, and cope with rows of any length, equal keys included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/RenderBuffer.h"

TEST(CellSort, EveryRowLengthComesOutOrderedByX)
{
    uint32_t state = 5;
    for (unsigned length = 0; length <= 100; ++length) {
        for (int keyRange : {3, 1000}) {
            std::vector<agg::cell_aa> cells(length);
            for (agg::cell_aa& c : cells) {
                state = state * 1664525u + 1013904223u;
                c.x = int(state >> 8) % keyRange - keyRange / 2;
            }
            std::vector<agg::cell_aa*> row;
            for (agg::cell_aa& c : cells) row.push_back(&c);
            std::vector<agg::cell_aa*> sorted = row;
            agg::qsort_cells(sorted.data(), length);
            ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                                       [](const agg::cell_aa* a, const agg::cell_aa* b) { return a->x < b->x; }))
                << "length " << length;
            std::sort(row.begin(), row.end());
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(row, sorted) << "length " << length;
        }
    }
}
