/*
 * Turns the figures of the tool pictures into calls on one borrowed render buffer, which holds the
 * current path between calls. Callers build a path first and then paint it, while marks such as
 * Dot and Arrow do both in one call. Arc and Ellipse break their curves into short chords here;
 * Bezier and Spline hand their points to the buffer. Helpers that fill and then stroke rely on the
 * path surviving the fill.
 */
#include "tools/images/IconPainter.h"

#include <cmath>
#include <vector>

#include "core/LineStyle.h"
#include "render/RenderBuffer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kArcSteps = 48;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

} // namespace

void IconPainter::MoveTo(double x, double y)
{
    rb.MoveTo(x, y);
}

void IconPainter::LineTo(double x, double y)
{
    rb.LineTo(x, y);
}

void IconPainter::Polyline(std::initializer_list<Point> points, bool closed)
{
    std::vector<Point> list(points);
    rb.AddPolyline(list.data(), unsigned(list.size()), closed ? 1 : 0);
}

void IconPainter::Rect(double x1, double y1, double x2, double y2)
{
    Polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, true);
}

void IconPainter::Circle(double cx, double cy, double r)
{
    Arc(cx, cy, r, 0.0, 360.0);
    // The last arc point falls on the first; closing makes a join there instead of two capped
    // ends.
    Close();
}

void IconPainter::Arc(double cx, double cy, double r, double a, double b, bool moveFirst)
{
    for (int i = 0; i <= kArcSteps; ++i) {
        // The chord count is fixed whatever the span: 7.5 degrees a chord for a full circle, 1.875
        // for a quarter.
        double t = Radians(a + (b - a) * i / kArcSteps);
        double x = cx + r * std::cos(t);
        // Screen y grows downwards, so the sine is subtracted: 0 to 90 degrees runs from (cx + r,
        // cy) up to (cx, cy - r).
        double y = cy - r * std::sin(t);
        // Without moveFirst a line joins the current point to the arc's start, so an arc can
        // continue an outline.
        if (i == 0 && moveFirst)
            rb.MoveTo(x, y);
        else
            rb.LineTo(x, y);
    }
}

void IconPainter::Ellipse(double cx, double cy, double rx, double ry, double tiltDegrees)
{
    double tilt = Radians(tiltDegrees);
    for (int i = 0; i <= kArcSteps; ++i) {
        double t = 2.0 * kPi * i / kArcSteps;
        double ex = rx * std::cos(t);
        double ey = ry * std::sin(t);
        // A positive tilt turns counter-clockwise on the screen: at 90 degrees the point (rx, 0)
        // lands on (cx, cy - rx).
        double x = cx + ex * std::cos(tilt) + ey * std::sin(tilt);
        double y = cy - ex * std::sin(tilt) + ey * std::cos(tilt);
        if (i == 0)
            rb.MoveTo(x, y);
        else
            rb.LineTo(x, y);
    }
    Close();
}

void IconPainter::Bezier(Point p0, Point p1, Point p2, Point p3)
{
    Point controls[] = {p0, p1, p2, p3};
    rb.AddBezier(controls, 4);
}

void IconPainter::Spline(std::initializer_list<Point> points)
{
    std::vector<Point> list(points);
    rb.AddSpline(list.data(), unsigned(list.size()), 0);
}

void IconPainter::Close()
{
    rb.ClosePath();
}

void IconPainter::Fill(uint32_t colour)
{
    rb.Fill(colour);
}

void IconPainter::Stroke(uint32_t colour, double width)
{
    LineStyle style;
    style.width = width;
    style.join = LINEJOIN_ROUND;
    style.cap = LINECAP_ROUND;
    style.color = colour;
    rb.Stroke(&style);
}

void IconPainter::Dashed(uint32_t colour, double width, double dash, double gap)
{
    LineStyle style;
    style.width = width;
    style.join = LINEJOIN_ROUND;
    // Round caps would lengthen every dash by half the width at both ends and eat into the gaps.
    style.cap = LINECAP_FLAT;
    style.color = colour;
    // The style takes dash lengths in multiples of the line width: a dash of 3 at width 1.5 is
    // stored as 2. The width must not be zero.
    style.dashes[0] = dash / width;
    style.dashes[1] = gap / width;
    rb.Stroke(&style);
}

void IconPainter::FillAndStroke(uint32_t fill, uint32_t outline, double width)
{
    rb.Fill(fill);
    Stroke(outline, width);
}

void IconPainter::Dot(double x, double y, uint32_t colour)
{
    Circle(x, y, 1.8);
    rb.Fill(colour);
    Stroke(colour, 0.2);
}

void IconPainter::Square(double x, double y, uint32_t colour)
{
    Rect(x - 1.6, y - 1.6, x + 1.6, y + 1.6);
    rb.Fill(colour);
    Stroke(colour, 0.2);
}

void IconPainter::ArrowHead(double x, double y, double dirX, double dirY, uint32_t colour)
{
    double length = std::hypot(dirX, dirY);
    if (length == 0.0)
        return;
    double ux = dirX / length;
    double uy = dirY / length;
    constexpr double kHead = 4.0;
    constexpr double kHalfWidth = 2.6;
    // The base centre lies 4 behind the tip, the corners 2.6 to either side: tip (20, 12) pointing
    // right gives (16, 14.6) and (16, 9.4).
    double bx = x - ux * kHead;
    double by = y - uy * kHead;
    Polyline({{x, y}, {bx - uy * kHalfWidth, by + ux * kHalfWidth}, {bx + uy * kHalfWidth, by - ux * kHalfWidth}},
             true);
    rb.Fill(colour);
    Stroke(colour, 0.3);
}

void IconPainter::Arrow(double x1, double y1, double x2, double y2, uint32_t colour, bool bothEnds)
{
    // The shaft stops short of the heads so that their points stay sharp.
    double dx = x2 - x1;
    double dy = y2 - y1;
    double length = std::hypot(dx, dy);
    if (length == 0.0)
        return;
    double ux = dx / length;
    double uy = dy / length;
    double startInset = bothEnds ? 3.0 : 0.0;
    rb.MoveTo(x1 + ux * startInset, y1 + uy * startInset);
    // An inset of 3 is less than the head's length of 4, so shaft and head overlap without a gap.
    rb.LineTo(x2 - ux * 3.0, y2 - uy * 3.0);
    Stroke(colour, 1.4);
    ArrowHead(x2, y2, dx, dy, colour);
    if (bothEnds)
        ArrowHead(x1, y1, -dx, -dy, colour);
}
