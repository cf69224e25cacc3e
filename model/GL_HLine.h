#pragma once

#include <cstdint>

#include "model/GL_Object.h"

// An endless guide line through a point at an angle. It exists only to be
// snapped to: it lives among its layer's construction lines, offers the
// line through its point (whether it is shown or not) and no box handles,
// and draws only the renderer's construction marks, a thin guide on the
// canvas that exports leave out.
// Its box is not used.
class GL_HLine : public GL_Object {
public:
    // How far the catch reaches to each side of the point, in millimetres.
    static constexpr double kCatchReach = 1000.0;

    GL_HLine() = default;
    GL_HLine(const GL_HLine& other) = default;
    ~GL_HLine() override;

    // A copy stays a construction line of the same class.
    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    // 0 hides the line from drawing; it still offers candidates.
    virtual void SetVisible(int flag);

    void SetPoint(double x, double y);
    Point GetPoint();
    void SetAngle(double a);
    double GetAngle();
    // The unit vector along the line, kept with the angle.
    Point GetDirection() const { return {directionX, directionY}; }
    int16_t GetVisible() const { return visible; }

protected:
    // Offers the foot of the pointer on the line through point at angle,
    // within kCatchReach of the point on either side.
    void CatchLineAt(double lineAngle, const SnapQuery* query, SnapEngine* engine);

    int16_t visible = 1;
    Point point;
    double angle = 0.0;

private:
    // The line's direction, kept with the angle: a snap asks every guide of
    // the drawing on every move, and most are far from the pointer
    // (GL_ConstructionLineList).
    double directionX = 1.0;
    double directionY = 0.0;
};
