#include "files/SvgPathData.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Line.h"
#include "model/GL_Polygon.h"
#include "model/Geometry.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsPathCommand(char c)
{
    switch (c) {
    case 'A': case 'C': case 'L': case 'M': case 'Z':
    case 'a': case 'c': case 'm': case 'z':
        return true;
    default:
        return false;
    }
}

// Characters that may start a number or separate two of them; everything
// else between numbers is skipped.
bool MayStartToken(char c)
{
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '+' || c == '.' || c == ',';
}

// Whether a decimal number that a double cannot hold is too small (it then
// reads as 0, as "%lf" reads it) rather than too large (infinity).
bool UnderflowsDouble(const char* p, const char* end)
{
    long magnitude = 0;
    bool seenNonZero = false;
    long integerDigits = 0;
    long zerosAfterPoint = 0;
    for (; p < end && IsDigit(*p); ++p) {
        if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            ++integerDigits;
        }
    }
    if (p < end && *p == '.') {
        for (++p; p < end && IsDigit(*p); ++p) {
            if (seenNonZero)
                continue;
            if (*p == '0')
                ++zerosAfterPoint;
            else
                seenNonZero = true;
        }
    }
    magnitude = integerDigits > 0 ? integerDigits : -zerosAfterPoint;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        long exponent = 0;
        for (; p < end && IsDigit(*p); ++p)
            exponent = exponent < 1000000 ? exponent * 10 + (*p - '0') : exponent;
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude <= 0;
}

} // namespace

