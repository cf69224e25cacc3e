#pragma once

#include <cstdint>
#include <memory>

#include "core/Point.h"
#include "model/SnapCandidate.h"
#include "tools/BaseTool.h"

class ModifyTool;
class MoveTool;
class ObjectTool;
class OptionBar;
class RotateTool;
class SizeTool;
class SnapEngine;

// Changes existing objects: picks one and frames it, then moves, resizes or
// turns it with the modifiers, or moves, inserts, adds and deletes single
// points with the object's point editor. A modification is chosen by
// grabbing a handle or a point, by the option bar or by the context menu.
//
// While a modification runs, every step first gives the object back the
// state saved when the modification began and then applies the whole change
// from there, so no step builds on the rounding of the one before; Break in
// the middle gives the object that saved state back. The pointer shape shows
// what a click would do.
class EditTool : public BaseTool {
public:
    enum Phase : int32_t {
        EDITPHASE_IDLE = 0,
        EDITPHASE_PICKED = 2,    // an object is selected
        EDITPHASE_MODIFIER = 3,  // a modifier was chosen first
        EDITPHASE_MODIFYING = 4,
    };
    // Option bar buttons, one radio group, none preselected.
    enum Option : int32_t {
        OPTION_MOVE = 1,
        OPTION_XSIZE = 2,
        OPTION_YSIZE = 3,
        OPTION_XYSIZE = 4,
        OPTION_XYRSIZE = 5,
        OPTION_ROTATE = 6,
        OPTION_POINT = 7,
        OPTION_CLONE = 8,
    };
    // User data of the context menu's own items.
    enum MenuCode : uintptr_t {
        MENUCODE_RESIZE_PROPORTIONAL = 1,
        MENUCODE_RESIZE_FREE = 2,
        MENUCODE_ROTATE = 4,
    };
    // Catalog ids of the context menu's texts.
    enum : int32_t {
        CATALOG_MENU_EDIT = 112,
        CATALOG_RESIZE_PROPORTIONAL = 113, // "Resize (x/y)"
        CATALOG_RESIZE_FREE = 114,         // "Resize (x + y)"
        CATALOG_ROTATE = 115,
    };

    EditTool();
    ~EditTool() override;
    EditTool(const EditTool&) = delete;
    EditTool& operator=(const EditTool&) = delete;

    // The class-wide option bar, shared by the edit tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    // While an object is moved, sized or turned it offers nothing to snap
    // to: its points stand where the last step left them, a step behind the
    // pointer. While its editor drags a point, only its other points stay
    // targets; the dragged point and the outline it bends follow the pointer.
    void FilterCandidate(SnapCandidate* candidate) override;
    int32_t ReorderCandidates(SnapCandidate* list, int32_t count) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;
    ToolResult SetObject(GL_Object* object) override;
    // Editing an object that is gone ends at once, without restoring it; its
    // frame and pointer shape go.
    void Forget(GL_Object* gone) override;

    // Picking in the idle phase and after an option was chosen.
    virtual ToolResult HandleSelection(ToolEvent* event, SnapCandidate* caught);
    // Sets the pointer shape and the modifier a click would start now.
    virtual ToolResult UpdatePointer(ToolEvent* event, SnapCandidate* caught);

    int32_t GetPhase() const { return phase; }
    int32_t GetPointerType() const { return pointerType; }
    int32_t GetMenuChoice() const { return menuChoice; }
    ModifyTool* GetModifier() const { return modifier; }
    ModifyTool* GetHoverModifier() const { return hoverModifier; }
    GL_Object* GetHovered() const { return hovered; }
    GL_Object* GetSavedCopy() const { return savedCopy; }
    Point GetReferencePoint() const { return referencePoint; }
    MoveTool* GetMoveTool() const { return moveTool.get(); }
    SizeTool* GetSizeTool() const { return sizeTool.get(); }
    RotateTool* GetRotateTool() const { return rotateTool.get(); }

private:
    ObjectTool* PointEditorOf(GL_Object* object);
    void SetPhase(int32_t newPhase) { phase = newPhase; }
    void StepPhase(int32_t step);
    bool StartModifier(ModifyTool* chosen);
    void SetupModifierPoints();
    ToolResult ModifyStep(ToolEvent* event, SnapCandidate* caught);
    ToolResult GrabHovered(ToolEvent* event, SnapCandidate* caught);
    ToolResult PickInPhase(SnapCandidate* caught);
    void KeepModificationAsItStands();

    void Select(GL_Object* object);
    void Deselect();
    void TakeSavedCopy();
    void ReleaseSavedCopy();
    void RestoreFromSavedCopy();
    void Frame(GL_Object* object);
    void ShowPointer(int32_t type);
    SnapEngine* Engine();

    int32_t pointerType = 0;    // the shape last set on the canvas's window
    int32_t phase = EDITPHASE_IDLE;
    int32_t menuChoice = 0;     // code of the last context-menu choice
    SnapCandidate current;      // the candidate of the current event
    SnapCandidate grabbed;      // where the object was picked or the modification grabbed
    Point referencePoint;
    Object* canvas = nullptr;
    SnapEngine* engine = nullptr;
    ModifyTool* modifier = nullptr;      // chosen or running
    ModifyTool* hoverModifier = nullptr; // what a click would start now
    int32_t hoverSizeMode = 0;           // the size tool's mode for that click
    std::unique_ptr<MoveTool> moveTool;
    std::unique_ptr<SizeTool> sizeTool;
    std::unique_ptr<RotateTool> rotateTool;
    GL_Object* selected = nullptr;   // marked OBJFLAG_SELECTED; belongs to the drawing
    GL_Object* savedCopy = nullptr;  // owned, with a filler of its own
    GL_Object* hovered = nullptr;    // under the pointer while nothing is selected
    bool layersPrepared = false;     // the canvas holds the drawing around the modified object
};
