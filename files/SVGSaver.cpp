#include "files/SVGSaver.h"

#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/SVGReader.h"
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

namespace {

constexpr double kDegreesPerRadian = 180.0 / kPi;
// Text is handed to the file in pieces of about this size.
constexpr size_t kFlushSize = 1 << 16;
// Two written coordinates closer than this (user units) print alike.
constexpr double kWrittenResolution = 0.001 - 1e-9;
// How far past half a turn an arc may sweep and still count as half.
constexpr double kHalfTurnSlack = 1e-9;

// The page size in whole user units. Truncated as the format wants, but a
// size that was read from a file (a whole number of user units divided by
// 3.54) must give that number back and not one less.
long PageUserUnits(double millimetres)
{
    double units = millimetres * SVGSaver::kUserUnitsPerMm;
    if (!IsFinite(units))
        return 0;
    if (units >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (units <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<long>(units >= 0.0 ? std::floor(units + 1e-6) : std::ceil(units - 1e-6));
}

uint32_t ChannelOf(uint32_t argb, int shift)
{
    return (argb >> shift) & 0xffu;
}

double SweptAngle(GL_Arc* arc)
{
    double s = arc->GetStartAngle();
    double e = arc->GetEndAngle();
    if (arc->GetDirection() == ARCDIR_DECREASING)
        return s > e ? s - e : kTwoPi - e + s;
    return s < e ? e - s : kTwoPi - s + e;
}

// Characters a file URI may carry as they are; all others are %-escaped.
bool IsUriSafe(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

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

std::string FileUri(const char* fileName)
{
    if (!fileName || !fileName[0])
        return std::string();
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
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

void AppendEscaped(std::string& out, const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // An XML reader turns raw line breaks and tabs in attribute values
        // into blanks; as references they come back as they were.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Other control characters cannot stand in XML 1.0 at all.
            if (c >= 0x20)
                out += static_cast<char>(c);
            break;
        }
    }
}

// The shortest text that reads back as the very same number.
void AppendExact(std::string& out, double value)
{
    if (!IsFinite(value))
        value = 0.0;
    char text[64];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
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

bool PointsCoincide(const Point& a, const Point& b)
{
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01;
}

std::string EscapeSvgText(const char* text)
{
    std::string out;
    AppendEscaped(out, text);
    return out;
}

SVGSaver::SVGSaver()
{
    buffer.reserve(kFlushSize * 2);
}

SVGSaver::~SVGSaver()
{
    DiscardTemporary();
}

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
    failed = false;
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

int32_t SVGSaver::Begin(GL_Object* project)
{
    return BeginAt(project, project ? std::string(project->GetName()) : std::string());
}

int32_t SVGSaver::BeginAt(GL_Object* project, const std::string& path)
{
    DiscardTemporary();
    ResetState();
    error.clear();
    failed = false;
    toText = false;
    if (!project || project->GetType() != OBJTYPE_PROJECT) {
        error = "Nothing to save.";
        failed = true;
        return 0;
    }
    if (!OpenTemporary(path))
        return 0;
    PutHeader(static_cast<GL_Project*>(project));
    return 1;
}

int32_t SVGSaver::End()
{
    if (!file)
        return 0;
    PutDefinitions();
    Put("</svg>\n");
    return FinishFile() ? 1 : 0;
}

// ---- the file -------------------------------------------------------------

void SVGSaver::Fail(const std::string& what, int errorNumber)
{
    if (failed)
        return;
    failed = true;
    error = "Could not save \"" + targetPath + "\": " + what;
    if (errorNumber)
        error += std::string(" (") + std::strerror(errorNumber) + ")";
    error += ".";
}

bool SVGSaver::OpenTemporary(const std::string& target)
{
    targetPath = target;
    if (target.empty()) {
        Fail("the drawing has no file name", 0);
        return false;
    }
    // Saving through a symbolic link replaces the file it points to, not
    // the link.
    std::string real = target;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved) {
            real = resolved;
            std::free(resolved);
        }
    }
    targetPath = real;
    // Renaming onto a pipe or a device would put a file in its place (and
    // saving would be reported as done).
    if (stat(real.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Fail(S_ISDIR(info.st_mode) ? "a folder has that name" : "that name belongs to no ordinary file", 0);
        return false;
    }

    size_t slash = real.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : real.substr(0, slash);
    std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    if (folder.empty())
        folder = "/";
    // The temporary name must fit wherever the name itself fits.
    const size_t room = NAME_MAX - std::strlen("..XXXXXX");
    if (base.size() > room)
        base.resize(room);
    std::string pattern = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        Fail("cannot create a file in its folder", errno);
        return false;
    }
    temporaryPath = name.data();

    // The new file gets the permissions of the one it replaces, or those a
    // newly created file would have.
    mode_t mode;
    if (stat(real.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    file = fdopen(fd, "w");
    if (!file) {
        Fail("cannot open the file", errno);
        close(fd);
        DiscardTemporary();
        return false;
    }
    return true;
}

bool SVGSaver::FlushToFile()
{
    if (toText || buffer.empty())
        return true;
    if (file && !failed && std::fwrite(buffer.data(), 1, buffer.size(), file) != buffer.size())
        Fail("writing failed", errno);
    buffer.clear();
    return !failed;
}

void SVGSaver::FlushIfFull()
{
    if (!toText && buffer.size() >= kFlushSize)
        FlushToFile();
}

bool SVGSaver::FinishFile()
{
    FlushToFile();
    if (!failed && std::fflush(file) != 0)
        Fail("writing failed", errno);
    if (!failed && std::ferror(file))
        Fail("writing failed", EIO);
    if (!failed && fsync(fileno(file)) != 0)
        Fail("the disk did not take the file", errno);
    int closed = std::fclose(file);
    file = nullptr;
    if (!failed && closed != 0)
        Fail("writing failed", errno);
    if (!failed && std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        Fail("cannot replace the file", errno);
    if (failed) {
        DiscardTemporary();
        return false;
    }
    temporaryPath.clear();
    return true;
}

void SVGSaver::CloseFile()
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

void SVGSaver::DiscardTemporary()
{
    CloseFile();
    if (!temporaryPath.empty())
        unlink(temporaryPath.c_str());
    temporaryPath.clear();
}

// ---- output primitives ----------------------------------------------------

void SVGSaver::Put(std::string_view text)
{
    buffer.append(text.data(), text.size());
    FlushIfFull();
}

void SVGSaver::PutNumber(double value, int decimals)
{
    // A number the model should never hold must not make the file unreadable.
    if (!IsFinite(value))
        value = 0.0;
    char text[400];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    buffer.append(text, result.ptr);
}

void SVGSaver::PutExact(double value)
{
    AppendExact(buffer, value);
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

void SVGSaver::PutInteger(long value)
{
    char text[24];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    buffer.append(text, result.ptr);
}

void SVGSaver::PutUserPoint(const Point& p)
{
    PutUser(p.x);
    buffer += ' ';
    PutUser(p.y);
}

void SVGSaver::PutEscaped(const char* text)
{
    AppendEscaped(buffer, text);
    FlushIfFull();
}

void SVGSaver::PutColour(uint32_t argb)
{
    Put("rgb(");
    PutInteger(ChannelOf(argb, 16));
    Put(",");
    PutInteger(ChannelOf(argb, 8));
    Put(",");
    PutInteger(ChannelOf(argb, 0));
    Put(")");
}

// ---- attribute groups ------------------------------------------------------

void SVGSaver::PutNameAttributes(GL_Object* object)
{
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
    PutColour(lineStyle.color);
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

void SVGSaver::PutNextId()
{
    Put("id=\"Object_");
    PutInteger(objectCounter++);
    Put("\" ");
}

void SVGSaver::PutPointList(const Point* points, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            Put(", ");
        PutUserPoint(points[i]);
    }
}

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
        PutColour(filler->GetColor());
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
        PutColour(stop.colour);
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
    for (GL_Object* segment : path->GetChildren()) {
        if (const Point* first = segment->GetFirstPoint())
            return first;
    }
    return nullptr;
}

} // namespace

int32_t SVGSaver::BeginPath(GL_Path* path)
{
    ++pathDepth;
    if (const Point* start = PathStart(path)) {
        Put("    <path d=\"M ");
        PutUserPoint(*start);
        Put(" ");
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
    PutNameAttributes(polygon);
    PutStrokeAttributes();
    WriteFill(polygon->GetFiller(0), polygon);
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
    PutNameAttributes(regPoly);
    PutStrokeAttributes();
    WriteFill(regPoly->GetFiller(0), regPoly);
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
    PutNameAttributes(regPoly);
    PutStrokeAttributes();
    WriteFill(regPoly->GetFiller(0), regPoly);
    Put("  /> \n");
    Put("  <pq:ignore_end/>\n");
    return 1;
}

int32_t SVGSaver::SaveBezier(GL_Bezier* bezier)
{
    if (bezier->GetPointCount() < GL_Bezier::kControlPoints)
        return 1;
    const Point* p = bezier->GetPoints();
    auto putCubic = [this, p]() {
        Put(" C   ");
        PutUser(p[1].x);
        Put(", ");
        PutUser(p[1].y);
        Put("  ");
        PutUser(p[2].x);
        Put(", ");
        PutUser(p[2].y);
        Put(",  ");
        PutUser(p[3].x);
        Put(", ");
        PutUser(p[3].y);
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
    PutNameAttributes(bezier);
    PutStrokeAttributes();
    WriteFill(bezier->GetFiller(0), bezier);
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
                             Put(" C   ");
                             PutUser(s.control1.x);
                             Put(", ");
                             PutUser(s.control1.y);
                             Put("  ");
                             PutUser(s.control2.x);
                             Put(", ");
                             PutUser(s.control2.y);
                             Put(",  ");
                             PutUser(s.end.x);
                             Put(", ");
                             PutUser(s.end.y);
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
    PutNameAttributes(spline);
    PutStrokeAttributes();
    WriteFill(spline->GetFiller(0), spline);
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
        PutNameAttributes(spline);
        PutStrokeAttributes();
        WriteFill(spline->GetFiller(0), spline);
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
    PutNameAttributes(circle);
    PutStrokeAttributes();
    WriteFill(circle->GetFiller(0), circle);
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
    PutNameAttributes(ellipse);
    PutStrokeAttributes();
    WriteFill(ellipse->GetFiller(0), ellipse);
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
    PutNameAttributes(arc);
    PutStrokeAttributes();
    WriteFill(arc->GetFiller(0), arc);
    Put("  /> \n");
    return 1;
}
