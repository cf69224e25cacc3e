#pragma once

#include "tools/PointEditor.h"

// The point editor of arcs. It offers "Move point" but moves nothing: the
// end points of an arc follow from its angles.
class ArcObjectTool : public PointEditor {
public:
    // The one shared editor, made on first use and kept for the program's life.
    static ArcObjectTool* Shared();

    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    // Records the event and the candidate; changes nothing.
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* obj) override;
    void AddMenuItems(Object* menu) override;
};
