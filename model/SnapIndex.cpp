#include "model/SnapIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Line.h"
#include "model/GL_List.h"
#include "model/GL_Path.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"

namespace {

// Every candidate lies less than twice the snap radius from the pointer
// (sloping sides are caught up to twice it); the relative slack below
// covers the rounding of the distances.
constexpr double kReachRadii = 2.0 * (1.0 + 1e-9);
// Room for rounding, relative to the size of the coordinates.
constexpr double kRelativeSlack = 1e-9;
// A child covering more cells than this is kept out of the cells and
// tested by its box on every snap.
constexpr int64_t kMaxCellsPerChild = 16;
// Grid side limit, so that a drawing of far-flung objects stays small.
constexpr int64_t kMaxCellsPerSide = 1024;

bool snapIndexEnabled = true;

BBox Ordered(const BBox& b)
{
    return {std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2), std::max(b.y1, b.y2)};
}

void Include(BBox& b, const Point& p)
{
    b.x1 = std::min(b.x1, p.x);
    b.y1 = std::min(b.y1, p.y);
    b.x2 = std::max(b.x2, p.x);
    b.y2 = std::max(b.y2, p.y);
}

void Include(BBox& b, const BBox& other)
{
    Include(b, Point{other.x1, other.y1});
    Include(b, Point{other.x2, other.y2});
}

void IncludePoints(BBox& b, const Point* points, int32_t count)
{
    for (int32_t i = 0; points && i < count; ++i)
        Include(b, points[i]);
}

// The square around a centre that holds an ellipse of these radii, whatever
// its tilt.
void IncludeEllipse(BBox& b, const Point& centre, double radiusX, double radiusY)
{
    const double r = std::max(std::fabs(radiusX), std::fabs(radiusY));
    Include(b, BBox{centre.x - r, centre.y - r, centre.x + r, centre.y + r});
}

bool Finite(const BBox& b)
{
    return std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2);
}

bool Overlaps(const BBox& a, const BBox& b)
{
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Members of a group or path reach what their own Catch reaches; the
// container adds its box handles. A member the container is not parent of
// (a path still collecting) tells it nothing of its changes.
bool IncludeMembers(GL_Object* container, BBox& reach)
{
    for (GL_Object* member : static_cast<GL_List*>(container)->GetChildren()) {
        BBox r;
        if (!member || member->GetParent() != container || !SnapIndex::ReachOf(member, r))
            return false;
        Include(reach, r);
    }
    return true;
}

} // namespace

void SnapIndex::SetEnabled(bool on)
{
    snapIndexEnabled = on;
}

bool SnapIndex::IsEnabled()
{
    return snapIndexEnabled;
}

// Only the classes whose Catch is known by exact type: a class derived from
// one of them may catch farther out, so it is always asked.
bool SnapIndex::ReachOf(GL_Object* obj, BBox& reach)
{
    if (!obj)
        return false;
    reach = Ordered(obj->GetBox());
    const std::type_info& type = typeid(*obj);
    if (type == typeid(GL_Object) || type == typeid(GL_Rectangle) || type == typeid(GL_Polygon) ||
        type == typeid(GL_RegPoly)) {
        // Handles, corners and sides of the box; the polygons skip their
        // points and sides for a pointer that far from the box.
    } else if (type == typeid(GL_Line)) {
        auto* line = static_cast<GL_Line*>(obj);
        Include(reach, line->GetStart());
        Include(reach, line->GetEnd());
    } else if (type == typeid(GL_Bezier)) {
        // The curve lies within the hull of its control points.
        auto* curve = static_cast<GL_Bezier*>(obj);
        IncludePoints(reach, curve->GetPoints(), curve->GetPointCount());
    } else if (type == typeid(GL_Spline)) {
        // A segment's control points lie half its chord from its ends, and
        // no chord is longer than the points' extent is wide and high.
        auto* spline = static_cast<GL_Spline*>(obj);
        IncludePoints(reach, spline->GetPoints(), spline->GetPointCount());
        const double grow = ((reach.x2 - reach.x1) + (reach.y2 - reach.y1)) / 2.0;
        reach = {reach.x1 - grow, reach.y1 - grow, reach.x2 + grow, reach.y2 + grow};
    } else if (type == typeid(GL_Circle)) {
        // The radius is half the box's width, whatever its height.
        auto* circle = static_cast<GL_Circle*>(obj);
        IncludeEllipse(reach, circle->GetCentre(), circle->GetRadius(), circle->GetRadius());
    } else if (type == typeid(GL_Ellipse)) {
        // The box is sampled from the outline, which may bulge past it.
        auto* ellipse = static_cast<GL_Ellipse*>(obj);
        IncludeEllipse(reach, ellipse->GetCentre(), ellipse->GetRadiusX(), ellipse->GetRadiusY());
    } else if (type == typeid(GL_Arc)) {
        // Sampled too, and an arc without a direction keeps any box. Its
        // stored end points, which a path joins, may lie off the outline.
        auto* arc = static_cast<GL_Arc*>(obj);
        IncludeEllipse(reach, arc->GetArcCentre(), arc->GetRadiusX(), arc->GetRadiusY());
        Include(reach, arc->GetStartPoint());
        Include(reach, arc->GetEndPoint());
    } else if (type == typeid(GL_Compound) || type == typeid(GL_Path)) {
        if (!IncludeMembers(obj, reach))
            return false;
    } else {
        return false;
    }
    const double slack = kRelativeSlack * std::max({std::fabs(reach.x1), std::fabs(reach.y1), std::fabs(reach.x2),
                                                    std::fabs(reach.y2)});
    reach = {reach.x1 - slack, reach.y1 - slack, reach.x2 + slack, reach.y2 + slack};
    return Finite(reach);
}

