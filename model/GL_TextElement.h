#pragma once

#include <cstdint>

class GL_TextElement;

// A place in a text: an element and a 0-based character index in it.
struct TextPosition {
    GL_TextElement* element = nullptr;
    int32_t index = 0;
};

// The small text interface the text editor works through, so that it needs
// to know nothing of the classes that hold the text. The base answers as an
// element without text does: null, type 0, and no position.
class GL_TextElement {
public:
    virtual ~GL_TextElement() = default;

    // The element's own characters; null for lists of elements.
    virtual char* GetText();
    // The same number as GL_Object::GetType of the element.
    virtual int32_t GetType();
    virtual TextPosition InsertChar(char c, const TextPosition* at);
};
