#pragma once

#include "model/GL_Filler.h"

// The marker that an object takes the fill of the group it belongs to.
class GL_ParentFiller : public GL_Filler {
public:
    GL_ParentFiller() = default;
    GL_ParentFiller(const GL_ParentFiller& other) = default;

    GL_Filler* Clone() override;
    int32_t GetType() override;
    // The shared instance keeps colour 0 and angle 0 whatever is asked of it:
    // every filled group's members carry it. Other instances behave as the
    // base.
    GL_Filler* SetColor(uint32_t color) override;
    void Rotate(double delta) override;
    void SetAngle(double a) override;
};

// The one instance that members of filled groups carry. It belongs to the
// program: objects holding it never delete it (GL_Object::SetFiller and
// DeleteFiller only unlink it), and its Clone is an ordinary owned filler.
extern GL_ParentFiller sharedParentFiller;
