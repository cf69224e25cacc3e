#pragma once

#include "model/GL_Object.h"

// A tilted ellipse: a radius along its own x axis, one along its own y axis
// and the tilt of its x axis against the drawing's. Its box is sampled from
// the outline after every change; the centre is kept on its own, because the
// sampled box is not quite symmetric and would drag a centre derived from it
// a little further with every change.
class GL_Ellipse : public GL_Object {
public:
    GL_Ellipse() = default;
    GL_Ellipse(const GL_Ellipse& other) = default;
    ~GL_Ellipse() override = default;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void MoveCentreTo(double x, double y) override;
    Point GetCentre() override;
    // A tilted ellipse only stays one of the same tilt under a uniform scale.
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    void SetRadiusY(double r);
    void SetRadiusX(double r);
    void SetTilt(double angle);
    // Centre, both radii and the tilt at once, with one resampling of the
    // outline instead of one per setter (the file reader sets all four).
    void SetGeometry(const Point& newCentre, double newRadiusY, double newRadiusX, double newTilt);
    double GetRadiusY() const { return radiusY; }
    double GetRadiusX() const { return radiusX; }
    double GetTilt() const { return tilt; }

    // The box from 126 samples of the outline around the centre.
    void RecalcBounds();

    // True when the ellipse's own axes lie along the drawing's axes, so that
    // scaling one drawing axis scales one radius.
    static bool IsAxisAligned(double tilt);

    // Maps the ellipse (centre, radii, tilt) through x -> x0 + (x - x0) * fx,
    // y -> y0 + (y - y0) * fy. The result is the exact image, with the tilt
    // kept where the map allows it. Answers true when every point keeps its
    // parameter angle (the map has no mirror and needed no new tilt), so that
    // angles along the outline stay valid.
    static bool ScaleFrame(Point& centre, double& radiusX, double& radiusY, double& tilt,
                           const Point& origin, double fx, double fy);

private:
    void ScaleAxes(const Point& origin, double fx, double fy);
    // Turns the outline point of one sample about the centre by the tilt
    // and grows the box by it.
    void GrowBoxBySample(double cosine, double sine);

    double radiusY = 0.0;
    double radiusX = 0.0;
    double tilt = 0.0;
    Point centre;
};
