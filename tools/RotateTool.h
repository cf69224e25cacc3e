#pragma once

#include "tools/ModifyTool.h"

// Turns the object about its own centre by the angle the pointer has turned
// about that centre since the grab (the start point).
class RotateTool : public ModifyTool {
public:
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object) override;
};
