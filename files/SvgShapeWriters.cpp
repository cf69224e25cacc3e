#include "files/SVGSaver.h"

#include <charconv>
#include <cmath>

#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/GL_TextToken.h"
#include "model/Geometry.h"
#include "render/RenderBuffer.h"
#include "render/SplineSegments.h"

// The writers of the shapes: each element with its attributes, or inside a
// path only its path data.

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;
// Two written coordinates closer than this (user units) print alike.
constexpr double kWrittenResolution = 0.001 - 1e-9;
// How far past half a turn an arc may sweep and still count as half.
constexpr double kHalfTurnSlack = 1e-9;

double SweptAngle(GL_Arc* arc)
{
    double s = arc->GetStartAngle();
    double e = arc->GetEndAngle();
    if (arc->GetDirection() == ARCDIR_DECREASING)
        return s > e ? s - e : kTwoPi - e + s;
    return s < e ? e - s : kTwoPi - s + e;
}

// The point as a reader of the file gets it back: each coordinate written
// with three decimals in user units and read again. What the writer derives
// for other programs (the turned copies of a regular polygon, the curves of
// a spline) it derives from these, so that a drawing read from the file
// writes the very same text again.
Point AsWritten(const Point& p)
{
    auto round = [](double millimetres) {
        double units = millimetres * SVGSaver::kUserUnitsPerMm;
        if (!IsFinite(units))
            return 0.0;
        char text[400];
        std::to_chars_result result = std::to_chars(text, text + sizeof text, units, std::chars_format::fixed, 3);
        double read = 0.0;
        std::from_chars(text, result.ptr, read);
        return read / SVGSaver::kUserUnitsPerMm;
    };
    return Point{round(p.x), round(p.y)};
}

} // namespace

// ---- shapes ---------------------------------------------------------------

int32_t SVGSaver::SaveLine(GL_Line* line)
{
    Point start = line->GetStart();
    Point end = line->GetEnd();
    if (pathDepth) {
        // A line that starts away from where the path stands needs its start
        // too, or reading the data back would run the line from elsewhere.
        PutLineToUnlessCoincident(start);
        Put(" L ");
        PutUserPoint(end);
        Put("  ");
        lastPoint = end;
        return 1;
    }
    Put("    <line x1=\"");
    PutUser(start.x);
    Put("\" y1=\"");
    PutUser(start.y);
    Put("\" x2=\"");
    PutUser(end.x);
    Put("\" y2=\"");
    PutUser(end.y);
    Put("\"  \n");
    PutNameAttributes(line);
    PutStrokeAttributes();
    PutNextId();
    Put("  /> \n");
    return 1;
}

int32_t SVGSaver::SaveRectangle(GL_Rectangle* rectangle)
{
    if (pathDepth)
        return 1;
    Point c1 = rectangle->GetCorner1();
    Point c2 = rectangle->GetCorner2();
    Point p1, p3;
    rectangle->DerivedCorners(p1, p3);

    Put("    <polygon points=\"");
    PutUserPoint(c1);
    Put(", ");
    PutUserPoint(p1);
    Put(", ");
    PutUserPoint(c2);
    Put(", ");
    PutUserPoint(p3);
    Put("\" ");
    PutNameAttributes(rectangle);
    PutStrokeAttributes();
    PutNextId();
    WriteFill(rectangle->GetFiller(0), rectangle);
    // The turned corners, rounded as written, cannot give back the angle
    // exactly: the rectangle's own numbers come along.
    Put(" pq:rect=\"1\" pq:corners=\"");
    const double exact[] = {c1.x, c1.y, c2.x, c2.y, rectangle->GetAngle()};
    for (size_t i = 0; i < std::size(exact); ++i) {
        if (i > 0)
            Put(" ");
        PutExact(exact[i]);
    }
    Put("\" /> \n");
    return 1;
}

int32_t SVGSaver::SavePolygon(GL_Polygon* polygon)
{
    int32_t count = polygon->GetPointCount();
    const Point* points = polygon->GetPoints();
    if (count == 0)
        return 1;
    if (pathDepth) {
        // Where the polygon goes on from the path's point, that point is its
        // first: writing it again would make it twice as many.
        PutLineToUnlessCoincident(points[0]);
        for (int32_t i = 1; i < count; ++i) {
            Put(" L ");
            PutUserPoint(points[i]);
            Put("  ");
        }
        lastPoint = points[count - 1];
        return 1;
    }
    Put(polygon->IsClosed() ? "    <polygon points=\"" : "    <polyline points=\"");
    PutPointList(points, count);
    Put(" \" ");
    PutShapeAttributes(polygon);
    Put("  /> \n");
    return 1;
}

