#pragma once

#include <cstdint>

#include "tools/ModifyTool.h"

// How the size tool scales.
enum SizeMode : int32_t {
    SIZEMODE_X = 1,            // the x axis only
    SIZEMODE_Y = 2,            // the y axis only
    SIZEMODE_FREE = 3,         // both axes, each by its own factor
    SIZEMODE_PROPORTIONAL = 4, // both axes by the larger of the two factors
};

// Scales the object about the end point (the point that stays in place) so
// that the start point (where it was grabbed) follows the pointer along the
// scaled axes. A pointer on the other side of the end point mirrors it.
//
// An axis on which the start point lies level with the end point has no
// factor (the box is flat there): it is left unscaled rather than scaled by
// an infinite or undefined factor. Objects that may only be scaled the same
// on both axes (circles, turned rectangles and ellipses) get one factor: the
// axis's own in SIZEMODE_X and SIZEMODE_Y, the larger one in SIZEMODE_FREE.
class SizeTool : public ModifyTool {
public:
    void SetMode(int32_t newMode) override { mode = newMode; }
    int32_t GetMode() const { return mode; }

    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object) override;

private:
    void ScaleObjectX(GL_Object* object, double px);
    void ScaleObjectY(GL_Object* object, double py);
    void ScaleObjectProportional(GL_Object* object, double px, double py);

    int32_t mode = SIZEMODE_PROPORTIONAL;
};
