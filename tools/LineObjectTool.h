#pragma once

#include "tools/PointEditor.h"

// A point editor for lines that no object hands out (lines get the plain
// editor): it grabs and drops an end point but does not move it.
class LineObjectTool : public PointEditor {
public:
    static constexpr int32_t kGrabbed = 4;

    // The one shared editor, made on first use and kept for the program's life.
    static LineObjectTool* Shared();

    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* obj) override;
    void AddMenuItems(Object* menu) override;
};
