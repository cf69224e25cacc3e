#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"

class GL_Circle;
class GL_Ellipse;
class GL_Polygon;
class OptionBar;

// Draws circles from the centre and a point of the rim or through three
// points, and ellipses from the centre and two radii, axis-parallel or
// tilted towards the pointer. A rubber line of its own shows the first chord
// of a three-point circle until the circle can be fitted.
class CircleTool : public DrawingTool {
public:
    // The modes, in the order of their radio buttons on the option bar.
    enum Mode : int32_t {
        MODE_CENTRE = 1,
        MODE_THREE_POINTS = 2,
        MODE_ELLIPSE = 3,
    };
    // Catalog ids and item code of the ellipse mode's context menu.
    enum : int32_t {
        CATALOG_MENU_ELLIPSE = 108,
        CATALOG_TILTED = 109,
        MENU_TILTED = 1,
    };

    CircleTool();
    ~CircleTool() override;

    // The class-wide option bar, shared by the circle tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    bool IsTilted() const { return tilted != 0; }
    // The tool's own rubber line; it never enters the drawing.
    GL_Polygon* GetRubberLine() const { return rubberLine; }

private:
    void LetGoOf(GL_Object* gone) override;
    ToolResult StartFigure(GL_Object* figure, Point p);
    ToolResult CircleInput(const ToolEvent* event, Point p);
    ToolResult ThreePointInput(const ToolEvent* event, Point p);
    ToolResult EllipseInput(const ToolEvent* event, Point p);
    bool FitCircle();
    bool HasWholeFigure() const override;

    // state: 0 idle, 1 after the first click, 2 after the second
    int16_t tilted = 0;
    Point firstPoint;  // the centre in modes 1 and 3
    Point secondPoint; // mode 2
    Point thirdPoint;  // mode 2: the pointer after the second click
    bool fitted = false; // mode 2: the circle went through three points at least once
    GL_Circle* circle = nullptr;   // being drawn or last drawn; belongs to the drawing
    GL_Ellipse* ellipse = nullptr; // the same
    GL_Polygon* rubberLine = nullptr; // owned
};