void SnapIndex::Invalidate()
{
    built = false;
}

// Where child stands, or would stand, in the lookup's address order.
template <class Lookup>
static auto LookupPlace(Lookup& lookup, const GL_Object* child)
{
    return std::lower_bound(lookup.begin(), lookup.end(), child,
                            [](const std::pair<const GL_Object*, uint32_t>& e, const GL_Object* key) {
                                return std::less<const GL_Object*>()(e.first, key);
                            });
}

bool SnapIndex::PositionOf(const GL_Object* child, uint32_t& position) const
{
    auto at = LookupPlace(lookup, child);
    if (at == lookup.end() || at->first != child)
        return false;
    position = at->second;
    return true;
}

void SnapIndex::ChildChanged(const GL_Object* child)
{
    if (!built) {
        ++changesWhileDown;
        return;
    }
    if (child == lastChanged)
        return;
    lastChanged = child;
    uint32_t position;
    if (PositionOf(child, position))
        MarkLoose(position);
}

void SnapIndex::ChildAppended(const GL_Object* child)
{
    if (!built)
        return;
    const uint32_t position = static_cast<uint32_t>(builtCount);
    reach.push_back(BBox{});
    loose.push_back(0);
    out.push_back(0);
    seen.push_back(0);
    ++builtCount;
    auto at = LookupPlace(lookup, child);
    // A child listed twice is asked at both of its places.
    if (at != lookup.end() && at->first == child)
        MarkLoose(at->second);
    lookup.insert(at, {child, position});
    if (built)
        MarkLoose(position);
}

void SnapIndex::ChildRemoved(const GL_Object* child)
{
    if (!built)
        return;
    if (child == lastChanged)
        lastChanged = nullptr; // its address may come back as another object's
    auto at = LookupPlace(lookup, child);
    const bool once = at != lookup.end() && at->first == child && (at + 1 == lookup.end() || (at + 1)->first != child);
    if (!once) {
        built = false;
        return;
    }
    const uint32_t position = at->second;
    lookup.erase(at);
    out[position] = 1;
    removed.insert(std::upper_bound(removed.begin(), removed.end(), position), position);
    if (TooManyLoose())
        built = false;
}

static size_t ManyChanges(size_t children)
{
    return std::max<size_t>(64, children / 8);
}

bool SnapIndex::TooManyLoose() const
{
    return looseCount + removed.size() > ManyChanges(builtCount);
}

void SnapIndex::MarkLoose(uint32_t position)
{
    if (loose[position])
        return;
    loose[position] = 1;
    always.push_back(position);
    ++looseCount;
    // Asking many loose children costs more than building anew.
    if (TooManyLoose())
        built = false;
}

