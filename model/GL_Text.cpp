/*
 * Keeps a list of text tokens that share one corner, and passes moving, saving and typing on to
 * each of them. FindPosition makes the position an editor hands back to InsertChar.
 */
#include "model/GL_Text.h"

#include "model/BaseSaver.h"
#include "model/GL_TextToken.h"

GL_Text::GL_Text()
{
    auto* token = new GL_TextToken();
    const Point corner = GetP1();
    token->SetP1(corner.x, corner.y);
    Add(token);
}

// The tokens go without a word to anyone: the text is going too, and
// whatever held it may be gone already.
GL_Text::~GL_Text()
{
    for (GL_Object* token : children)
        delete token;
    // Emptied so that the base destructors find no pointers to deleted tokens.
    children.clear();
}

int32_t GL_Text::GetType()
{
    return OBJTYPE_NONE;
}

void GL_Text::SetP1(double x, double y)
{
    GL_Object::SetP1(x, y);
    for (GL_Object* token : children)
        token->SetP1(x, y);
}

void GL_Text::Save(BaseSaver* saver)
{
    if (!saver)
        return;
    for (GL_Object* token : children)
        token->Save(saver);
}

TextPosition GL_Text::InsertChar(char c, const TextPosition* at)
{
    if (!at)
        return {};
    for (GL_Object* child : children) {
        // Children that are not tokens are skipped. Each token limits the index to its own length,
        // so index 9 appends to "hallo".
        if (auto* token = dynamic_cast<GL_TextToken*>(child)) {
            const TextPosition copy = *at;
            token->InsertChar(c, &copy);
        }
    }
    return {};
}

TextPosition GL_Text::FindPosition(int32_t line, int32_t column)
{
    (void)line;
    TextPosition position;
    position.element = LastToken();
    // Not checked against the token's length.
    position.index = column;
    return position;
}

GL_TextToken* GL_Text::LastToken()
{
    return children.empty() ? nullptr : dynamic_cast<GL_TextToken*>(children.back());
}
