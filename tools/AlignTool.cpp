#include "tools/AlignTool.h"

#include <vector>

#include "ui/PrivateIds.h"
#include "model/GL_Object.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

OptionBar& AlignTool::Options()
{
    static OptionBar* const bar = OptionBar::NewAlignmentBar();
    return *bar;
}

// The chosen objects belong to the drawing; the list only refers to them.
AlignTool::~AlignTool()
{
    OptionBar::Forget(this);
}

// The bar is shared with the other canvases and may show another alignment
// than the first one; the tool takes up what the bar shows, so that what the
// user sees is what is done.
ToolResult AlignTool::Activate(Object* activeCanvas)
{
    OptionBar& bar = Options();
    bar.Show(this, activeCanvas);
    if (activeCanvas)
        canvas = activeCanvas;
    chosen.RemoveAll();
    chosenProject = nullptr;
    state = STATE_CHOOSING;
    const int32_t shown = bar.SelectedIn(1);
    mode = shown != 0 ? shown : MODE_LEFT;
    return ToolResult::Mask(KINDMASK_NO_GRID);
}

// The choice survives a break: the user may break off and carry on choosing.
ToolResult AlignTool::Break(Object* breakingCanvas)
{
    (void)breakingCanvas;
    return {};
}

Object* AlignTool::BuildContextMenu()
{
    if (chosen.IsEmpty())
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_ALIGN);
    AddMenuItem(menu, CATALOG_ALIGN_TO, MENUID_ALIGN_TO);
    return menu;
}

void AlignTool::MenuChoice(Object* item)
{
    if (MenuItemCode(item) == MENUID_ALIGN_TO)
        state = STATE_REFERENCE;
}

void AlignTool::OptionChanged(int32_t index)
{
    mode = index;
}

ToolResult AlignTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    if (!event || !IsClick(event))
        return {};
    ForgetReplacedDrawing();
    if (state == STATE_CHOOSING) {
        if (caught && caught->kind != 0 && caught->owner)
            Toggle(caught->owner);
        return {};
    }
    if (!caught || caught->kind == 0)
        return {};
    AlignTo(caught->x, caught->y);
    return ToolResult::With(TOOLRES_REDRAW);
}

GL_Object* AlignTool::GetObject()
{
    return nullptr;
}

void AlignTool::Toggle(GL_Object* object)
{
    if (chosen.Contains(object, 0))
        chosen.Remove(object);
    else
        chosen.Add(object);
    chosenProject = chosen.IsEmpty() ? nullptr : CanvasProject();
    if (canvas)
        SetAttrs(canvas, MUIA_Display_FramedObject, chosen.IsEmpty() ? nullptr : static_cast<GL_Object*>(&chosen), TAG_DONE);
}

// Each object is moved by its centre, which keeps its size; the reference
// may be a point of a chosen object, which is read before any move.
void AlignTool::AlignTo(double rx, double ry)
{
    for (GL_Object* object : chosen.GetChildren()) {
        const Point centre = object->GetCentre();
        const Point p1 = object->GetP1();
        const Point p2 = object->GetP2();
        double dx = 0.0;
        double dy = 0.0;
        switch (mode) {
        case MODE_LEFT: dx = rx - p1.x; break;
        case MODE_BOTTOM: dy = ry - p2.y; break;
        case MODE_RIGHT: dx = rx - p2.x; break;
        case MODE_TOP: dy = ry - p1.y; break;
        case MODE_H_CENTRE: dx = rx - centre.x; break;
        case MODE_V_CENTRE: dy = ry - centre.y; break;
        default: break;
        }
        object->MoveCentreTo(centre.x + dx, centre.y + dy);
    }
    chosen.RemoveAll();
    chosenProject = nullptr;
    state = STATE_CHOOSING;
    if (canvas)
        SetAttrs(canvas, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr), TAG_DONE);
}

// A load replaces the canvas's drawing with only a break to the tool, and
// the old drawing's objects go with it: a choice made in it is dropped
// unread rather than moved.
void AlignTool::ForgetReplacedDrawing()
{
    if (chosen.IsEmpty() || CanvasProject() == chosenProject)
        return;
    chosen.RemoveAll();
    chosenProject = nullptr;
    state = STATE_CHOOSING;
}

GL_Object* AlignTool::CanvasProject() const
{
    return canvas ? reinterpret_cast<GL_Object*>(XGET(canvas, MUIA_Display_Project)) : nullptr;
}

void AlignTool::Forget(GL_Object* gone)
{
    const std::vector<GL_Object*> held(chosen.GetChildren().begin(), chosen.GetChildren().end());
    for (GL_Object* object : held) {
        if (object->IsWithin(gone))
            chosen.Remove(object);
    }
    if (chosen.IsEmpty())
        chosenProject = nullptr;
}
