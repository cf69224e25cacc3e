/*
 * Turns a point and an angle into a guide that offers the pointer's nearest spot on it as a snap
 * candidate. SetPoint and SetAngle end with NotifyGeometryChange, so that a list caching the
 * geometry can rebuild. Visibility gates drawing alone; Catch never looks at it.
 */
#include "model/GL_HLine.h"

#include <cmath>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_HLine::~GL_HLine() = default;

GL_Object* GL_HLine::Clone()
{
    return new GL_HLine(*this);
}

void GL_HLine::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    GL_Object::CopyTo(dst);
    // A target of another class receives just the GL_Object part.
    if (auto* line = dynamic_cast<GL_HLine*>(dst)) {
        line->visible = visible;
        line->point = point;
        // Comes last: it refreshes the target's unit direction, and its notification also covers
        // the point assigned directly above.
        line->SetAngle(angle);
    }
}

int32_t GL_HLine::GetType()
{
    return OBJTYPE_CONSTRUCTION;
}

void GL_HLine::DrawContent(RenderBuffer* rb)
{
    if (rb && visible)
        rb->MarkConstructionLine(&point, angle);
}

void GL_HLine::Save(BaseSaver* saver)
{
    if (saver)
        saver->SaveHLine(this);
}

void GL_HLine::CatchLineAt(double lineAngle, const SnapQuery* query, SnapEngine* engine)
{
    // The endless line is tested as a segment: point (10, 5) at angle 0 runs from (1010, 5) to
    // (-990, 5).
    const double ux = std::cos(lineAngle) * kCatchReach;
    const double uy = std::sin(lineAngle) * kCatchReach;
    const Point a{point.x + ux, point.y + uy};
    const Point b{point.x - ux, point.y - uy};
    const Point pointer{query->x, query->y};
    Point foot;
    const double d = SegmentDistanceWithin(pointer, a, b, foot, engine->GetRadius());
    // A negative distance means a miss; 0, the pointer exactly on the line, is still offered.
    if (d < 0.0)
        return;
    engine->Offer(this, SNAPKIND_LINE, 0, foot, d, lineAngle);
}

// The box handles of GL_Object::Catch are left out on purpose: a guide has
// no extent the user could grab.
void GL_HLine::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)current;
    if (!query || !engine)
        return;
    CatchLineAt(angle, query, engine);
}

void GL_HLine::SetVisible(int flag)
{
    visible = static_cast<int16_t>(flag);
}

// The list holding the line keeps its point and direction for snapping.
void GL_HLine::SetPoint(double x, double y)
{
    point = {x, y};
    NotifyGeometryChange();
}

Point GL_HLine::GetPoint()
{
    return point;
}

void GL_HLine::SetAngle(double a)
{
    angle = a;
    directionX = std::cos(a);
    directionY = std::sin(a);
    NotifyGeometryChange();
}

double GL_HLine::GetAngle()
{
    return angle;
}
