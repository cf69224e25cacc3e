#pragma once

#include <cstdint>

#include "model/Point.h"
#include "tools/BaseTool.h"

class GL_Line;

// Draws straight lines with click, move, click: the first click fixes the
// start, the pointer drags the end and the second click fixes it. The tool
// has no options and no context menu of its own.
class LineTool : public BaseTool {
public:
    LineTool() = default;
    ~LineTool() override;
    LineTool(const LineTool&) = delete;
    LineTool& operator=(const LineTool&) = delete;

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    int32_t GetState() const { return state; }
    int32_t GetMode() const { return mode; }
    Point GetStart() const { return start; }

private:
    void FinishDrawing();

    int32_t state = 0;        // 0 idle, 1 drawing
    int32_t mode = 0;         // the last option index; nothing reads it
    Point start;              // the first click
    GL_Line* line = nullptr;  // being drawn or last drawn; belongs to the drawing
    Object* canvas = nullptr; // where the tool was activated last
};
