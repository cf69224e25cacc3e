#pragma once

#include <cstddef>
#include <vector>

#include "core/Point.h"

class GL_Object;

// The user unit of the files: a millimetre is exactly 3.54 of them, in both
// directions.
constexpr double kSvgUserUnitsPerMm = 3.54;

// Number scanning shared by the SVG reader and the path data. Every routine
// here works the same whatever the process locale is: files always use '.'
// as the decimal point.

// Blanks as the C locale's isspace() knows them.
inline bool IsSvgBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Reads a decimal number the way "%lf" does: optional blanks, an optional
// sign, digits with a decimal point and an exponent, or "inf"/"nan". On
// success *text is moved past the number and true is returned; the value may
// be non-finite (a number too large for a double reads as infinity), so
// callers that make geometry of it must check it. Without a number *text is
// left alone and false is returned.
bool ScanSvgNumber(const char*& text, const char* end, double& value);

// The same over a zero-terminated text; a null text reads as no number.
bool ParseSvgNumber(const char* text, double& value);

// Reads an integer the way "%ld" does (blanks, sign, digits). Values beyond
// the range of long are clamped to it.
bool ParseSvgInteger(const char* text, long& value);

// One command of path data: its letter and the numbers that followed it.
struct SvgPathSegment {
    char command = 0; // 'M', 'L', 'C', 'A', 'z' are acted on; 'Z', 'a', 'c', 'm' taken without effect
    std::vector<double> numbers;
};

// Reads one command and its numbers from text. Returns the text from the
// next command letter on, or null when the path data ends (the segment is
// complete either way; its command is 0 when the data ends at a character
// that is no command).
const char* NextSvgPathSegment(const char* text, SvgPathSegment* segment);

// Cuts a whole "d" value into segments. The list grows as needed and keeps
// its storage from call to call, so reading many paths allocates nothing
// once it has grown. Returns the number of segments used.
size_t CutSvgPathData(const char* data, std::vector<SvgPathSegment>& segments);

// The centre form of an SVG elliptical arc, in the units of its input.
struct SvgArcCentre {
    Point centre;
    double rx = 0.0; // radii after the correction of radii too small for the end points
    double ry = 0.0;
};

enum SvgArcKind {
    SVGARC_ELLIPSE = 0, // a proper arc: the centre form is valid
    SVGARC_LINE = 1,    // a radius is zero: SVG draws a straight line to the end point
    SVGARC_NONE = 2,    // the end points coincide: SVG draws nothing
};

// Endpoint-to-centre conversion of SVG 1.1 (implementation notes F.6.5),
// with radii too small for their end points scaled up as F.6.6 says.
// Lengths in user units, the rotation in degrees. Only for SVGARC_ELLIPSE is
// out filled; the centre is then always finite for finite input.
SvgArcKind ComputeSvgArcCenter(double rx, double ry, double rotation, int largeArc, int sweep,
                               double endX, double endY, double startX, double startY, SvgArcCentre& out);

// The geometry of an arc as the model holds it, in millimetres and radians:
// what the writer stores beside the path data ("pq:arcs"), because the end
// points of the data, rounded as written, cannot give back the centre and the
// angles exactly, and near half and whole turns not even closely.
struct SvgArcGeometry {
    Point centre;
    double radiusX = 0.0;
    double radiusY = 0.0;
    double tilt = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Reads a "pq:arcs" value: for each arc of the path data in order, its
// centre x and y, radius X and Y, tilt, start and end angle, the arcs
// separated by ";". False when it holds none.
bool ParseSvgArcGeometries(const char* text, std::vector<SvgArcGeometry>& geometries);

// The objects a path's segments describe, as the reader turns them into a
// drawing: runs of straight segments become polygons, cubic segments Bezier
// curves, elliptical segments arcs (the program's own chord and pie arcs
// with their closure). Coordinates are in user units; the objects are in
// millimetres and belong to the caller. closed tells whether a "z" closed a
// path of several objects. A straight segment on its own becomes a line
// when the path makes other objects too. stored, when given, holds the
// arcs' exact geometry, taken where it fits the data.
void BuildSvgPathObjects(const std::vector<SvgPathSegment>& segments, size_t count,
                         std::vector<GL_Object*>& objects, bool& closed,
                         const std::vector<SvgArcGeometry>* stored = nullptr);
