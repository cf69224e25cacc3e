#pragma once

#include "model/GL_TextElementList.h"

class GL_TextToken;

// A text object: a list of text tokens, all starting at the text's first
// box corner. The text tool makes one and its editor types into the last
// token. The text made its tokens and deletes those it still holds.
class GL_Text : public GL_TextElementList {
public:
    // A text of one default token at the text's first corner.
    GL_Text();
    ~GL_Text() override;
    GL_Text(const GL_Text&) = delete;
    GL_Text& operator=(const GL_Text&) = delete;

    int32_t GetType() override;
    // Moves the text's first corner and every token with it.
    void SetP1(double x, double y) override;
    // Every token saves itself; the text writes nothing of its own.
    void Save(BaseSaver* saver) override;
    // Every token takes the character at the index of at, whatever element
    // at names.
    TextPosition InsertChar(char c, const TextPosition* at) override;

    // The last token with index column; the text has one line, so line is
    // not looked at. The element is null when the last child is no token.
    virtual TextPosition FindPosition(int32_t line, int32_t column);

    // The last token, or null.
    GL_TextToken* LastToken();
};
