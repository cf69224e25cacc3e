#pragma once

#include "core/LineStyle.h"

// The dash pattern of a stroke in pixels, read from a line style: pairs of
// (dash, gap) from the start of the style's list until a dash of 0, each
// length in line widths times the stroke's width in pixels.
//
// AGG's dash generator walks the pattern dash by dash and never ends when
// the pattern has no length, and walks backwards on negative lengths. So a
// pattern is used only when every length is finite, each dash positive and
// each gap not negative, and one period is long enough to show
// (kShortestPeriod pixels); otherwise the stroke is solid.
//
// Nor does a pattern finer than a pixel on a wide stroke show: when every
// gap is narrower than a pixel and the stroke at least kWideStroke pixels
// wide, the dashes only multiply the work of one solid stroke, each of them
// as wide as the stroke, and the stroke is solid. (Round caps close such
// gaps but for slivers of a 256th of a pixel; butt ends leave lines of gap
// finer than a pixel.)
class DashPattern {
public:
    static constexpr unsigned kMaxValues = 32; // what AGG's dash generator keeps
    static constexpr double kShortestPeriod = 1.0;
    static constexpr double kWideStroke = 64.0;

    DashPattern(const LineStyle& style, double widthPixels);

    bool Dashes() const { return valid; }
    unsigned PairCount() const { return count / 2; }
    double Dash(unsigned pair) const { return lengths[2 * pair]; }
    double Gap(unsigned pair) const { return lengths[2 * pair + 1]; }
    double Period() const { return period; }
    double LongestDash() const { return longestDash; }

    // phase: how far into the pattern the outline starts.
    template <class Dasher>
    void ApplyTo(Dasher& dasher, double phase = 0.0) const
    {
        dasher.remove_all_dashes();
        for (unsigned i = 0; i < PairCount(); ++i) dasher.add_dash(Dash(i), Gap(i));
        dasher.dash_start(phase);
    }

private:
    double lengths[kMaxValues] = {};
    unsigned count = 0;
    double period = 0.0;
    double longestDash = 0.0;
    bool valid = false;
};
