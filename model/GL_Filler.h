#pragma once

#include <cstdint>

class RenderBuffer;

// Answers of GL_Filler::GetType. FILLTYPE_NONE stands for "no filler" at the
// callers; no filler class answers it.
enum FillType : int32_t {
    FILLTYPE_NONE = 0,
    FILLTYPE_SOLID = 1,
    FILLTYPE_PICTURE = 2,
    FILLTYPE_GRADIENT = 3,
    FILLTYPE_PARENT = 4,
};

// The fill of a drawing object: one colour. It is also the base of the
// picture, gradient and parent fillers, which keep its slot order.
class GL_Filler {
public:
    GL_Filler() = default;
    GL_Filler(const GL_Filler& other) = default;
    GL_Filler& operator=(const GL_Filler&) = delete;

    virtual ~GL_Filler();
    virtual GL_Filler* Clone();
    // Copies this filler's settings into dst, which keeps its own class. A
    // derived class copies its own fields only into a dst of its own class
    // (GetType equal) and otherwise only the fields of this base, so a
    // mismatched pair never writes past the destination.
    virtual void CopyTo(GL_Filler* dst);
    virtual int32_t GetType();
    virtual GL_Filler* SetColor(uint32_t color);
    virtual uint32_t GetColor();
    virtual void Fill(RenderBuffer* rb);
    virtual void Rotate(double delta);
    virtual void SetAngle(double a);

    // The rotation the SVG writer gives the fill's pattern.
    double GetTotalAngle() const { return extraAngle + angle; }
    double GetAngle() const { return angle; }

protected:
    // The fields every filler class shares; derived CopyTo overrides call it.
    void CopyBaseTo(GL_Filler* dst) const;

    double extraAngle = 0.0;
    double angle = 0.0;   // radians
    uint32_t colour = 0;  // 0xAARRGGBB
};
