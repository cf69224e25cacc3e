// A picture fill covers the whole shape it fills, at any zoom and scroll
// position: the picture is scaled to cover the shape's box in the picture's
// own orientation and centred on it, and every buffer pixel inside the
// outline (away from its anti-aliased rim) shows the picture pixel that
// falls there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/GL_Circle.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "render/RenderBuffer.h"
#include "test_project_support.h"

using projecttest::PixelAt;

namespace {

// Blue byte of every picture pixel; red and green say which pixel it is.
constexpr uint32_t kMarker = 0x5A;

// An opaque picture whose pixel (u, v) is 0xFF, u, v, kMarker.
GL_PictureFiller* NumberedPicture(uint32_t w, uint32_t h, double angle = 0.0)
{
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(w) * h * 4);
    for (uint32_t v = 0; v < h; ++v)
        for (uint32_t u = 0; u < w; ++u) {
            uint8_t* p = &(*pixels)[(size_t(v) * w + u) * 4];
            p[0] = 0xFF;
            p[1] = uint8_t(u);
            p[2] = uint8_t(v);
            p[3] = uint8_t(kMarker);
        }
    auto* picture = new GL_PictureFiller;
    picture->SetPicture("numbered.png", pixels, w, h, 32);
    picture->SetAngle(angle);
    return picture;
}

struct View {
    double scale, offsetX, offsetY;
};

// From far out to close in, scrolled by whole and by odd amounts, partly off
// the buffer's top left; then two close views (one picture pixel spans
// hundreds of buffer pixels) that put the given point of the shape, in
// millimetres, at buffer pixel (500, 400).
std::vector<View> ViewsAround(double x, double y)
{
    std::vector<View> views = {{1.7, 0.0, 0.0},      {4.0, 0.0, 0.0},   {4.0, 37.4, 12.9},
                               {9.3, 101.25, 55.5}, {16.0, 0.0, 0.0}, {4.0, 50.0, 43.0}};
    for (double scale : {60.0, 400.0}) views.push_back({scale, x * scale - 500.0, y * scale - 400.0});
    return views;
}

std::string Describe(const View& view)
{
    return "scale " + std::to_string(view.scale) + ", offset " + std::to_string(view.offsetX) + ", " +
           std::to_string(view.offsetY);
}

// Renders the object without outline into a white buffer at the view.
std::unique_ptr<RenderBuffer> Rendered(GL_Object& object, const View& view, int32_t size)
{
    LineStyle invisible;
    invisible.width = 0.0;
    invisible.color = 0;
    object.SetStyle(invisible);
    auto rb = std::make_unique<RenderBuffer>(size, size);
    rb->Clear(0xFFFFFFFF);
    rb->SetScale(view.scale);
    rb->SetOffsetX(view.offsetX);
    rb->SetOffsetY(view.offsetY);
    object.Render(rb.get());
    return rb;
}

// A w x h picture turned by angle, scaled so that it just covers the box of
// the given buffer points in its own orientation, and centred on that box.
class Placement {
public:
    Placement(const std::vector<Point>& points, double angle, uint32_t w, uint32_t h)
        : cosA(std::cos(angle)), sinA(std::sin(angle)), w(w), h(h)
    {
        double u1 = HUGE_VAL, v1 = HUGE_VAL, u2 = -HUGE_VAL, v2 = -HUGE_VAL;
        for (const Point& p : points) {
            const Point t = Unturned(p.x, p.y);
            u1 = std::min(u1, t.x);
            u2 = std::max(u2, t.x);
            v1 = std::min(v1, t.y);
            v2 = std::max(v2, t.y);
        }
        scale = std::max((u2 - u1) / w, (v2 - v1) / h);
        centre = {(u1 + u2) / 2, (v1 + v2) / 2};
    }

    // Whether the buffer pixel shows the picture pixel that falls on its
    // centre (give or take the sampling's rounding at a pixel's border).
    bool Shows(int32_t x, int32_t y, uint32_t pixel) const
    {
        if ((pixel >> 24) != 0xFF || (pixel & 0xFF) != kMarker) return false;
        const Point t = Unturned(x + 0.5, y + 0.5);
        return Near(int((pixel >> 16) & 0xFF), (t.x - centre.x) / scale + w / 2.0, w) &&
               Near(int((pixel >> 8) & 0xFF), (t.y - centre.y) / scale + h / 2.0, h);
    }

private:
    Point Unturned(double x, double y) const { return {x * cosA + y * sinA, -x * sinA + y * cosA}; }

    static bool Near(int index, double at, uint32_t count)
    {
        const double rounding = 0.02;
        const auto pixelOf = [count](double a) {
            return std::clamp(int(std::floor(a)), 0, int(count) - 1);
        };
        return index >= pixelOf(at - rounding) && index <= pixelOf(at + rounding);
    }

    double cosA, sinA;
    uint32_t w, h;
    double scale = 0.0;
    Point centre{0.0, 0.0};
};

