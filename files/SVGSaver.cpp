#include "files/SVGSaver.h"

#include <climits>
#include <cmath>
#include <unistd.h>

#include "files/SvgReader.h"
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

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;

// The page size in whole user units. Truncated as the format wants, but a
// size that was read from a file (a whole number of user units divided by
// 3.54) must give that number back and not one less.
long PageUserUnits(double millimetres)
{
    // A file that said 744 is held as 744 / 3.54 mm, and the product may come back as 743.9999999;
    // the 1e-6 below lifts it to 744 again. A true 210 mm gives 743.4 and is still cut to 743.
    double units = millimetres * SVGSaver::kUserUnitsPerMm;
    if (!IsFinite(units))
        return 0;
    // The bounds are tested as doubles before the cast, because converting a double that does not
    // fit an integer type is undefined.
    if (units >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (units <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<long>(units >= 0.0 ? std::floor(units + 1e-6) : std::ceil(units - 1e-6));
}

// Characters a file URI may carry as they are; all others are %-escaped.
bool IsUriSafe(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

// Puts the current folder before a relative name. The name must not be null, which FileUri checks
// first; when the current folder cannot be found, the name comes back relative as it was.
std::string AbsolutePath(const char* name)
{
    if (name[0] == '/')
        return name;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return name;
    std::string path = cwd;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + name;
}

// Null or an empty name gives an empty string, so that a picture without a file does not turn into
// a reference to the current folder.
std::string FileUri(const char* fileName)
{
    if (!fileName || !fileName[0])
        return std::string();
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes are taken as unsigned, or those above 127 would give a negative index into hex. A
    // blank (0x20) becomes %20, and a character of several UTF-8 bytes becomes one escape for each
    // byte.
    for (unsigned char c : AbsolutePath(fileName)) {
        if (IsUriSafe(c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

} // namespace

// Compares each axis by itself, in the units of the model. 0.01 mm is about 0.035 user units, so
// points that still print differently can count as the same here.
bool PointsCoincide(const Point& a, const Point& b)
{
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01;
}

SVGSaver::SVGSaver()
    : SvgTextWriter(&file)
{
}

SVGSaver::~SVGSaver() = default;

void SVGSaver::ResetState()
{
    fills.clear();
    owners.clear();
    buffer.clear();
    objectCounter = 1;
    groupDepth = 0;
    pathDepth = 0;
    lastPoint = Point{0.0, 0.0};
    storedArcs.clear();
}

// The project's name serves as the path of the file. Answers 1 when the file is in place, else 0
// with the reason in error.
int32_t SVGSaver::Save(GL_Project* project)
{
    if (!Begin(project))
        return 0;
    project->Save(this);
    return End();
}

std::string SVGSaver::SaveToText(GL_Project* project)
{
    ResetState();
    error.clear();
    toText = true;
    PutHeader(project);
    project->Save(this);
    PutDefinitions();
    Put("</svg>\n");
    toText = false;
    std::string text;
    text.swap(buffer);
    return text;
}

int32_t SVGSaver::SaveTo(GL_Project* project, const std::string& path)
{
    if (!BeginAt(project, path))
        return 0;
    project->Save(this);
    return End();
}

// A null project goes on with an empty path; BeginAt reports it before it looks at the path.
int32_t SVGSaver::Begin(GL_Object* project)
{
    return BeginAt(project, project ? std::string(project->GetName()) : std::string());
}

int32_t SVGSaver::BeginAt(GL_Object* project, const std::string& path)
{
    file.Discard();
    ResetState();
    error.clear();
    toText = false;
    if (!project || project->GetType() != OBJTYPE_PROJECT) {
        error = "Nothing to save.";
        return 0;
    }
    if (!file.Open(path)) {
        error = file.Error();
        return 0;
    }
    PutHeader(static_cast<GL_Project*>(project));
    return 1;
}

int32_t SVGSaver::End()
{
    if (!file.IsOpen())
        return 0;
    PutDefinitions();
    Put("</svg>\n");
    Flush();
    if (!file.Commit()) {
        error = file.Error();
        return 0;
    }
    return 1;
}

// ---- attribute groups ------------------------------------------------------

void SVGSaver::PutNameAttributes(GL_Object* object)
{
    // An unnamed object gets no name attribute at all instead of an empty one.
    const char* name = object->GetName();
    if (name && name[0]) {
        Put("pq:name=\"");
        PutEscaped(name);
        Put("\" ");
    }
    if (object->TestFlags(OBJFLAG_NOLIST))
        Put("pq:nolist=\"1\" ");
}

void SVGSaver::PutStrokeAttributes()
{
    PutStrokeAttributes(style);
}

void SVGSaver::PutStrokeAttributes(const LineStyle& lineStyle)
{
    Put("stroke=\"");
    PutColor(lineStyle.color);
    Put("\" stroke-opacity=\"");
    PutNumber(ChannelOf(lineStyle.color, 24) / 255.0, 6);
    Put("\" stroke-width=\"");
    PutUser(lineStyle.width);
    Put("\" ");
    switch (lineStyle.join) {
    case LINEJOIN_SHARP:
        // SVG cuts sharp joins at 4 half widths, our renderer at its own
        // limit: other programs draw the file as we do only when told it.
        Put(" stroke-linejoin=\"miter\" stroke-miterlimit=\"");
        PutInteger(static_cast<long>(RenderBuffer::kMiterLimit));
        Put("\" ");
        break;
    case LINEJOIN_ROUND: Put(" stroke-linejoin=\"round\" "); break;
    case LINEJOIN_FLAT: Put(" stroke-linejoin=\"bevel\" "); break;
    default: break;
    }
    switch (lineStyle.cap) {
    case LINECAP_FLAT: Put(" stroke-linecap=\"butt\" "); break;
    case LINECAP_ROUND: Put(" stroke-linecap=\"round\" "); break;
    default: break;
    }
    if (lineStyle.dashes[0] != 0.0) {
        Put("\nstroke-dasharray=\" ");
        for (int i = 0; i < LineStyle::kMaxDashes && lineStyle.dashes[i] != 0.0; ++i) {
            PutUser(lineStyle.dashes[i] * lineStyle.width);
            Put(" ");
        }
        Put("\" \n");
    }
}

void SVGSaver::PutStoredArcs()
{
    if (storedArcs.empty())
        return;
    Put("pq:arcs=\"");
    Put(storedArcs);
    Put("\" ");
    storedArcs.clear();
}

void SVGSaver::PutShapeAttributes(GL_Object* object)
{
    PutNameAttributes(object);
    PutStrokeAttributes();
    WriteFill(object->GetFiller(0), object);
}

void SVGSaver::PutNextId()
{
    Put("id=\"Object_");
    PutInteger(objectCounter++);
    Put("\" ");
}

// Used inside a path, before a segment that has its own start. It does not move lastPoint; the
// caller does that once the segment itself is written.
void SVGSaver::PutLineToUnlessCoincident(const Point& start)
{
    if (PointsCoincide(start, lastPoint))
        return;
    Put(" L ");
    PutUserPoint(start);
    Put("  ");
}

int32_t SVGSaver::WriteFill(GL_Filler* filler, GL_Object* owner)
{
    int32_t type = filler ? filler->GetType() : FILLTYPE_NONE;
    switch (type) {
    case FILLTYPE_NONE:
        if (groupDepth == 0)
            Put(" fill=\"none\" ");
        break;
    case FILLTYPE_SOLID:
        Put("fill=\"");
        PutColor(filler->GetColor());
        Put("\" fill-opacity=\"");
        PutNumber(ChannelOf(filler->GetColor(), 24) / 255.0, 6);
        Put("\" ");
        break;
    case FILLTYPE_PICTURE:
    case FILLTYPE_GRADIENT:
        Put("style=\"fill:url(#fill_");
        PutInteger(static_cast<long>(fills.size()));
        Put(");\" ");
        fills.push_back(filler);
        owners.push_back(owner);
        break;
    default:
        // The parent's fill: the member takes the group's.
        break;
    }
    return 1;
}

// ---- header and definitions ------------------------------------------------

void SVGSaver::PutHeader(GL_Project* project)
{
    Put("<?xml version=\"1.0\" standalone=\"no\"?>\n\n");
    Put("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n");
    Put("\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n\n");
    // The size is a bare number, which SVG takes as user units. The pq prefix has to be declared
    // on this root element, because elements and attributes all through the document use it.
    Put("<svg width=\"");
    PutInteger(PageUserUnits(project->GetPageWidth()));
    Put("\" height=\"");
    PutInteger(PageUserUnits(project->GetPageHeight()));
    Put("\" version=\"1.1\"\n");
    Put("xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n");
    Put("xmlns=\"http://www.w3.org/2000/svg\"\n");
    Put("xmlns:pq=\"");
    Put(kNamespaceURI);
    Put("\">\n");
}

void SVGSaver::PutDefinitions()
{
    for (size_t i = 0; i < fills.size(); ++i) {
        switch (fills[i]->GetType()) {
        case FILLTYPE_PICTURE:
            PutPictureDefinition(static_cast<GL_PictureFiller*>(fills[i]), owners[i], i);
            break;
        case FILLTYPE_GRADIENT:
            PutGradientDefinition(static_cast<GL_GradientFiller*>(fills[i]), i);
            break;
        default:
            break;
        }
    }
}

namespace {

void DeleteMembers(GL_List* list)
{
    std::vector<GL_Object*> members(list->GetChildren().begin(), list->GetChildren().end());
    list->GL_List::RemoveAll();
    for (GL_Object* member : members) {
        if (member->GetKind() & OBJKIND_LIST)
            DeleteMembers(static_cast<GL_List*>(member));
        delete member;
    }
}

} // namespace

// The box the owner has once the file is read back: the owner's element
// written alone and read again. The file keeps the outline rounded, so the
// box that comes back can differ a little from the owner's own, and the
// pattern, scaled by it, must be the one a drawing read from the file
// writes again.
BBox SVGSaver::BoxAsRead(GL_Object* owner)
{
    SVGSaver alone;
    alone.toText = true;
    LineStyle ownStyle = owner->GetStyle();
    alone.SetStyle(ownStyle);
    owner->Save(&alone);
    const std::string text = "<svg>" + alone.buffer + "</svg>";

    GL_Project read("", 100.0, 100.0);
    LoadSvgText(text.data(), text.size(), &read, nullptr);
    BBox box = owner->GetBox();
    auto* layer = static_cast<GL_List*>(read.GetChild(0));
    if (layer && layer->Count() == 1)
        box = layer->GetChild(0)->GetBox();
    read.DeleteFiller();
    std::vector<GL_Object*> layers(read.GetChildren().begin(), read.GetChildren().end());
    read.GL_List::RemoveAll();
    for (GL_Object* each : layers) {
        DeleteMembers(static_cast<GL_List*>(each));
        delete each;
    }
    return box;
}

void SVGSaver::PutPictureDefinition(GL_PictureFiller* picture, GL_Object* owner, size_t index)
{
    long width = static_cast<long>(picture->GetWidth());
    long height = static_cast<long>(picture->GetHeight());
    // A picture that never loaded has no size; its pattern then keeps the
    // box size instead of dividing by zero.
    const BBox box = BoxAsRead(owner);
    double scaleX = (box.x2 - box.x1) / (width > 0 ? width : 1) * kUserUnitsPerMm;
    double scaleY = (box.y2 - box.y1) / (height > 0 ? height : 1) * kUserUnitsPerMm;

    Put("<defs> <pattern id=\"fill_");
    PutInteger(static_cast<long>(index));
    Put("\" width=\"100%\" height=\"100%\">");
    Put("<image  width=\"");
    PutInteger(width);
    Put("\" height=\"");
    PutInteger(height);
    Put("\" xlink:href=\"");
    PutEscaped(FileUri(picture->GetFileName()).c_str());
    Put("\" ");
    Put(" transform=\"scale(");
    PutNumber(scaleX, 5);
    Put(", ");
    PutNumber(scaleY, 5);
    Put(") rotate(");
    PutNumber(picture->GetTotalAngle() * kDegreesPerRadian, 5);
    Put(",");
    PutInteger(width / 2);
    Put(",");
    PutInteger(height / 2);
    Put(")  \" />\n");
    Put("</pattern> </defs>\n");
}

void SVGSaver::PutGradientDefinition(GL_GradientFiller* gradient, size_t index)
{
    GradientVector v = gradient->GetVector();
    Put("<defs> <linearGradient  id=\"fill_");
    PutInteger(static_cast<long>(index));
    Put("\" x1=\"");
    PutNumber(v.x1, 6);
    Put("\" y1=\"");
    PutNumber(v.y1, 6);
    Put("\" x2=\"");
    PutNumber(v.x2, 6);
    Put("\" y2=\"");
    PutNumber(v.y2, 6);
    Put("\">\n");
    int32_t count = gradient->GetStopCount();
    for (int32_t i = 0; i < count; ++i) {
        ColorStop stop = gradient->GetStop(static_cast<unsigned>(i));
        Put("<stop offset=\"");
        PutNumber(stop.offset, 6);
        Put("\" stop-color=\"");
        PutColor(stop.colour);
        Put("\" stop-opacity=\"");
        PutNumber(ChannelOf(stop.colour, 24) / 255.0, 6);
        Put("\" />\n");
    }
    Put("</linearGradient> </defs>\n");
}

// ---- layers and construction lines -----------------------------------------

int32_t SVGSaver::BeginLayer(GL_Layer* layer)
{
    Put("<pq:layer ");
    PutNameAttributes(layer);
    Put(" />\n");
    return 1;
}

int32_t SVGSaver::EndLayer(GL_Layer*)
{
    return 1;
}

int32_t SVGSaver::BeginConstruction()
{
    Put("  <pq:construct > \n");
    return 1;
}

int32_t SVGSaver::EndConstruction()
{
    Put("  </pq:construct > \n");
    return 1;
}

int32_t SVGSaver::SaveHLine(GL_HLine* line)
{
    Put("    <pq:hline x=\"");
    PutUser(line->GetPoint().x);
    Put("\" y=\"");
    PutUser(line->GetPoint().y);
    Put("\" ang=\"");
    // The model's angles are in radians, the file's in degrees.
    PutNumber(line->GetAngle() * kDegreesPerRadian, 3);
    Put("\" />\n");
    return 1;
}

int32_t SVGSaver::SaveHSlicer(GL_HSlicer* slicer)
{
    Put("    <pq:hslicer x=\"");
    PutUser(slicer->GetPoint().x);
    Put("\" y=\"");
    PutUser(slicer->GetPoint().y);
    Put("\" ang=\"");
    PutNumber(slicer->GetAngle() * kDegreesPerRadian, 3);
    Put("\" ang2=\"");
    PutNumber(slicer->GetAngle2() * kDegreesPerRadian, 3);
    Put("\"   \tdir=\"");
    PutInteger(slicer->GetDirection());
    Put("\" count=\"");
    PutInteger(slicer->GetCount());
    Put("\" type=\"");
    PutInteger(static_cast<long>(slicer->GetMode()));
    Put("\" />\n");
    return 1;
}

// ---- text ----------------------------------------------------------------------

// The font size is stored in the file's pixels: size x 1.2 x 3.54. Family and
// text are escaped, so that a '<' or '&' in them cannot end the element.
// Inside a path the writer is in the middle of the path data, which can hold
// no element: a token there is left out rather than break the file.
int32_t SVGSaver::SaveText(GL_TextToken* token)
{
    if (!token || pathDepth != 0)
        return 1;
    const Point corner = token->GetP1();
    Put("<text x=\"");
    PutUser(corner.x);
    Put("\" y=\"");
    PutUser(corner.y);
    Put("\" font-family=\"");
    PutEscaped(token->GetFontFamily());
    Put("\" font-size=\"");
    // A size of 10 is written as 10 * 1.2 * 3.54 = 42.48, rounded to 42.5px.
    PutNumber(token->GetFontSize() * 1.2 * kUserUnitsPerMm, 1);
    Put("px\">\n");
    PutEscaped(token->GetText());
    Put("</text>\n");
    return 1;
}

// ---- groups and paths -------------------------------------------------------

int32_t SVGSaver::BeginGroup(GL_Compound* group)
{
    Put("  <g ");
    PutNameAttributes(group);
    if (group->IsCombined())
        PutStrokeAttributes();
    PutNextId();
    // Before the depth grows: a group outside any other says "no fill" as a
    // lone object does.
    WriteFill(group->GetFiller(0), group);
    ++groupDepth;
    Put(" >\n");
    return 1;
}

// The members of a combined group write their own stroke and fill too: the
// group draws them as one shape, but they keep their styles for the day they
// leave it.
int32_t SVGSaver::EndGroup(GL_Compound*)
{
    Put("  </g>\n");
    --groupDepth;
    return 1;
}

namespace {

// Where a path's data starts: the first point of its first segment that has
// one. Segments without points (an emptied polygon) write no data, so
// starting after them keeps the data whole; a path with no point at all
// writes nothing.
const Point* PathStart(GL_Path* path)
{
    // BeginPath and EndPath both ask this to decide whether there is an element to open and to
    // close, so the children must not change between the two calls.
    for (GL_Object* segment : path->GetChildren()) {
        if (const Point* first = segment->GetFirstPoint())
            return first;
    }
    return nullptr;
}

} // namespace

int32_t SVGSaver::BeginPath(GL_Path* path)
{
    // Counted even when the path has no point and writes nothing, because EndPath counts down in
    // every case.
    ++pathDepth;
    if (const Point* start = PathStart(path)) {
        Put("    <path d=\"M ");
        PutUserPoint(*start);
        Put(" ");
        // The path now stands on its first point, so a first segment that starts there needs no
        // extra line to it.
        lastPoint = *start;
    }
    return 1;
}

int32_t SVGSaver::EndPath(GL_Path* path)
{
    --pathDepth;
    if (!PathStart(path))
        return 1;
    Put(path->IsClosed() ? " z \" " : " \" ");
    PutStoredArcs();
    PutNameAttributes(path);
    // The held style is the last segment's; the path is drawn with its own.
    PutStrokeAttributes(path->GetStyle());
    WriteFill(path->GetFiller(0), path);
    Put("  /> \n");
    return 1;
}
