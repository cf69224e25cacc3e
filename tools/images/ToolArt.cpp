/*
 * Holds one small drawing function for each picture and a table that pairs it with the picture's
 * file name; the image maker walks through that table and calls each function with a fresh
 * painter. A function builds a path, paints it and goes on to the next, so whatever is painted
 * later covers what came before, and the dots for clicks come last, on top of the lines they mark.
 * Coordinates are written out by hand, so a point that appears both in a shape and in its marks
 * has to be changed in both places.
 */
#include "tools/images/ToolArt.h"

#include <cmath>

#include "tools/images/IconPainter.h"

// Each picture is drawn on a 24-pixel grid. Shapes a tool makes are blue
// with a light fill, the points a click places are red dots, construction
// lines are green and dashed, anything else is grey or dark.

namespace {

using P = IconPainter;

constexpr double kLine = 1.5; // outline width of shapes
constexpr double kThin = 0.8; // helper lines
constexpr double kPi = 3.14159265358979323846;

// Uses the angles of IconPainter::Arc, so a point lies on the arc drawn with the same centre and
// radius: OnCircle(12, 12, 9, 90) is (12, 3).
Point OnCircle(double cx, double cy, double r, double degrees)
{
    double t = degrees * kPi / 180.0;
    return {cx + r * std::cos(t), cy - r * std::sin(t)};
}

// ---------------------------------------------------------------- tool bar

void DrawRect(P& p)
{
    p.Rect(4, 6, 20, 18);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

void DrawCircle(P& p)
{
    p.Circle(12, 12, 8);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

void DrawBezier(P& p)
{
    // Both handles are gathered in one path and painted before the curve, which then covers their
    // ends. They join the curve's end points to its control points below.
    p.Polyline({{3, 19}, {6, 4}}, false);
    p.Polyline({{21, 5}, {18, 20}}, false);
    p.Stroke(P::kHelper, kThin);
    p.Bezier({3, 19}, {6, 4}, {18, 20}, {21, 5});
    p.Stroke(P::kShape, kLine);
    p.Square(6, 4);
    p.Square(18, 20);
    p.Dot(3, 19);
    p.Dot(21, 5);
}

void DrawArc(P& p)
{
    // The angle falls from 180 to 0, so the arc climbs from (3, 16) over (12, 7) and comes down at
    // (21, 16).
    p.Arc(12, 16, 9, 180, 0);
    p.Stroke(P::kShape, kLine);
    p.Dot(3, 16);
    p.Dot(21, 16);
}

void DrawLine(P& p)
{
    p.Polyline({{4, 20}, {20, 4}}, false);
    p.Stroke(P::kShape, kLine);
    p.Dot(4, 20);
    p.Dot(20, 4);
}

void DrawPoly(P& p)
{
    p.Polyline({{4, 18}, {6, 5}, {15, 3}, {20, 12}, {13, 20}}, true);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
    // The corners repeat those of the outline above and must change with them.
    for (Point v : {Point{4, 18}, Point{6, 5}, Point{15, 3}, Point{20, 12}, Point{13, 20}})
        p.Dot(v.x, v.y);
}

void DrawEdit(P& p)
{
    p.Polyline({{7, 2.5}, {7, 19}, {10.8, 15.4}, {13.6, 21.5}, {16.3, 20.3}, {13.5, 14.2}, {18.8, 14}}, true);
    // The white fill matters because the finished picture has a transparent background, which
    // would otherwise show through the pointer.
    p.FillAndStroke(P::kPaper, P::kInk, 1.2);
}

void DrawCompound(P& p)
{
    // The frame is painted first, leaving the two members on top; the circle in turn covers a
    // corner of the rectangle.
    p.Rect(2.5, 3.5, 21.5, 20.5);
    p.Dashed(P::kHelper, kThin, 2, 1.5);
    p.Rect(5, 10, 14, 18);
    p.FillAndStroke(P::kFill, P::kShape, 1.2);
    p.Circle(15, 10, 4.5);
    p.FillAndStroke(P::kFill, P::kShape, 1.2);
}

void DrawConstruct(P& p)
{
    p.Polyline({{1, 16}, {23, 16}}, false);
    p.Dashed(P::kGuide, 1.2, 3, 1.5);
    p.Polyline({{4, 23}, {19, 1}}, false);
    p.Dashed(P::kGuide, 1.2, 3, 1.5);
    p.Dot(9.45, 16);
}

void DrawAlign(P& p)
{
    p.Rect(4, 5, 18, 9);
    p.FillAndStroke(P::kFill, P::kShape, 1.0);
    p.Rect(4, 10.5, 13, 14.5);
    p.FillAndStroke(P::kFill, P::kShape, 1.0);
    p.Rect(4, 16, 20, 20);
    p.FillAndStroke(P::kFill, P::kShape, 1.0);
    // Painted last so that the dark line covers the left outlines of the three bars, which all
    // start at x 4.
    p.Polyline({{3.5, 2.5}, {3.5, 22.5}}, false);
    p.Stroke(P::kInk, 1.4);
}

// ---------------------------------------------------------------- rectangle tool

void DrawRectTwoPoints(P& p)
{
    p.Rect(4, 6, 20, 18);
    p.Stroke(P::kShape, kLine);
    p.Dot(4, 6);
    p.Dot(20, 18);
}

void DrawRectCentre(P& p)
{
    p.Rect(4, 6, 20, 18);
    p.Stroke(P::kShape, kLine);
    // The centre (12, 12) lies midway between (4, 6) and (20, 18), so this line is half of the
    // diagonal.
    p.Polyline({{12, 12}, {20, 18}}, false);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
    p.Dot(12, 12);
    p.Dot(20, 18);
}

void DrawRectSquare(P& p)
{
    p.Rect(5, 5, 19, 19);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
    // Equal-length marks on two sides.
    p.Polyline({{12, 3}, {12, 7}}, false);
    // Each mark is 4 long and centred on its side: the first crosses the top at y 5, this one the
    // right side at x 19.
    p.Polyline({{17, 12}, {21, 12}}, false);
    p.Stroke(P::kInk, 1.0);
}

// ---------------------------------------------------------------- polygon tool

void DrawPolyOpen(P& p)
{
    p.Polyline({{3, 19}, {7, 6}, {13, 15}, {17, 4}, {21, 12}}, false);
    p.Stroke(P::kShape, kLine);
    for (Point v : {Point{3, 19}, Point{7, 6}, Point{13, 15}, Point{17, 4}, Point{21, 12}})
        p.Dot(v.x, v.y);
}

// The corners must come in order around the outline; a joins c and b joins d, so a swapped pair
// would draw sides in place of diagonals.
void Diagonals(P& p, Point a, Point b, Point c, Point d)
{
    p.Polyline({a, c}, false);
    p.Polyline({b, d}, false);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
}

void DrawKite(P& p)
{
    // The side corners sit a third of the way down, at y 9 between 3 and 21, which makes the upper
    // two sides shorter than the lower two.
    p.Polyline({{12, 3}, {18, 9}, {12, 21}, {6, 9}}, true);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
    Diagonals(p, {12, 3}, {18, 9}, {12, 21}, {6, 9});
}

void DrawRhombus(P& p)
{
    // The side corners lie at half height, so all four sides have the same length, unlike those of
    // the kite.
    p.Polyline({{12, 3}, {19, 12}, {12, 21}, {5, 12}}, true);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
    Diagonals(p, {12, 3}, {19, 12}, {12, 21}, {5, 12});
}

void DrawParallelogram(P& p)
{
    // The upper edge is the lower one moved 5 to the right; both are 13 long, which keeps the
    // slanted sides parallel.
    p.Polyline({{3, 18}, {8, 6}, {21, 6}, {16, 18}}, true);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

void DrawRegularPolygon(P& p)
{
    Point v[6];
    // Starting at 90 degrees puts the first corner at the top, (12, 3), where the radius line and
    // its dot end.
    for (int i = 0; i < 6; ++i)
        v[i] = OnCircle(12, 12, 9, 90 + 60 * i);
    // Polyline takes a braced list, not an array, so another number of corners means changing this
    // line as well as the loop.
    p.Polyline({v[0], v[1], v[2], v[3], v[4], v[5]}, true);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
    p.Polyline({{12, 12}, v[0]}, false);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
    p.Dot(12, 12);
    p.Dot(v[0].x, v[0].y);
}

// ---------------------------------------------------------------- curve tool

void DrawBezierFourClicks(P& p)
{
    p.Polyline({{3, 19}, {5, 4}}, false);
    p.Polyline({{21, 6}, {19, 21}}, false);
    p.Stroke(P::kHelper, kThin);
    p.Bezier({3, 19}, {5, 4}, {19, 21}, {21, 6});
    p.Stroke(P::kShape, kLine);
    p.Square(5, 4);
    p.Square(19, 21);
    p.Dot(3, 19);
    p.Dot(21, 6);
}

void DrawBezierOneHandle(P& p)
{
    p.Polyline({{12, 3}, {21, 17}}, false);
    p.Stroke(P::kHelper, kThin);
    // The first two control points coincide, so the start has no handle of its own and the curve
    // sets off straight towards (12, 3).
    p.Bezier({3, 19}, {3, 19}, {12, 3}, {21, 17});
    p.Stroke(P::kShape, kLine);
    p.Square(12, 3);
    p.Dot(3, 19);
    p.Dot(21, 17);
}

void DrawSpline(P& p)
{
    p.Spline({{3, 17}, {8, 6}, {15, 17}, {21, 6}});
    p.Stroke(P::kShape, kLine);
    for (Point v : {Point{3, 17}, Point{8, 6}, Point{15, 17}, Point{21, 6}})
        p.Dot(v.x, v.y);
}

// ---------------------------------------------------------------- circle tool

void DrawCircleCentre(P& p)
{
    p.Circle(12, 12, 8.5);
    p.Stroke(P::kShape, kLine);
    // The radius line and the dot share this point, so both follow a change of the angle.
    Point rim = OnCircle(12, 12, 8.5, 40);
    p.Polyline({{12, 12}, rim}, false);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
    p.Dot(12, 12);
    p.Dot(rim.x, rim.y);
}

void DrawCircleThreePoints(P& p)
{
    p.Circle(12, 12, 8.5);
    p.Stroke(P::kShape, kLine);
    // The three angles are 120 degrees apart, which spreads the dots evenly; 270 is the lowest
    // point, (12, 20.5).
    for (double angle : {150.0, 30.0, 270.0}) {
        Point rim = OnCircle(12, 12, 8.5, angle);
        p.Dot(rim.x, rim.y);
    }
}

void DrawEllipse(P& p)
{
    // The tilt lifts the right end to about (21.1, 7.8). The turned ellipse with its outline stays
    // about 10 from the centre at the widest, inside the picture.
    p.Ellipse(12, 12, 10, 5.5, 25);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

// ---------------------------------------------------------------- arc tool

void DrawArcCentre(P& p)
{
    Point from = OnCircle(6, 18, 14, 0);
    Point to = OnCircle(6, 18, 14, 75);
    // One line through the centre draws both radii, from the arc's start to its end.
    p.Polyline({from, {6, 18}, to}, false);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
    p.Arc(6, 18, 14, 0, 75);
    p.Stroke(P::kShape, kLine);
    p.Dot(6, 18);
    p.Dot(from.x - 0.5, from.y);
    p.Dot(to.x, to.y);
}

void DrawArcThreePoints(P& p)
{
    // Falling from 170 to 10 takes the arc over the top, where the middle dot sits at 90 degrees,
    // (12, 8).
    p.Arc(12, 17, 9, 170, 10);
    p.Stroke(P::kShape, kLine);
    for (double angle : {170.0, 90.0, 10.0}) {
        Point rim = OnCircle(12, 17, 9, angle);
        p.Dot(rim.x, rim.y);
    }
}

void DrawArcChord(P& p)
{
    p.Arc(12, 15, 9, 160, 20);
    // Closing adds the chord. Both ends lie 20 degrees above the horizontal, so it is level;
    // without it the outline would stay open along the bottom.
    p.Close();
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

void DrawArcPie(P& p)
{
    p.MoveTo(5, 19);
    // Passing false draws a line from the centre to the arc's start at (20, 19), and Close adds
    // the second radius. Starting afresh at the arc would lose the centre and leave a chord
    // instead.
    p.Arc(5, 19, 15, 0, 70, false);
    p.Close();
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

// ---------------------------------------------------------------- edit tool

void DrawMove(P& p)
{
    // The four shafts start at the same point, so together they form a cross with a head at each
    // end.
    p.Arrow(12, 12, 12, 2, P::kInk, false);
    p.Arrow(12, 12, 12, 22, P::kInk, false);
    p.Arrow(12, 12, 2, 12, P::kInk, false);
    p.Arrow(12, 12, 22, 12, P::kInk, false);
}

// Must be called before the arrow is drawn, since its fill would cover the shaft.
void GreyBox(P& p)
{
    p.Rect(6, 6, 18, 18);
    p.FillAndStroke(P::kFill, P::kHelper, kThin);
}

void DrawSizeX(P& p)
{
    GreyBox(p);
    p.Arrow(2, 12, 22, 12, P::kInk, true);
}

void DrawSizeY(P& p)
{
    GreyBox(p);
    p.Arrow(12, 2, 12, 22, P::kInk, true);
}

void DrawSizeXY(P& p)
{
    GreyBox(p);
    p.Arrow(3, 21, 21, 3, P::kInk, true);
}

void DrawSizeProportional(P& p)
{
    p.Rect(3, 3, 21, 21);
    p.Dashed(P::kHelper, kThin, 1.5, 1);
    // The small square shares the corner (3, 21) with the dashed one and has half its side. The
    // arrow leaves its opposite corner along the diagonal, changing x and y by the same amount.
    p.Rect(3, 12, 12, 21);
    p.FillAndStroke(P::kFill, P::kShape, 1.2);
    p.Arrow(12, 12, 20, 4, P::kInk, false);
}

void DrawRotate(P& p)
{
    p.Arc(12, 12, 8, 100, 350);
    p.Stroke(P::kInk, 1.6);
    Point end = OnCircle(12, 12, 8, 350);
    p.ArrowHead(end.x + 0.4, end.y + 2.5, 0.2, 1, P::kInk);
    Point start = OnCircle(12, 12, 8, 100);
    p.Dot(start.x, start.y, P::kShape);
}

void DrawPoint(P& p)
{
    p.Polyline({{3, 18}, {8, 5}, {20, 9}, {15, 20}}, true);
    p.FillAndStroke(P::kFill, P::kHelper, 1.0);
    p.Square(8, 5, P::kHelper);
    p.Square(3, 18, P::kHelper);
    p.Square(15, 20, P::kHelper);
    // The fourth corner, (20, 9), gets this larger box centred on it in place of a grey square.
    p.Rect(17.5, 6.5, 22.5, 11.5);
    p.FillAndStroke(P::kPoint, P::kInk, 0.6);
}

void DrawClone(P& p)
{
    p.Rect(3, 3, 15, 15);
    p.FillAndStroke(P::kPaper, P::kHelper, 1.0);
    // Moved 6 right and 6 down from the first square and painted second, so it hides that square's
    // lower right corner.
    p.Rect(9, 9, 21, 21);
    p.FillAndStroke(P::kFill, P::kShape, kLine);
}

// ---------------------------------------------------------------- construction-line tool

// Even widths on whole pixels keep the straight guides crisp.
void GuideLine(P& p, Point a, Point b, double width = 2.0)
{
    // At width 2 a guide along y 9 covers y 8 to 10, exactly two rows of pixels. The dashes stay 3
    // on and 2 off at any width.
    p.Polyline({a, b}, false);
    p.Dashed(P::kGuide, width, 3, 2);
}

void DrawTangent(P& p)
{
    p.Circle(12, 15, 6);
    p.Stroke(P::kShape, kLine);
    // The circle's top is at 15 - 6 = 9, where the guide touches it. DrawTangentAtPoint puts its
    // dot there too, so the three belong together.
    GuideLine(p, {1, 9}, {23, 9});
}

void DrawPerpendicular(P& p)
{
    p.Polyline({{3, 17}, {21, 17}}, false);
    p.Stroke(P::kShape, kLine);
    GuideLine(p, {12, 1}, {12, 23});
    // Only two sides of the right-angle mark are drawn; the guide and the blue line supply the
    // others.
    p.Polyline({{12, 14}, {15, 14}, {15, 17}}, false);
    p.Stroke(P::kInk, kThin);
}

void DrawTangentAtPoint(P& p)
{
    DrawTangent(p);
    p.Dot(12, 9);
}

void DrawPerpendicularAtPoint(P& p)
{
    DrawPerpendicular(p);
    p.Dot(12, 17);
}

void DrawSlicer(P& p)
{
    // Steps of 22.5 degrees cut the quarter turn into four equal parts, with the outer guides
    // running right to (22, 21) and up to (3, 2).
    for (double angle : {0.0, 22.5, 45.0, 67.5, 90.0})
        GuideLine(p, {3, 21}, OnCircle(3, 21, 19, angle), 1.4);
    p.Dot(3, 21);
}

void DrawHorizontal(P& p)
{
    GuideLine(p, {1, 12}, {23, 12});
    p.Dot(12, 12);
}

void DrawVertical(P& p)
{
    GuideLine(p, {12, 1}, {12, 23});
    p.Dot(12, 12);
}

// ---------------------------------------------------------------- align tool

void Block(P& p, double x1, double y1, double x2, double y2)
{
    p.Rect(x1, y1, x2, y2);
    p.FillAndStroke(P::kFill, P::kShape, 1.0);
}

// Called after the blocks so that the dashed line stays visible over the edges it runs along.
void Reference(P& p, Point a, Point b)
{
    p.Polyline({a, b}, false);
    p.Dashed(P::kPoint, 1.2, 2, 1.2);
}

void DrawAlignLeft(P& p)
{
    // Both blocks begin at x 5, the position of the reference line; their widths differ so that
    // only the left edges agree.
    Block(p, 5, 5, 18, 10);
    Block(p, 5, 14, 13, 19);
    Reference(p, {5, 1}, {5, 23});
}

void DrawAlignRight(P& p)
{
    Block(p, 6, 5, 19, 10);
    Block(p, 11, 14, 19, 19);
    Reference(p, {19, 1}, {19, 23});
}

void DrawAlignTop(P& p)
{
    Block(p, 5, 5, 10, 18);
    // The shared edge is the top, y 5, with the blocks ending at different heights.
    Block(p, 14, 5, 19, 13);
    Reference(p, {1, 5}, {23, 5});
}

void DrawAlignBottom(P& p)
{
    Block(p, 5, 6, 10, 19);
    Block(p, 14, 11, 19, 19);
    Reference(p, {1, 19}, {23, 19});
}

void DrawAlignHorizontalCentre(P& p)
{
    // No edges agree here, only the middles: (5 + 19) / 2 and (8 + 16) / 2 are both 12.
    Block(p, 5, 4, 19, 9);
    Block(p, 8, 14, 16, 20);
    Reference(p, {12, 1}, {12, 23});
}

void DrawAlignVerticalCentre(P& p)
{
    // The same midpoint rule applied to y: 5 to 19 and 8 to 16 both centre on 12.
    Block(p, 4, 5, 9, 19);
    Block(p, 14, 8, 20, 16);
    Reference(p, {1, 12}, {23, 12});
}

// ---------------------------------------------------------------- compound tool

void DrawPath(P& p)
{
    p.Polyline({{3, 20}, {8, 11}}, false);
    // The curve starts and ends where the straight pieces stop, at (8, 11) and (20, 11), so a
    // single stroke paints them as one line. The dots then cover the joints.
    p.Bezier({8, 11}, {10, 3}, {20, 2}, {20, 11});
    p.Polyline({{20, 11}, {14, 20}}, false);
    p.Stroke(P::kShape, kLine);
    for (Point v : {Point{3, 20}, Point{8, 11}, Point{20, 11}, Point{14, 20}})
        p.Dot(v.x, v.y);
}

} // namespace

// The name becomes the file name as it stands, without an extension. Names must differ, since a
// later picture replaces an earlier one of the same name.
const ToolArt kToolArt[] = {
    {"rect", DrawRect},
    {"circle", DrawCircle},
    {"bezier", DrawBezier},
    {"arc", DrawArc},
    {"line", DrawLine},
    {"poly", DrawPoly},
    {"edit", DrawEdit},
    {"compound", DrawCompound},
    {"construct", DrawConstruct},
    {"align", DrawAlign},
    {"rect_2p", DrawRectTwoPoints},
    {"rect_mp", DrawRectCentre},
    {"rect_sq", DrawRectSquare},
    {"poly-o", DrawPolyOpen},
    {"kite", DrawKite},
    {"rhombus", DrawRhombus},
    {"parallelo", DrawParallelogram},
    {"regpoly", DrawRegularPolygon},
    {"bezier-1", DrawBezierFourClicks},
    {"bezier-2", DrawBezierOneHandle},
    {"bezier-sp", DrawSpline},
    {"circle_mp", DrawCircleCentre},
    {"circle_3p", DrawCircleThreePoints},
    {"ellipse", DrawEllipse},
    {"arc-m2p", DrawArcCentre},
    {"arc-3p", DrawArcThreePoints},
    {"arc-nc", DrawArcChord},
    {"arc-pc", DrawArcPie},
    {"move", DrawMove},
    {"xsize", DrawSizeX},
    {"ysize", DrawSizeY},
    {"xysize", DrawSizeXY},
    {"xyrsize", DrawSizeProportional},
    {"rotate", DrawRotate},
    {"point", DrawPoint},
    {"clone", DrawClone},
    {"tangente", DrawTangent},
    {"90c", DrawPerpendicular},
    {"tangentep", DrawTangentAtPoint},
    {"90cp", DrawPerpendicularAtPoint},
    {"slicer", DrawSlicer},
    {"horizontal", DrawHorizontal},
    {"vertical", DrawVertical},
    {"align-left", DrawAlignLeft},
    {"align-bottom", DrawAlignBottom},
    {"align-right", DrawAlignRight},
    {"align-top", DrawAlignTop},
    {"align-h-center", DrawAlignHorizontalCentre},
    {"align-v-center", DrawAlignVerticalCentre},
    {"path", DrawPath},
};

// Taken from the table itself, so a new row is written out by the image maker's loop without a
// count to adjust.
const size_t kToolArtCount = sizeof(kToolArt) / sizeof(kToolArt[0]);