// The pixels inside the shape (the inside test gets a pixel centre) that do
// not show the picture as placed; the first one is named in where.
int Misplaced(const RenderBuffer& rb, const Placement& placement, const std::function<bool(double, double)>& inside,
              std::string& where)
{
    int misses = 0;
    for (int32_t y = 0; y < rb.GetHeight(); ++y)
        for (int32_t x = 0; x < rb.GetWidth(); ++x) {
            if (!inside(x + 0.5, y + 0.5) || placement.Shows(x, y, PixelAt(rb, x, y))) continue;
            if (misses++ == 0) {
                char text[64];
                std::snprintf(text, sizeof text, "(%d, %d) = %08x", x, y, PixelAt(rb, x, y));
                where = text;
            }
        }
    return misses;
}

// How far inside a slanted or curved edge a pixel centre must lie to be
// clear of its anti-aliasing.
constexpr double kRim = 1.5;

} // namespace

TEST(PictureFillCoverage, RectangleShowsThePictureToEveryEdge)
{
    // 4:3 pictures in a 4:3 rectangle fit exactly; a square one overhangs
    // above and below by the same amount. The rectangle's corners are whole
    // pixels, so every pixel inside is fully covered.
    struct Case {
        uint32_t w, h;
    };
    const Case cases[] = {{40, 30}, {4, 3}, {20, 20}};
    for (const Case& c : cases)
        for (const View& view : ViewsAround(52.3, 44.1)) {
            GL_Rectangle r;
            r.SetCorner1(12.3, 14.1);
            r.SetCorner2(52.3, 44.1);
            r.SetFiller(NumberedPicture(c.w, c.h));
            const auto rb = Rendered(r, view, 800);
            r.DeleteFiller();
            const double left = rb->ToPixelX(12.3), right = rb->ToPixelX(52.3);
            const double top = rb->ToPixelY(14.1), bottom = rb->ToPixelY(44.1);
            const Placement placement({{left, top}, {right, bottom}}, 0.0, c.w, c.h);
            std::string where;
            EXPECT_EQ(Misplaced(*rb, placement, [&](double x, double y) {
                return x > left && x < right && y > top && y < bottom;
            }, where), 0) << c.w << " x " << c.h << " picture, " << Describe(view) << ", first at " << where;
        }
}

TEST(PictureFillCoverage, CircleIsCoveredToItsRim)
{
    for (uint32_t side : {16u, 3u})
        for (const View& view : ViewsAround(30.0 + 17.5, 28.0)) {
            GL_Circle circle;
            circle.MoveCentreTo(30.0, 28.0);
            circle.SetRadius(17.5);
            circle.SetFiller(NumberedPicture(side, side));
            const auto rb = Rendered(circle, view, 800);
            circle.DeleteFiller();
            const double cx = rb->ToPixelX(30.0), cy = rb->ToPixelY(28.0), radius = 17.5 * view.scale;
            const Placement placement({{cx - radius, cy - radius}, {cx + radius, cy + radius}}, 0.0, side, side);
            std::string where;
            EXPECT_EQ(Misplaced(*rb, placement, [&](double x, double y) {
                return std::hypot(x - cx, y - cy) < radius - kRim;
            }, where), 0) << side << " px square picture, " << Describe(view) << ", first at " << where;
        }
}

TEST(PictureFillCoverage, TurnedPictureCoversALopsidedShape)
{
    // A right triangle with a turned fill: the middle of its box on screen
    // is not the middle of its box in the picture's orientation.
    struct Case {
        double angle;
        uint32_t w, h;
    };
    const Case cases[] = {{0.7853981634, 10, 20}, {0.7853981634, 20, 10}, {0.4, 5, 12}, {-1.1, 9, 4}, {2.5, 3, 8}};
    const Point corners[3] = {{10.0, 10.0}, {60.0, 10.0}, {10.0, 60.0}};
    const std::vector<View> views = ViewsAround(35.0, 35.0);
    for (const Case& c : cases)
        for (const View& view : {views[1], views[3], views[6]}) {
            GL_Polygon triangle;
            for (const Point& p : corners) triangle.AddPoint(p.x, p.y);
            triangle.SetClosed(1);
            triangle.SetFiller(NumberedPicture(c.w, c.h, c.angle));
            const auto rb = Rendered(triangle, view, 800);
            triangle.DeleteFiller();
            std::vector<Point> pixels;
            for (const Point& p : corners) pixels.push_back({double(rb->ToPixelX(p.x)), double(rb->ToPixelY(p.y))});
            // Inside every edge by the rim (the corners run clockwise on screen).
            const auto inside = [&](double x, double y) {
                for (size_t i = 0; i < 3; ++i) {
                    const Point& a = pixels[i];
                    const Point& b = pixels[(i + 1) % 3];
                    if (((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / std::hypot(b.x - a.x, b.y - a.y) < kRim)
                        return false;
                }
                return true;
            };
            std::string where;
            EXPECT_EQ(Misplaced(*rb, Placement(pixels, c.angle, c.w, c.h), inside, where), 0)
                << c.w << " x " << c.h << " picture turned " << c.angle << ", " << Describe(view) << ", first at "
                << where;
        }
}
