#pragma once

#include <cstdint>
#include <memory>

#include "tools/BaseTool.h"
#include "tools/TextEditTool.h"

class GL_Text;
class OptionBar;

// Places a text object with a click and then hands every event to its
// editor, which types into the text. Activating the tool again, or breaking
// it off, ends the editing; the text stays in the drawing as it is.
//
// No canvas has a text tool among its ten; it can be added as another one.
class TextTool : public BaseTool {
public:
    enum State : int16_t {
        STATE_PLACING = 0, // the next click places a text
        STATE_TYPING = 1,  // a text is placed and receives the input
    };

    explicit TextTool(Object* ownerCanvas = nullptr);
    ~TextTool() override;
    TextTool(const TextTool&) = delete;
    TextTool& operator=(const TextTool&) = delete;

    // The class-wide option bar: the align tool's six pictures, which the
    // text tool shows but does not act on.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    int16_t GetState() const { return state; }
    TextEditTool& Editor() { return *editor; }

private:
    void EndEditing();
    void ReplaceText(GL_Text* placed);

    int16_t state = STATE_PLACING;
    Object* canvas = nullptr;
    GL_Text* text = nullptr;   // the text being edited; the drawing's once placed
    bool ownsText = true;      // the first text, made here, is never handed over
    std::unique_ptr<TextEditTool> editor;
};
