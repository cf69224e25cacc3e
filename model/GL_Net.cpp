#include "model/GL_Net.h"

#include <algorithm>
#include <cmath>

#include "model/GL_Project.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

// Grid lines k * spacing (k = 1, 2, ...) that lie strictly inside a page
// side: the count of k with k * spacing < side.
int64_t StepsBelow(double side, double spacing)
{
    if (!(side > spacing))
        return 0;
    // Far more steps than any view can show; keeps the count a sound integer.
    const double kMostSteps = 1e15;
    double estimate = std::ceil(side / spacing);
    if (!(estimate < kMostSteps))
        return static_cast<int64_t>(kMostSteps);
    int64_t k = static_cast<int64_t>(estimate) - 1;
    while ((k + 1) * spacing < side)
        ++k;
    while (k > 0 && k * spacing >= side)
        --k;
    return k;
}

// Grid steps k in [1, steps] whose coordinate k * spacing lies in [lo, hi].
// Returns an empty range (first > last) when there is none.
void StepsWithin(double lo, double hi, double spacing, int64_t steps, int64_t& first, int64_t& last)
{
    first = 1;
    last = 0;
    if (steps <= 0 || !std::isfinite(lo) || !std::isfinite(hi))
        return;
    double from = std::max(std::ceil(lo / spacing), 1.0);
    double to = std::min(std::floor(hi / spacing), static_cast<double>(steps));
    if (!(from <= to))
        return;
    first = static_cast<int64_t>(from);
    last = static_cast<int64_t>(to);
}

} // namespace

int32_t GL_Net::GetType()
{
    return OBJTYPE_NET;
}

double GL_Net::SpacingForScale(double scale)
{
    if (!std::isfinite(scale) || !(scale > 0.0))
        return 0.0;
    double s = kDefaultSpacing;
    // Each loop moves by a factor of ten; 700 steps span every double.
    for (int i = 0; i < 700 && s * scale < 30.0; ++i)
        s *= 10.0;
    for (int i = 0; i < 700 && s * scale > 399.0; ++i)
        s /= 10.0;
    if (s * scale > 50.0)
        s /= 4.0;
    return s;
}

bool GL_Net::GetPageSize(double& width, double& height)
{
    auto* project = dynamic_cast<GL_Project*>(parent);
    if (!project)
        return false;
    width = project->GetPageWidth();
    height = project->GetPageHeight();
    return true;
}

// Only the marks inside the buffer are visited: the walk costs what is seen,
// whatever the zoom.
void GL_Net::DrawContent(RenderBuffer* rb)
{
    if (!rb)
        return;
    double s = SpacingForScale(rb->GetScale());
    if (!(s > 0.0) || !std::isfinite(s))
        return;
    spacing = s;
    double pageWidth, pageHeight;
    if (!GetPageSize(pageWidth, pageHeight))
        return;
    int64_t columns = StepsBelow(pageWidth, spacing);
    int64_t rows = StepsBelow(pageHeight, spacing);
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    StepsWithin(rb->FromPixelX(-1), rb->FromPixelX(rb->GetWidth() + 1), spacing, columns, firstColumn,
                lastColumn);
    StepsWithin(rb->FromPixelY(-1), rb->FromPixelY(rb->GetHeight() + 1), spacing, rows, firstRow, lastRow);
    for (int64_t i = firstColumn; i <= lastColumn; ++i) {
        for (int64_t j = firstRow; j <= lastRow; ++j) {
            Point mark{static_cast<double>(i) * spacing, static_cast<double>(j) * spacing};
            rb->DrawCross(&mark);
        }
    }
}

// The grid points are numbered 2, 3, ... walking the columns left to right
// and, within each, the rows top to bottom, over at most 99 x 99 points.
// Only the points within the snap radius of the pointer are looked at; they
// are offered in the order and with the ids of that walk.
void GL_Net::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)current;
    if (!query || !engine || !(spacing > 0.0) || !std::isfinite(spacing))
        return;
    double pageWidth, pageHeight;
    if (!GetPageSize(pageWidth, pageHeight))
        return;
    const double limit = kMaxSnapSteps * spacing;
    int64_t columns = StepsBelow(std::min(pageWidth, limit), spacing);
    int64_t rows = StepsBelow(std::min(pageHeight, limit), spacing);
    const double radius = engine->GetRadius();
    const Point pointer{query->x, query->y};
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    StepsWithin(pointer.x - radius, pointer.x + radius, spacing, columns, firstColumn, lastColumn);
    StepsWithin(pointer.y - radius, pointer.y + radius, spacing, rows, firstRow, lastRow);
    for (int64_t i = firstColumn; i <= lastColumn; ++i) {
        for (int64_t j = firstRow; j <= lastRow; ++j) {
            Point p{static_cast<double>(i) * spacing, static_cast<double>(j) * spacing};
            double d = PointDistanceWithin(pointer, p, radius);
            if (d < 0.0)
                continue;
            engine->Offer(this, SNAPKIND_GRID, static_cast<int32_t>(1 + (i - 1) * rows + j), p, d);
        }
    }
}
