#pragma once

#include "model/GL_List.h"
#include "model/GL_TextElement.h"

// A list whose children are text elements; the base of text objects and of
// text lines.
class GL_TextElementList : public GL_List, public GL_TextElement {
public:
    GL_TextElementList() = default;
    ~GL_TextElementList() override;

    // One type for both interfaces.
    int32_t GetType() override;
    // Inserts nothing: answers the last child, index 0.
    TextPosition InsertChar(char c, const TextPosition* at) override;
    virtual TextPosition GetPosition();
};
