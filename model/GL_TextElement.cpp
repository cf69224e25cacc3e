/*
 * Gives fallback answers, so a derived element overrides only what it supports.
 */
#include "model/GL_TextElement.h"

char* GL_TextElement::GetText()
{
    return nullptr;
}

int32_t GL_TextElement::GetType()
{
    return 0;
}

TextPosition GL_TextElement::InsertChar(char c, const TextPosition* at)
{
    (void)c;
    (void)at;
    return {};
}
