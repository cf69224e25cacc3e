#include "tools/TextEditTool.h"

#include "model/GL_Text.h"
#include "model/GL_TextToken.h"
#include "platform/Keymap.h"
#include "platform/Mui.h"
#include "tools/ToolEvent.h"

namespace {

constexpr char kCarriageReturn = 13;

// Printable as in the "C" locale: the space, letters, digits and
// punctuation. Characters beyond ASCII are not taken, so that the text
// stays valid UTF-8 whatever the keymap gives.
bool IsPrintable(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f;
}

} // namespace

void TextEditTool::Start(Object* canvas)
{
    (void)canvas;
}

void TextEditTool::Stop(Object* canvas)
{
    (void)canvas;
}

void TextEditTool::AddMenuItems(Object* menu)
{
    (void)menu;
}

void TextEditTool::MenuChoice(Object* item)
{
    if (item)
        (void)XGET(item, MUIA_UserData);
}

void TextEditTool::OptionChanged(int32_t index)
{
    (void)index;
}

void TextEditTool::SetObject(GL_Object* object)
{
    Release();
    text = dynamic_cast<GL_Text*>(object);
    if (text)
        text->SetFlags(OBJFLAG_TEXTCURSOR);
    column = 1;
    line = 1;
}

void TextEditTool::Release()
{
    if (GL_TextToken* token = CurrentToken()) {
        token->ClearFlags(OBJFLAG_TEXTCURSOR);
        token->SetCursor(-1);
    }
    if (text)
        text->ClearFlags(OBJFLAG_TEXTCURSOR);
    currentElement = nullptr;
    position = TextPosition{};
    blinkCounter = 0;
    text = nullptr;
}

GL_TextToken* TextEditTool::CurrentToken() const
{
    return dynamic_cast<GL_TextToken*>(currentElement);
}

uint32_t TextEditTool::Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object)
{
    (void)candidate;
    (void)object;
    if (!text || !event)
        return 0;
    FollowPosition();
    if (!CurrentToken())
        return 0;
    switch (event->eventClass) {
    case IDCMP_RAWKEY: return KeyInput(event);
    case IDCMP_INTUITICKS: return Tick();
    default: return 0;
    }
}

// The cursor is in the last token of the text; when that is another token
// than before, the cursor mark moves to it.
void TextEditTool::FollowPosition()
{
    position = text->FindPosition(line, column);
    if (position.element == currentElement)
        return;
    if (GL_TextToken* old = CurrentToken())
        old->ClearFlags(OBJFLAG_TEXTCURSOR);
    currentElement = position.element;
    if (GL_TextToken* token = CurrentToken())
        token->SetFlags(OBJFLAG_TEXTCURSOR);
}

uint32_t TextEditTool::KeyInput(const ToolEvent* event)
{
    const auto* message = static_cast<const IntuiMessage*>(event->message);
    InputEvent key{};
    key.ie_Class = IECLASS_RAWKEY;
    key.ie_SubClass = 0;
    key.ie_Code = static_cast<UWORD>(event->code & 0xffff);
    key.ie_Qualifier = static_cast<UWORD>(event->qualifier & 0xffff);
    key.ie_EventAddress = message ? message->IAddress : nullptr;
    char typed = 0;
    if (MapRawKey(&key, &typed, 1, nullptr) != 1)
        return EditKey(event->code);
    // Every key of one character counts as a change, taken or not.
    if (typed != kCarriageReturn && IsPrintable(typed)) {
        CurrentToken()->InsertChar(typed, &position);
        ++column;
    }
    return MODIFY_CHANGED;
}

uint32_t TextEditTool::EditKey(uint32_t code)
{
    GL_TextToken* token = CurrentToken();
    switch (code) {
    case KEY_CURSOR_RIGHT:
        // Not held to the text's length: a character typed beyond it is
        // appended.
        ++column;
        return MODIFY_CHANGED;
    case KEY_CURSOR_LEFT:
        if (column == 0)
            return 0;
        --column;
        return MODIFY_CHANGED;
    case KEY_BACKSPACE_UP:
        if (column == 0)
            return 0;
        --column;
        position.index = column;
        token->DeleteChar(&position);
        return MODIFY_CHANGED;
    case KEY_DELETE_UP:
        token->DeleteChar(&position);
        return MODIFY_CHANGED;
    default: return 0;
    }
}

uint32_t TextEditTool::Tick()
{
    GL_TextToken* token = CurrentToken();
    const int32_t before = blinkCounter++;
    if (before == kShowTick - 1) {
        token->SetCursor(column);
        return MODIFY_CHANGED;
    }
    if (blinkCounter >= kHideTick) {
        token->SetCursor(-1);
        blinkCounter = 0;
        return MODIFY_CHANGED;
    }
    return 0;
}
