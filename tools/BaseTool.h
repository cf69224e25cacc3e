#pragma once

#include <cstdint>

#include "model/SnapCandidate.h"
#include "tools/ToolEvent.h"
#include "tools/ToolResult.h"

class GL_Object;
struct Object;

// The interface of every interactive tool. The base behaviours stay inline:
// the snapping engine in the model calls FilterCandidate and
// ReorderCandidates through this interface, and the model's tests derive
// small tools from it without linking the tools library.
class BaseTool {
public:
    virtual ~BaseTool() = default;

    virtual ToolResult Activate(Object* canvas)
    {
        (void)canvas;
        return {};
    }
    virtual ToolResult Break(Object* canvas)
    {
        (void)canvas;
        return {};
    }
    virtual Object* BuildContextMenu() { return nullptr; }
    virtual void MenuChoice(Object* item) { (void)item; }
    virtual void OptionChanged(int32_t index) { (void)index; }
    // Veto a candidate by setting its kind to 0.
    virtual void FilterCandidate(SnapCandidate* candidate) { (void)candidate; }
    // May reorder the sorted candidates; the answer is not used.
    virtual int32_t ReorderCandidates(SnapCandidate* list, int32_t count)
    {
        (void)list;
        return count;
    }
    virtual ToolResult HandleInput(ToolEvent* event, SnapCandidate* caught)
    {
        (void)event;
        (void)caught;
        return {};
    }
    virtual GL_Object* GetObject() { return nullptr; }
    virtual ToolResult SetObject(GL_Object* object)
    {
        (void)object;
        return {};
    }
};
