/*
 * Turns the parsed elements of an SVG drawing into model objects: a table lookup by element name
 * gives the member function that reads that element's null-terminated list of name and value
 * pairs. A shape reader checks its required attributes, parses fill and stroke, converts user
 * units to millimetres and hands the new object on to the container being read. The readers share
 * the state object, so document order matters: a group replaces the container for the elements
 * inside it, a pattern leaves its id for the image that follows, and a gradient stays current for
 * its stops. An element that lacks a required value is skipped without an error, and the rest of
 * the drawing is still read.
 */
#include "files/SvgReaderState.h"

#include <cmath>
#include <cstring>

#include "files/SvgValueSyntax.h"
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

// One reader for each kind of element, and the table that finds it by the
// element's name.

namespace {

// Lengths in the file are in user units and the model holds millimetres, so readers divide by this
// on the way in. Only the comparison in TakeStoredCorners multiplies, to bring the model back to
// file units.
constexpr double kUserUnitsPerMm = kSvgUserUnitsPerMm;
// Angles stand in degrees in the element attributes and in radians in the model, so 90 becomes
// π/2.
constexpr double kRadiansPerDegree = kPi / 180.0;

// The angle of a rectangle from its written outline (corner 1, the third
// corner, corner 2, the fourth), within 0 ... π: the four corners of an
// angle and of that angle plus π are the same, so an unrotated rectangle
// comes back with angle 0 whichever way it was drawn. The first side runs
// along the angle, the second across it; the longer one tells it best, as
// the rounding of the corners turns a short side most.
double RectangleAngle(const std::vector<Point>& corners)
{
    // Only the first three corners are used, as two adjoining sides fix the direction. The list
    // must hold at least three points; the caller has checked for exactly four.
    const Point& p0 = corners[0];
    const Point& p1 = corners[1];
    const Point& p2 = corners[2];
    // When the second side is the longer one, its direction is a quarter turn ahead of the angle,
    // hence the subtraction. For corners (0,0), (10,0), (10,20) the sides are 10 and 20 long, the
    // second points along π/2, and the result is 0.
    double angle = std::hypot(p1.x - p0.x, p1.y - p0.y) >= std::hypot(p2.x - p1.x, p2.y - p1.y)
                       ? VectorAngle(p1.x - p0.x, p1.y - p0.y)
                       : VectorAngle(p2.x - p1.x, p2.y - p1.y) - kHalfPi;
    // Folds opposite directions together: a second side pointing along 3π/2 gives 3π/2 - π/2 = π,
    // which becomes 0 here.
    angle = std::fmod(angle, kPi);
    // fmod keeps the sign of its first argument, so -π/4 is still -π/4 here and needs π added to
    // become 3π/4.
    if (angle < 0.0)
        angle += kPi;
    return angle;
}

// The corners and angle the writer stored beside the outline, when they
// still give that outline (another program may have changed it since).
bool TakeStoredCorners(GL_Rectangle* rectangle, const char* stored, const std::vector<Point>& outline)
{
    // A missing attribute is no error: on false the caller works out the rectangle from its
    // outline instead.
    if (!stored)
        return false;
    double v[5];
    const char* p = stored;
    const char* end = stored + std::strlen(stored);
    // The order is x and y of corner 1, x and y of corner 2, then the angle, in millimetres and
    // radians, so no conversion follows. All five must be finite numbers; text after the fifth is
    // not looked at.
    for (double& value : v) {
        if (!ScanSvgNumber(p, end, value) || !IsFinite(value))
            return false;
    }
    // The values are tried on a local rectangle first, so the caller's one is untouched when they
    // are refused.
    GL_Rectangle probe;
    probe.SetAngle(v[4]);
    probe.SetCorner1(v[0], v[1]);
    probe.SetCorner2(v[2], v[3]);
    // Corners 1 and 2 are opposite each other and take places 0 and 2; the derived ones fill 1 and
    // 3, which matches the order of the written outline.
    Point corners[4] = {probe.GetCorner1(), {}, probe.GetCorner2(), {}};
    probe.DerivedCorners(corners[1], corners[3]);
    // The outline is still in user units, so the comparison is made there. A single coordinate off
    // by 0.01 or more refuses the stored values: 35.40 against 35.42 fails, 35.40 against 35.405
    // passes.
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(corners[i].x * kUserUnitsPerMm - outline[i].x) >= 0.01 ||
            std::fabs(corners[i].y * kUserUnitsPerMm - outline[i].y) >= 0.01)
            return false;
    }
    rectangle->SetAngle(v[4]);
    rectangle->SetCorner1(v[0], v[1]);
    rectangle->SetCorner2(v[2], v[3]);
    return true;
}

