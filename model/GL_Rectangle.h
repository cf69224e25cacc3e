#pragma once

#include "model/GL_Object.h"

// A rectangle given by two opposite corners and the direction of its sides.
// The other two corners are derived. Its outline is the true (possibly
// turned) rectangle; its box is the axis-parallel box of the four corners.
// The outline runs corner1, third corner, corner2, fourth corner.
//
// Every change of geometry a user makes (move, scale, rotate) marks the
// project modified; the setters do not, since the rectangle tool and the
// file reader use them on rectangles that are being made.
class GL_Rectangle : public GL_Object {
public:
    GL_Rectangle() = default;
    GL_Rectangle(const GL_Rectangle& other) = default;
    ~GL_Rectangle() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;
    void SetP1(double x, double y) override;
    void SetP2(double x, double y) override;
    void MoveCentreTo(double x, double y) override;
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    void SetCorner1(double x, double y);
    void SetCorner2(double x, double y);
    Point GetCorner1() const { return corner1; }
    Point GetCorner2() const { return corner2; }
    // Stores the angle only; the box follows at the next corner change.
    void SetAngle(double radians) { angle = radians; }
    double GetAngle() const { return angle; }
    void RecalcBounds();

    // The third and fourth corner of the turned rectangle.
    void DerivedCorners(Point& third, Point& fourth) const;

private:
    uint32_t PointRelation(const SnapCandidate* current, int32_t point) const;
    uint32_t SideRelation(const SnapCandidate* current, int32_t side) const;

    Point corner1;
    Point corner2;
    double angle = 0.0; // radians; kept as given, never brought into a range
};
