#pragma once

#include <cstdint>

#include "model/GL_Object.h"

// Which way an arc runs from its start angle to its end angle.
enum ArcDirection : int32_t {
    ARCDIR_NONE = 0,       // nothing derived yet: the given end points stand
    ARCDIR_INCREASING = 1, // through increasing angles
    ARCDIR_DECREASING = 2, // through decreasing angles (any other value too)
};

// How an arc is closed.
enum ArcClosure : int32_t {
    ARCCLOSE_OPEN = 0,
    ARCCLOSE_CHORD = 1, // by the straight line between its end points
    ARCCLOSE_PIE = 2,   // through the centre
};

// A piece of a tilted ellipse between a start and an end angle. An angle is
// the ellipse's parameter angle plus the tilt, so for a circular arc it is
// the direction of its point from the centre. Both angles are kept within
// 0 ... 6.283185308 whatever they are set to.
//
// Until a direction is set nothing is derived, so a creator can give the end
// points first and let them define the angles; from then on every change
// recomputes the box (sampled along the arc) and both end points.
class GL_Arc : public GL_Object {
public:
    GL_Arc();
    GL_Arc(const GL_Arc& other) = default;
    ~GL_Arc() override = default;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void MoveCentreTo(double x, double y) override;
    // Only a uniform scale keeps the angles' meaning on every arc.
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void DrawHandles(Object* display, RenderBuffer* view) override;
    ObjectTool* GetEditTool() override;

    Point* GetFirstPoint() override { return &startPoint; }
    Point* GetLastPoint() override { return &endPoint; }
    int32_t Reverse() override;

    void SetArcCentre(double x, double y);
    void SetRadiusY(double r);
    void SetRadiusX(double r);
    void SetTilt(double angle);
    void SetStartAngle(double angle);
    void SetEndAngle(double angle);
    void SetDirection(int32_t dir);
    void SetClosure(int32_t how);
    // The angle of the point becomes the start (end) angle; the stored point
    // is moved onto the arc unless no direction is set yet.
    void SetStartPoint(double x, double y);
    void SetEndPoint(double x, double y);

    double GetStartAngle() const { return startAngle; }
    double GetEndAngle() const { return endAngle; }
    double GetTilt() const { return tilt; }
    double GetRadiusY() const { return radiusY; }
    double GetRadiusX() const { return radiusX; }
    int32_t GetDirection() const { return direction; }
    int32_t GetClosure() const { return closure; }
    Point GetArcCentre() const { return centre; }
    Point GetStartPoint() const { return startPoint; }
    Point GetEndPoint() const { return endPoint; }
    // The signed angle from the start angle to `to`, the way the arc runs:
    // positive when it runs through increasing angles. 0 without a direction.
    double SweepTo(double to) const;

    // The point of the ellipse at an angle (parameter angle plus tilt).
    Point PointAt(double angle) const;
    // The angle of the ellipse point on the ray from the centre through
    // (x, y), measured in the ellipse's own scaled frame; in 0 ... 2π. With a
    // radius of 0 the plain direction of the point is taken.
    double AngleOf(double x, double y) const;
    // Box and end points from the other fields; nothing without a direction.
    void RecalcGeometry();

    // Any angle brought into 0 ... 6.283185308; non-finite ones become 0.
    static double NormalizeAngle(double angle);

private:
    // radiusY / radiusX, or 1 when that ratio means nothing.
    double AxisRatio() const;
    bool Covers(double angle) const;
    void ScaleAxes(const Point& origin, double fx, double fy);
    void GeometryChanged();

    double radiusY = 0.0;
    double radiusX = 0.0;
    double tilt = 0.0;
    double startAngle = 0.0;
    double endAngle;
    Point startPoint;
    Point endPoint;
    Point centre;
    int32_t direction = ARCDIR_NONE;
    int32_t closure = ARCCLOSE_OPEN;
};
