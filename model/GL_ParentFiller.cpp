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
