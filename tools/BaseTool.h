#pragma once

#include <cstdint>

#include "model/SnapCandidate.h"
#include "model/SnapFilter.h"
#include "tools/ToolEvent.h"
#include "tools/ToolResult.h"

class GL_Object;
struct Object;

// The ten tools of a canvas by their index, which is also the position of
// their button in the drawing window's tool bar.
enum ToolIndex : int32_t {
    TOOLINDEX_RECTANGLE = 1,
    TOOLINDEX_CIRCLE = 2,
    TOOLINDEX_BEZIER = 3,
    TOOLINDEX_ARC = 4,
    TOOLINDEX_LINE = 5,
    TOOLINDEX_POLYGON = 6,
    TOOLINDEX_EDIT = 7,
    TOOLINDEX_COMPOUND = 8,
    TOOLINDEX_CONSTRUCT = 9,
    TOOLINDEX_ALIGN = 10,
};

// The snap kind masks tools answer at activation. No candidate kind is 8, so
// KINDMASK_ALL keeps every kind; KINDMASK_NO_GRID drops grid points.
enum ToolKindMask : uint32_t {
    KINDMASK_ALL = 8,
    KINDMASK_NO_GRID = SNAPKIND_GRID,
};

// The interface of every interactive tool. A canvas owns one instance of each
// of its tools, keeps one current and hands it every input event; the tool
// answers with a ToolResult that the canvas applies.
//
// The base behaviours stay inline and the class holds no data. A tool is its
// canvas's SnapFilter: the snapping engine in the model calls
// FilterCandidate and ReorderCandidates (model/SnapFilter.h) of the current
// tool.
//
// Conventions every tool keeps (see tools/OptionBar.h):
// - Activate shows the tool's option bar through OptionBar::Show, or, for a
//   tool without options, calls OptionBar::ShowNone; so the bars know which
//   tool is current in which canvas. The destructor calls
//   OptionBar::Forget(this).
// - A tool that is drawing when one of its modes is changed finishes or
//   discards the object first, so that no mode works on an object another
//   mode started.
class BaseTool : public SnapFilter {
public:
    ~BaseTool() override = default;

    // The tool becomes current in the canvas (at setup and on a tool change).
    virtual ToolResult Activate(Object* canvas)
    {
        (void)canvas;
        return {};
    }
    // Abort what is under way (tool change, the menu's "Break", a load).
    virtual ToolResult Break(Object* canvas)
    {
        (void)canvas;
        return {};
    }
    // The tool's own menu for the canvas's context menu, made anew each time;
    // null lets the canvas make its "Tool" menu (tools/ToolMenu.h).
    virtual Object* BuildContextMenu() { return nullptr; }
    // Any item of the context menu was chosen, "Break" included.
    virtual void MenuChoice(Object* item) { (void)item; }
    // The button with this 1-based index of the tool's option bar changed.
    virtual void OptionChanged(int32_t index) { (void)index; }
    // One input event. caught is the engine's current catch, never null from
    // a canvas (owner null and kind 0 when nothing is caught).
    virtual ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught)
    {
        (void)event;
        (void)caught;
        return {};
    }
    // The object being drawn or edited (the canvas's MUIA_Display_Object).
    virtual GL_Object* GetObject() { return nullptr; }
    // MUIA_Display_Object was set on the canvas.
    virtual ToolResult SetObject(GL_Object* object)
    {
        (void)object;
        return {};
    }
    // The object has left the drawing (and may be deleted next): the tool
    // lets go of it and of everything inside it, and ends what it was doing
    // with it. The canvas tells all of its tools.
    virtual void Forget(GL_Object* gone) { (void)gone; }
};