// Groups nest no deeper than this; what lies deeper joins the innermost
// group, so that no file can make the drawing's walks recurse without end.
constexpr size_t kMaxGroupDepth = 64;

// Construction lines go to the construction list of the layer being read;
// before any layer there is the default one.
void AttachConstruction(GL_Object* container, GL_HLine* line)
{
    // Takes ownership of the line in either case: the layer receives it, or it is deleted when
    // there is no container or the container belongs to no layer. Callers must not use the pointer
    // afterwards.
    auto* layer = container ? dynamic_cast<GL_Layer*>(container->GetLayer()) : nullptr;
    if (!layer) {
        delete line;
        return;
    }
    layer->AddConstructionLine(line);
}

} // namespace

// ---- containers -------------------------------------------------------------

void SvgReaderState::ReadRoot(const char** attributes)
{
    // Names and values alternate and a null name ends the list, hence the step of two. A width or
    // height that does not parse leaves the project's own value in place.
    for (const char** a = attributes; a[0]; a += 2) {
        double units;
        if (std::strcmp(a[0], "style") == 0)
            ApplyStyle(project, a[1]);
        else if (std::strcmp(a[0], "width") == 0 && ParseSvgLength(a[1], units))
            project->SetX2(units / kUserUnitsPerMm);
        else if (std::strcmp(a[0], "height") == 0 && ParseSvgLength(a[1], units))
            project->SetY2(units / kUserUnitsPerMm);
    }
}

// Each "g" element pushes exactly one entry on openGroups, whichever branch it takes, so that the
// entries stay paired with the end tags. A new branch must keep to this.
void SvgReaderState::ReadGroupElement(const char** attributes)
{
    // Only Inkscape's layer groups make layers; other groups are groups.
    if (!FindSvgAttribute("inkscape:groupmode", attributes)) {
        ReadGroup(attributes);
        return;
    }
    // A layer group opens no compound, so its entry is null rather than a container to go back to.
    openGroups.push_back(nullptr);
    GL_Layer* layer = new GL_Layer();
    AddLayer(layer);
    for (const char** a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], "style") == 0)
            ApplyStyle(layer, a[1]);
        else if (std::strcmp(a[0], "inkscape:label") == 0)
            layer->SetName(a[1]);
    }
}

// A combined group is written with the stroke it is drawn with, a plain one
// without any.
void SvgReaderState::ReadGroup(const char** attributes)
{
    // The test comes before the fill is parsed, so there is nothing to release. With 64 groups
    // open, the 65th gets only a null entry: container stays as it is, and the group's own name,
    // fill and stroke are dropped.
    if (groupDepth >= kMaxGroupDepth) {
        openGroups.push_back(nullptr);
        return;
    }
    GL_Filler* filler = ParseFill(attributes);
    GL_Compound* group = new GL_Compound();
    // The mere presence of the stroke attribute decides, not its value, so a writer must not put
    // one on a plain group.
    if (FindSvgAttribute("stroke", attributes)) {
        group->SetCombined(1);
        FinishShape(group, attributes, ParseStroke(attributes), filler);
    } else {
        // FinishShape needs a line style, so a plain group is handed a copy of the one it already
        // has and keeps it.
        LineStyle own = group->GetStyle();
        FinishShape(group, attributes, own, filler);
    }
    // The outer container is saved only after the group has been finished in it. Switching
    // container earlier would make the group its own parent.
    openGroups.push_back(container);
    ++groupDepth;
    groupsRead.push_back(group);
    container = group;
}

// Unlike a layer made from a "g" element, this one pushes nothing on openGroups, since its end tag
// is not that of a group. The name is optional.
void SvgReaderState::ReadLayer(const char** attributes)
{
    GL_Layer* layer = new GL_Layer();
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        layer->SetName(name);
    AddLayer(layer);
}

// ---- construction lines -------------------------------------------------------

