/*
 * Reports the line's type and leaves its children unturned by Rotate.
 */
#include "model/GL_TextLine.h"

GL_TextLine::~GL_TextLine() = default;

int32_t GL_TextLine::GetType()
{
    return OBJTYPE_TEXTLINE;
}

void GL_TextLine::Rotate(double angle)
{
    (void)angle;
}
