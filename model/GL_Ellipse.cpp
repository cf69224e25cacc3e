#include "model/GL_Ellipse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/BaseSaver.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kSampleStep = 0.05;
constexpr double kQuarterTurn = 1.5707963267948966;
// Below this the sine of twice the tilt counts as zero: the reader turns an
// untilted file ellipse into a tilt of -1.570796327, which is off by 4e-10.
constexpr double kAxisTolerance = 1e-9;

} // namespace

GL_Object* GL_Ellipse::Clone() { return new GL_Ellipse(*this); }

void GL_Ellipse::CopyTo(GL_Object* dst) {
    if (dst == nullptr || dst == this)
        return;
    GL_Object::CopyTo(dst);
    auto* target = static_cast<GL_Ellipse*>(dst);
    target->radiusY = radiusY;
    target->radiusX = radiusX;
    target->tilt = tilt;
    target->centre = centre;
}

int32_t GL_Ellipse::GetType() { return OBJTYPE_ELLIPSE; }

Point GL_Ellipse::GetCentre() { return centre; }

void GL_Ellipse::MoveCentreTo(double x, double y) {
    centre = {x, y};
    RecalcBounds();
    MarkModified();
}

void GL_Ellipse::SetRadiusY(double r) {
    radiusY = r;
    RecalcBounds();
    MarkModified();
}

void GL_Ellipse::SetRadiusX(double r) {
    radiusX = r;
    RecalcBounds();
    MarkModified();
}

void GL_Ellipse::SetTilt(double angle) {
    tilt = angle;
    RecalcBounds();
    MarkModified();
}

void GL_Ellipse::SetGeometry(const Point& newCentre, double newRadiusY, double newRadiusX, double newTilt) {
    centre = newCentre;
    radiusY = newRadiusY;
    radiusX = newRadiusX;
    tilt = newTilt;
    RecalcBounds();
    MarkModified();
}

namespace {

struct OutlineSample {
    double cosine;
    double sine;
};

// The sample angles t = 0, 0.05, 0.10, ... below kTwoPi, accumulated step by
// step as the sampling loop does, with their cosine and sine.
const std::vector<OutlineSample>& OutlineSamples() {
    static const std::vector<OutlineSample> samples = [] {
        std::vector<OutlineSample> all;
        for (double t = 0.0; t < kTwoPi; t += kSampleStep)
            all.push_back({std::cos(t), std::sin(t)});
        return all;
    }();
    return samples;
}

} // namespace

void GL_Ellipse::GrowBoxBySample(double cosine, double sine) {
    const Point untilted{centre.x + radiusX * cosine, centre.y + radiusY * sine};
    const Point p = RotatePoint(untilted, centre, tilt);
    BBox& box = EditBox();
    box.x1 = std::min(box.x1, p.x);
    box.y1 = std::min(box.y1, p.y);
    box.x2 = std::max(box.x2, p.x);
    box.y2 = std::max(box.y2, p.y);
}

// Turning every sample with RotatePoint costs four trigonometric calls per
// sample, and files and edits recompute the box all the time. A turn by a
// plain rotation matrix finds the samples that can lie on the box (those
// within a margin far above both rounding errors of the extremes), and only
// they are turned with RotatePoint: the box is the same to the last bit.
void GL_Ellipse::RecalcBounds() {
    SetBox({centre.x, centre.y, centre.x, centre.y});
    const std::vector<OutlineSample>& samples = OutlineSamples();
    const double c = std::cos(tilt), s = std::sin(tilt);
    auto turned = [&](const OutlineSample& sample) {
        const double ux = radiusX * sample.cosine, uy = radiusY * sample.sine;
        return Point{ux * c - uy * s, ux * s + uy * c};
    };
    double lowX = HUGE_VAL, lowY = HUGE_VAL, highX = -HUGE_VAL, highY = -HUGE_VAL;
    for (const OutlineSample& sample : samples) {
        const Point p = turned(sample);
        lowX = std::min(lowX, p.x);
        lowY = std::min(lowY, p.y);
        highX = std::max(highX, p.x);
        highY = std::max(highY, p.y);
    }
    const double margin =
        1e-9 * (std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(radiusX) + std::fabs(radiusY));
    const bool usable = std::isfinite(margin) && std::isfinite(lowX) && std::isfinite(lowY) &&
                        std::isfinite(highX) && std::isfinite(highY);
    for (const OutlineSample& sample : samples) {
        const Point p = turned(sample);
        if (usable && p.x > lowX + margin && p.x < highX - margin && p.y > lowY + margin && p.y < highY - margin)
            continue;
        GrowBoxBySample(sample.cosine, sample.sine);
    }
}

bool GL_Ellipse::IsAxisAligned(double tilt) { return std::fabs(std::sin(2 * tilt)) < kAxisTolerance; }

