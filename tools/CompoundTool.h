#pragma once

#include <cstdint>

#include "model/GL_SelList.h"
#include "core/Point.h"
#include "platform/Mui.h"
#include "tools/BaseTool.h"

class GL_Path;
class GL_Project;
class OptionBar;

// Combines objects of the drawing, in one of two modes.
//
// Compound mode: each click on an object toggles its choice; "Compound" in
// the context menu replaces the chosen objects by one group made of copies
// of them.
//
// Path mode: the user clicks the open ends of lines, open polygons, curves
// and arcs one after the other; each object is appended, clicked end first,
// to a path that is shown while it grows, with a rubber line to the
// pointer. Clicking the path's start again (or any used end level with it
// or plumb below it) closes and finishes the path; "End Path" finishes it
// open, "Close Path" closed. The finished path replaces the chosen objects
// in the drawing: they become its segments.
class CompoundTool : public BaseTool {
public:
    // One per radio button of the option bar.
    enum Mode : int32_t {
        MODE_COMPOUND = 1,
        MODE_PATH = 2,
    };
    enum : int32_t {
        CATALOG_MENU_COMPOUND = 137, // "Compound Object"
        CATALOG_COMPOUND = 139,      // "Compound"
        CATALOG_MENU_PATH = 140,     // "Create Path"
        CATALOG_END_PATH = 141,      // "End Path"
        CATALOG_CLOSE_PATH = 142,    // "Close Path"
    };
    // User data of the context-menu items.
    static constexpr IPTR MENUID_COMPOUND = 1;
    static constexpr IPTR MENUID_END_PATH = 2;
    static constexpr IPTR MENUID_CLOSE_PATH = 3;

    explicit CompoundTool(Object* ownerCanvas = nullptr);
    ~CompoundTool() override;
    CompoundTool(const CompoundTool&) = delete;
    CompoundTool& operator=(const CompoundTool&) = delete;

    // The class-wide option bar, shared by the compound tools of all canvases.
    static OptionBar& Options();

    ToolResult Activate(Object* canvas) override;
    ToolResult Break(Object* canvas) override;
    Object* BuildContextMenu() override;
    void MenuChoice(Object* item) override;
    void OptionChanged(int32_t index) override;
    void FilterCandidate(SnapCandidate* candidate) override;
    ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught) override;
    GL_Object* GetObject() override;
    // A chosen object or collected segment that is gone is chosen no more.
    void Forget(GL_Object* gone) override;

    // Path mode: one input event.
    ToolResult InputPath(ToolEvent* event, SnapCandidate* caught);
    // The path being built goes into the active layer in place of its
    // segments, open unless it was closed; a new empty path takes its place.
    void FinishPath();

    int32_t GetMode() const { return mode; }
    Point GetPathStart() const { return pathStart; }
    GL_SelList& Chosen() { return chosen; }
    // The path being built; the tool owns it until it is finished.
    GL_Path* GetPath() const { return path; }

private:
    void Toggle(GL_Object* object);
    void MakeGroup();
    // Appends the clicked object as the next segment, the clicked end first;
    // false when it cannot be one.
    // The point where the path under construction began.
    bool IsPathStart(const SnapCandidate& candidate) const;
    bool AppendSegment(GL_Object* object, uint32_t candidateFlags);
    // Drops the choice and the path under construction; the objects stay
    // where they are. True when a path preview was showing.
    bool Abandon(Object* onCanvas);
    void StartNewPath();
    void ShowResult(GL_Project* project, GL_Object* made);
    void Frame(GL_Object* object);
    void RefreshCanvas();
    GL_Project* CanvasProject() const;

    int32_t mode = MODE_COMPOUND;
    Point pathStart;        // the first click of the path being built
    Object* canvas = nullptr; // the canvas that owns the tool
    GL_SelList chosen;      // referred to only; the objects stay in the drawing
    GL_Path* path = nullptr; // collecting; owned until finished
};
