#include "model/GL_Path.h"

#include <algorithm>
#include <cmath>

#include "model/BaseSaver.h"
#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_Path::GL_Path()
{
    UpdateBBox();
}

// The segments belong to whoever made the path; the list only links them.
GL_Path::~GL_Path() = default;

// Only the segments are copied: the copy is open, with the default style.
GL_Object* GL_Path::Clone()
{
    auto* copy = new GL_Path();
    for (GL_Object* segment : children)
        copy->Add(segment->Duplicate());
    return copy;
}

void GL_Path::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this || !(dst->GetKind() & OBJKIND_LIST))
        return;
    auto* destination = static_cast<GL_List*>(dst);
    if (member_list::SameShape(this, destination)) {
        member_list::RestoreMembersInPlace(this, destination);
        destination->UpdateBBox();
        return;
    }
    member_list::DeleteMembers(destination);
    for (GL_Object* segment : children)
        destination->Add(segment->Duplicate());
}

int32_t GL_Path::GetType()
{
    return OBJTYPE_PATH;
}

void GL_Path::MoveCentreTo(double x, double y)
{
    member_list::MoveMembers(children, GetBox(), x, y);
    UpdateBBox();
}

void GL_Path::UpdateBBox()
{
    SetBox(member_list::UnionOfMembers(children));
}

int32_t GL_Path::NeedsUniformScale(int32_t mode)
{
    return member_list::AnyNeedsUniformScale(children, mode);
}

void GL_Path::ScaleX(double x0, double f)
{
    for (GL_Object* segment : children)
        segment->ScaleX(x0, f);
    UpdateBBox();
}

void GL_Path::ScaleY(double y0, double f)
{
    for (GL_Object* segment : children)
        segment->ScaleY(y0, f);
    UpdateBBox();
}

void GL_Path::Scale(Point& origin, double f)
{
    Point o = origin;
    for (GL_Object* segment : children)
        segment->Scale(o, f);
    UpdateBBox();
}

void GL_Path::Rotate(double angle)
{
    member_list::RotateMembers(children, GetBox(), angle);
    UpdateBBox();
}

// One outline: every segment continues the path of the one before it. A
// segment without points (an emptied polygon) adds nothing, and the outline
// starts at the first segment that has a point.
void GL_Path::DrawContent(RenderBuffer* rb)
{
    if (!rb)
        return;
    rb->BeginCollect();
    bool started = false;
    for (GL_Object* segment : children) {
        if (const Point* first = segment->GetFirstPoint()) {
            if (!started)
                rb->MoveTo(first->x, first->y);
            started = true;
            rb->LineTo(first->x, first->y);
        }
        segment->DrawContent(rb);
    }
    if (started) {
        if (collecting == 1)
            rb->LineTo(previewEnd.x, previewEnd.y);
        if (closed)
            rb->ClosePath();
    }
    rb->EndCollect();
    // Never the parent's fill: a path is one shape of its own.
    if (GL_Filler* f = GetFiller(0))
        f->Fill(rb);
    LineStyle s = style;
    rb->Stroke(&s);
}

void GL_Path::Save(BaseSaver* saver)
{
    if (!saver)
        return;
    saver->BeginPath(this);
    GL_List::Save(saver);
    saver->EndPath(this);
}

// The connection carries the direction the outline runs in, so that guides
// can be built parallel or perpendicular to it as to any other edge.
void GL_Path::OfferConnection(SnapEngine* engine, const Point& pointer, const Point& from, const Point& to,
                              int32_t id)
{
    Point foot;
    const double d = SegmentDistanceWithin(pointer, to, from, foot, engine->GetRadius());
    if (d < 0.0)
        return;
    engine->Offer(this, SNAPKIND_LINE, id, foot, d, std::atan2(to.y - from.y, to.x - from.x));
}

void GL_Path::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    if (!query || !engine)
        return;
    const Point pointer{query->x, query->y};
    GL_Object* previousOwner = engine->GetCatchOwner();
    engine->SetCatchOwner(this);
    int32_t n = 1;
    const Point* previousLast = nullptr;
    bool firstSegment = true;
    for (GL_Object* segment : children) {
        const Point* first = segment->GetFirstPoint();
        if (!firstSegment) {
            if (first && previousLast)
                OfferConnection(engine, pointer, *previousLast, *first, n + 1);
            ++n;
        }
        firstSegment = false;
        previousLast = segment->GetLastPoint();
        segment->Catch(query, engine, current);
    }
    if (closed) {
        const Point* pathFirst = GetFirstPoint();
        const Point* pathLast = GetLastPoint();
        if (pathFirst && pathLast)
            OfferConnection(engine, pointer, *pathLast, *pathFirst, n + 1);
    }
    engine->SetCatchOwner(previousOwner);
    // Without members the box is inverted and its handles would sit around
    // the origin, where nothing is.
    if (!children.empty())
        GL_Object::Catch(query, engine, current);
}

void GL_Path::FilterCatch(SnapCandidate* candidate)
{
    member_list::KeepAsOwn(this, candidate);
}

Point* GL_Path::GetFirstPoint()
{
    return children.empty() ? nullptr : children.front()->GetFirstPoint();
}

Point* GL_Path::GetLastPoint()
{
    return children.empty() ? nullptr : children.back()->GetLastPoint();
}

int32_t GL_Path::GetAttributeLock(int16_t inherit)
{
    (void)inherit;
    return ATTRLOCK_PATH;
}

void GL_Path::Add(GL_Object* segment)
{
    if (!segment)
        return;
    if (collecting) {
        // The segment still sits in its layer: only listed, not adopted.
        children.push_back(segment);
        ChildrenChanged();
        if (const Point* last = segment->GetLastPoint())
            previewEnd = *last;
    } else {
        GL_List::Add(segment);
        segment->SetFlags(OBJFLAG_PATHMEMBER);
    }
    UpdateBBox();
}

void GL_Path::Remove(GL_Object* segment)
{
    if (segment && segment->GetParent() != this) {
        // A collected segment that was never adopted belongs to its layer:
        // taking it out of the path must leave it there.
        auto it = std::find(children.begin(), children.end(), segment);
        if (it != children.end()) {
            children.erase(it);
            ChildrenChanged();
            UpdateBBox();
            return;
        }
    }
    GL_List::Remove(segment);
    UpdateBBox();
}

void GL_Path::SetCollecting(int32_t on)
{
    collecting = on;
}

void GL_Path::AdoptSegments()
{
    for (GL_Object* segment : children) {
        segment->SetParent(this);
        segment->SetFlags(OBJFLAG_PATHMEMBER);
    }
    MarkModified();
}
