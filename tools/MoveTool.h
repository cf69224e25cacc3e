#pragma once

#include "tools/ModifyTool.h"

// Moves the whole object so that the point where it was grabbed (the start
// point) follows the pointer. The edit tool restores the object before every
// call, so each call moves it by the whole way from the grab.
class MoveTool : public ModifyTool {
public:
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object) override;
};
