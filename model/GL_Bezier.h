#pragma once

#include "model/GL_Polygon.h"

// One cubic Bezier segment: its point list holds start, first control point,
// second control point and end, in this order. Moving, scaling, turning and
// reversing are those of the polygon family.
class GL_Bezier : public GL_Polygon {
public:
    static constexpr int32_t kControlPoints = 4;

    GL_Bezier() = default;
    GL_Bezier(const GL_Bezier& other) = default;
    ~GL_Bezier() override = default;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void DrawHandles(Object* display, RenderBuffer* view) override;
    ObjectTool* GetEditTool() override;
};
