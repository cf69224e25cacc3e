#pragma once

#include "model/GL_TextElementList.h"

// A line of text elements. Text is not turned, so neither is a line.
class GL_TextLine : public GL_TextElementList {
public:
    GL_TextLine() = default;
    ~GL_TextLine() override;

    int32_t GetType() override;
    void Rotate(double angle) override;
};