bool ScanSvgNumber(const char*& text, const char* end, double& value)
{
    const char* p = text;
    while (p < end && IsSvgBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p >= end || *p == '+' || *p == '-')
        return false;
    double parsed = 0.0;
    std::from_chars_result result = std::from_chars(p, end, parsed, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return false;
    if (result.ec == std::errc::result_out_of_range)
        parsed = UnderflowsDouble(p, result.ptr) ? 0.0 : HUGE_VAL;
    value = negative ? -parsed : parsed;
    text = result.ptr;
    return true;
}

bool ParseSvgNumber(const char* text, double& value)
{
    if (!text)
        return false;
    const char* p = text;
    return ScanSvgNumber(p, text + std::strlen(text), value);
}

bool ParseSvgInteger(const char* text, long& value)
{
    if (!text)
        return false;
    const char* p = text;
    while (IsSvgBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!IsDigit(*p))
        return false;
    long result = 0;
    for (; IsDigit(*p); ++p) {
        int digit = *p - '0';
        if (negative) {
            result = result < (LONG_MIN + digit) / 10 ? LONG_MIN : result * 10 - digit;
        } else {
            result = result > (LONG_MAX - digit) / 10 ? LONG_MAX : result * 10 + digit;
        }
    }
    value = result;
    return true;
}

const char* NextSvgPathSegment(const char* text, SvgPathSegment* segment)
{
    segment->command = 0;
    segment->numbers.clear();
    if (!text)
        return nullptr;
    const char* p = text;
    while (IsSvgBlank(*p))
        ++p;
    if (!IsPathCommand(*p))
        return nullptr;
    segment->command = *p++;
    for (;;) {
        while (IsSvgBlank(*p))
            ++p;
        if (*p == '\0')
            return nullptr;
        if (IsLetter(*p))
            return p;
        // A number runs to the next blank or comma; what "%lf" cannot read
        // of it is dropped, so numbers never reach past their token.
        const char* tokenStart = p;
        while (*p && !IsSvgBlank(*p) && *p != ',')
            ++p;
        double value = 0.0;
        const char* scan = tokenStart;
        if (p > tokenStart && ScanSvgNumber(scan, p, value))
            segment->numbers.push_back(value);
        if (*p)
            ++p;
        while (*p && !MayStartToken(*p))
            ++p;
    }
}

size_t CutSvgPathData(const char* data, std::vector<SvgPathSegment>& segments)
{
    size_t count = 0;
    const char* rest = data;
    do {
        if (count == segments.size())
            segments.emplace_back();
        rest = NextSvgPathSegment(rest, &segments[count]);
        ++count;
    } while (rest);
    return count;
}

SvgArcKind ComputeSvgArcCenter(double rx, double ry, double rotation, int largeArc, int sweep,
                               double endX, double endY, double startX, double startY, SvgArcCentre& out)
{
    if (startX == endX && startY == endY)
        return SVGARC_NONE;
    SvgArcCentreForm form;
    if (!SvgArcToCentre(startX, startY, endX, endY, rx, ry, rotation, largeArc != 0, sweep != 0, form))
        return SVGARC_LINE;
    // Numbers at the edge of the double range can still overflow inside the
    // conversion; such an arc is drawn as SVG draws a degenerate one.
    if (!AllFinite({form.cx, form.cy, form.rx, form.ry}))
        return SVGARC_LINE;
    out.centre = Point{form.cx, form.cy};
    out.rx = form.rx;
    out.ry = form.ry;
    return SVGARC_ELLIPSE;
}

// ---- interpretation -----------------------------------------------------------

namespace {

constexpr double kUserUnitsPerMm = kSvgUserUnitsPerMm;
// How close (user units) a written point must lie to a computed one to be
// taken for it: the writer rounds to 0.001.
constexpr double kMatchTolerance = 0.01;

bool HasFiniteNumbers(const SvgPathSegment& segment, size_t count)
{
    if (segment.numbers.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!IsFinite(segment.numbers[i]))
            return false;
    }
    return true;
}

bool NearlySame(double a, double b)
{
    return std::fabs(a - b) < kMatchTolerance;
}

// The working values of one path element while its segments become objects.
class PathInterpreter {
public:
    PathInterpreter(const std::vector<SvgPathSegment>& segments, size_t count, std::vector<GL_Object*>& objects,
                    const std::vector<SvgArcGeometry>* stored)
        : segments(segments), count(count), objects(objects), stored(stored)
    {
    }

    bool Run()
    {
        for (size_t i = 0; i < count; ++i) {
            const SvgPathSegment& segment = segments[i];
            switch (segment.command) {
            case 'M':
                if (HasFiniteNumbers(segment, 2)) {
                    EndRun();
                    current = Point{segment.numbers[0], segment.numbers[1]};
                }
                break;
            case 'L':
                if (HasFiniteNumbers(segment, 2))
                    LineTo(Point{segment.numbers[0], segment.numbers[1]});
                break;
            case 'C':
                if (HasFiniteNumbers(segment, 6))
                    CurveTo(segment);
                break;
            case 'A':
                if (HasFiniteNumbers(segment, 7) && ArcTo(i))
                    return closed;
                break;
            case 'z':
                EndRun();
                if (objects.size() >= 2)
                    closed = true;
                break;
            default:
                // Commands taken without effect still end a run of lines.
                EndRun();
                break;
            }
        }
        EndRun();
        // A lone straight piece of path data is no drawing of its own.
        if (objects.size() == 1 && objects[0] == loneLine) {
            delete loneLine;
            objects.clear();
        }
        return closed;
    }

private:
    static Point ToMm(const Point& p) { return Point{p.x / kUserUnitsPerMm, p.y / kUserUnitsPerMm}; }

    // A run of a single straight segment is a line where the path makes
    // other objects too.
    void EndRun()
    {
        if (inRun && !runPolygon) {
            GL_Line* line = new GL_Line();
            Point from = ToMm(runStart);
            Point to = ToMm(current);
            line->SetStart(from.x, from.y);
            line->SetEnd(to.x, to.y);
            objects.push_back(line);
            loneLine = line;
        }
        inRun = false;
        runPolygon = nullptr;
    }

    void LineTo(const Point& to)
    {
        if (!inRun) {
            // A single line segment makes no object; the second one of a run
            // makes the polygon of both.
            runStart = current;
            runPolygon = nullptr;
            current = to;
            inRun = true;
            return;
        }
        if (!runPolygon) {
            runPolygon = new GL_Polygon();
            Point start = ToMm(runStart);
            Point second = ToMm(current);
            runPolygon->AddPoint(start.x, start.y);
            runPolygon->AddPoint(second.x, second.y);
            objects.push_back(runPolygon);
        }
        current = to;
        Point p = ToMm(to);
        runPolygon->AddPoint(p.x, p.y);
    }

    void CurveTo(const SvgPathSegment& segment)
    {
        EndRun();
        const std::vector<double>& n = segment.numbers;
        GL_Bezier* bezier = new GL_Bezier();
        const Point controls[4] = {current, {n[0], n[1]}, {n[2], n[3]}, {n[4], n[5]}};
        for (const Point& c : controls) {
            Point p = ToMm(c);
            bezier->AddPoint(p.x, p.y);
        }
        objects.push_back(bezier);
        current = controls[3];
    }

    // Whether segment i + 1 is the second half of a full turn that the
    // writer split in two, because SVG cannot draw an arc back to its start.
    bool IsSecondHalf(size_t i, const Point& start) const
    {
        if (i + 1 >= count)
            return false;
        const SvgPathSegment& first = segments[i];
        const SvgPathSegment& next = segments[i + 1];
        if (next.command != 'A' || !HasFiniteNumbers(next, 7))
            return false;
        const std::vector<double>& a = first.numbers;
        const std::vector<double>& b = next.numbers;
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == 0.0 && b[3] == 0.0 &&
               (a[4] != 0.0) == (b[4] != 0.0) && NearlySame(b[5], start.x) && NearlySame(b[6], start.y);
    }

    // How far (user units) a written point may lie off the ellipse that
    // passes through it after rounding, along the ray from the centre.
    static double OffEllipse(const Point& p, const Point& centre, double rx, double ry, double rotationDegrees)
    {
        const double phi = rotationDegrees * kPi / 180.0;
        const double dx = p.x - centre.x;
        const double dy = p.y - centre.y;
        const double u = std::cos(phi) * dx + std::sin(phi) * dy;
        const double v = -std::sin(phi) * dx + std::cos(phi) * dy;
        const double rho = std::sqrt((u / rx) * (u / rx) + (v / ry) * (v / ry));
        if (!IsFinite(rho) || rho == 0.0)
            return HUGE_VAL;
        return std::hypot(u, v) * std::fabs(1.0 - 1.0 / rho);
    }

    // The exact geometry the writer stored for this arc, when it still fits
    // the path data (another program may have changed the data since).
    bool TakeStoredGeometry(GL_Arc* arc, const std::vector<double>& n, const Point& start, const Point& end,
                            int32_t direction)
    {
        if (!stored || arcIndex >= stored->size())
            return false;
        const SvgArcGeometry& g = (*stored)[arcIndex];
        GL_Arc probe;
        probe.SetTilt(g.tilt);
        probe.SetArcCentre(g.centre.x, g.centre.y);
        probe.SetRadiusY(g.radiusY);
        probe.SetRadiusX(g.radiusX);
        probe.SetStartAngle(g.startAngle);
        probe.SetEndAngle(g.endAngle);
        const auto near = [](const Point& mm, const Point& user) {
            return NearlySame(mm.x * kUserUnitsPerMm, user.x) && NearlySame(mm.y * kUserUnitsPerMm, user.y);
        };
        if (!near(probe.PointAt(g.startAngle), start) || !near(probe.PointAt(g.endAngle), end) ||
            !NearlySame(g.radiusY * kUserUnitsPerMm, n[0]) || !NearlySame(g.radiusX * kUserUnitsPerMm, n[1]))
            return false;
        probe.CopyTo(arc);
        arc->SetDirection(direction);
        return true;
    }

    // Answers true when the arc ends the interpretation (the program's own
    // chord and pie arcs). Moves i past a second half it took in.
    bool ArcTo(size_t& i)
    {
        const std::vector<double>& n = segments[i].numbers;
        const Point start = current;
        const Point end{n[5], n[6]};
        const int largeArc = n[3] != 0.0 ? 1 : 0;
        const int sweep = n[4] != 0.0 ? 1 : 0;
        SvgArcCentre form;
        switch (ComputeSvgArcCenter(n[0], n[1], n[2], largeArc, sweep, end.x, end.y, start.x, start.y, form)) {
        case SVGARC_NONE:
            return false;
        case SVGARC_LINE:
            LineTo(end);
            return false;
        case SVGARC_ELLIPSE:
            break;
        }
        EndRun();
        const bool fullTurn = IsSecondHalf(i, start);
        const size_t last = fullTurn ? i + 1 : i;
        const size_t first = i;
        i = last;
        const size_t rest = count - 1 - last;
        const bool single = first == 1 && segments[0].command == 'M';
        const bool chord = single && rest == 1 && segments[last + 1].command == 'z';
        const bool mayBePie = single && rest == 2 && segments[last + 1].command == 'L' &&
                              segments[last + 2].command == 'z' && HasFiniteNumbers(segments[last + 1], 2);
        const Point written{mayBePie ? segments[last + 1].numbers[0] : 0.0,
                            mayBePie ? segments[last + 1].numbers[1] : 0.0};
        // The point a pie was closed through is its centre when both ends
        // lie on the ellipse around it, as far as rounding goes. Near half
        // and whole turns that is far surer than the centre worked out from
        // the ends, which rounding moves a long way there.
        // A whole turn's halves end on opposite points: its centre lies
        // halfway between them.
        const Point worked = fullTurn ? Point{(start.x + end.x) / 2, (start.y + end.y) / 2} : form.centre;
        const int32_t direction = sweep ? ARCDIR_INCREASING : ARCDIR_DECREASING;
        GL_Arc* arc = new GL_Arc();
        const bool taken = TakeStoredGeometry(arc, n, start, fullTurn ? start : end, direction);
        const Point known = taken ? Point{arc->GetArcCentre().x * kUserUnitsPerMm, arc->GetArcCentre().y * kUserUnitsPerMm}
                                  : worked;
        const bool pie = mayBePie && ((NearlySame(written.x, known.x) && NearlySame(written.y, known.y)) ||
                                      (!taken && OffEllipse(start, written, n[0], n[1], n[2]) < kMatchTolerance &&
                                       OffEllipse(end, written, n[0], n[1], n[2]) < kMatchTolerance));
        if (!taken) {
            Point centre = worked;
            if (pie)
                centre = written;
            centre = ToMm(centre);
            arc->SetTilt((n[2] - 90.0) * kPi / 180.0);
            arc->SetArcCentre(centre.x, centre.y);
            // Radii too small for the ends are enlarged, as SVG draws them.
            arc->SetRadiusY(form.rx / kUserUnitsPerMm);
            arc->SetRadiusX(form.ry / kUserUnitsPerMm);
            if (fullTurn) {
                arc->SetStartAngle(sweep ? 0.0 : kTwoPi);
                arc->SetEndAngle(sweep ? kTwoPi : 0.0);
            } else {
                Point from = ToMm(start);
                Point to = ToMm(end);
                arc->SetStartPoint(from.x, from.y);
                arc->SetEndPoint(to.x, to.y);
            }
            // The direction comes last: from then on the arc derives its geometry.
            arc->SetDirection(direction);
        }
        ++arcIndex;
        objects.push_back(arc);
        current = fullTurn ? start : end;

        if (chord) {
            arc->SetClosure(ARCCLOSE_CHORD);
            return true;
        }
        if (pie)
            arc->SetClosure(ARCCLOSE_PIE);
        // An arc closed through a point that is not its centre stays an
        // open arc, and the way back through that point makes no line.
        return mayBePie;
    }

    const std::vector<SvgPathSegment>& segments;
    size_t count;
    std::vector<GL_Object*>& objects;
    Point current{0.0, 0.0};
    Point runStart{0.0, 0.0};
    GL_Polygon* runPolygon = nullptr;
    bool inRun = false;
    bool closed = false;
    GL_Line* loneLine = nullptr;
    const std::vector<SvgArcGeometry>* stored = nullptr;
    size_t arcIndex = 0;
};

} // namespace

void BuildSvgPathObjects(const std::vector<SvgPathSegment>& segments, size_t count,
                         std::vector<GL_Object*>& objects, bool& closed, const std::vector<SvgArcGeometry>* stored)
{
    objects.clear();
    PathInterpreter interpreter(segments, count, objects, stored);
    closed = interpreter.Run();
}

bool ParseSvgArcGeometries(const char* text, std::vector<SvgArcGeometry>& geometries)
{
    geometries.clear();
    if (!text)
        return false;
    const char* p = text;
    const char* end = text + std::strlen(text);
    for (;;) {
        double v[7];
        for (double& value : v) {
            if (!ScanSvgNumber(p, end, value) || !IsFinite(value))
                return !geometries.empty();
        }
        geometries.push_back(SvgArcGeometry{Point{v[0], v[1]}, v[2], v[3], v[4], v[5], v[6]});
        while (p < end && (IsSvgBlank(*p) || *p == ';'))
            ++p;
        if (p == end)
            return true;
    }
}
