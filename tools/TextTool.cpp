#include "tools/TextTool.h"

#include "model/GL_Text.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"

TextTool::TextTool(Object* ownerCanvas)
    : canvas(ownerCanvas), text(new GL_Text()), editor(std::make_unique<TextEditTool>())
{
}

TextTool::~TextTool()
{
    OptionBar::Forget(this);
    if (ownsText)
        delete text;
}

OptionBar& TextTool::Options()
{
    static OptionBar* const bar = OptionBar::NewAlignmentBar();
    return *bar;
}

ToolResult TextTool::Activate(Object* activeCanvas)
{
    Options().Show(this, activeCanvas);
    if (activeCanvas)
        canvas = activeCanvas;
    EndEditing();
    return ToolResult::Mask(SNAPKIND_GRID);
}

// The canvas breaks its tool before it replaces or closes the drawing, so
// the editor lets go of the text here.
ToolResult TextTool::Break(Object* activeCanvas)
{
    (void)activeCanvas;
    EndEditing();
    return {};
}

Object* TextTool::BuildContextMenu()
{
    return nullptr;
}

void TextTool::MenuChoice(Object* item)
{
    (void)item;
}

void TextTool::OptionChanged(int32_t index)
{
    (void)index;
}

ToolResult TextTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    if (!event)
        return {};
    if (state == STATE_TYPING)
        return ToolResult::With(editor->Input(event, caught, text), text);
    if (!IsClick(event))
        return {};
    ReplaceText(new GL_Text());
    text->SetFlags(OBJFLAG_BUILDING);
    editor->SetObject(text);
    text->SetP1(event->x, event->y);
    state = STATE_TYPING;
    return ToolResult::With(TOOLRES_CREATED | TOOLRES_REDRAW, text);
}

GL_Object* TextTool::GetObject()
{
    return text;
}

// The text keeps its building mark: it stays in the drawing unchanged but
// for the cursor, which goes with the editor.
void TextTool::EndEditing()
{
    editor->Release();
    state = STATE_PLACING;
}

// A placed text belongs to the drawing from the moment the canvas adds it.
void TextTool::ReplaceText(GL_Text* placed)
{
    if (ownsText)
        delete text;
    text = placed;
    ownsText = false;
}
