#pragma once

#include <cstdint>
#include <vector>

#include "model/GL_PointList.h"

// A figure given by an ordered list of points: an open polyline or, with its
// closed flag set, a closed polygon. Also the base of the two curve classes,
// which keep their control points in the same list.
//
// Point positions are 0-based in this interface; snap candidate ids are
// 1-based (point i is id i + 1, the segment from point j to j + 1 is id j + 1,
// the closing segment of a closed figure is id count).
class GL_Polygon : public GL_PointList {
public:
    // No list grows beyond this many points, whatever a file or a tool asks;
    // further points are refused.
    static constexpr int32_t kMaxPoints = 1000000;

    GL_Polygon();
    GL_Polygon(const GL_Polygon& other);
    ~GL_Polygon() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;

    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void DrawHandles(Object* display, RenderBuffer* view) override;
    ObjectTool* GetEditTool() override;

    // Null for an empty list; otherwise valid until the list changes.
    Point* GetFirstPoint() override;
    Point* GetLastPoint() override;
    int32_t Reverse() override;

    // Point edits. Each recomputes the box and marks the project modified
    // when it changed anything; each answers whether it did. Positions outside
    // the list are refused (SetPoint, DeletePoint) or, for InsertPoint, any
    // position beyond the end.
    bool AddPoint(double x, double y);
    bool SetPoint(int32_t i, double x, double y);
    bool DeletePoint(int32_t i);
    bool InsertPoint(int32_t i, double x, double y);

    // Does not recompute anything.
    void SetClosed(int16_t isClosed);
    int16_t IsClosed() const { return closed; }

protected:
    // The whole GL_Object part, the points and the closed flag into dst, which
    // must be of the same class; used by the curves, whose copies are total.
    void CopyAllTo(GL_Polygon* dst);
    // Point candidates of the first count points; the first and the last of
    // them carry the open-end flags when flagEnds is set.
    void CatchPoints(const Point& p, double radius, SnapEngine* engine, int32_t count,
                     bool flagEnds);
    // The nearest point of the Bezier curve over ctrl as a line candidate.
    // The 999 samples are skipped when p is out of reach of the control box,
    // which holds the whole curve, so the answer is the same.
    void CatchCurve(const Point* ctrl, int32_t n, const Point& p, double radius,
                    SnapEngine* engine, int32_t id);
    void DrawCrossesAt(Object* display, RenderBuffer* view, int32_t count);

    int16_t closed = 0;

private:
    void PointsChanged();
    void CatchSegment(const Point& p, double radius, SnapEngine* engine, SnapCandidate* current,
                      int32_t from, int32_t to, int32_t id);
    uint32_t SegmentRelation(const SnapCandidate* current, int32_t id);
};