void SvgReaderState::ReadHLine(const char** attributes)
{
    double x, y, angle;
    // The position and the angle are all required. Returning before the allocation means that a
    // line with a missing value leaves nothing to delete.
    if (!ReadSvgNumbers(attributes, {{"x", &x}, {"y", &y}, {"ang", &angle}}))
        return;
    auto* line = new GL_HLine();
    line->SetPoint(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    line->SetAngle(angle * kRadiansPerDegree);
    line->SetVisible(1);
    AttachConstruction(container, line);
}

// The step count is held to the slicer's bound so that no file can ask for
// endless rays.
void SvgReaderState::ReadHSlicer(const char** attributes)
{
    double x, y, angle, angle2;
    long count = 0, direction = 0, type = 0;
    // The direction is limited to the range of int32_t, which is what makes the narrowing cast
    // further down keep its value. The type has no such bound and is simply cast to the unsigned
    // mode.
    if (!ReadSvgNumbers(attributes, {{"x", &x}, {"y", &y}, {"ang", &angle}, {"ang2", &angle2}}) ||
        !ParseSvgCount(FindSvgAttribute("count", attributes), 0, GL_HSlicer::kMaxCount, count) ||
        !ParseSvgCount(FindSvgAttribute("dir", attributes), INT32_MIN, INT32_MAX, direction) ||
        !ParseSvgInteger(FindSvgAttribute("type", attributes), type))
        return;
    auto* slicer = new GL_HSlicer();
    slicer->SetPoint(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    slicer->SetAngle(angle * kRadiansPerDegree);
    slicer->SetAngle2(angle2 * kRadiansPerDegree);
    slicer->SetMode(static_cast<uint32_t>(type));
    slicer->SetCount(static_cast<int32_t>(count));
    slicer->SetDirection(static_cast<int32_t>(direction));
    slicer->SetVisible(1);
    AttachConstruction(container, slicer);
}

// ---- shapes -------------------------------------------------------------------

void SvgReaderState::ReadRect(const char** attributes)
{
    // The corners come from all four numbers together, in whatever order
    // the attributes stand.
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    // The style text is only noted in the loop, because the rectangle it applies to does not exist
    // yet.
    const char* style = nullptr;
    for (const char** a = attributes; a[0]; a += 2) {
        double units;
        if (std::strcmp(a[0], "style") == 0)
            style = a[1];
        else if (std::strcmp(a[0], "x") == 0 && ParseSvgLength(a[1], units))
            x = units;
        else if (std::strcmp(a[0], "y") == 0 && ParseSvgLength(a[1], units))
            y = units;
        else if (std::strcmp(a[0], "width") == 0 && ParseSvgLength(a[1], units))
            width = units;
        else if (std::strcmp(a[0], "height") == 0 && ParseSvgLength(a[1], units))
            height = units;
    }
    // Absent numbers count as 0. With x 10 and width 20 the corners lie at 10 and 30 user units,
    // and each is divided once after the sum.
    GL_Rectangle* rectangle = new GL_Rectangle();
    rectangle->SetCorner1(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    rectangle->SetCorner2((x + width) / kUserUnitsPerMm, (y + height) / kUserUnitsPerMm);
    GL_Filler* filler = ParseFill(attributes);
    AddToContainer(rectangle);
    // The style is applied once the rectangle is in its container, and the parsed fill is handed
    // over last.
    if (style)
        ApplyStyle(rectangle, style);
    TakeFill(rectangle, attributes, filler);
}

void SvgReaderState::ReadLine(const char** attributes)
{
    // A line style is a plain local value, so parsing it before the coordinates are checked costs
    // nothing on an early return. A line has no fill and passes null for it.
    LineStyle stroke = ParseStroke(attributes);
    double x1, y1, x2, y2;
    if (!ReadSvgNumbers(attributes, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}}))
        return;
    GL_Line* line = new GL_Line();
    line->SetStart(x1 / kUserUnitsPerMm, y1 / kUserUnitsPerMm);
    line->SetEnd(x2 / kUserUnitsPerMm, y2 / kUserUnitsPerMm);
    FinishShape(line, attributes, stroke, nullptr);
}

// The reader table holds functions of one signature, so the closed flag is fixed here rather than
// passed in.
void SvgReaderState::ReadPolygon(const char** attributes)
{
    ReadPointList(attributes, true);
}

// Being open, a polyline is never turned back into a rectangle, even with four points and the
// rectangle marker.
void SvgReaderState::ReadPolyline(const char** attributes)
{
    ReadPointList(attributes, false);
}

// A polygon or polyline; a closed one of four points that the program wrote
// for a rectangle is that rectangle again.
void SvgReaderState::ReadPointList(const char** attributes, bool closed)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    if (!pointText)
        return;
    // The filler must be handed on or deleted, so it is parsed only after the last check that can
    // drop the element. The other shape readers keep the same order.
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    // The list is a member reused from element to element, and its points are in user units, so
    // they are converted as they are added below.
    ParseSvgPoints(pointText, points);

    if (closed && points.size() == 4 && FindSvgAttribute("pq:rect", attributes)) {
        GL_Rectangle* rectangle = new GL_Rectangle();
        // The stored corners are preferred because the outline is rounded. Without usable ones the
        // angle is estimated from the sides, and points 0 and 2 serve as the opposite corners.
        if (!TakeStoredCorners(rectangle, FindSvgAttribute("pq:corners", attributes), points)) {
            rectangle->SetAngle(RectangleAngle(points));
            rectangle->SetCorner1(points[0].x / kUserUnitsPerMm, points[0].y / kUserUnitsPerMm);
            rectangle->SetCorner2(points[2].x / kUserUnitsPerMm, points[2].y / kUserUnitsPerMm);
        }
        FinishShape(rectangle, attributes, stroke, filler);
        return;
    }
    GL_Polygon* polygon = new GL_Polygon();
    for (const Point& p : points)
        polygon->AddPoint(p.x / kUserUnitsPerMm, p.y / kUserUnitsPerMm);
    // The shape may keep fewer points than the file gave, so both counts are passed on for the
    // difference to be noted. The regular polygon and the spline do the same.
    NoteCutPoints(points.size(), polygon->GetPointCount());
    polygon->SetClosed(closed ? 1 : 0);
    FinishShape(polygon, attributes, stroke, filler);
}

