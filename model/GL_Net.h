#pragma once

#include "model/GL_Object.h"

// The grid of a project: marks drawn over the page and points offered for
// snapping. Its spacing follows the view scale of its last drawing, so that
// marks stay between about 12 and 50 pixels apart. Its parent is the
// project, whose page size bounds it, but it is not one of the project's
// children. It saves nothing and offers no box handles.
class GL_Net : public GL_Object {
public:
    static constexpr double kDefaultSpacing = 10.0;
    // Snapping looks at no more than this many spacings along each axis.
    static constexpr int32_t kMaxSnapSteps = 100;

    GL_Net() = default;
    GL_Net(const GL_Net&) = delete;

    int32_t GetType() override;
    void DrawContent(RenderBuffer* rb) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    double GetSpacing() const { return spacing; }

    // The spacing in mm for a view scale in pixels per mm: from 10 mm up or
    // down by tens until it spans 30 to 399 pixels, then a quarter of that
    // when it spans more than 50. A scale that is not a positive finite
    // number gives 0 (no grid).
    static double SpacingForScale(double scale);

private:
    // Page size of the parent project; false without one.
    bool GetPageSize(double& width, double& height);

    double spacing = kDefaultSpacing;
};
