#include "model/GL_TextToken.h"

#include <cstring>

#include "model/BaseSaver.h"
#include "render/RenderBuffer.h"

namespace {

// How many bytes of text fit into maxBytes without cutting a UTF-8
// character in two.
size_t Utf8CutLength(const char* text, size_t maxBytes)
{
    size_t length = std::strlen(text);
    if (length <= maxBytes)
        return length;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
        --cut;
    return cut;
}

// Buffers grow in whole hundreds, with room for the terminator.
int32_t CapacityFor(size_t length)
{
    return static_cast<int32_t>((length / 100) * 100 + 101);
}

} // namespace

GL_TextToken::GL_TextToken()
{
    SetP1(30.0, 30.0);
    SetP2(30.0, 50.0);
    SetText("hallo");
    SetFontFamily("verdana");
}

GL_TextToken::GL_TextToken(const GL_TextToken& other)
    : GL_TextElement(other), GL_Object(other), text(new char[other.capacity]), fontSize(other.fontSize),
      capacity(other.capacity), cursor(other.cursor)
{
    std::memcpy(text.get(), other.text.get(), static_cast<size_t>(capacity));
    std::memcpy(fontFamily, other.fontFamily, sizeof fontFamily);
}

GL_TextToken::~GL_TextToken() = default;

char* GL_TextToken::GetText()
{
    return text.get();
}

int32_t GL_TextToken::GetType()
{
    return OBJTYPE_TEXTTOKEN;
}

size_t GL_TextToken::GetLength() const
{
    return text ? std::strlen(text.get()) : 0;
}

TextPosition GL_TextToken::InsertChar(char c, const TextPosition* at)
{
    const size_t length = GetLength();
    // A terminator would cut the text short.
    if (!at || c == '\0' || length + 2 >= static_cast<size_t>(capacity))
        return {};
    // Compared unsigned, so that a negative index appends as well.
    size_t index = static_cast<size_t>(static_cast<uint32_t>(at->index));
    if (index > length)
        index = length;
    char* p = text.get();
    std::memmove(p + index + 1, p + index, length - index + 1);
    p[index] = c;
    return {};
}

TextPosition GL_TextToken::DeleteChar(const TextPosition* at)
{
    const size_t length = GetLength();
    if (!at)
        return {};
    const size_t index = static_cast<size_t>(static_cast<uint32_t>(at->index));
    if (index >= length)
        return {};
    char* p = text.get();
    std::memmove(p + index, p + index + 1, length - index);
    return {};
}

GL_TextToken* GL_TextToken::SetText(const char* newText)
{
    if (!newText)
        newText = "";
    const size_t length = std::strlen(newText);
    if (!text || length > GetLength()) {
        capacity = CapacityFor(length);
        text.reset(new char[capacity]);
    }
    std::memcpy(text.get(), newText, length + 1);
    return this;
}

char* GL_TextToken::GetFontFamily()
{
    return fontFamily;
}

double GL_TextToken::GetFontSize()
{
    return fontSize;
}

void GL_TextToken::SetCursor(int32_t index)
{
    cursor = index;
}

void GL_TextToken::SetFontFamily(const char* family)
{
    if (!family)
        family = "";
    const size_t length = Utf8CutLength(family, kFamilySize - 1);
    std::memcpy(fontFamily, family, length);
    fontFamily[length] = '\0';
}

GL_Object* GL_TextToken::Clone()
{
    return new GL_TextToken(*this);
}

// The destination ends with a buffer of this token's capacity of its own.
void GL_TextToken::CopyTo(GL_Object* dst)
{
    auto* token = dynamic_cast<GL_TextToken*>(dst);
    if (!token || token == this)
        return;
    GL_Object::CopyTo(dst);
    if (token->capacity != capacity || !token->text) {
        token->text.reset(new char[capacity]);
        token->capacity = capacity;
    }
    std::memcpy(token->text.get(), text.get(), static_cast<size_t>(capacity));
    std::memcpy(token->fontFamily, fontFamily, sizeof fontFamily);
    token->fontSize = fontSize;
    token->cursor = cursor;
}

void GL_TextToken::Rotate(double angle)
{
    (void)angle;
}

// Text is always black, whatever line colour the token was given. The
// banded export paints a token on several threads at once once it has made
// it black itself (model/ExportRenderer.h), so only a colour that differs is
// written: a black token is only read while it paints.
void GL_TextToken::DrawContent(RenderBuffer* rb)
{
    if (style.color != 0xff000000u)
        style.color = 0xff000000u;
    if (!rb)
        return;
    rb->SetFont(fontFamily, fontSize);
    const Point corner = GetP1();
    const LineStyle drawnStyle = style;
    if (TestFlags(OBJFLAG_TEXTCURSOR) && cursor >= 0)
        rb->DrawTextCursor(&corner, text.get(), &drawnStyle, cursor);
    else
        rb->DrawText(&corner, text.get(), &drawnStyle);
}

void GL_TextToken::Save(BaseSaver* saver)
{
    if (saver)
        saver->SaveText(this);
}

void GL_TextToken::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    (void)query;
    (void)engine;
    (void)current;
}
