#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/DrawingTool.h"

class GL_Arc;
class GL_Polygon;
class OptionBar;

// Draws arcs from the centre and two points of the rim (optionally made
// elliptic by a further drag) or through three points; the option bar also
// chooses whether arcs are open, closed by their chord or pie slices. A
// rubber line of its own shows the first radius until the arc has an end.
class ArcTool : public DrawingTool {
public:
    enum Mode : int32_t {
        MODE_CENTRE = 1,
        MODE_THREE_POINTS = 2,
    };
    // Option bar buttons: the two modes, then the two closure toggles.
    enum Option : int32_t {
        OPTION_CENTRE = 1,
        OPTION_THREE_POINTS = 2,
        OPTION_CHORD = 3,
        OPTION_PIE = 4,
    };
    // Catalog ids and item code of the context menu.
    enum : int32_t {
        CATALOG_MENU_ARC = 110,
        CATALOG_ELLIPTIC = 111,
        MENU_ELLIPTIC = 1,
    };
    // The state after the end click of an elliptic arc.
    static constexpr int32_t kEllipticStep = 4;

    ArcTool();
    ~ArcTool() override;

    // The class-wide option bar, shared by the arc tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    int32_t GetClosure() const { return closure; }
    bool IsElliptic() const { return elliptic != 0; }
    // The tool's own rubber line; it never enters the drawing.
    GL_Polygon* GetRubberLine() const { return rubberLine; }

private:
    void LetGoOf(GL_Object* gone) override;
    ToolResult CentreInput(const ToolEvent* event, Point p);
    ToolResult ThreePointInput(const ToolEvent* event, Point p);
    ToolResult StartArc(Point p);
    void FollowEnd(Point p, bool keepSide);
    bool FitArc();
    int32_t ClosureFromBar() const;
    void ApplyClosure();
    bool HasWholeFigure() const override;
    GL_Object* Figure() override;
    void ResetSteps() override;

    // state: STEP_IDLE, one or two points fixed, or kEllipticStep
    Point firstPoint;  // the centre, or the first of three points
    Point secondPoint; // three points: where the arc ends
    Point thirdPoint;  // three points: the pointer, a point the arc passes
    double lastSweep = 0.0;
    int16_t elliptic = 0;
    int32_t closure = 0;  // ArcClosure given to new arcs
    bool fitted = false;  // three points: the arc went through them at least once
    GL_Arc* arc = nullptr;            // being drawn or last drawn; belongs to the drawing
    GL_Polygon* rubberLine = nullptr; // owned
    GL_Object* current = nullptr;     // the rubber line while it moves, else the arc
};
