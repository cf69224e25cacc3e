#pragma once

#include "model/GL_List.h"
#include "core/Point.h"

// Open figures (lines, open polygons, Bezier curves, splines, arcs) joined
// end to end into one outline, with a straight connection wherever a
// segment starts away from where the previous one ended, optionally closed.
// The path is filled and stroked once with its own style and its own fill;
// its segments keep their geometry but are not drawn by themselves.
//
// While a tool collects segments, they are listed without being adopted:
// they still belong to their layers until the tool adopts them all.
class GL_Path : public GL_List {
public:
    GL_Path();
    GL_Path(const GL_Path& other) = default;
    ~GL_Path() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;
    void MoveCentreTo(double x, double y) override;
    void UpdateBBox() override;
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void FilterCatch(SnapCandidate* candidate) override;
    Point* GetFirstPoint() override;
    Point* GetLastPoint() override;
    // The path governs its segments' style whatever is asked.
    int32_t GetAttributeLock(int16_t inherit) override;

    // Collecting: the segment is only listed and the rubber line starts at
    // its end. Otherwise it becomes a member (OBJFLAG_PATHMEMBER).
    void Add(GL_Object* segment) override;
    void Remove(GL_Object* segment) override;

    virtual void SetCollecting(int32_t on);

    void SetPreviewEnd(double x, double y) { previewEnd = {x, y}; }
    Point GetPreviewEnd() const { return previewEnd; }
    // Makes every listed segment a member; the tool calls it once it has
    // taken the collected segments out of their layers.
    void AdoptSegments();
    void SetClosed(int32_t on) { closed = static_cast<int16_t>(on); }
    int32_t IsClosed() const { return closed; }
    int32_t IsCollecting() const { return collecting; }

private:
    // Offers the straight line from a to b as the path's own, with id.
    void OfferConnection(SnapEngine* engine, const Point& pointer, const Point& a, const Point& b, int32_t id);

    int32_t collecting = 0;
    Point previewEnd;
    int16_t closed = 0;
};
