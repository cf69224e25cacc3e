#include "render/DashPattern.h"

#include <cmath>

DashPattern::DashPattern(const LineStyle& style, double widthPixels)
{
    constexpr unsigned kRecordValues = LineStyle::kMaxDashes + 1;
    bool usable = true;
    // Pairs are read two values at a time while the record has both values;
    // a list without its closing 0 ends with the record.
    for (unsigned i = 0; i + 1 < kRecordValues && style.dashes[i] != 0.0; i += 2) {
        const double dash = style.dashes[i] * widthPixels;
        const double gap = style.dashes[i + 1] * widthPixels;
        if (!std::isfinite(dash) || !std::isfinite(gap) || !(dash > 0.0) || gap < 0.0) usable = false;
        if (count + 2 <= kMaxValues) {
            lengths[count++] = dash;
            lengths[count++] = gap;
            period += dash + gap;
        }
    }
    valid = usable && count > 0 && period >= kShortestPeriod;
}