int32_t SVGSaver::SaveRegPoly(GL_RegPoly* regPoly)
{
    int32_t count = regPoly->GetPointCount();
    if (pathDepth || count == 0)
        return 1;
    Point centre = regPoly->GetCentre();
    int32_t segments = regPoly->GetSegments();

    Put("<pq:regpoly x=\"");
    PutUser(centre.x);
    Put("\" y=\"");
    PutUser(centre.y);
    Put("\" pq:segments=\"");
    PutInteger(segments);
    Put("\"");
    Put("  points=\"");
    PutPointList(regPoly->GetPoints(), count);
    Put(" \" ");
    PutShapeAttributes(regPoly);
    Put(" />\n");

    // Other programs see the whole figure: every copy turned about the
    // centre. A comma after the last point would make SVG readers drop the
    // whole list.
    Put("  <pq:ignore />\n");
    Put("    <polygon points=\"");
    const Point writtenCentre = AsWritten(centre);
    for (int32_t j = 0; j < segments; ++j) {
        double turn = j * kTwoPi / segments;
        for (int32_t i = 0; i < count; ++i) {
            if (j > 0 || i > 0)
                Put(", ");
            PutUserPoint(RotatePoint(AsWritten(regPoly->GetPoint(i)), writtenCentre, turn));
        }
    }
    Put(" \" ");
    PutShapeAttributes(regPoly);
    Put("  /> \n");
    Put("  <pq:ignore_end/>\n");
    return 1;
}

void SVGSaver::PutCubic(const Point& control1, const Point& control2, const Point& end)
{
    Put(" C   ");
    PutUser(control1.x);
    Put(", ");
    PutUser(control1.y);
    Put("  ");
    PutUser(control2.x);
    Put(", ");
    PutUser(control2.y);
    Put(",  ");
    PutUser(end.x);
    Put(", ");
    PutUser(end.y);
}

int32_t SVGSaver::SaveBezier(GL_Bezier* bezier)
{
    if (bezier->GetPointCount() < GL_Bezier::kControlPoints)
        return 1;
    const Point* p = bezier->GetPoints();
    auto putCubic = [this, p]() {
        PutCubic(p[1], p[2], p[3]);
        Put("  ");
    };
    if (pathDepth) {
        PutLineToUnlessCoincident(p[0]);
        putCubic();
        lastPoint = p[3];
        return 1;
    }
    Put("    <path d=\"M ");
    PutUserPoint(p[0]);
    Put("  ");
    putCubic();
    Put(" \" ");
    PutShapeAttributes(bezier);
    Put(" />\n");
    return 1;
}

void SVGSaver::PutSplinePathData(const Point* points, int32_t count, bool closed, bool endsData)
{
    const bool closes = closed && endsData && count >= 4;
    const unsigned total = SplineSegmentCount(static_cast<unsigned>(count), closed);
    unsigned written = 0;
    ForEachSplineSegment(points, static_cast<unsigned>(count), closed,
                         [&](const SplineSegment& built, int32_t, bool reversed) {
                             SplineSegment s = reversed ? ReverseSplineSegment(built) : built;
                             ++written;
                             PutCubic(s.control1, s.control2, s.end);
                             Put(closes && written == total ? " z\n " : " \n ");
                         });
}

int32_t SVGSaver::SaveSpline(GL_Spline* spline)
{
    int32_t count = spline->GetPointCount();
    const Point* points = spline->GetPoints();
    if (count == 0)
        return 1;
    if (pathDepth) {
        PutLineToUnlessCoincident(points[0]);
        if (count == 2) {
            Put(" L ");
            PutUserPoint(points[1]);
            Put("  ");
        } else {
            // Its curves run back to its start; a "z" here would close the
            // whole path.
            PutSplinePathData(points, count, spline->IsClosed() != 0, false);
        }
        lastPoint = points[count - 1];
        return 1;
    }
    Put("<pq:spline pq:closed=\"");
    PutInteger(spline->IsClosed());
    Put("\"");
    Put("  points=\"");
    PutPointList(points, count);
    Put(" \" ");
    PutShapeAttributes(spline);
    Put(" />\n");

    Put("  <pq:ignore />\n");
    if (count >= 2) {
        writtenPoints.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            writtenPoints[static_cast<size_t>(i)] = AsWritten(points[i]);
        Put("    <path d=\"\n  M ");
        PutUserPoint(points[0]);
        Put(" ");
        PutSplinePathData(writtenPoints.data(), count, spline->IsClosed() != 0, true);
        Put(" \" ");
        PutShapeAttributes(spline);
        Put(" />\n");
    }
    Put("  <pq:ignore_end/>\n");
    return 1;
}

