#include "model/GL_Circle.h"

#include <cmath>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

GL_Object* GL_Circle::Clone() { return new GL_Circle(*this); }

void GL_Circle::CopyTo(GL_Object* dst) { GL_Object::CopyTo(dst); }

int32_t GL_Circle::GetType() { return OBJTYPE_CIRCLE; }

double GL_Circle::GetRadius() const { return std::fabs(GetBox().x2 - GetBox().x1) / 2; }

void GL_Circle::MoveCentreTo(double x, double y) {
    const double r = GetRadius();
    SetP1(x - r, y - r);
    SetP2(x + r, y + r);
    MarkModified();
}

int32_t GL_Circle::NeedsUniformScale(int32_t mode) { return mode == RESIZE_AXES ? 1 : 0; }

void GL_Circle::SetRadius(double r) {
    const Point c = GetCentre();
    SetP1(c.x - r, c.y - r);
    SetP2(c.x + r, c.y + r);
    MarkModified();
}

void GL_Circle::DrawContent(RenderBuffer* rb) {
    if (GetBox().x1 != GetBox().x2) {
        const Point c = GetCentre();
        rb->AddCircle(c.x, c.y, GetRadius());
    }
}

void GL_Circle::Save(BaseSaver* saver) { saver->SaveCircle(this); }

void GL_Circle::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    const double r = GetRadius();
    const Point c = GetCentre();
    const double dx = query->x - c.x;
    const double dy = query->y - c.y;
    // A pointer farther off than the radius beyond the outline in x or y
    // (with a margin over rounding) catches no outline point; most objects
    // of a drawing are that far, and the angle costs more than this test.
    const double reach = (r + engine->GetRadius()) * (1.0 + 1e-9);
    if (std::fabs(dx) > reach || std::fabs(dy) > reach) {
        GL_Object::Catch(query, engine, current);
        return;
    }
    const double a = VectorAngle(dx, dy);
    const double d = std::fabs(std::sqrt(dx * dx + dy * dy) - r);
    if (d < engine->GetRadius()) {
        const Point onOutline{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        engine->Offer(this, SNAPKIND_LINE, 2, onOutline, d, a + kHalfPi); // along the tangent
    }
    GL_Object::Catch(query, engine, current);
}
