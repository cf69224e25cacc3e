#pragma once

#include "tools/PointEditor.h"

// The point editor of Bezier curves: drags the end and control points.
class BezierObjectTool : public PointEditor {
public:
    static constexpr int32_t kGrabbed = 1;

    // The one shared editor, made on first use and kept for the program's life.
    static BezierObjectTool* Shared();

    // The point is grabbed by the menu choice, so Start does nothing.
    void Stop(Object* canvas) override;
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* obj) override;
    // "Move point" for a point near the pointer.
    void AddMenuItems(Object* menu) override;
    void MenuChoice(Object* item) override;
};
