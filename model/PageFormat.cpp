#include "model/PageFormat.h"

#include <cmath>

const int32_t IsoASides[13] = {1189, 841, 594, 420, 297, 210, 148, 105, 74, 52, 37, 26, 0};

// A side matches a table side when their ratio lies strictly within 1 %.
static bool WithinOnePercent(double side, int32_t tableSide)
{
    double ratio = side / tableSide;
    return ratio > 0.99 && ratio < 1.01;
}

bool PageFormat::IsAcceptableSide(double side)
{
    return std::isfinite(side) && side >= kMinSide && side <= kMaxSide;
}

void PageFormat::Init()
{
    landscape = 0;
    format = PAGESIZE_A4;
    width = 210.0;
    height = 297.0;
}

double PageFormat::GetWidth() const
{
    if (!IsIso())
        return width;
    return landscape ? IsoASides[format] : IsoASides[format + 1];
}

double PageFormat::GetHeight() const
{
    if (!IsIso())
        return height;
    return landscape ? IsoASides[format + 1] : IsoASides[format];
}

void PageFormat::SetFromSize(double w, double h)
{
    if (!IsAcceptableSide(w) || !IsAcceptableSide(h))
        return;
    for (int32_t i = 0; IsoASides[i] != 0; ++i) {
        if (!WithinOnePercent(h, IsoASides[i]))
            continue;
        // h is the short side of format i - 1 and w its long side.
        if (w > h && i > 0 && i - 1 <= PAGESIZE_A8 && WithinOnePercent(w, IsoASides[i - 1])) {
            format = i - 1;
            landscape = 1;
            return;
        }
        // h is the long side of format i and w its short side.
        if (w < h && i <= PAGESIZE_A8 && IsoASides[i + 1] != 0 && WithinOnePercent(w, IsoASides[i + 1])) {
            format = i;
            landscape = 0;
            return;
        }
    }
    format = PAGESIZE_CUSTOM;
    width = w;
    height = h;
}

void PageFormat::SetFormat(int32_t f)
{
    if (f >= PAGESIZE_A0 && f <= PAGESIZE_CUSTOM)
        format = f;
}
