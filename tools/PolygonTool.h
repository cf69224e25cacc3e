#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"

class GL_Polygon;
class GL_RegPoly;
class OptionBar;

// What the next click does to a free polygon, a regular polygon or a spline:
// the check items of the tools' context menus.
enum NextClickAction : int32_t {
    NEXTCLICK_ADD = 1,
    NEXTCLICK_END = 2,
    NEXTCLICK_CLOSE = 4,
};

// Draws free polygons point by point, kites, rhombi and parallelograms from
// a first diagonal and a third point, and regular polygons whose rotated
// copies the mouse wheel adds or takes away while drawing.
class PolygonTool : public DrawingTool {
public:
    // The modes, in the order of their radio buttons on the option bar.
    enum Mode : int32_t {
        MODE_FREE = 1,
        MODE_KITE = 2,
        MODE_RHOMBUS = 3,
        MODE_PARALLELOGRAM = 4,
        MODE_REGULAR = 5,
    };
    // Catalog ids of the context menu.
    enum : int32_t {
        CATALOG_MENU_POLYGON = 96,
        CATALOG_ADD_POINT = 97,
        CATALOG_END_POLYGON = 98,
        CATALOG_CLOSE_POLYGON = 99,
    };
    static constexpr int32_t kMinSegments = 2;
    static constexpr int32_t kMaxSegments = 500;

    PolygonTool() : DrawingTool(MODE_FREE) {}

    // The class-wide option bar, shared by the polygon tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    int32_t GetNextClick() const { return nextClick; }
    int32_t GetSegmentCount() const { return segments; }

private:
    void LetGoOf(GL_Object* gone) override;
    ToolResult FreeInput(const ToolEvent* event, Point p);
    ToolResult QuadInput(const ToolEvent* event, Point p);
    ToolResult RegularInput(const ToolEvent* event, Point p);
    ToolResult WheelInput(const ToolEvent* event);
    ToolResult StartPolygon(Point p, bool closed);
    void PlaceSecondDiagonal(Point p);
    bool HasWholeFigure() const override;
    void ResetSteps() override;

    // state: the fixed points (free, regular) or the step reached
    int32_t nextClick = NEXTCLICK_ADD;
    int32_t segments = 3; // the wheel's count, kept from one regular polygon to the next
    double axisAngle = 0.0; // rhombus: direction of the first diagonal
    Point centre;           // kite, rhombus, parallelogram: the first click
    GL_Polygon* polygon = nullptr;      // modes 1-4: being drawn or last drawn; belongs to the drawing
    GL_RegPoly* regularPolygon = nullptr; // mode 5: the same
};