int32_t SVGSaver::SaveCircle(GL_Circle* circle)
{
    if (pathDepth)
        return 1;
    Point centre = circle->GetCentre();
    double radius = std::fabs(circle->GetBox().x2 - circle->GetBox().x1) / 2.0;
    Put("    <circle  cx=\"");
    PutUser(centre.x);
    Put("\" cy=\"");
    PutUser(centre.y);
    Put("\" r=\"");
    PutUser(radius);
    Put("\"\n");
    PutShapeAttributes(circle);
    Put("  /> \n");
    return 1;
}

int32_t SVGSaver::SaveEllipse(GL_Ellipse* ellipse)
{
    if (pathDepth)
        return 1;
    Point centre = ellipse->GetCentre();
    Put("    <ellipse  transform=\"rotate(");
    PutNumber(ellipse->GetTilt() * kDegreesPerRadian + 90.0, 3);
    Put(",");
    PutUser(centre.x);
    Put(",");
    PutUser(centre.y);
    Put(")\" cx=\"");
    PutUser(centre.x);
    Put("\" cy=\"");
    PutUser(centre.y);
    Put("\" rx=\"");
    PutUser(ellipse->GetRadiusY());
    Put("\" ry=\"");
    PutUser(ellipse->GetRadiusX());
    Put("\"\n");
    PutShapeAttributes(ellipse);
    Put("  /> \n");
    return 1;
}

// The arc's own numbers go beside the path data, for the element's end.
void SVGSaver::StoreArcGeometry(GL_Arc* arc)
{
    std::string& out = storedArcs;
    if (!out.empty())
        out += "; ";
    const double values[] = {arc->GetArcCentre().x, arc->GetArcCentre().y, arc->GetRadiusX(), arc->GetRadiusY(),
                             arc->GetTilt(),        arc->GetStartAngle(),  arc->GetEndAngle()};
    for (size_t i = 0; i < std::size(values); ++i) {
        if (i > 0)
            out += ' ';
        AppendExact(out, values[i]);
    }
}

void SVGSaver::PutArcCommand(GL_Arc* arc)
{
    StoreArcGeometry(arc);
    double swept = SweptAngle(arc);
    // A half turn taken from a file comes back a hair over or under half:
    // either flag draws it the same, and it keeps the one it had.
    int largeArc = swept > kPi + kHalfTurnSlack ? 1 : 0;
    long sweepFlag = arc->GetDirection() == ARCDIR_INCREASING ? 1 : 0;
    Point start = arc->PointAt(arc->GetStartAngle());
    Point end = arc->PointAt(arc->GetEndAngle());
    double rotation = arc->GetTilt() * kDegreesPerRadian + 90.0;

    auto putCommand = [&](int large, const Point& to) {
        Put("A ");
        PutUser(arc->GetRadiusY());
        Put(" ");
        PutUser(arc->GetRadiusX());
        Put(" ");
        PutNumber(rotation, 3);
        Put(" ");
        PutInteger(large);
        Put(" ");
        PutInteger(sweepFlag);
        Put(" ");
        PutUserPoint(to);
        Put("  ");
    };

    // An arc whose written end points coincide is no arc to an SVG reader
    // (it draws nothing); a full turn is written as its two halves.
    double dx = std::fabs(start.x - end.x) * kUserUnitsPerMm;
    double dy = std::fabs(start.y - end.y) * kUserUnitsPerMm;
    if (largeArc && dx < kWrittenResolution && dy < kWrittenResolution) {
        double half = swept / 2.0;
        double middleAngle = sweepFlag ? arc->GetStartAngle() + half : arc->GetStartAngle() - half;
        putCommand(0, arc->PointAt(middleAngle));
        putCommand(0, end);
        return;
    }
    putCommand(largeArc, end);
}

int32_t SVGSaver::SaveArc(GL_Arc* arc)
{
    Point start = arc->PointAt(arc->GetStartAngle());
    if (pathDepth) {
        PutLineToUnlessCoincident(start);
        PutArcCommand(arc);
        lastPoint = arc->PointAt(arc->GetEndAngle());
        return 1;
    }
    Put("    <path d=\"M ");
    PutUserPoint(start);
    Put("  ");
    PutArcCommand(arc);
    switch (arc->GetClosure()) {
    case ARCCLOSE_CHORD:
        Put("z \" ");
        break;
    case ARCCLOSE_PIE:
        Put("L ");
        PutUserPoint(arc->GetArcCentre());
        Put(" z \" ");
        break;
    default:
        Put(" \" ");
        break;
    }
    PutStoredArcs();
    PutShapeAttributes(arc);
    Put("  /> \n");
    return 1;
}
