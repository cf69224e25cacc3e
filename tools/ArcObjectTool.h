#pragma once

#include "tools/PointEditor.h"

// The point editor of arcs. "Move point" on the start or end point slides
// that point along the arc's ellipse: the pointer's direction from the centre
// becomes the start or end angle, until a click drops it.
class ArcObjectTool : public PointEditor {
public:
    // The one shared editor, made on first use and kept for the program's life.
    static ArcObjectTool* Shared();

    // The point chosen in the menu stays the one to move.
    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    // Records the event and the candidate. While a point is grabbed, a move
    // slides it (MODIFY_CHANGED) and a click drops it (MODIFY_FINISHED too).
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* obj) override;
    void AddMenuItems(Object* menu) override;
    void MenuChoice(Object* item) override;

    static constexpr int32_t kGrabbed = 1;
};