// The vertices are taken from the point list as written, not worked out from the centre and the
// segment count. All three must be present, and the count is bounded by the model's own maximum.
void SvgReaderState::ReadRegPoly(const char** attributes)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    long segmentCount = 0;
    double x, y;
    if (!pointText || !ReadSvgNumbers(attributes, {{"x", &x}, {"y", &y}}) ||
        !ParseSvgCount(FindSvgAttribute("pq:segments", attributes), 0, GL_RegPoly::kMaxSegments, segmentCount))
        return;
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    ParseSvgPoints(pointText, points);

    GL_RegPoly* regPoly = new GL_RegPoly();
    for (const Point& p : points)
        regPoly->AddPoint(p.x / kUserUnitsPerMm, p.y / kUserUnitsPerMm);
    NoteCutPoints(points.size(), regPoly->GetPointCount());
    regPoly->SetSegments(static_cast<int32_t>(segmentCount));
    regPoly->SetCentre(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    FinishShape(regPoly, attributes, stroke, filler);
}

// The closed flag is a required integer, and any value other than 0 closes the spline.
void SvgReaderState::ReadSpline(const char** attributes)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    long closedFlag = 0;
    if (!pointText || !ParseSvgInteger(FindSvgAttribute("pq:closed", attributes), closedFlag))
        return;
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    ParseSvgPoints(pointText, points);

    GL_Spline* spline = new GL_Spline();
    for (const Point& p : points)
        spline->AddPoint(p.x / kUserUnitsPerMm, p.y / kUserUnitsPerMm);
    NoteCutPoints(points.size(), spline->GetPointCount());
    if (closedFlag != 0)
        spline->SetClosed(1);
    FinishShape(spline, attributes, stroke, filler);
}

// Centre and radius are divided by the same factor, and all three numbers must be present.
void SvgReaderState::ReadCircle(const char** attributes)
{
    double cx, cy, r;
    if (!ReadSvgNumbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"r", &r}}))
        return;
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    GL_Circle* circle = new GL_Circle();
    circle->MoveCentreTo(cx / kUserUnitsPerMm, cy / kUserUnitsPerMm);
    circle->SetRadius(r / kUserUnitsPerMm);
    FinishShape(circle, attributes, stroke, filler);
}

