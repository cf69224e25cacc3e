/*
 * Keeps a gradient as a vector plus an ordered stop list and passes both to the render buffer when
 * filling. SetAngle derives the vector from the angle, while SetVector replaces the vector and
 * leaves the angle alone, so the two can differ. The stop editors ignore a null stop, hold the
 * list at kMaxStops or fewer and return the filler for chaining.
 */
#include "model/GL_GradientFiller.h"

#include "model/GL_ParentFiller.h"
#include "render/RenderBuffer.h"

GL_GradientFiller::GL_GradientFiller() : stops{{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}}
{
    angle = 0.0;
}

GL_GradientFiller::~GL_GradientFiller() = default;

GL_Filler* GL_GradientFiller::Clone()
{
    return new GL_GradientFiller(*this);
}

void GL_GradientFiller::CopyTo(GL_Filler* dst)
{
    if (!dst || dst == this || dst == &sharedParentFiller)
        return;
    // Copies the angle as a plain field, not through SetAngle, so the destination's vector stays
    // as it was until the gradient branch replaces it.
    CopyBaseTo(dst);
    if (dst->GetType() == FILLTYPE_GRADIENT) {
        if (auto* gradient = dynamic_cast<GL_GradientFiller*>(dst)) {
            gradient->vector = vector;
            gradient->stops = stops;
            gradient->Update();
        }
    }
}

int32_t GL_GradientFiller::GetType()
{
    return FILLTYPE_GRADIENT;
}

void GL_GradientFiller::Fill(RenderBuffer* rb)
{
    if (rb)
        rb->FillGradient(&vector, GetStopCount(), stops.data());
}

void GL_GradientFiller::SetAngle(double a)
{
    angle = a;
    vector = GradientVectorForAngle(a, 1.0, 1.0);
    Update();
}

GL_GradientFiller* GL_GradientFiller::SetStop(unsigned i, const ColorStop* stop)
{
    if (!stop || i >= kMaxStops)
        return this;
    if (stops.size() < static_cast<size_t>(i) + 1)
        stops.resize(static_cast<size_t>(i) + 1);
    stops[i] = *stop;
    return Update();
}

GL_GradientFiller* GL_GradientFiller::InsertStop(unsigned i, const ColorStop* stop)
{
    if (!stop || stops.size() >= kMaxStops)
        return this;
    // An index past the end appends: with 2 stops, i = 9 gives position 2.
    size_t at = i < stops.size() ? i : stops.size();
    stops.insert(stops.begin() + static_cast<std::ptrdiff_t>(at), *stop);
    return Update();
}

GL_GradientFiller* GL_GradientFiller::RemoveStop(unsigned i)
{
    if (stops.empty())
        return this;
    // The empty list has returned already, so size() - 1 cannot wrap round; with 3 stops, i = 7
    // removes stop 2.
    size_t at = i < stops.size() ? i : stops.size() - 1;
    stops.erase(stops.begin() + static_cast<std::ptrdiff_t>(at));
    return Update();
}

GL_GradientFiller* GL_GradientFiller::InsertStopBeforeLast(const ColorStop* stop)
{
    if (!stop || stops.size() >= kMaxStops)
        return this;
    // Keeps the last stop last: a stop added to two lands at index 1.
    auto at = stops.empty() ? stops.end() : stops.end() - 1;
    stops.insert(at, *stop);
    return Update();
}

GL_GradientFiller* GL_GradientFiller::SetVector(const GradientVector* v)
{
    if (v)
        vector = *v;
    return Update();
}
