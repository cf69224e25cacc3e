/*
 * Setters compare addresses, not types, so a clone of the shared marker reports the same type yet
 * accepts colour and angle changes.
 */
#include "model/GL_ParentFiller.h"

GL_ParentFiller sharedParentFiller;

GL_Filler* GL_ParentFiller::Clone()
{
    return new GL_ParentFiller(*this);
}

int32_t GL_ParentFiller::GetType()
{
    return FILLTYPE_PARENT;
}

GL_Filler* GL_ParentFiller::SetColor(uint32_t color)
{
    if (this != &sharedParentFiller)
        GL_Filler::SetColor(color);
    // Also returned when the colour was ignored.
    return this;
}

void GL_ParentFiller::Rotate(double delta)
{
    if (this != &sharedParentFiller)
        GL_Filler::Rotate(delta);
}

void GL_ParentFiller::SetAngle(double a)
{
    if (this != &sharedParentFiller)
        GL_Filler::SetAngle(a);
}
