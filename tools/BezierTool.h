#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"
#include "tools/PolygonTool.h"

class GL_Bezier;
class GL_Spline;
class OptionBar;

// Draws a cubic Bezier segment with four clicks, either start, end and the
// two control points, or start, second control point and end with the first
// control point on the start; and splines point by point.
class BezierTool : public DrawingTool {
public:
    // The modes, in the order of their radio buttons on the option bar.
    enum Mode : int32_t {
        MODE_FOUR_CLICKS = 1,
        MODE_ONE_HANDLE = 2,
        MODE_SPLINE = 3,
    };
    // Catalog ids of the spline mode's context menu.
    enum : int32_t {
        CATALOG_MENU_SPLINE = 104,
        CATALOG_ADD_POINT = 105,
        CATALOG_END_SPLINE = 106,
        CATALOG_CLOSE_SPLINE = 107,
    };

    BezierTool() : DrawingTool(MODE_FOUR_CLICKS) {}

    // The class-wide option bar, shared by the curve tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    int32_t GetNextClick() const { return nextClick; }

private:
    void LetGoOf(GL_Object* gone) override;
    ToolResult BezierInput(const ToolEvent* event, Point p);
    ToolResult SplineInput(const ToolEvent* event, Point p);
    void PlaceBezierPoints(Point p);
    void ResetSteps() override;

    // state: 0 idle; Bezier: the clicks made; spline: the moving point
    int32_t nextClick = NEXTCLICK_ADD;
    GL_Bezier* bezier = nullptr;  // modes 1 and 2; belongs to the drawing
    GL_Spline* spline = nullptr;  // mode 3; belongs to the drawing
    GL_Object* current = nullptr; // the curve being drawn or last drawn
};
