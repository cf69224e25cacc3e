#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/Point.h"

class RenderBuffer;

// Drawing helpers for the tool pictures. Coordinates are the pixels of the
// finished picture (0 ... kIconSize); the painter draws into a render buffer
// whose scale makes them sharper than the picture, and the caller reduces
// the result.
class IconPainter {
public:
    static constexpr int32_t kIconSize = 24;

    // The colours of the artwork, 0xAARRGGBB.
    static constexpr uint32_t kInk = 0xff303030;      // outlines of tools and arrows
    static constexpr uint32_t kShape = 0xff2a6fd6;    // the figure a tool makes
    static constexpr uint32_t kFill = 0xffbcd6f5;     // its inside
    static constexpr uint32_t kPoint = 0xffd8402c;    // points a click places
    static constexpr uint32_t kGuide = 0xff3a9a3a;    // construction lines
    static constexpr uint32_t kHelper = 0xff8a8a8a;   // helper lines, other objects
    static constexpr uint32_t kPaper = 0xffffffff;

    explicit IconPainter(RenderBuffer& target) : rb(target) {}

    // Path building.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Polyline(std::initializer_list<Point> points, bool closed);
    void Rect(double x1, double y1, double x2, double y2);
    void Circle(double cx, double cy, double r);
    // Angles in degrees, counter-clockwise on the screen, from a to b.
    void Arc(double cx, double cy, double r, double a, double b, bool moveFirst = true);
    void Ellipse(double cx, double cy, double rx, double ry, double tiltDegrees);
    void Bezier(Point p0, Point p1, Point p2, Point p3);
    void Spline(std::initializer_list<Point> points);
    void Close();

    // Painting the current path.
    void Fill(uint32_t colour);
    void Stroke(uint32_t colour, double width);
    void Dashed(uint32_t colour, double width, double dash, double gap);
    void FillAndStroke(uint32_t fill, uint32_t outline, double width);

    // Marks.
    void Dot(double x, double y, uint32_t colour = kPoint);
    void Square(double x, double y, uint32_t colour = kPoint);
    // A line with a filled head at its end, or at both ends.
    void Arrow(double x1, double y1, double x2, double y2, uint32_t colour, bool bothEnds);
    void ArrowHead(double x, double y, double dirX, double dirY, uint32_t colour);

private:
    RenderBuffer& rb;
};
