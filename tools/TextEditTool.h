#pragma once

#include <cstdint>

#include "model/GL_TextElement.h"
#include "tools/ObjectTool.h"

class GL_Text;
class GL_TextToken;

// Types into a text object from the keyboard: printable keys insert at the
// cursor, the cursor keys move it, backspace and delete remove characters,
// and the cursor blinks on the timer ticks. The text has one line; the
// cursor is a character index of its last token, which may lie beyond the
// end of the text (a character typed there is appended).
class TextEditTool : public ObjectTool {
public:
    // Raw key codes the editor acts on; backspace and delete on their
    // release, since their press maps to a control character.
    enum : uint32_t {
        KEY_CURSOR_RIGHT = 0x4e,
        KEY_CURSOR_LEFT = 0x4f,
        KEY_BACKSPACE_UP = 0xc1,
        KEY_DELETE_UP = 0xc6,
    };
    // The ticks of one blink: the cursor shows on the fifth and hides on
    // the tenth, about half a second each.
    static constexpr int32_t kShowTick = 5;
    static constexpr int32_t kHideTick = 10;

    TextEditTool() = default;

    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object) override;
    void AddMenuItems(Object* menu) override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    // Binds a text (anything else unbinds): its cursor starts after the first
    // character. The token that held the cursor before loses it.
    void SetObject(GL_Object* object) override;

    // Ends the editing: the token holding the cursor hides it and the editor
    // forgets the text, so nothing refers to a drawing that may go away.
    void Release();

    GL_Text* GetText() const { return text; }
    int32_t GetLine() const { return line; }
    int32_t GetColumn() const { return column; }
    int32_t GetBlinkCounter() const { return blinkCounter; }
    GL_TextToken* CurrentToken() const;

private:
    void FollowPosition();
    uint32_t KeyInput(const ToolEvent* event);
    uint32_t EditKey(uint32_t code);
    uint32_t Tick();

    GL_Text* text = nullptr;
    int32_t line = 1;
    int32_t column = 1;
    int32_t blinkCounter = 0;
    GL_TextElement* currentElement = nullptr; // the token holding the cursor
    TextPosition position;                     // where the current edit acts
};
