#pragma once

#include "model/GL_Polygon.h"

// A smooth curve through its points, open or closed, drawn as a chain of
// cubic Bezier segments whose control points follow from the neighbouring
// points (render/SplineSegments.h cuts it for drawing, snapping and writing
// alike). Two points are a straight line; a closed spline needs four points
// to close. Editing and the box are those of the polygon family.
class GL_Spline : public GL_Polygon {
public:
    GL_Spline() = default;
    GL_Spline(const GL_Spline& other) = default;
    ~GL_Spline() override = default;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    // Every point, then the nearest point of each segment within reach, with
    // the segment's number as id (the segment from point j to j + 1 is j + 1,
    // the closing one the point count).
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
};