bool SnapIndex::Prepare(const std::vector<GL_Object*>& children, const GL_Object* holder)
{
    if (built && builtCount - removed.size() == children.size())
        return true;
    if (changesWhileDown > ManyChanges(children.size())) {
        changesWhileDown = 0;
        return false;
    }
    Build(children, holder);
    return true;
}

// A child that sits in the list twice would be marked loose at only one of
// its places: such children are always asked.
void SnapIndex::MakeLookup(const std::vector<GL_Object*>& children)
{
    lookup.clear();
    for (size_t i = 0; i < children.size(); ++i)
        lookup.emplace_back(children[i], static_cast<uint32_t>(i));
    std::sort(lookup.begin(), lookup.end(),
              [](const std::pair<const GL_Object*, uint32_t>& a, const std::pair<const GL_Object*, uint32_t>& b) {
                  return std::less<const GL_Object*>()(a.first, b.first);
              });
    for (size_t i = 1; i < lookup.size(); ++i) {
        if (lookup[i].first == lookup[i - 1].first) {
            loose[lookup[i].second] = 1;
            loose[lookup[i - 1].second] = 1;
        }
    }
}

void SnapIndex::Build(const std::vector<GL_Object*>& children, const GL_Object* holder)
{
    const size_t n = children.size();
    reach.assign(n, BBox{});
    loose.assign(n, 0);
    out.assign(n, 0);
    removed.clear();
    seen.assign(n, 0);
    stamp = 0;
    always.clear();
    wide.clear();
    wideReach.clear();
    looseCount = 0;
    changesWhileDown = 0;
    lastChanged = nullptr;
    MakeLookup(children);
    for (size_t i = 0; i < n; ++i) {
        GL_Object* child = children[i];
        // The list hears of a child's changes only as its parent.
        if (!child || child->GetParent() != holder || !ReachOf(child, reach[i]))
            loose[i] = 1;
        if (loose[i])
            always.push_back(static_cast<uint32_t>(i));
    }
    MakeGrid();
    builtCount = n;
    built = true;
}

SnapIndex::Cell SnapIndex::CellOf(double x, double y) const
{
    const double cx = std::floor((x - extent.x1) / cellWidth);
    const double cy = std::floor((y - extent.y1) / cellHeight);
    const double lastX = static_cast<double>(columns - 1), lastY = static_cast<double>(rows - 1);
    return {static_cast<int64_t>(std::clamp(cx, 0.0, lastX)), static_cast<int64_t>(std::clamp(cy, 0.0, lastY))};
}

// The larger side of the reach of three children in four or more, from a
// sample of the bounded children (a child of that size covers at most four
// by four cells of a third of it).
double SnapIndex::CommonExtent() const
{
    constexpr size_t kSample = 512;
    std::vector<double> sides;
    const size_t step = std::max<size_t>(1, reach.size() / kSample);
    for (size_t i = 0; i < reach.size(); i += step) {
        if (!loose[i]) {
            const double side = std::max(reach[i].x2 - reach[i].x1, reach[i].y2 - reach[i].y1);
            if (std::isfinite(side))
                sides.push_back(side);
        }
    }
    if (sides.empty())
        return 0.0;
    const size_t at = sides.size() * 3 / 4;
    std::nth_element(sides.begin(), sides.begin() + long(at), sides.end());
    return sides[at];
}

void SnapIndex::AddWide(uint32_t position)
{
    wide.push_back(position);
    wideReach.push_back(reach[position]);
}

