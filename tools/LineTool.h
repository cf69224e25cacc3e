#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"

class GL_Line;

// Draws straight lines with click, move, click: the first click fixes the
// start, the pointer drags the end and the second click fixes it. The tool
// has no options and no context menu of its own.
class LineTool : public DrawingTool {
public:
    // The mode is the last option index; nothing reads it.
    LineTool() : DrawingTool(0) {}

    ToolResult Activate(Object* canvas) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    Point GetStart() const { return start; }

private:
    void LetGoOf(GL_Object* gone) override;
    // state: 0 idle, 1 drawing
    Point start;             // the first click
    GL_Line* line = nullptr; // being drawn or last drawn; belongs to the drawing
};
