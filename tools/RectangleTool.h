#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"

class GL_Rectangle;
class OptionBar;

// Draws axis-parallel rectangles with click, move, click: from corner to
// corner or from the centre outwards, optionally held square.
class RectangleTool : public DrawingTool {
public:
    // The modes, in the order of their radio buttons on the option bar.
    enum Mode : int32_t {
        MODE_TWO_CORNERS = 1,
        MODE_CENTRE = 2,
    };
    // Option bar buttons: the two modes, then the square toggle.
    enum Option : int32_t {
        OPTION_TWO_CORNERS = 1,
        OPTION_CENTRE = 2,
        OPTION_SQUARE = 3,
    };

    RectangleTool() : DrawingTool(MODE_TWO_CORNERS) {}

    // The class-wide option bar, shared by the rectangle tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    bool IsSquare() const { return square != 0; }

private:
    void LetGoOf(GL_Object* gone) override;
    Point PointerPoint(const ToolEvent* event) const;
    void UpdateCorners(Point p);

    // state: 0 idle, 1 drawing
    int32_t square = 0;             // the square toggle, read at activation and on its change
    Point start;                    // the first click: a corner, or the centre
    GL_Rectangle* rectangle = nullptr; // being drawn or last drawn; belongs to the drawing
};
