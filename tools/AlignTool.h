#pragma once

#include <cstdint>

#include "model/GL_SelList.h"
#include "tools/BaseTool.h"

class OptionBar;

// Lines objects up on a reference point: the user clicks the objects to
// align (each click toggles one), chooses "Align to" in the context menu and
// clicks the reference. Every chosen object is moved, never resized, so that
// the edge or centre line chosen on the option bar passes through the point.
class AlignTool : public BaseTool {
public:
    enum State : int32_t {
        STATE_CHOOSING = 1,
        STATE_REFERENCE = 2,
    };
    // The alignments, one per radio button of the option bar.
    enum Mode : int32_t {
        MODE_LEFT = 1,
        MODE_BOTTOM = 2,
        MODE_RIGHT = 3,
        MODE_TOP = 4,
        MODE_H_CENTRE = 5, // centres on the vertical line through the reference
        MODE_V_CENTRE = 6, // centres on the horizontal line through the reference
    };
    enum : int32_t {
        CATALOG_MENU_ALIGN = 134, // "Align"
        CATALOG_ALIGN_TO = 136,   // "Align to"
    };
    // User data of the "Align to" menu item.
    static constexpr uint32_t MENUID_ALIGN_TO = 1;

    explicit AlignTool(Object* ownerCanvas = nullptr) : canvas(ownerCanvas) {}
    ~AlignTool() override;
    AlignTool(const AlignTool&) = delete;
    AlignTool& operator=(const AlignTool&) = delete;

    // The class-wide option bar, shared by the align tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;
    // A chosen object that is gone is chosen no more.
    void Forget(GL_Object* gone) override;

    int32_t GetState() const { return state; }
    int32_t GetMode() const { return mode; }
    GL_SelList& Chosen() { return chosen; }

private:
    void Toggle(GL_Object* object);
    void AlignTo(double rx, double ry);
    void ForgetReplacedDrawing();
    GL_Object* CanvasProject() const;

    int32_t state = STATE_CHOOSING;
    int32_t mode = MODE_LEFT;
    Object* canvas = nullptr;             // the canvas that owns the tool
    GL_SelList chosen;                    // the objects to align; referred to only
    GL_Object* chosenProject = nullptr;   // the drawing the chosen objects belong to
};