int32_t GL_Ellipse::NeedsUniformScale(int32_t mode) {
    return mode == RESIZE_AXES && !IsAxisAligned(tilt) ? 1 : 0;
}

bool GL_Ellipse::ScaleFrame(Point& c, double& rx, double& ry, double& t, const Point& origin,
                            double fx, double fy) {
    c.x = origin.x + (c.x - origin.x) * fx;
    c.y = origin.y + (c.y - origin.y) * fy;
    if (fx == fy) {
        rx *= std::fabs(fx);
        ry *= std::fabs(fx);
        return fx > 0;
    }
    if (IsAxisAligned(t)) {
        const bool ownXAlongX = std::fabs(std::cos(t)) >= std::fabs(std::sin(t));
        rx *= std::fabs(ownXAlongX ? fx : fy);
        ry *= std::fabs(ownXAlongX ? fy : fx);
        return fx > 0 && fy > 0;
    }
    // The image of a tilted ellipse under an axis scale is an ellipse whose
    // axes are the principal directions of S = A·Aᵀ, A = diag(fx, fy)·R(t)·
    // diag(rx, ry); its radii are the square roots of S along them.
    const double ct = std::cos(t), st = std::sin(t);
    const double a2 = rx * rx, b2 = ry * ry;
    const double s00 = fx * fx * (a2 * ct * ct + b2 * st * st);
    const double s11 = fy * fy * (a2 * st * st + b2 * ct * ct);
    const double s01 = fx * fy * (a2 - b2) * st * ct;
    // Of the four principal directions take the one nearest to where the old
    // own x axis went, so the tilt changes no more than the map demands.
    const double imageOfAxis = std::atan2(fy * st, fx * ct);
    double phi = imageOfAxis;
    const double spread = s00 + s11;
    if (std::fabs(s00 - s11) > 1e-12 * spread || std::fabs(s01) > 1e-12 * spread) {
        const double principal = 0.5 * std::atan2(2 * s01, s00 - s11);
        phi = principal + std::round((imageOfAxis - principal) / kQuarterTurn) * kQuarterTurn;
    }
    auto extent = [&](double a) {
        const double ca = std::cos(a), sa = std::sin(a);
        return std::sqrt(std::max(0.0, s00 * ca * ca + 2 * s01 * sa * ca + s11 * sa * sa));
    };
    rx = extent(phi);
    ry = extent(phi + kQuarterTurn);
    t = phi;
    return false;
}

void GL_Ellipse::ScaleAxes(const Point& origin, double fx, double fy) {
    ScaleFrame(centre, radiusX, radiusY, tilt, origin, fx, fy);
    RecalcBounds();
    MarkModified();
}

void GL_Ellipse::ScaleX(double x0, double f) { ScaleAxes({x0, centre.y}, f, 1.0); }

void GL_Ellipse::ScaleY(double y0, double f) { ScaleAxes({centre.x, y0}, 1.0, f); }

void GL_Ellipse::Scale(Point& origin, double f) { ScaleAxes(origin, f, f); }

void GL_Ellipse::Rotate(double angle) {
    tilt += angle;
    RecalcBounds();
    GL_Object::Rotate(angle);
}

void GL_Ellipse::DrawContent(RenderBuffer* rb) {
    rb->AddEllipse(centre.x, centre.y, radiusY, radiusX, tilt);
}

void GL_Ellipse::Save(BaseSaver* saver) { saver->SaveEllipse(this); }

// A degenerate ellipse (a radius of 0 or less) offers no outline point: the
// outline has no direction to measure along, and nothing of it is drawn.
void GL_Ellipse::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) {
    // The outline lies within the larger radius of the centre: a pointer
    // farther off than that plus the snap radius in x or y (with a margin
    // over rounding) catches nothing of it, and turning the pointer into the
    // ellipse's frame costs four trigonometric calls.
    const double reach = (std::max(radiusX, radiusY) + engine->GetRadius()) * (1.0 + 1e-9);
    const bool inReach = std::fabs(query->x - centre.x) <= reach && std::fabs(query->y - centre.y) <= reach;
    if (inReach && radiusX > 0 && radiusY > 0) {
        const Point p = RotatePoint({query->x, query->y}, centre, -tilt);
        const double k = radiusY / radiusX;
        const double a = VectorAngle(p.x - centre.x, (p.y - centre.y) / k);
        const Point q{centre.x + radiusX * std::cos(a), centre.y + radiusY * std::sin(a)};
        const double d = PointDistanceWithin(q, p, engine->GetRadius());
        if (d > 0) {
            const Point onOutline = RotatePoint(q, centre, tilt);
            engine->Offer(this, SNAPKIND_LINE, 2, onOutline, d, a);
        }
    }
    GL_Object::Catch(query, engine, current);
}
