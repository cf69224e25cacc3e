#pragma once

#include <cstdint>
#include <vector>

#include "model/GL_PointList.h"

// The symmetric polygon: a chain of base points repeated `segments` times
// about a centre, copy k turned by k full turns / segments, the whole chain
// closed. One base point gives a regular polygon, two give a star. The box is
// that of the base points only.
//
// Moving and scaling act on the whole figure, centre and base points
// together. SetCentre alone places the centre and leaves the base points
// where they are, for creators that give the base points first.
class GL_RegPoly : public GL_PointList {
public:
    // Bounds on what a file or a tool can ask for.
    static constexpr int32_t kMaxSegments = 500;
    static constexpr int32_t kMaxBasePoints = 10000;

    GL_RegPoly() = default;
    GL_RegPoly(const GL_RegPoly& other);
    ~GL_RegPoly() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void MoveCentreTo(double x, double y) override;
    Point GetCentre() override { return centre; }
    // The figure only stays regular under a uniform scale.
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    void SetCentre(double x, double y);

    // Base point edits; refused beyond kMaxBasePoints or outside the list.
    bool AddPoint(double x, double y);
    bool SetPoint(int32_t i, double x, double y);

    // Kept within 0 ... kMaxSegments; fewer than 2 draw nothing.
    void SetSegments(int32_t count);
    int32_t GetSegments() const { return segments; }

private:
    void ScaleAxes(const Point& origin, double fx, double fy);

    Point centre;
    int32_t segments = 3;
};
