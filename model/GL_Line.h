#pragma once

#include "model/GL_Object.h"

// A straight line segment from its start to its end point, drawn as one
// open stroke. It has a direction (start to end), which paths and the
// compound tool follow when they chain objects end to end. Its box is always
// the box of its two end points.
//
// Every change of geometry a user makes (move, scale, rotate, reverse)
// marks the project modified; the point setters do not, since the line tool
// and the file reader use them on lines that are being made.
class GL_Line : public GL_Object {
public:
    GL_Line() = default;
    GL_Line(const GL_Line& other) = default;
    ~GL_Line() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetKind() override;
    int32_t GetType() override;
    void MoveCentreTo(double x, double y) override;
    void UpdateBBox() override;
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    // Turns both end points about the line's midpoint; the filler is not
    // turned (a line has no area to fill).
    void Rotate(double angle) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void DrawHandles(Object* display, RenderBuffer* view) override;
    Point* GetFirstPoint() override;
    Point* GetLastPoint() override;
    int32_t Reverse() override;

    virtual void SetStart(double x, double y);
    virtual void SetEnd(double x, double y);
    virtual Point GetStart();
    virtual Point GetEnd();

private:
    void OfferEndPoint(SnapEngine* engine, const Point& pointer, const Point& at, int32_t id,
                       uint32_t flag);

    Point start;
    Point end;
};