void SvgReaderState::ReadEllipse(const char** attributes)
{
    double cx, cy, rx, ry;
    if (!ReadSvgNumbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}}))
        return;
    // The written rotation is a quarter turn ahead of the model's angle: 90 degrees gives 0 and
    // 120 gives 30 degrees, or π/6. Whoever changes this must change the writer to match.
    rotation = ParseSvgRotate(FindSvgAttribute("transform", attributes));
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    GL_Ellipse* ellipse = new GL_Ellipse();
    ellipse->SetGeometry(Point{cx / kUserUnitsPerMm, cy / kUserUnitsPerMm}, rx / kUserUnitsPerMm,
                         ry / kUserUnitsPerMm, (rotation.angle - 90.0) * kRadiansPerDegree);
    FinishShape(ellipse, attributes, stroke, filler);
}

void SvgReaderState::ReadPath(const char** attributes)
{
    const char* data = FindSvgAttribute("d", attributes);
    if (!data)
        return;
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    // The segment list is reused as well, so the count goes with it to say how many entries belong
    // to this path.
    size_t count = CutSvgPathData(data, segments);
    bool closed = false;
    // Exact arc geometry is passed on only when the attribute was read in full; with null the arcs
    // have to come from the path data alone.
    const bool stored = ParseSvgArcGeometries(FindSvgAttribute("pq:arcs", attributes), arcGeometries);
    BuildSvgPathObjects(segments, count, pathObjects, closed, stored ? &arcGeometries : nullptr);
    // A path that yields one object becomes that object itself, without a GL_Path around it, and
    // the closed flag is then not used here.
    if (pathObjects.size() == 1) {
        FinishShape(pathObjects[0], attributes, stroke, filler);
    } else if (pathObjects.empty()) {
        // With no object to take the filler, it has to be released here.
        delete filler;
    } else {
        AddMultiObjectPath(pathObjects, closed, attributes, stroke, filler);
    }
    // Clears only the pointers; the objects now belong to the drawing. Leaving them would mix this
    // path's objects with those of the next.
    pathObjects.clear();
}

// Wraps the objects, in path order, in a single GL_Path that carries the stroke and fill for all
// of them. It empties the caller's list once the path holds them.
void SvgReaderState::AddMultiObjectPath(std::vector<GL_Object*>& objects, bool closed, const char** attributes,
                                        const LineStyle& stroke, GL_Filler* filler)
{
    GL_Path* path = new GL_Path();
    for (GL_Object* object : objects)
        path->Add(object);
    objects.clear();
    path->SetClosed(closed ? 1 : 0);
    FinishShape(path, attributes, stroke, filler);
}

// ---- fill definitions ---------------------------------------------------------

void SvgReaderState::ReadPattern(const char** attributes)
{
    // The id is kept because the picture itself comes in a later image element, which does not
    // look for an id of its own.
    const char* id = FindSvgAttribute("id", attributes);
    if (id)
        rememberedId = id;
}

void SvgReaderState::ReadImage(const char** attributes)
{
    const char* href = FindSvgAttribute("xlink:href", attributes);
    if (!href)
        return;
    // An empty result means that no usable path came out of the reference, and then no fill is
    // defined for it.
    std::string path = ResolvePicturePath(href);
    if (path.empty())
        return;
    GL_PictureFiller* picture = new GL_PictureFiller();
    // The filler keeps the name of a picture that cannot be read or is
    // refused, so the drawing names it again when it is saved.
    LoadPicture(picture, path);
    const char* transform = FindSvgAttribute("transform", attributes);
    if (transform)
        picture->SetAngle(ParseSvgRotate(transform).angle * kRadiansPerDegree);
    // DefineFill is given only the filler, so the id must already be in rememberedId: set by the
    // pattern for a picture, and by the gradient reader itself for a gradient.
    DefineFill(picture);
}

void SvgReaderState::ReadLinearGradient(const char** attributes)
{
    const char* id = FindSvgAttribute("id", attributes);
    double x1, y1, x2, y2;
    if (!id || !ReadSvgNumbers(attributes, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}}))
        return;
    // The state is set only once all values are known to be good. Numbering restarts at 0 so that
    // the stops that follow fill this gradient from its beginning.
    rememberedId = id;
    stopNumber = 0;
    GL_GradientFiller* gradient = new GL_GradientFiller();
    // The vector is taken as written, without the conversion to millimetres that shape coordinates
    // get.
    GradientVector vector{x1, y1, x2, y2};
    gradient->SetVector(&vector);
    currentGradient = gradient;
    DefineFill(gradient);
}

