/*
 * Extends the guide to several rays through one shared point. Catch sends each ray through the
 * inherited CatchLineAt, so one query can offer several candidates, while DrawContent passes the
 * ray settings to the renderer.
 */
#include "model/GL_HSlicer.h"

#include <algorithm>

#include "model/BaseSaver.h"
#include "render/RenderBuffer.h"

GL_HSlicer::~GL_HSlicer() = default;

GL_Object* GL_HSlicer::Clone()
{
    return new GL_HSlicer(*this);
}

void GL_HSlicer::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this)
        return;
    GL_HLine::CopyTo(dst);
    // A plain GL_HLine target keeps only what the base copy gave it.
    if (auto* slicer = dynamic_cast<GL_HSlicer*>(dst)) {
        slicer->mode = mode;
        slicer->count = count;
        slicer->direction = direction;
        slicer->angle2 = angle2;
    }
}

void GL_HSlicer::DrawContent(RenderBuffer* rb)
{
    if (rb && visible)
        rb->MarkSlicerRays(&point, count, direction, mode, angle, angle2);
}

void GL_HSlicer::Save(BaseSaver* saver)
{
    if (saver)
        saver->SaveHSlicer(this);
}

void GL_HSlicer::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)current;
    if (!query || !engine)
        return;
    ForEachRay([&](double rayAngle) { CatchLineAt(rayAngle, query, engine); });
}

void GL_HSlicer::SetAngle2(double a)
{
    // Sends no geometry notification: GL_ConstructionLineList asks a slicer on every snap, so its
    // cached guides do not depend on this angle.
    angle2 = a;
}

double GL_HSlicer::GetAngle2()
{
    return angle2;
}

void GL_HSlicer::SetCount(int32_t n)
{
    // Out-of-range counts are pulled to the nearest limit, so -3 becomes 0.
    count = std::clamp(n, int32_t{0}, kMaxCount);
}

int32_t GL_HSlicer::GetCount()
{
    return count;
}

void GL_HSlicer::SetDirection(int32_t d)
{
    direction = d;
}

int32_t GL_HSlicer::GetDirection()
{
    return direction;
}

void GL_HSlicer::SetMode(uint32_t m)
{
    mode = m;
}

uint32_t GL_HSlicer::GetMode()
{
    return mode;
}
