#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/GL_Object.h"
#include "model/GL_TextElement.h"

// A run of text with its font family, font size and place: the first corner
// of its box. Text is not rasterised; drawing a token only tells the
// renderer where the text would go. A token offers no snap candidates.
//
// The text lives in a buffer the token owns. Its size (the capacity) grows
// in steps of 100 bytes when a longer text is set and never shrinks, and a
// typed character is taken only while the buffer has room for it.
class GL_TextToken : public GL_TextElement, public GL_Object {
public:
    // Bytes of the family buffer, terminator included.
    static constexpr size_t kFamilySize = 100;

    GL_TextToken();
    GL_TextToken(const GL_TextToken& other);
    ~GL_TextToken() override;

    // The text interface.
    char* GetText() override;
    int32_t GetType() override;
    // Inserts c before the character at at->index, or appends it when the
    // index is at or beyond the end; ignored when the buffer is full.
    TextPosition InsertChar(char c, const TextPosition* at) override;
    // Removes the character at at->index; nothing at or beyond the end.
    virtual TextPosition DeleteChar(const TextPosition* at);
    virtual GL_TextToken* SetText(const char* newText);
    virtual char* GetFontFamily();
    virtual double GetFontSize();
    // The character index at which the edit cursor shows; -1 hides it.
    virtual void SetCursor(int32_t index);

    // The object interface.
    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    void Rotate(double angle) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    // Keeps at most kFamilySize - 1 bytes, cut at a UTF-8 character boundary.
    void SetFontFamily(const char* family);
    void SetFontSize(double size) { fontSize = size; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetCursor() const { return cursor; }
    size_t GetLength() const;

private:
    std::unique_ptr<char[]> text;
    char fontFamily[kFamilySize];
    double fontSize = 8.0;
    int32_t capacity = 0;
    int32_t cursor = -1;
};
