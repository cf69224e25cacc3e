/*
 * Supplies neutral answers for lists of text elements, which leave typing to derived classes.
 */
#include "model/GL_TextElementList.h"

GL_TextElementList::~GL_TextElementList() = default;

int32_t GL_TextElementList::GetType()
{
    return OBJTYPE_NONE;
}

TextPosition GL_TextElementList::InsertChar(char c, const TextPosition* at)
{
    (void)c;
    (void)at;
    TextPosition last;
    // Null when the last child is no text element.
    if (!children.empty())
        last.element = dynamic_cast<GL_TextElement*>(children.back());
    return last;
}

TextPosition GL_TextElementList::GetPosition()
{
    return {};
}
