#pragma once

#include <cstdint>
#include <vector>

#include "core/ColorStop.h"
#include "model/GL_Filler.h"
#include "model/Geometry.h"

// A linear gradient fill: a vector in the unit square of the filled box
// ((0, 0) its top left, (1, 1) its bottom right) and colour stops along it.
// It is stored, edited and saved; the renderer draws nothing for it.
class GL_GradientFiller : public GL_Filler {
public:
    // No stop list grows beyond this, whatever a caller asks.
    static constexpr unsigned kMaxStops = 65536;

    GL_GradientFiller();
    GL_GradientFiller(const GL_GradientFiller& other) = default;
    ~GL_GradientFiller() override;

    GL_Filler* Clone() override;
    // Into another gradient filler: the common settings, the vector and the
    // stops. Into a filler of another class only the common settings; never
    // into the shared parent filler.
    void CopyTo(GL_Filler* dst) override;
    int32_t GetType() override;
    void Fill(RenderBuffer* rb) override;
    // The vector follows the angle: the line through the centre of the unit
    // square in that direction, from edge to edge.
    void SetAngle(double a) override;

    // Stop i becomes *stop; a shorter list first grows with zero stops.
    GL_GradientFiller* SetStop(unsigned i, const ColorStop* stop);
    // Puts *stop at position i (at the end when i lies beyond it).
    GL_GradientFiller* InsertStop(unsigned i, const ColorStop* stop);
    // Removes stop i (the last one when i lies beyond the end).
    GL_GradientFiller* RemoveStop(unsigned i);
    GL_GradientFiller* InsertStopBeforeLast(const ColorStop* stop);
    GL_GradientFiller* SetVector(const GradientVector* v);

    GradientVector GetVector() const { return vector; }
    int32_t GetStopCount() const { return static_cast<int32_t>(stops.size()); }
    // Stop i, or a zero stop when i lies beyond the end.
    ColorStop GetStop(unsigned i) const { return i < stops.size() ? stops[i] : ColorStop{}; }

    // The hook every change ends with.
    GL_GradientFiller* Update() { return this; }

private:
    GradientVector vector{0.0, 0.0, 1.0, 0.0};
    std::vector<ColorStop> stops;
};
