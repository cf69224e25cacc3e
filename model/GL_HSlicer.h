#pragma once

#include <cstdint>

#include "model/GL_HLine.h"

// How the rays of a slicer are spread.
enum SlicerMode : uint32_t {
    HSLICER_MODE_RANGE = 0x800000,      // from the first angle to the second
    HSLICER_MODE_FULLCIRCLE = 0x1000000, // round the full circle
};

// Which way round a range slicer goes.
enum SlicerDirection : int32_t {
    SLICERDIR_DECREASING = 1, // from the second angle, increasing, to the first
    SLICERDIR_INCREASING = 2, // from the first angle, increasing, to the second
};

// A fan of guide rays from one centre (the line's point), starting at the
// line's angle. Each ray is caught along the whole line through the centre.
class GL_HSlicer : public GL_HLine {
public:
    // The most steps a slicer takes, whatever a file or the mouse wheel asks:
    // every ray is walked on each pointer move.
    static constexpr int32_t kMaxCount = 360;

    GL_HSlicer() = default;
    GL_HSlicer(const GL_HSlicer& other) = default;
    ~GL_HSlicer() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;

    void SetAngle2(double a);
    double GetAngle2();
    // Kept within 0 ... kMaxCount; below 1 the slicer has no rays.
    void SetCount(int32_t n);
    int32_t GetCount();
    void SetDirection(int32_t d);
    int32_t GetDirection();
    void SetMode(uint32_t m);
    uint32_t GetMode();

    // Calls visit(angle) for every ray, in order; the same rays are drawn.
    template <class Visit>
    void ForEachRay(Visit&& visit) const;

private:
    uint32_t mode = HSLICER_MODE_RANGE;
    int32_t count = 0;
    int32_t direction = SLICERDIR_INCREASING;
    double angle2 = 0.0;
};

template <class Visit>
void GL_HSlicer::ForEachRay(Visit&& visit) const
{
    constexpr double kTwoPi = 6.283185308;
    if (count < 1)
        return;
    const bool decreasing = direction == SLICERDIR_DECREASING;
    const double s = decreasing ? angle2 : angle;
    const double e = decreasing ? angle : angle2;
    visit(s);
    if (mode & HSLICER_MODE_RANGE) {
        if (s == e)
            return; // the end ray is the start ray
        const double span = s < e ? e - s : kTwoPi - s + e;
        const double step = span / count;
        for (int32_t i = 1; i < count; ++i)
            visit(s + i * step);
        visit(e);
    } else if (mode & HSLICER_MODE_FULLCIRCLE) {
        const double step = kTwoPi / count;
        for (int32_t i = 1; i < count; ++i)
            visit(s + i * step);
    }
}
