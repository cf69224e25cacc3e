#include "render/DashPattern.h"

#include <algorithm>
#include <cmath>

DashPattern::DashPattern(const LineStyle& style, double widthPixels)
{
    constexpr unsigned kRecordValues = LineStyle::kMaxDashes + 1;
    bool usable = true;
    bool finerThanAPixel = true;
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
            longestDash = std::max(longestDash, dash);
            if (!(gap < 1.0)) finerThanAPixel = false;
        }
    }
    const bool wide = std::fabs(widthPixels) >= kWideStroke;
    valid = usable && count > 0 && period >= kShortestPeriod && !(finerThanAPixel && wide);
}
