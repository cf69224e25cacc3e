#include "model/RegionRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/GL_ConstructionLineList.h"
#include "model/GL_Layer.h"
#include "model/GL_Net.h"
#include "model/GL_Project.h"
#include "model/ObjectTypes.h"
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

// False only when the object's box, grown by the farthest its stroke can
// reach, lies clear of area. Anything not plainly clear (lists, whose
// members have styles of their own; boxes that are not finite) answers true.
bool MayReach(GL_Object& object, const RenderBuffer& view, const DirtyRect& area)
{
    if (object.GetKind() & OBJKIND_LIST)
        return true;
    const LineStyle& style = object.GetLineStyle();
    const double half = std::fabs(style.width * view.GetScale()) / 2.0;
    const bool rounded = style.join == LINEJOIN_ROUND || style.join == LINEJOIN_FLAT;
    const double reach = half * (rounded ? kRoundReach : kSharpReach) + kEdgePixels;
    const BBox& box = object.GetBox();
    const double scale = view.GetScale();
    const double left = std::min(box.x1, box.x2) * scale - view.GetOffsetX() - reach;
    const double right = std::max(box.x1, box.x2) * scale - view.GetOffsetX() + reach;
    const double top = std::min(box.y1, box.y2) * scale - view.GetOffsetY() - reach;
    const double bottom = std::max(box.y1, box.y2) * scale - view.GetOffsetY() + reach;
    const bool clear = right < area.x1 || left > area.x2 || bottom < area.y1 || top > area.y2;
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

bool RegionRenderer::Reaches(GL_Object& object, RenderBuffer& meter, const DirtyRect& area)
{
    if (!MayReach(object, meter, area))
        return false;
    object.Render(&meter);
    DirtyRect r;
    meter.TakeReachedRows(r.y1, r.y2);
    meter.TakeReachedColumns(r.x1, r.x2);
    meter.TakeBandReach();
    return Overlaps(r, area);
}

// The rows of one area painted in a scratch buffer: only the objects that
// reach the area, in the order of a paint of the whole.
class RegionRenderer::Painter {
public:
    Painter(RenderBuffer& scratch, const DirtyRect& area)
        : band(scratch, area.y1, area.y2), meter(scratch, 0, 0), area(area)
    {
        meter.SetMeasuring(true);
    }

    RenderBuffer& Band() { return band; }

    void Object(GL_Object& object)
    {
        if (Reaches(object, meter, area))
            object.Render(&band);
    }
    // GL_List::DrawContent and GL_List::RenderBelow.
    void Children(GL_List& list, const GL_Object* stop = nullptr)
    {
        for (GL_Object* child : list.GetChildren()) {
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
                               uint32_t background, uint32_t pageColour)
{
    if (!Usable(area, target, scratch))
        return;
    scratch.CopyView(&target);
    Painter paint(scratch, area);
    paint.Band().Clear(background);
    paint.Band().FillRect(pageColour, 0.0, 0.0, project.GetPageWidth(), project.GetPageHeight());
    if (GL_Net* grid = project.GetGrid())
        grid->DrawContent(&paint.Band());
    for (GL_Object* child : project.GetChildren())
        paint.Whole(*child);
    CopyArea(target, scratch, area);
}

void RegionRenderer::PaintBelow(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                                DirtyRect area)
{
    if (!Usable(area, target, scratch))
        return;
    scratch.CopyView(&target);
    Painter paint(scratch, area);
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
    CopyArea(target, scratch, area);
}

void RegionRenderer::PaintAbove(GL_Project& project, GL_Object& object, RenderBuffer& target, RenderBuffer& scratch,
                                DirtyRect area)
{
    if (!Usable(area, target, scratch))
        return;
    scratch.CopyView(&target);
    Painter paint(scratch, area);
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
            bool after = false;
            if (p) {
                for (GL_Object* sibling : holder->GetChildren()) {
                    if (after)
                        paint.Object(*sibling);
                    else if (sibling == top)
                        after = true;
                }
            }
            paint.Guides(*holder);
            above = true;
        }
    }
    CopyArea(target, scratch, area);
}