void SvgReaderState::ReadStop(const char** attributes)
{
    double offset;
    const char* colorText = FindSvgAttribute("stop-color", attributes);
    // A stop outside a gradient, or one without a colour or a readable offset, is passed over.
    if (!currentGradient || !colorText || !ReadSvgNumberAttribute(attributes, "offset", offset))
        return;
    ColorStop stop;
    stop.colour = 0xff000000u; // a colour the reader does not know stays black
    stop.offset = offset;
    ParseSvgColour(colorText, stop.colour);
    // The opacity is worked into the colour already parsed, so it has to come after the colour.
    const char* opacity = FindSvgAttribute("stop-opacity", attributes);
    if (opacity)
        ParseSvgOpacity(opacity, stop.colour);
    currentGradient->SetStop(stopNumber, &stop);
    // Only accepted stops advance the number, which leaves no gaps: if the second of three is
    // skipped, the others become 0 and 1.
    ++stopNumber;
}

// ---- text -----------------------------------------------------------------------

// The font size is stored as size x 1.2 x 3.54 "px"; a size that is no
// positive number leaves the token's own. The content comes with the end tag.
void SvgReaderState::ReadText(const char** attributes)
{
    double x, y, fontSize = 0.0;
    const char* family = FindSvgAttribute("font-family", attributes);
    const char* sizeText = FindSvgAttribute("font-size", attributes);
    if (!family || !sizeText || !ReadSvgNumbers(attributes, {{"x", &x}, {"y", &y}}))
        return;
    // Any text still open is finished before openText is pointed at a new token; otherwise its
    // collected content would be lost when textContent is cleared below.
    FinishText();
    GL_TextToken* token = new GL_TextToken();
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        token->SetName(name);
    token->SetP1(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    token->SetFontFamily(family);
    if (ParseSvgNumber(sizeText, fontSize)) {
        // Undoes the scaling of the writer: with 3.54 units per millimetre, 42.48 divided by 1.2 x
        // 3.54 gives a size of 10.
        const double size = fontSize / (1.2 * kUserUnitsPerMm);
        if (IsFinite(size) && size > 0.0)
            token->SetFontSize(size);
    }
    AddToContainer(token);
    // The token is already in the drawing, and this pointer only marks where the content goes. The
    // buffer starts empty so that no earlier text runs into it.
    openText = token;
    textContent.clear();
}

// ---- the table ------------------------------------------------------------------

SvgReaderState::ElementReader SvgReaderState::FindElementReader(const char* name)
{
    // Names are compared as whole strings, with case and prefix, so "pq:spline" matches only under
    // that very prefix. A new kind of element needs a reader of the common signature and a row
    // here.
    struct NamedReader {
        const char* name;
        ElementReader reader;
    };
    // The shapes that drawings hold most come first.
    static const NamedReader kReaders[] = {
        {"polygon", &SvgReaderState::ReadPolygon},
        {"path", &SvgReaderState::ReadPath},
        {"line", &SvgReaderState::ReadLine},
        {"polyline", &SvgReaderState::ReadPolyline},
        {"circle", &SvgReaderState::ReadCircle},
        {"ellipse", &SvgReaderState::ReadEllipse},
        {"rect", &SvgReaderState::ReadRect},
        {"svg", &SvgReaderState::ReadRoot},
        {"g", &SvgReaderState::ReadGroupElement},
        {"pattern", &SvgReaderState::ReadPattern},
        {"image", &SvgReaderState::ReadImage},
        {"linearGradient", &SvgReaderState::ReadLinearGradient},
        {"stop", &SvgReaderState::ReadStop},
        {"text", &SvgReaderState::ReadText},
        {"pq:layer", &SvgReaderState::ReadLayer},
        {"pq:regpoly", &SvgReaderState::ReadRegPoly},
        {"pq:spline", &SvgReaderState::ReadSpline},
        {"pq:hline", &SvgReaderState::ReadHLine},
        {"pq:hslicer", &SvgReaderState::ReadHSlicer},
    };
    for (const NamedReader& entry : kReaders) {
        if (std::strcmp(name, entry.name) == 0)
            return entry.reader;
    }
    // Null tells the caller that no reader exists for the name, so it must be tested before the
    // call.
    return nullptr;
}
