#include "model/RegionRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/ExportRenderer.h"
#include "model/GL_ConstructionLineList.h"
#include "model/GL_Layer.h"
#include "model/GL_Net.h"
#include "model/GL_Project.h"
#include "model/ObjectTypes.h"
#include "model/ReachMemo.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"

namespace {

// How far beyond its box a stroke can reach, in half widths: the miter
// limit and rounding for sharp joins, caps and round joins for the others
// (the same bounds the band painting trusts).
constexpr double kSharpReach = RenderBuffer::kMiterLimit + 2.0;
constexpr double kRoundReach = 3.0;
// Antialiased edges and the truncation of coordinates to whole pixels.
constexpr double kEdgePixels = 4.0;

bool Overlaps(const DirtyRect& a, const DirtyRect& b)
{
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

DirtyRect ClippedTo(const DirtyRect& r, const RenderBuffer& b)
{
    return DirtyRect{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, b.GetWidth()),
                     std::min(r.y2, b.GetHeight())};
}

struct PixelBox {
    double left, top, right, bottom;
};

// The pixels the object's box covers, grown by the farthest its stroke can
// reach; false for lists, whose members have styles of their own.
bool StrokeBound(GL_Object& object, const RenderBuffer& view, PixelBox& b)
{
    if (object.GetKind() & OBJKIND_LIST)
        return false;
    const LineStyle& style = object.GetLineStyle();
    const double scale = view.GetScale();
    const double half = std::fabs(style.width * scale) / 2.0;
    const bool rounded = style.join == LINEJOIN_ROUND || style.join == LINEJOIN_FLAT;
    const double reach = half * (rounded ? kRoundReach : kSharpReach) + kEdgePixels;
    const BBox& box = object.GetBox();
    b.left = std::min(box.x1, box.x2) * scale - view.GetOffsetX() - reach;
    b.right = std::max(box.x1, box.x2) * scale - view.GetOffsetX() + reach;
    b.top = std::min(box.y1, box.y2) * scale - view.GetOffsetY() - reach;
    b.bottom = std::max(box.y1, box.y2) * scale - view.GetOffsetY() + reach;
    return true;
}

// StrokeBound in whole pixels; everything for lists and boxes that are not
// finite.
DirtyRect LooseBound(GL_Object& object, const RenderBuffer& view)
{
    constexpr DirtyRect kEverywhere{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
    PixelBox b;
    if (!StrokeBound(object, view, b))
        return kEverywhere;
    const double left = std::floor(b.left), top = std::floor(b.top);
    const double right = std::ceil(b.right) + 1.0, bottom = std::ceil(b.bottom) + 1.0;
    const double limit = double(1 << 29);
    if (!(left > -limit && right < limit && top > -limit && bottom < limit))
        return kEverywhere;
    return DirtyRect{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
}

// False only when StrokeBound lies plainly clear of area (boxes that are not
// finite are never plainly clear).
bool MayReach(GL_Object& object, const RenderBuffer& view, const DirtyRect& area)
{
    PixelBox b;
    if (!StrokeBound(object, view, b))
        return true;
    const bool clear = b.right < area.x1 || b.left > area.x2 || b.bottom < area.y1 || b.top > area.y2;
    return !clear;
}

} // namespace

DirtyRect RegionRenderer::Reach(GL_Object& object, RenderBuffer& view)
{
    RenderBuffer meter(view, 0, 0);
    meter.SetMeasuring(true);
    object.Render(&meter);
    DirtyRect r;
    meter.TakeReachedRows(r.y1, r.y2);
    meter.TakeReachedColumns(r.x1, r.x2);
    return r;
}

bool RegionRenderer::Reaches(GL_Object& object, RenderBuffer& meter, const DirtyRect& area, ReachMemo* memo)
{
    DirtyRect r;
    if (memo && memo->Find(&object, r))
        return Overlaps(r, area);
    if (!MayReach(object, meter, area))
        return false;
    object.Render(&meter);
    meter.TakeReachedRows(r.y1, r.y2);
    meter.TakeReachedColumns(r.x1, r.x2);
    meter.TakeBandReach();
    if (memo)
        memo->Keep(&object, r);
    return Overlaps(r, area);
}

// The rows of one area painted in a scratch buffer: only the objects that
// reach the area, in the order of a paint of the whole.
class RegionRenderer::Painter {
public:
    Painter(RenderBuffer& scratch, const DirtyRect& area, ReachMemo* memo)
        : band(scratch, area.y1, area.y2), meter(scratch, 0, 0), area(area), memo(memo)
    {
        meter.SetMeasuring(true);
    }

    RenderBuffer& Band() { return band; }

    void Object(GL_Object& object)
    {
        if (Reaches(object, meter, area, memo))
            object.Render(&band);
    }
    // GL_List::DrawContent and GL_List::RenderBelow (the children before
    // stop), or the children after start (GL_List::RenderAbove).
    void Children(GL_List& list, const GL_Object* stop = nullptr, const GL_Object* start = nullptr)
    {
        bool started = start == nullptr;
        if (memo) {
            const auto bound = [this](GL_Object& child) { return LooseBound(child, meter); };
            for (const ReachMemo::Child& child : memo->ChildrenOf(list, bound)) {
                if (!started) {
                    started = child.object == start;
                    continue;
                }
                if (child.object == stop)
                    break;
                if (child.object == memo->Changing() || Overlaps(child.bound, area))
                    Object(*child.object);
            }
            return;
        }
        for (GL_Object* child : list.GetChildren()) {
            if (!started) {
                started = child == start;
                continue;
            }
            if (child == stop)
                break;
            Object(*child);
        }
    }
    void Guides(GL_List& list)
    {
        if (auto* layer = dynamic_cast<GL_Layer*>(&list))
            layer->GetConstructionLines()->DrawContent(&band);
    }
    // A child of the project as its DrawContent paints it.
    void Whole(GL_Object& child)
    {
        auto* layer = dynamic_cast<GL_Layer*>(&child);
        if (!layer) {
            child.DrawContent(&band);
            return;
        }
        Children(*layer);
        Guides(*layer);
    }

private:
    RenderBuffer band;
    RenderBuffer meter;
    DirtyRect area;
    ReachMemo* memo;
};

namespace {

bool Usable(DirtyRect& area, RenderBuffer& target, RenderBuffer& scratch)
{
    area = ClippedTo(area, target);
    return area.x1 < area.x2 && area.y1 < area.y2 && scratch.GetWidth() == target.GetWidth() &&
           scratch.GetHeight() == target.GetHeight();
}

void CopyArea(RenderBuffer& target, const RenderBuffer& scratch, const DirtyRect& area)
{
    const size_t rowBytes = 4 * size_t(area.x2 - area.x1);
    for (int32_t y = area.y1; y < area.y2; ++y) {
        const size_t at = size_t(y) * size_t(target.GetStride()) + 4 * size_t(area.x1);
        std::memcpy(target.GetPixels() + at, scratch.GetPixels() + at, rowBytes);
    }
}

// The area's rows in bands on several threads: each band paints its own
// rows of the scratch buffer and copies them, so the bands share nothing
// they write; objects that reach no band's rows are not painted there.
constexpr int32_t kMinRegionBandRows = 24;

template <typename PaintRows>
void PaintInRowBands(GL_Project& project, RenderBuffer& target, RenderBuffer& scratch, const DirtyRect& area,
                     const PaintRows& paintRows)
{
    const int32_t rows = area.y2 - area.y1;
    const int32_t bands = std::max(1, std::min(RenderBandCount(target.GetWidth(), target.GetHeight()),
                                               rows / kMinRegionBandRows));
    scratch.CopyView(&target);
    if (bands > 1)
        ExportRenderer::PrepareForThreads(project, scratch);
    RunOnThreads(bands, [&](int32_t index) {
        int32_t top, bottom;
        BandRows(rows, bands, index, top, bottom);
        const DirtyRect band{area.x1, area.y1 + top, area.x2, area.y1 + bottom};
        paintRows(band);
        CopyArea(target, scratch, band);
    });
    target.AddDirtyRect(area);
}

// The layer that GL_Project::RenderBelow and RenderAbove take for object's.
GL_List* LayerOf(GL_Project& project, GL_Object& object)
{
    GL_Object* layer = object.GetLayer();
    if (!layer)
        return nullptr;
    for (GL_Object* child : project.GetChildren()) {
        if (child == layer)
            return dynamic_cast<GL_List*>(child);
    }
    return nullptr;
}

} // namespace

void RegionRenderer::PaintArea(GL_Project& project, RenderBuffer& target, RenderBuffer& scratch, DirtyRect area,
                               uint32_t background, uint32_t pageColor, ReachMemo* memo)
{
    if (!Usable(area, target, scratch))
        return;
    PaintInRowBands(project, target, scratch, area, [&](const DirtyRect& rows) {
        Painter paint(scratch, rows, memo);
        paint.Band().Clear(background);
        paint.Band().FillRect(pageColor, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
        if (GL_Net* grid = project.GetGrid())
            grid->DrawContent(&paint.Band());
        for (GL_Object* child : project.GetChildren())
            paint.Whole(*child);
    });
}

void RegionRenderer::PaintBelow(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                                DirtyRect area, ReachMemo* memo)
{
    if (!Usable(area, target, scratch))
        return;
    PaintInRowBands(project, target, scratch, area, [&](const DirtyRect& rows) {
        Painter paint(scratch, rows, memo);
        paint.Band().Clear(0xFFFFFFFF);
        if (GL_Net* grid = project.GetGrid())
            grid->DrawContent(&paint.Band());
        GL_List* holder = LayerOf(project, object);
        for (GL_Object* child : project.GetChildren()) {
            if (child == holder) {
                paint.Children(*holder, &object);
                paint.Guides(*holder);
                break;
            }
            paint.Whole(*child);
        }
    });
}

void RegionRenderer::PaintAbove(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                                DirtyRect area, ReachMemo* memo)
{
    if (!Usable(area, target, scratch))
        return;
    PaintInRowBands(project, target, scratch, area, [&](const DirtyRect& rows) {
        Painter paint(scratch, rows, memo);
        paint.Band().Clear(0x00000000);
        GL_List* holder = LayerOf(project, object);
        bool above = false;
        for (GL_Object* child : project.GetChildren()) {
            if (above) {
                paint.Whole(*child);
            } else if (child == holder) {
                // The child of the layer that holds the object (GL_List::RenderAbove).
                GL_Object* top = &object;
                GL_Object* p = object.GetParent();
                while (p && p != holder) {
                    top = p;
                    p = p->GetParent();
                }
                if (p)
                    paint.Children(*holder, nullptr, top);
                paint.Guides(*holder);
                above = true;
            }
        }
    });
}
