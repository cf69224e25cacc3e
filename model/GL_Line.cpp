/*
 * Keeps a segment as two points and works its box out from them. The transforms change both
 * points, then call UpdateBBox and last MarkModified, so the box fits the points again before the
 * change is reported. Drawing, saving and handles only read the points; snapping offers both ends
 * before handing on to GL_Object.
 */
#include "model/GL_Line.h"

#include <algorithm>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/ModelHooks.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_Line::~GL_Line() = default;

GL_Object* GL_Line::Clone()
{
    return new GL_Line(*this);
}

void GL_Line::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    GL_Object::CopyTo(dst);
    // A target that is no GL_Line still gets the GL_Object part, but no end points.
    if (auto* line = dynamic_cast<GL_Line*>(dst)) {
        line->start = start;
        line->end = end;
    }
}

int32_t GL_Line::GetKind()
{
    return OBJKIND_SINGLE;
}

int32_t GL_Line::GetType()
{
    return OBJTYPE_LINE;
}

void GL_Line::MoveCentreTo(double x, double y)
{
    // Both shifts are taken from the box before a point moves, so length and slope stay. A line
    // from (0,0) to (4,2) sent to (10,10) has its centre at (2,1), shifts by 8 and 9 and becomes
    // (8,9) to (12,11).
    double dx = x - (GetBox().x1 + GetBox().x2) / 2.0;
    double dy = y - (GetBox().y1 + GetBox().y2) / 2.0;
    start.x += dx;
    start.y += dy;
    end.x += dx;
    end.y += dy;
    UpdateBBox();
    MarkModified();
}

void GL_Line::UpdateBBox()
{
    BBox& box = EditBox();
    box.x1 = std::min(start.x, end.x);
    box.y1 = std::min(start.y, end.y);
    box.x2 = std::max(start.x, end.x);
    box.y2 = std::max(start.y, end.y);
}

int32_t GL_Line::NeedsUniformScale(int32_t mode)
{
    (void)mode;
    return 0;
}

void GL_Line::ScaleX(double x0, double f)
{
    // Only the distance from x0 is multiplied: with x0 = 2 and f = 3, x = 4 becomes 8. A negative
    // f swaps sides, which UpdateBBox sorts out.
    start.x = x0 + (start.x - x0) * f;
    end.x = x0 + (end.x - x0) * f;
    UpdateBBox();
    MarkModified();
}

void GL_Line::ScaleY(double y0, double f)
{
    start.y = y0 + (start.y - y0) * f;
    end.y = y0 + (end.y - y0) * f;
    UpdateBBox();
    MarkModified();
}

void GL_Line::Scale(Point& origin, double f)
{
    const Point o = origin;
    start = {o.x + (start.x - o.x) * f, o.y + (start.y - o.y) * f};
    end = {o.x + (end.x - o.x) * f, o.y + (end.y - o.y) * f};
    UpdateBBox();
    MarkModified();
}

void GL_Line::Rotate(double angle)
{
    const Point centre = GetCentre();
    start = RotatePoint(start, centre, angle);
    end = RotatePoint(end, centre, angle);
    UpdateBBox();
    MarkModified();
}

void GL_Line::DrawContent(RenderBuffer* rb)
{
    if (rb)
        rb->AddLine(start.x, start.y, end.x, end.y);
}

void GL_Line::Save(BaseSaver* saver)
{
    if (saver)
        saver->SaveLine(this);
}

void GL_Line::OfferEndPoint(SnapEngine* engine, const Point& pointer, const Point& at, int32_t id,
                            uint32_t flag)
{
    // A negative result means out of reach; zero, the pointer right on the end, is still offered.
    double d = PointDistanceWithin(pointer, at, engine->GetRadius());
    if (d < 0.0)
        return;
    engine->Offer(this, SNAPKIND_POINT, id, at, d, 0.0, flag);
}

void GL_Line::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    if (!query || !engine)
        return;
    const Point pointer{query->x, query->y};
    // The ids go by role, not by place: after Reverse, id 1 stands for the former end.
    OfferEndPoint(engine, pointer, start, 1, CANDFLAG_OPEN_START);
    OfferEndPoint(engine, pointer, end, 2, CANDFLAG_OPEN_END);
    GL_Object::Catch(query, engine, current);
}

void GL_Line::DrawHandles(Object* display, RenderBuffer* view)
{
    if (!view)
        return;
    DrawHandleCrossHook(display, view->ToPixelX(start.x), view->ToPixelY(start.y));
    DrawHandleCrossHook(display, view->ToPixelX(end.x), view->ToPixelY(end.y));
}

// The pointer leads into the line itself, so whoever writes through it has to call UpdateBBox
// afterwards.
Point* GL_Line::GetFirstPoint()
{
    return &start;
}

Point* GL_Line::GetLastPoint()
{
    return &end;
}

int32_t GL_Line::Reverse()
{
    // The two points stay the same as a pair, so the box needs no update.
    std::swap(start, end);
    MarkModified();
    return 1;
}

void GL_Line::SetStart(double x, double y)
{
    start = {x, y};
    UpdateBBox();
}

void GL_Line::SetEnd(double x, double y)
{
    end = {x, y};
    UpdateBBox();
}

Point GL_Line::GetStart()
{
    return start;
}

Point GL_Line::GetEnd()
{
    return end;
}
