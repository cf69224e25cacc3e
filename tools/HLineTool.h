#pragma once

#include <cstdint>

#include "core/Point.h"
#include "tools/BaseTool.h"

class GL_HLine;
class GL_HSlicer;
class OptionBar;

// Places construction lines: parallel or perpendicular to the outline under
// the pointer, horizontal or vertical through the pointer, or, in three
// clicks (centre, first ray, last ray), a fan of rays. A preview line follows
// the pointer; a click hands it to the canvas, which adds it to the active
// layer's construction lines.
class HLineTool : public BaseTool {
public:
    // The modes, one per option bar button.
    enum Mode : int32_t {
        MODE_TANGENT = 1,
        MODE_PERPENDICULAR = 2,
        MODE_TANGENT_AT_POINT = 3,
        MODE_PERPENDICULAR_AT_POINT = 4,
        MODE_SLICER = 5,
        MODE_HORIZONTAL = 6,
        MODE_VERTICAL = 7,
    };
    enum : int32_t {
        CATALOG_MENU_SLICER = 143, // "Slicer"
        CATALOG_FULL_CIRCLE = 144, // "360°"
    };
    // User data of the "360°" menu item.
    static constexpr uint32_t MENUID_FULL_CIRCLE = 4;

    HLineTool() = default;
    ~HLineTool() override;
    HLineTool(const HLineTool&) = delete;
    HLineTool& operator=(const HLineTool&) = delete;

    // The class-wide option bar, shared by the tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;

    // One input handler per mode.
    virtual ToolResult InputTangent(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputPerpendicular(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputTangentAtPoint(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputPerpendicularAtPoint(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputHorizontal(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputVertical(ToolEvent* event, SnapCandidate* caught);
    virtual ToolResult InputSlicer(ToolEvent* event, SnapCandidate* caught);

    int32_t GetState() const { return state; }
    int32_t GetMode() const { return mode; }
    bool IsFullCircle() const { return fullCircle != 0; }
    GL_HLine* GetPreview() const { return preview; }
    GL_HSlicer* GetSlicer() const { return slicer; }

private:
    ToolResult AlongCaughtOutline(ToolEvent* event, SnapCandidate* caught, double turn);
    ToolResult AtFixedAngle(ToolEvent* event, double angle);
    ToolResult HandOverPreview();
    ToolResult HandOverSlicer();
    void StartSlicer(const ToolEvent* event);
    void DragLastRay(const ToolEvent* event);
    void NewPreview();

    // The steps of a slicer under way.
    enum SlicerStep : int32_t {
        SLICER_IDLE = 0,
        SLICER_CENTRE_PLACED = 1,
        SLICER_FIRST_RAY_PLACED = 2,
    };

    int32_t state = SLICER_IDLE;
    int32_t mode = MODE_TANGENT;
    int16_t fullCircle = 0;    // the "360°" choice
    double rememberedSweep = 0.0;
    Point centre;
    GL_HLine* preview = nullptr;  // owned until handed over
    GL_HSlicer* slicer = nullptr; // owned until handed over
};
