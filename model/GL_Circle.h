#pragma once

#include "model/GL_Object.h"

// A circle keeps its whole geometry in the bounding box: the centre is the
// centre of the box and the radius half its width.
class GL_Circle : public GL_Object {
public:
    GL_Circle() = default;
    GL_Circle(const GL_Circle& other) = default;
    ~GL_Circle() override = default;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void MoveCentreTo(double x, double y) override;
    // Only proportional resizing keeps it a circle.
    int32_t NeedsUniformScale(int32_t mode) override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    // Keeps the centre; a negative radius counts as its size.
    void SetRadius(double r);
    double GetRadius() const;
};
