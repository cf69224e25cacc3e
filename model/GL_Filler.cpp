/*
 * Keeps one colour and two angles and hands the colour to the render buffer; the angles have no
 * part in the solid fill itself.
 */
#include "model/GL_Filler.h"

#include "model/GL_ParentFiller.h"

#include "render/RenderBuffer.h"

GL_Filler::~GL_Filler() = default;

GL_Filler* GL_Filler::Clone()
{
    return new GL_Filler(*this);
}

void GL_Filler::CopyTo(GL_Filler* dst)
{
    CopyBaseTo(dst);
}

void GL_Filler::CopyBaseTo(GL_Filler* dst) const
{
    // The shared parent filler belongs to every filled group: never written.
    if (!dst || dst == this || dst == &sharedParentFiller)
        return;
    dst->extraAngle = extraAngle;
    dst->angle = angle;
    dst->colour = colour;
}

int32_t GL_Filler::GetType()
{
    return FILLTYPE_SOLID;
}

GL_Filler* GL_Filler::SetColor(uint32_t color)
{
    colour = color;
    return this;
}

uint32_t GL_Filler::GetColor()
{
    return colour;
}

void GL_Filler::Fill(RenderBuffer* rb)
{
    if (rb)
        rb->Fill(colour);
}

void GL_Filler::Rotate(double delta)
{
    // Goes through the virtual SetAngle, so a derived filler that recomputes something from its
    // angle follows a turn without overriding Rotate.
    SetAngle(angle + delta);
}

void GL_Filler::SetAngle(double a)
{
    angle = a;
}