// A uniform grid over the children's reach, of about two children a cell;
// each child is listed in every cell its reach touches.
void SnapIndex::MakeGrid()
{
    extent = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    size_t bounded = 0;
    for (size_t i = 0; i < reach.size(); ++i) {
        if (!loose[i]) {
            Include(extent, reach[i]);
            ++bounded;
        }
    }
    columns = rows = 0;
    cellStart.clear();
    cellItems.clear();
    if (bounded == 0)
        return;
    const double width = extent.x2 - extent.x1, height = extent.y2 - extent.y1;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        // Children at the ends of the number range: no grid spans them.
        for (size_t i = 0; i < reach.size(); ++i)
            if (!loose[i])
                AddWide(static_cast<uint32_t>(i));
        return;
    }
    const double cells = std::max(1.0, bounded / 2.0);
    // About two children a cell, but cells no smaller than a quarter of a
    // common child's reach: in a crowd of large children, smaller cells
    // would list most of them as wide, and every snap would ask them all.
    const double crowded =
        width > 0 && height > 0 ? std::sqrt(width * height / cells) : std::max(width, height) / cells;
    const double side = std::max(crowded, CommonExtent() / 3.0);
    auto count = [&](double length) {
        if (!(side > 0) || !(length > 0))
            return int64_t{1};
        return static_cast<int64_t>(std::clamp(std::ceil(length / side), 1.0, double(kMaxCellsPerSide)));
    };
    columns = count(width);
    rows = count(height);
    cellWidth = width > 0 ? width / static_cast<double>(columns) : 1.0;
    cellHeight = height > 0 ? height / static_cast<double>(rows) : 1.0;

    cellStart.assign(static_cast<size_t>(columns * rows + 1), 0);
    auto forCells = [&](size_t i, auto&& fn) {
        const Cell a = CellOf(reach[i].x1, reach[i].y1), b = CellOf(reach[i].x2, reach[i].y2);
        if ((b.x - a.x + 1) * (b.y - a.y + 1) > kMaxCellsPerChild)
            return false;
        for (int64_t y = a.y; y <= b.y; ++y)
            for (int64_t x = a.x; x <= b.x; ++x)
                fn(static_cast<size_t>(y * columns + x));
        return true;
    };
    for (size_t i = 0; i < reach.size(); ++i) {
        if (!loose[i] && !forCells(i, [&](size_t cell) { ++cellStart[cell + 1]; }))
            AddWide(static_cast<uint32_t>(i));
    }
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    cellItems.resize(cellStart.back());
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < reach.size(); ++i) {
        if (!loose[i])
            forCells(i, [&](size_t cell) { cellItems[fill[cell]++] = static_cast<uint32_t>(i); });
    }
}

// Hits are counted as the children were when the index was built (and
// appended to since); the children taken out since are dropped, and every
// other hit moves up by those taken out before it.
void SnapIndex::ToPositionsNow()
{
    if (removed.empty())
        return;
    size_t kept = 0, before = 0;
    for (uint32_t i : hits) {
        if (out[i])
            continue;
        while (before < removed.size() && removed[before] < i)
            ++before;
        hits[kept++] = i - static_cast<uint32_t>(before);
    }
    hits.resize(kept);
}

bool SnapIndex::Query(double x, double y, double radius, const uint32_t* extra, size_t extraCount)
{
    hits.clear();
    const double margin = kReachRadii * radius + kRelativeSlack * (1.0 + std::fabs(x) + std::fabs(y));
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(margin) || !(margin >= 0))
        return false;
    const BBox window{x - margin, y - margin, x + margin, y + margin};
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        stamp = 1;
    }
    if (columns > 0 && Overlaps(window, extent)) {
        const Cell a = CellOf(window.x1, window.y1), b = CellOf(window.x2, window.y2);
        for (int64_t cy = a.y; cy <= b.y; ++cy) {
            for (int64_t cx = a.x; cx <= b.x; ++cx) {
                const size_t cell = static_cast<size_t>(cy * columns + cx);
                for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                    const uint32_t i = cellItems[k];
                    // A child listed in several of these cells is looked at once.
                    if (seen[i] == stamp)
                        continue;
                    seen[i] = stamp;
                    if (!loose[i] && !out[i] && Overlaps(reach[i], window))
                        hits.push_back(i);
                }
            }
        }
    }
    // Every snap reads all of these: the four sides are compared at once,
    // and only a child near the pointer takes a branch of its own.
    for (size_t k = 0; k < wide.size(); ++k) {
        const BBox& b = wideReach[k];
        const bool near = (b.x1 <= window.x2) & (window.x1 <= b.x2) & (b.y1 <= window.y2) & (window.y1 <= b.y2);
        if (!near)
            continue;
        const uint32_t i = wide[k];
        if (!loose[i] && !out[i])
            hits.push_back(i);
    }
    hits.insert(hits.end(), always.begin(), always.end());
    hits.insert(hits.end(), extra, extra + extraCount);
    // The linear walk's order; the always-asked and extra ones may repeat.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    ToPositionsNow();
    return true;
}
