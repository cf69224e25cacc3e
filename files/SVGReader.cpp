/*
 * Turns SVG text from a file or from memory into objects of a GL_Project. Expat reports start
 * tags, end tags and pieces of text to C callbacks, which pass them to one SvgReaderState; its
 * current container receives each new shape, and layers and groups move that container. Shape
 * coordinates are divided by kUserUnitsPerMm on the way in. Fills named by url are only noted
 * during parsing and matched in Finish, which therefore has to run after the last input, even when
 * parsing broke off. What was read before an error is not taken out of the project again.
 */
#include "files/SVGReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>

#include <expat.h>

#include "files/RegularFile.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_Path.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/GL_TextToken.h"
#include "model/Geometry.h"
#include "platform/PictureLoader.h"

namespace {

// Dividing a file coordinate by this gives the model's millimetres: 35.4 becomes 10.
constexpr double kUserUnitsPerMm = 3.54;
constexpr double kRadiansPerDegree = kPi / 180.0;

// The stroke an element has when its attributes say nothing else.
LineStyle DefaultStroke()
{
    LineStyle s;
    s.width = 0.5;
    s.join = LINEJOIN_SHARP;
    s.cap = LINECAP_FLAT;
    s.color = 0xff000000u;
    // No dashes: the list is empty and closed by a 0, the same form in which ParseStroke leaves a
    // dash list.
    s.dashCount = 0;
    s.dashes[0] = 0.0;
    return s;
}

// The most content of one text element that is kept.
constexpr size_t kMaxSvgTextLength = 9999;

// A text cut at a byte limit may end inside a UTF-8 character; that
// character goes whole.
void DropCutCharacter(std::string& text)
{
    // Steps back over the trailing continuation bytes (10xxxxxx), so that lead - 1 is the index of
    // the last byte that begins a character. For "a" followed by E2 82, end is 3 and lead becomes
    // 2.
    size_t end = text.size();
    size_t lead = end;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80)
        --lead;
    // The text is empty or holds nothing but continuation bytes: there is no first byte to judge
    // by, so it stays as it is.
    if (lead == 0)
        return;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    // The first byte tells how long the character should be. In the example E2 asks for 3 bytes
    // but only 3 - 1 = 2 are there, so the text shrinks to "a"; a complete character at the end is
    // left alone.
    size_t needed = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
    if (end - (lead - 1) < needed)
        text.resize(lead - 1);
}

// Plain ASCII ranges: the answer does not depend on the C locale, and a negative char simply
// matches nothing.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// p must not be null. At the end of the string the result points to the closing NUL, so callers
// can look at it without a further test.
const char* SkipBlanks(const char* p)
{
    while (*p && IsSvgBlank(*p))
        ++p;
    return p;
}

bool ReadNumberAttribute(const char** attributes, const char* name, double& value)
{
    return ParseSvgNumber(FindSvgAttribute(name, attributes), value) && IsFinite(value);
}

// Reads the named attributes as finite numbers; false when one is missing
// or no finite number.
bool ReadNumbers(const char** attributes, std::initializer_list<std::pair<const char*, double*>> wanted)
{
    // Stops at the first failure, so some targets may be set and others not. The callers return at
    // once in that case and use none of them.
    for (const auto& item : wanted) {
        if (!ReadNumberAttribute(attributes, item.first, *item.second))
            return false;
    }
    return true;
}

void SetAlpha(uint32_t& argb, uint32_t alpha)
{
    // Only the low 8 bits of alpha survive the shift, so callers must keep it within 0 to 255.
    argb = (argb & 0x00ffffffu) | (alpha << 24);
}

bool IsNone(const char* text)
{
    if (!text)
        return false;
    // Blanks may stand around the word but nothing else: " none " matches, "none;" and "nonesuch"
    // do not. Case counts.
    const char* p = SkipBlanks(text);
    if (std::strncmp(p, "none", 4) != 0)
        return false;
    return *SkipBlanks(p + 4) == '\0';
}

bool StartsWithNoCase(const char* text, const char* word)
{
    // The text may be shorter than the word: its closing NUL then differs from the word's next
    // character and ends the loop before anything behind it is read.
    for (; *word; ++text, ++word) {
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*word)))
            return false;
    }
    return true;
}

// One number of a point or dash list: an optional sign, then digits and
// decimal points (no exponent). Everything else separates numbers.
bool NextListNumber(const char*& p, double& value)
{
    // A sign is taken only at the start of a number, so it also ends the number before it: "10-20"
    // gives 10 and then -20. As exponents are not known here, "1e5" gives 1 and then 5.
    for (;;) {
        while (*p && !IsDigit(*p) && *p != '.' && *p != '-' && *p != '+')
            ++p;
        if (!*p)
            return false;
        const char* start = p;
        if (*p == '-' || *p == '+')
            ++p;
        while (IsDigit(*p) || *p == '.')
            ++p;
        // The scan works on a copy and is bounded by p, so p stands behind the whole run of digits
        // and points whether or not that run was a number.
        const char* scan = start;
        if (ScanSvgNumber(scan, p, value))
            return true;
        // A lone sign or point: no number, go on after it.
        if (p == start)
            ++p;
    }
}

// The -1 also covers the closing NUL, which is what stops the callers at the end of a string.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string DecodePercentEscapes(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        int high, low;
        // p[2] is looked at only when p[1] is a hex digit, so a '%' at the very end reads nothing
        // past the NUL. "%41" becomes "A", while "%4" and "%zz" are kept as written.
        if (*p == '%' && (high = HexDigit(p[1])) >= 0 && (low = HexDigit(p[2])) >= 0) {
            out += static_cast<char>(high * 16 + low);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string FolderOf(const char* path)
{
    if (!path)
        return std::string();
    // "a/b.svg" gives "a", "b.svg" gives "." and "/b.svg" gives "/", where cutting at the slash
    // would leave nothing.
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        return std::string(".");
    if (slash == path)
        return std::string("/");
    return std::string(path, slash);
}

// The angle of a rectangle from its written outline (corner 1, the third
// corner, corner 2, the fourth), within 0 ... π: the four corners of an
// angle and of that angle plus π are the same, so an unrotated rectangle
// comes back with angle 0 whichever way it was drawn. The first side runs
// along the angle, the second across it; the longer one tells it best, as
// the rounding of the corners turns a short side most.
double RectangleAngle(const std::vector<Point>& corners)
{
    // Three corners are enough, as the fourth side pair repeats the first. The caller must supply
    // at least that many; ReadPolygon comes here with exactly four.
    const Point& p0 = corners[0];
    const Point& p1 = corners[1];
    const Point& p2 = corners[2];
    double angle = std::hypot(p1.x - p0.x, p1.y - p0.y) >= std::hypot(p2.x - p1.x, p2.y - p1.y)
                       ? VectorAngle(p1.x - p0.x, p1.y - p0.y)
                       : VectorAngle(p2.x - p1.x, p2.y - p1.y) - kHalfPi;
    // A first side at 190 degrees comes back as 10. A longer second side at 30 degrees gives 30 -
    // 90 = -60; fmod keeps the sign, so half a turn is added and the result is 120.
    angle = std::fmod(angle, kPi);
    if (angle < 0.0)
        angle += kPi;
    return angle;
}

// The corners and angle the writer stored beside the outline, when they
// still give that outline (another program may have changed it since).
bool TakeStoredCorners(GL_Rectangle* rectangle, const char* stored, const std::vector<Point>& outline)
{
    if (!stored)
        return false;
    // In this order: x and y of corner 1, x and y of corner 2, and the angle in radians. The
    // corners are in millimetres already, unlike the outline, which is in user units.
    double v[5];
    const char* p = stored;
    const char* end = stored + std::strlen(stored);
    for (double& value : v) {
        if (!ScanSvgNumber(p, end, value) || !IsFinite(value))
            return false;
    }
    // The values are tried on a probe first, so a mismatch leaves the real rectangle untouched and
    // the caller can still build it from the outline.
    GL_Rectangle probe;
    probe.SetAngle(v[4]);
    probe.SetCorner1(v[0], v[1]);
    probe.SetCorner2(v[2], v[3]);
    Point corners[4] = {probe.GetCorner1(), {}, probe.GetCorner2(), {}};
    probe.DerivedCorners(corners[1], corners[3]);
    for (int i = 0; i < 4; ++i) {
        // Compared in user units and in the order of the outline: corner 1, derived, corner 2,
        // derived. The tolerance of 0.01 units is about 0.003 mm. The outline must hold four
        // points.
        if (std::fabs(corners[i].x * kUserUnitsPerMm - outline[i].x) >= 0.01 ||
            std::fabs(corners[i].y * kUserUnitsPerMm - outline[i].y) >= 0.01)
            return false;
    }
    rectangle->SetAngle(v[4]);
    rectangle->SetCorner1(v[0], v[1]);
    rectangle->SetCorner2(v[2], v[3]);
    return true;
}

bool IsGroup(GL_Object* object)
{
    return object && object->GetType() == OBJTYPE_COMPOUND;
}

// Groups nest no deeper than this; what lies deeper joins the innermost
// group, so that no file can make the drawing's walks recurse without end.
constexpr size_t kMaxGroupDepth = 64;

extern "C" {

// Expat is a C library and calls these through function pointers; declaring them here with C
// linkage gives it to the definitions further down as well.
void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** attributes);
void EndElementCallback(void* userData, const XML_Char* name);
void CharacterDataCallback(void* userData, const XML_Char* text, int length);

}

// The user data expat carries along. Guarded needs the state to feed and the parser to stop.
struct ParserContext {
    XML_Parser parser = nullptr;
    SvgReaderState* state = nullptr;
    bool outOfMemory = false;
};

// The three callbacks all reach the reader through here, so an exception ends in this function,
// and the flag it leaves in the context is what Check looks at after the parse call has returned.
template <typename Fn>
void Guarded(void* userData, Fn&& fn)
{
    auto* context = static_cast<ParserContext*>(userData);
    try {
        fn(context->state);
    } catch (const std::exception&) {
        // Nothing may unwind through the parser's C frames; the only faults
        // that throw here are failed allocations.
        context->outOfMemory = true;
        // XML_FALSE makes the stop final: the running parse call returns an error status instead
        // of waiting to be resumed.
        XML_StopParser(context->parser, XML_FALSE);
    }
}

void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnStartElement(name, attributes); });
}

void EndElementCallback(void* userData, const XML_Char* name)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnEndElement(name); });
}

void CharacterDataCallback(void* userData, const XML_Char* text, int length)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnCharacterData(text, length); });
}

SvgLoadResult Failure(const std::string& message)
{
    SvgLoadResult result;
    result.ok = false;
    result.message = message;
    return result;
}

// Feeds the parser from a file or from memory and reports what happened.
class SvgParseRun {
public:
    SvgParseRun(GL_Project* project, const char* baseDir)
        : state(project, baseDir)
    {
        // Without a given encoding expat takes it from the document itself. If no parser can be
        // made, the pointer stays null, and the entry points ask HasParser before they feed
        // anything.
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            return;
        context.parser = parser;
        context.state = &state;
        // Expat keeps this address and the handlers use it during each parse call, so a run has to
        // stay where it was constructed and must not be copied.
        XML_SetUserData(parser, &context);
        XML_SetElementHandler(parser, StartElementCallback, EndElementCallback);
        XML_SetCharacterDataHandler(parser, CharacterDataCallback);
    }
    ~SvgParseRun()
    {
        if (parser)
            XML_ParserFree(parser);
    }

    bool HasParser() const { return parser != nullptr; }

    bool ParseText(const char* text, size_t length)
    {
        // XML_Parse takes its length as an int, so a longer text goes in as slices that are marked
        // as not final.
        while (length > static_cast<size_t>(INT_MAX / 2)) {
            if (!Check(XML_Parse(parser, text, INT_MAX / 2, XML_FALSE)))
                return false;
            text += INT_MAX / 2;
            length -= INT_MAX / 2;
        }
        // The final call is made for an empty text too, so expat sees a finished document and can
        // report that it holds no element.
        return Check(XML_Parse(parser, text, static_cast<int>(length), XML_TRUE));
    }

    // The whole file in one piece when its size is known, else in chunks.
    bool ParseFile(FILE* file)
    {
        size_t chunk = 1 << 20;
        long size = -1;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
        }
        // One byte more than the size makes the first read come back short, which marks it as the
        // last: a file of 1000 bytes is done in one pass with a chunk of 1001. The bound of 1 GiB
        // keeps the chunk well inside the int that XML_GetBuffer takes; larger files, and those
        // that cannot be measured, go in pieces of 1 MiB.
        if (size >= 0 && size < (1L << 30))
            chunk = static_cast<size_t>(size) + 1;
        for (;;) {
            void* buffer = XML_GetBuffer(parser, static_cast<int>(chunk));
            if (!buffer)
                return Fail(Failure("There is not enough memory to read the file."));
            size_t got = std::fread(buffer, 1, chunk, file);
            // Has to be asked before the length is judged: a failed read comes back short as well
            // and would pass for the end of the file.
            if (std::ferror(file))
                return Fail(Failure("The file could not be read."));
            // When the file ends exactly at a chunk's end, one more round reads 0 bytes, and that
            // round closes the document.
            bool last = got < chunk;
            if (!Check(XML_ParseBuffer(parser, static_cast<int>(got), last ? XML_TRUE : XML_FALSE)))
                return false;
            if (last)
                return true;
        }
    }

    SvgLoadResult Finish()
    {
        // Runs after a failure as well, so that the objects read so far still get their text,
        // boxes and fills. The failure's message is kept and the notice is added to it.
        state.Finish();
        if (!failed)
            result.ok = true;
        result.notice = state.Notice();
        return result;
    }

private:
    // Returns false so that callers can record the failure and leave in one statement. The record
    // is what counts later, as Finish reads it.
    bool Fail(const SvgLoadResult& failure)
    {
        failed = true;
        result = failure;
        return false;
    }

    bool Check(XML_Status status)
    {
        if (status == XML_STATUS_OK)
            return true;
        // Asked before expat's own error: a parse stopped by Guarded would otherwise be reported
        // as a parse error at whatever line it had reached.
        if (context.outOfMemory)
            return Fail(Failure("There is not enough memory to read the file."));
        unsigned long line = static_cast<unsigned long>(XML_GetCurrentLineNumber(parser));
        const char* text = XML_ErrorString(XML_GetErrorCode(parser));
        std::fprintf(stderr, "Parse error at line %lu:\n%s\n", line, text ? text : "");
        SvgLoadResult failure = Failure("Parse error at line " + std::to_string(line) + ":\n" + (text ? text : ""));
        // Set only for parse errors; the failures of memory and reading have no line to point at.
        failure.errorLine = line;
        return Fail(failure);
    }

    // The destructor's body frees the parser before the members go, so the state outlives the
    // parser that calls into it.
    SvgReaderState state;
    XML_Parser parser = nullptr;
    ParserContext context;
    SvgLoadResult result;
    bool failed = false;
};

} // namespace

// ---- loading --------------------------------------------------------------

SvgLoadResult LoadSvg(const char* path, GL_Project* project)
{
    if (!path || !project)
        return Failure("Nothing to read.");
    std::string error;
    FILE* file = OpenRegularFile(path, error);
    if (!file)
        return Failure(error);
    // Relative picture names in the drawing are looked up from the drawing's own folder.
    std::string folder = FolderOf(path);
    SvgLoadResult result = LoadSvg(file, project, folder.c_str());
    std::fclose(file);
    return result;
}

// The file stays the caller's to close, and one that can seek is read from its beginning wherever
// it stood. With a null baseDir relative picture names are used as they are.
SvgLoadResult LoadSvg(FILE* file, GL_Project* project, const char* baseDir)
{
    if (!file || !project)
        return Failure("Nothing to read.");
    SvgParseRun run(project, baseDir);
    if (!run.HasParser())
        return Failure("Couldn't allocate memory for parser");
    // The return value can be dropped, because the run remembers a failure and Finish reports it.
    run.ParseFile(file);
    return run.Finish();
}

// The length is in bytes and decides where the text ends; no closing NUL is needed.
SvgLoadResult LoadSvgText(const char* text, size_t length, GL_Project* project, const char* baseDir)
{
    if (!text || !project)
        return Failure("Nothing to read.");
    SvgParseRun run(project, baseDir);
    if (!run.HasParser())
        return Failure("Couldn't allocate memory for parser");
    run.ParseText(text, length);
    return run.Finish();
}

// ---- value syntax -----------------------------------------------------------

const char* FindSvgAttribute(const char* name, const char** attributes)
{
    if (!attributes)
        return nullptr;
    // Expat hands attributes over as name, value, name, value and a closing null. The parser was
    // created without namespace handling, so a prefix such as "pq:" is part of the name compared.
    // The value returned belongs to expat and holds only during the callback.
    for (const char** a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return nullptr;
}

// Knows "rgb(r,g,b)" and "#" with hex digits. On false argb is untouched, so a caller's preset
// colour stays. On success the alpha becomes 255, which is why callers have to apply an opacity
// after the colour and not before it.
bool ParseSvgColour(const char* text, uint32_t& argb)
{
    if (!text)
        return false;
    const char* p = SkipBlanks(text);
    if (std::strncmp(p, "rgb(", 4) == 0) {
        long channels[3];
        p += 4;
        for (int i = 0; i < 3; ++i) {
            if (!ParseSvgInteger(p, channels[i]))
                return false;
            // ParseSvgInteger gives the number but leaves p where it was, so blanks, sign and
            // digits are stepped over here to reach the comma.
            p = SkipBlanks(p);
            if (*p == '+' || *p == '-')
                ++p;
            while (IsDigit(*p))
                ++p;
            p = SkipBlanks(p);
            if (i < 2) {
                if (*p != ',')
                    return false;
                ++p;
            }
        }
        argb = 0xff000000u | (static_cast<uint32_t>(channels[0] & 0xff) << 16) |
               (static_cast<uint32_t>(channels[1] & 0xff) << 8) | static_cast<uint32_t>(channels[2] & 0xff);
        return true;
    }
    if (*p == '#') {
        ++p;
        unsigned long value = 0;
        int digits = 0;
        for (int d; (d = HexDigit(*p)) >= 0; ++p, ++digits)
            value = (value << 4) | static_cast<unsigned long>(d);
        if (digits == 0)
            return false;
        // "#rgb" is short for "#rrggbb".
        if (digits == 3)
            value = ((value >> 8) & 0xf) * 0x110000 + ((value >> 4) & 0xf) * 0x1100 + (value & 0xf) * 0x11;
        // "#f80" was widened to 0xff0000 + 0x8800 + 0 = 0xff8800. With any other number of digits
        // the lowest 24 bits count.
        argb = 0xff000000u | static_cast<uint32_t>(value & 0xffffffu);
        return true;
    }
    return false;
}

bool ParseSvgCount(const char* text, long minimum, long maximum, long& count)
{
    // A number outside the range is moved to the nearer bound, not refused: with bounds 0 and 100,
    // 250 gives 100 and -3 gives 0. False means the text gave no integer, and count is then left
    // alone.
    long value = 0;
    if (!ParseSvgInteger(text, value))
        return false;
    count = value < minimum ? minimum : (value > maximum ? maximum : value);
    return true;
}

void ParseSvgOpacity(const char* text, uint32_t& argb)
{
    // Only the alpha byte changes, and a text that is no number changes nothing. NaN is refused
    // because the two comparisons below would let it through, while an infinity is caught by them.
    // 0.5 gives lround(127.5) = 128.
    double opacity = 0.0;
    if (!ParseSvgNumber(text, opacity) || std::isnan(opacity))
        return;
    if (opacity < 0.0)
        opacity = 0.0;
    if (opacity > 1.0)
        opacity = 1.0;
    SetAlpha(argb, static_cast<uint32_t>(std::lround(opacity * 255.0)));
}

void ParseSvgLineJoin(const char* text, int32_t& join)
{
    if (!text)
        return;
    // Only the beginning is compared, so "miter-clip" counts as "miter". An unknown word leaves
    // the caller's preset in place.
    if (std::strncmp(text, "miter", 5) == 0)
        join = LINEJOIN_SHARP;
    else if (std::strncmp(text, "round", 5) == 0)
        join = LINEJOIN_ROUND;
    else if (std::strncmp(text, "bevel", 5) == 0)
        join = LINEJOIN_FLAT;
}

void ParseSvgLineCap(const char* text, int32_t& cap)
{
    if (!text)
        return;
    // "but" is what older versions of the program wrote.
    if (std::strcmp(text, "butt") == 0 || std::strcmp(text, "but") == 0)
        cap = LINECAP_FLAT;
    else if (std::strncmp(text, "round", 5) == 0)
        cap = LINECAP_ROUND;
}

size_t ParseSvgPoints(const char* text, std::vector<Point>& points)
{
    points.clear();
    if (!text)
        return 0;
    const char* p = text;
    double x, y;
    // Numbers are taken in pairs and a single last one is dropped: "1,2 3,4 5" gives two points.
    // The list is emptied first, so one vector can serve for many elements.
    while (NextListNumber(p, x) && NextListNumber(p, y)) {
        if (IsFinite(x) && IsFinite(y))
            points.push_back(Point{x, y});
    }
    return points.size();
}

int ParseSvgDashArray(const char* text, double* dashes, int capacity)
{
    if (!text)
        return 0;
    const char* p = text;
    int count = 0;
    double first, second;
    // Room for a whole pair is checked before anything is read, so dashes is never written past
    // capacity: with a capacity of 5 at most 4 values go in. The count returned is therefore even.
    while (count + 2 <= capacity && NextListNumber(p, first) && NextListNumber(p, second)) {
        if (!IsFinite(first) || !IsFinite(second))
            break;
        dashes[count++] = first;
        dashes[count++] = second;
    }
    return count;
}

bool ParseSvgLength(std::string_view text, double& userUnits)
{
    // All scanning is bounded by end, because the text may be a piece of a longer style with no
    // NUL behind it. A default-constructed view has a null pointer and is refused.
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* scan = begin;
    double number = 0.0;
    if (!begin || !ScanSvgNumber(scan, end, number) || !IsFinite(number))
        return false;
    // The unit is what follows the last digit, from its first letter on.
    while (end > begin && IsSvgBlank(end[-1]))
        --end;
    // The unit is searched from the back so that the letter of an exponent is not taken for one.
    // In "12.5 mm" the last digit is the 5, the blank is skipped, the unit is "mm" and the result
    // is 12.5 x 3.54 = 44.25.
    const char* lastDigit = end;
    while (lastDigit > begin && !IsDigit(lastDigit[-1]))
        --lastDigit;
    const char* unitStart = lastDigit;
    while (unitStart < end && !IsLetter(*unitStart))
        ++unitStart;
    std::string_view unit(unitStart, static_cast<size_t>(end - unitStart));
    // A number without a unit, or with one not listed below such as "px", is taken as user units.
    double factor = 1.0;
    if (unit == "pt")
        factor = 1.25;
    else if (unit == "mm")
        factor = 3.54;
    else if (unit == "pc")
        factor = 15.0;
    else if (unit == "cm")
        factor = 35.43;
    else if (unit == "in")
        factor = 90.0;
    userUnits = number * factor;
    // Tested again because the product can overflow although the number itself was finite.
    return IsFinite(userUnits);
}

// The result points into style and is good only as long as that text is. A missing property and
// one with an empty value both give an empty view. The first match wins.
std::string_view FindSvgStyleProperty(const char* style, const char* name)
{
    if (!style)
        return std::string_view();
    size_t nameLength = std::strlen(name);
    for (const char* p = style; *p; ++p) {
        // Only whole property names count ("stroke" is not "-x-stroke").
        bool atStart = p == style || p[-1] == ';' || IsSvgBlank(p[-1]);
        if (!atStart || !StartsWithNoCase(p, name))
            continue;
        // The name has to end here: in "stroke-width:2;stroke:red" a search for "stroke" passes
        // over the first hit, since '-' follows it, and returns "red".
        const char* after = p + nameLength;
        if (*after != ':' && !IsSvgBlank(*after))
            continue;
        after = SkipBlanks(after);
        if (*after != ':')
            continue;
        const char* value = SkipBlanks(after + 1);
        const char* end = value;
        while (*end && *end != ';')
            ++end;
        while (end > value && IsSvgBlank(end[-1]))
            --end;
        return std::string_view(value, static_cast<size_t>(end - value));
    }
    return std::string_view();
}

bool ParseSvgFillUrl(const char* style, std::string& id)
{
    if (!style)
        return false;
    static const char kMarker[] = "fill:url(#";
    for (const char* p = std::strstr(style, kMarker); p; p = std::strstr(p + 1, kMarker)) {
        // A hit inside a longer property name, as in "-x-fill:url(#a)", does not count, and the
        // search goes on behind it.
        if (p != style && p[-1] != ';' && !IsSvgBlank(p[-1]))
            continue;
        // sizeof counts the closing NUL too, hence the - 1: start is the first character after the
        // '#'. "fill:url(#a1)" gives "a1".
        const char* start = p + sizeof kMarker - 1;
        // Without a closing bracket the rest of the text is the id.
        const char* end = std::strchr(start, ')');
        if (!end)
            end = start + std::strlen(start);
        id.assign(start, end);
        return true;
    }
    return false;
}

SvgTransform ParseSvgRotate(const char* transform)
{
    // Numbers that are not given keep the values a new SvgTransform starts with. The angle stays
    // in degrees; the callers convert it.
    SvgTransform rotation;
    if (!transform)
        return rotation;
    const char* p = std::strstr(transform, "rotate");
    if (!p)
        return rotation;
    p = std::strchr(p, '(');
    if (!p)
        return rotation;
    ++p;
    double* targets[3] = {&rotation.angle, &rotation.cx, &rotation.cy};
    for (double* target : targets) {
        while (*p && *p != ')' && !IsDigit(*p) && *p != '-' && *p != '.')
            ++p;
        if (!*p || *p == ')')
            break;
        double value = 0.0;
        const char* end = p + std::strcspn(p, ",)");
        const char* scan = p;
        // A piece that is no number leaves its target alone, and the one after the next comma
        // still goes to its own target. "rotate(30,5,6)" sets the angle to 30 and the centre to 5,
        // 6.
        if (ScanSvgNumber(scan, end, value) && IsFinite(value))
            *target = value;
        p = end;
        if (*p != ',')
            break;
        ++p;
    }
    return rotation;
}

// ---- construction lines -----------------------------------------------------

namespace {

// Construction lines go to the construction list of the layer being read;
// before any layer there is the default one.
void AttachConstruction(GL_Object* container, GL_HLine* line)
{
    // Takes the line over: it goes into a layer's list or is deleted here when the container leads
    // to no GL_Layer. The caller must not use it afterwards.
    auto* layer = container ? dynamic_cast<GL_Layer*>(container->GetLayer()) : nullptr;
    if (!layer) {
        delete line;
        return;
    }
    layer->AddConstructionLine(line);
}

void ReadHLine(GL_Object* container, const char** attributes)
{
    double x, y, angle;
    if (!ReadNumbers(attributes, {{"x", &x}, {"y", &y}, {"ang", &angle}}))
        return;
    // Created only after the attributes have been read, so an incomplete element leaves nothing to
    // clean up. The file's angle is in degrees, the model's in radians.
    auto* line = new GL_HLine();
    line->SetPoint(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    line->SetAngle(angle * kRadiansPerDegree);
    line->SetVisible(1);
    AttachConstruction(container, line);
}

// The step count is held to the slicer's bound so that no file can ask for
// endless rays.
void ReadHSlicer(GL_Object* container, const char** attributes)
{
    double x, y, angle, angle2;
    long count = 0, direction = 0, type = 0;
    // One attribute that cannot be read drops the whole slicer. The count and the direction are
    // moved into their ranges instead of being refused, so the casts to int32_t below keep their
    // values.
    if (!ReadNumbers(attributes, {{"x", &x}, {"y", &y}, {"ang", &angle}, {"ang2", &angle2}}) ||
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

} // namespace

// ---- the reader -------------------------------------------------------------

SvgReaderState::SvgReaderState(GL_Project* project, const char* baseDir)
    : project(project), baseDir(baseDir ? baseDir : "")
{
    // Until the file opens a layer or group of its own, shapes go to the project's first child, or
    // to the project itself when it has none.
    GL_Object* first = project->GetChild(0);
    container = first ? first : project;
}

SvgReaderState::~SvgReaderState() = default;

// The order matters: open text gets its content before the boxes are computed, and fill references
// are matched before the last loop asks which groups have a fill.
void SvgReaderState::Finish()
{
    // A file that broke off inside a text element keeps what was read of it.
    FinishText();
    // A file that broke off inside groups leaves them open: their boxes
    // still follow what they hold, the innermost first.
    for (auto group = groupsRead.rbegin(); group != groupsRead.rend(); ++group)
        (*group)->UpdateBBox();
    fillReferences.Resolve();
    // A filled group's members without a fill of their own take the group's,
    // as members do that join a filled group; a group's picture or gradient
    // arrives only now.
    for (GL_Compound* group : groupsRead) {
        // Only a fill of the group's own is passed down. A group with none, or with the parent
        // kind, has nothing to give and is passed over.
        GL_Filler* own = group->GetFiller(0);
        if (!own || own->GetType() == FILLTYPE_PARENT)
            continue;
        for (GL_Object* member : group->GetChildren()) {
            if (!member->GetFiller(0))
                member->SetFiller(&sharedParentFiller);
        }
    }
}

void SvgReaderState::OnStartElement(const char* name, const char** attributes)
{
    // The two markers bracket a stretch by their start tags alone; their end tags have no effect.
    // Counting instead of using a flag lets such stretches nest.
    if (std::strcmp(name, "pq:ignore") == 0) {
        ++ignoreDepth;
        return;
    }
    if (std::strcmp(name, "pq:ignore_end") == 0) {
        // A stray end marker closes nothing.
        if (ignoreDepth > 0)
            --ignoreDepth;
        return;
    }
    if (ignoreDepth != 0) {
        // Its end tag comes all the same.
        if (std::strcmp(name, "g") == 0)
            openGroups.push_back(nullptr);
        return;
    }

    // Names with the program's prefix end here even when they are unknown, so they never reach the
    // comparison with plain SVG names.
    if (name[0] == 'p' && name[1] == 'q' && name[2] == ':') {
        const char* local = name + 3;
        if (std::strcmp(local, "layer") == 0)
            ReadLayer(attributes);
        else if (std::strcmp(local, "regpoly") == 0)
            ReadRegPoly(attributes);
        else if (std::strcmp(local, "spline") == 0)
            ReadSpline(attributes);
        else if (std::strcmp(local, "hline") == 0)
            ReadHLine(container, attributes);
        else if (std::strcmp(local, "hslicer") == 0)
            ReadHSlicer(container, attributes);
        return;
    }
    // An element not listed is passed over, but its content is not: a path inside an "a" element
    // is read as if it stood outside it.
    if (std::strcmp(name, "polygon") == 0)
        ReadPolygon(attributes, true);
    else if (std::strcmp(name, "path") == 0)
        ReadPath(attributes);
    else if (std::strcmp(name, "line") == 0)
        ReadLine(attributes);
    else if (std::strcmp(name, "polyline") == 0)
        ReadPolygon(attributes, false);
    else if (std::strcmp(name, "circle") == 0)
        ReadCircle(attributes);
    else if (std::strcmp(name, "ellipse") == 0)
        ReadEllipse(attributes);
    else if (std::strcmp(name, "rect") == 0)
        ReadRect(attributes);
    else if (std::strcmp(name, "svg") == 0)
        ReadContainer(attributes, 1);
    else if (std::strcmp(name, "g") == 0)
        ReadContainer(attributes, 2);
    else if (std::strcmp(name, "pattern") == 0)
        ReadPattern(attributes);
    else if (std::strcmp(name, "image") == 0)
        ReadImage(attributes);
    else if (std::strcmp(name, "linearGradient") == 0)
        ReadLinearGradient(attributes);
    else if (std::strcmp(name, "stop") == 0)
        ReadStop(attributes);
    else if (std::strcmp(name, "text") == 0)
        ReadText(attributes);
}

void SvgReaderState::OnEndElement(const char* name)
{
    // End tags are handled inside an ignored stretch as well, which is why groups there leave an
    // entry in openGroups. With nothing open, FinishText and EndGroup do nothing.
    if (std::strcmp(name, "linearGradient") == 0)
        currentGradient = nullptr;
    else if (std::strcmp(name, "text") == 0)
        FinishText();
    else if (std::strcmp(name, "g") == 0)
        EndGroup();
}

// The parser hands content over in pieces (every reference is one), so the
// pieces of a text element are gathered until its end tag.
void SvgReaderState::OnCharacterData(const char* text, int length)
{
    // Content outside a text element is dropped, as openText is null there. Expat's pieces have no
    // closing NUL, so only length tells where one ends.
    if (!openText || length <= 0 || textContent.size() >= kMaxSvgTextLength)
        return;
    // With 9990 bytes gathered, room is 9: of a piece of 20 bytes 9 are taken, and a character cut
    // at that point is then removed. The test above keeps this subtraction from going below zero.
    const size_t room = kMaxSvgTextLength - textContent.size();
    const size_t taken = std::min(static_cast<size_t>(length), room);
    textContent.append(text, taken);
    if (taken < static_cast<size_t>(length))
        DropCutCharacter(textContent);
}

// ---- shared steps -------------------------------------------------------------

LineStyle SvgReaderState::ParseStroke(const char** attributes)
{
    // The default comes first, so an attribute that is missing or not understood keeps a usable
    // value.
    LineStyle stroke = DefaultStroke();
    const char* colour = FindSvgAttribute("stroke", attributes);
    // Noted now and applied at the end: ParseSvgColour does not know "none" and would leave the
    // default's opaque black.
    bool none = IsNone(colour);
    if (colour)
        ParseSvgColour(colour, stroke.color);

    double width;
    if (ReadNumberAttribute(attributes, "stroke-width", width))
        stroke.width = width / kUserUnitsPerMm;
    ParseSvgLineJoin(FindSvgAttribute("stroke-linejoin", attributes), stroke.join);
    ParseSvgLineCap(FindSvgAttribute("stroke-linecap", attributes), stroke.cap);

    const char* dashText = FindSvgAttribute("stroke-dasharray", attributes);
    if (dashText) {
        int count = ParseSvgDashArray(dashText, stroke.dashes, LineStyle::kMaxDashes);
        stroke.dashCount = count;
        // Dashes are kept as multiples of the stroke width, so the width has to be known by now.
        // With a width of 3.54 units (1 mm) a dash of 7.08 becomes 2 mm and then 2. For a width of
        // 0 the millimetres stay, as there is nothing to divide by.
        for (int i = 0; i < count; ++i) {
            stroke.dashes[i] /= kUserUnitsPerMm;
            if (stroke.width != 0.0)
                stroke.dashes[i] /= stroke.width;
        }
        // A 0 closes the list, so the array needs a place behind the last dash even when the list
        // is full.
        stroke.dashes[count] = 0.0;
    }
    const char* opacity = FindSvgAttribute("stroke-opacity", attributes);
    if (opacity)
        ParseSvgOpacity(opacity, stroke.color);
    // No stroke is an invisible one, whatever opacity is given.
    if (none)
        SetAlpha(stroke.color, 0);
    return stroke;
}

// Returns a new filler that the caller has to hand on or delete, or null when there is no plain
// colour. "none" and "url(...)" end as null too, because ParseSvgColour accepts neither.
GL_Filler* SvgReaderState::ParseFill(const char** attributes)
{
    uint32_t colour = 0;
    if (!ParseSvgColour(FindSvgAttribute("fill", attributes), colour))
        return nullptr;
    const char* opacity = FindSvgAttribute("fill-opacity", attributes);
    if (opacity)
        ParseSvgOpacity(opacity, colour);
    GL_Filler* filler = new GL_Filler();
    filler->SetColor(colour);
    return filler;
}

void SvgReaderState::FinishShape(GL_Object* object, const char** attributes, const LineStyle& stroke,
                                 GL_Filler* filler)
{
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        object->SetName(name);
    // A group gives what it takes in its own style and fill: the object's
    // own come after. A member of a group written without a fill of its own
    // keeps the group's.
    AddToContainer(object);
    LineStyle copy = stroke;
    object->SetStyle(copy);
    if (filler || !IsGroup(container))
        object->SetFiller(filler);
    // The definition may stand later in the file than its use, so the object and the id are only
    // noted here and matched in Finish.
    if (ParseSvgFillUrl(FindSvgAttribute("style", attributes), fillId))
        fillReferences.AddObjectRef(SvgObjectRef{object, fillId});
}

void SvgReaderState::AddToContainer(GL_Object* object)
{
    // The cast is unchecked, so whatever is put into container must be a GL_List. It gets the
    // project, the project's first child, layers and groups.
    static_cast<GL_List*>(container)->Add(object);
}

void SvgReaderState::AddLayer(GL_Layer* layer)
{
    // The project drops its automatic default layer for the first layer of
    // the file while that default layer is still bare.
    project->Add(layer);
    container = layer;
}

void SvgReaderState::ApplyStyle(GL_Object* object, const char* style)
{
    // The style is set as a whole from these defaults as soon as one of the four properties is
    // found: "stroke-width:2" alone also makes the line black and solid with flat caps. When none
    // is found, the object keeps the style it has.
    LineStyle stroke = DefaultStroke();
    bool found = false;
    std::string_view colour = FindSvgStyleProperty(style, "stroke");
    if (!colour.empty()) {
        found = true;
        if (colour[0] == '#')
            ParseSvgColour(colour.data(), stroke.color); // the hex digits end at the ';'
        else if (colour == "none")
            SetAlpha(stroke.color, 0);
    }
    std::string_view width = FindSvgStyleProperty(style, "stroke-width");
    double units;
    if (!width.empty()) {
        found = true;
        if (ParseSvgLength(width, units))
            stroke.width = units / kUserUnitsPerMm;
    }
    std::string_view cap = FindSvgStyleProperty(style, "stroke-linecap");
    if (!cap.empty()) {
        found = true;
        if (cap == "round")
            stroke.cap = LINECAP_ROUND;
    }
    std::string_view join = FindSvgStyleProperty(style, "stroke-linejoin");
    if (!join.empty()) {
        found = true;
        if (join == "round")
            stroke.join = LINEJOIN_ROUND;
        else if (join == "bevel")
            stroke.join = LINEJOIN_FLAT;
    }
    if (found)
        object->SetStyle(stroke);
}

void SvgReaderState::DefineFill(GL_Filler* filler)
{
    // Filed under the id seen last. ReadLinearGradient sets it just before calling this, while an
    // image uses the one its pattern left.
    fillReferences.AddFillDef(SvgFillDef{filler, SVGFILLDEF_FILL, rememberedId});
}

// ---- containers -------------------------------------------------------------

void SvgReaderState::ReadContainer(const char** attributes, int mode)
{
    // Mode 1 is the svg element: it sets the page size and style of the project and opens no
    // container. A width of "210mm" is 743.4 user units and is stored as 210.
    if (mode == 1) {
        for (const char** a = attributes; a[0]; a += 2) {
            double units;
            if (std::strcmp(a[0], "style") == 0)
                ApplyStyle(project, a[1]);
            else if (std::strcmp(a[0], "width") == 0 && ParseSvgLength(a[1], units))
                project->SetX2(units / kUserUnitsPerMm);
            else if (std::strcmp(a[0], "height") == 0 && ParseSvgLength(a[1], units))
                project->SetY2(units / kUserUnitsPerMm);
        }
        return;
    }
    // Only Inkscape's layer groups make layers; other groups are groups.
    if (!FindSvgAttribute("inkscape:groupmode", attributes)) {
        ReadGroup(attributes);
        return;
    }
    // Each g start tag pushes exactly one entry, so its end tag pops the right one. Null means
    // that the end tag changes nothing: a layer stays the container after its g has ended, until
    // another one takes over.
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
    if (groupDepth >= kMaxGroupDepth) {
        openGroups.push_back(nullptr);
        return;
    }
    // Made only after the depth test, so a group that is not created leaves no filler behind.
    GL_Filler* filler = ParseFill(attributes);
    GL_Compound* group = new GL_Compound();
    if (FindSvgAttribute("stroke", attributes)) {
        group->SetCombined(1);
        FinishShape(group, attributes, ParseStroke(attributes), filler);
    } else {
        // Taken before the group is added: joining an outer group may change its style, and
        // FinishShape then puts this one back.
        LineStyle own = group->GetStyle();
        FinishShape(group, attributes, own, filler);
    }
    // FinishShape has to run first, while container is still the outer one; after the switch below
    // the group would be added to itself. The outer container is kept for the end tag.
    openGroups.push_back(container);
    ++groupDepth;
    // Kept in the order of the start tags, outer before inner, which lets Finish go from the
    // innermost outwards by walking it backwards.
    groupsRead.push_back(group);
    container = group;
}

void SvgReaderState::EndGroup()
{
    // Nothing is open, so there is nothing to close.
    if (openGroups.empty())
        return;
    GL_Object* before = openGroups.back();
    openGroups.pop_back();
    if (!before)
        return;
    // Only groups that were really created count towards the depth, so entries with null leave it
    // unchanged.
    --groupDepth;
    // The box of a group follows its members, which came after it.
    container->UpdateBBox();
    container = before;
}

void SvgReaderState::ReadLayer(const char** attributes)
{
    // The end tag of this element has no effect: the shapes that follow go into the layer until
    // another layer or group takes over.
    GL_Layer* layer = new GL_Layer();
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        layer->SetName(name);
    AddLayer(layer);
}

// ---- shapes -------------------------------------------------------------------

void SvgReaderState::ReadRect(const char** attributes)
{
    // The corners come from all four numbers together, in whatever order
    // the attributes stand.
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    const char* style = nullptr;
    for (const char** a = attributes; a[0]; a += 2) {
        // A number that is missing or cannot be read stays 0, so the rectangle is created in any
        // case.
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
    GL_Rectangle* rectangle = new GL_Rectangle();
    rectangle->SetCorner1(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    // With x = 35.4 and width = 70.8 the corners lie at 10 and 106.2 / 3.54 = 30 mm.
    rectangle->SetCorner2((x + width) / kUserUnitsPerMm, (y + height) / kUserUnitsPerMm);
    // Added before it is styled, as in FinishShape, so that a group's style does not replace its
    // own.
    AddToContainer(rectangle);
    if (style)
        ApplyStyle(rectangle, style);
}

void SvgReaderState::ReadLine(const char** attributes)
{
    LineStyle stroke = ParseStroke(attributes);
    double x1, y1, x2, y2;
    if (!ReadNumbers(attributes, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}}))
        return;
    GL_Line* line = new GL_Line();
    line->SetStart(x1 / kUserUnitsPerMm, y1 / kUserUnitsPerMm);
    line->SetEnd(x2 / kUserUnitsPerMm, y2 / kUserUnitsPerMm);
    FinishShape(line, attributes, stroke, nullptr);
}

void SvgReaderState::ReadPolygon(const char** attributes, bool closed)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    if (!pointText)
        return;
    // Made only once the points attribute is known to exist: from here on each way out passes the
    // filler to FinishShape.
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    ParseSvgPoints(pointText, points);

    // The mere presence of "pq:rect" marks a rectangle, whatever its value. Exactly four points
    // are required, because the code below reads points[0] to points[3]; any other outline becomes
    // a polygon.
    if (closed && points.size() == 4 && FindSvgAttribute("pq:rect", attributes)) {
        GL_Rectangle* rectangle = new GL_Rectangle();
        if (!TakeStoredCorners(rectangle, FindSvgAttribute("pq:corners", attributes), points)) {
            // Without usable stored corners the rectangle is rebuilt from the outline: points 0
            // and 2 are opposite corners, and the angle settles where the other two lie.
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
    // The polygon tells how many points it really kept, which may be fewer than were added.
    NoteCutPoints(points.size(), polygon->GetPointCount());
    polygon->SetClosed(closed ? 1 : 0);
    FinishShape(polygon, attributes, stroke, filler);
}

void SvgReaderState::ReadRegPoly(const char** attributes)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    long segmentCount = 0;
    double x, y;
    // Everything that can fail is read before the filler is made. Too many segments are brought
    // down to the bound, not refused.
    if (!pointText || !ReadNumbers(attributes, {{"x", &x}, {"y", &y}}) ||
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

void SvgReaderState::ReadSpline(const char** attributes)
{
    const char* pointText = FindSvgAttribute("points", attributes);
    long closedFlag = 0;
    // Any number but 0 closes the spline. When the flag cannot be read the element is dropped.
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

void SvgReaderState::ReadCircle(const char** attributes)
{
    double cx, cy, r;
    if (!ReadNumbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"r", &r}}))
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
    if (!ReadNumbers(attributes, {{"cx", &cx}, {"cy", &cy}, {"rx", &rx}, {"ry", &ry}}))
        return;
    rotation = ParseSvgRotate(FindSvgAttribute("transform", attributes));
    GL_Filler* filler = ParseFill(attributes);
    LineStyle stroke = ParseStroke(attributes);
    GL_Ellipse* ellipse = new GL_Ellipse();
    // The model's angle is 90 degrees less than the written one: "rotate(120,...)" gives 30
    // degrees, about 0.524 radians. Only the angle of the rotation is used here, not its centre.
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
    size_t count = CutSvgPathData(data, segments);
    bool closed = false;
    // The stored arc geometries go to the builder only when they could be parsed; otherwise it
    // gets null and works from the path data alone.
    const bool stored = ParseSvgArcGeometries(FindSvgAttribute("pq:arcs", attributes), arcGeometries);
    BuildSvgPathObjects(segments, count, pathObjects, closed, stored ? &arcGeometries : nullptr);
    // A single object becomes the shape itself, and several are wrapped in a GL_Path. When there
    // is none, nobody takes the filler over, so it has to be deleted here.
    if (pathObjects.size() == 1) {
        FinishShape(pathObjects[0], attributes, stroke, filler);
    } else if (pathObjects.empty()) {
        delete filler;
    } else {
        AddMultiObjectPath(pathObjects, closed, attributes, stroke, filler);
    }
    // Drops only the pointers; the objects themselves are in the drawing by now.
    pathObjects.clear();
}

void SvgReaderState::AddMultiObjectPath(std::vector<GL_Object*>& objects, bool closed, const char** attributes,
                                        const LineStyle& stroke, GL_Filler* filler)
{
    GL_Path* path = new GL_Path();
    // The parts go into the path without names or styles of their own; FinishShape then gives
    // those to the path as a whole.
    for (GL_Object* object : objects)
        path->Add(object);
    objects.clear();
    path->SetClosed(closed ? 1 : 0);
    FinishShape(path, attributes, stroke, filler);
}

// ---- fill definitions ---------------------------------------------------------

void SvgReaderState::ReadPattern(const char** attributes)
{
    // A pattern makes no filler itself. Its id waits for the image inside it, which DefineFill
    // files under that id.
    const char* id = FindSvgAttribute("id", attributes);
    if (id)
        rememberedId = id;
}

std::string SvgReaderState::ResolvePicturePath(const char* href) const
{
    // An empty result means that the reference names no file that can be opened here, and
    // ReadImage then drops the image.
    std::string path;
    const char* colon = std::strchr(href, ':');
    const char* slash = std::strchr(href, '/');
    if (std::strncmp(href, "file:", 5) == 0) {
        const char* rest = href + 5;
        if (std::strncmp(rest, "//", 2) == 0) {
            rest += 2;
            // file://host/path: only this machine's files can be opened.
            if (std::strncmp(rest, "localhost/", 10) == 0)
                rest += 9;
            else if (*rest != '/')
                return std::string();
        }
        path = DecodePercentEscapes(rest);
    } else if (colon && (!slash || colon < slash)) {
        // Any other scheme (data:, http: ...) names no file.
        return std::string();
    } else if (href[0] == '/') {
        // Older files wrote "///" before the name.
        while (href[1] == '/')
            ++href;
        path = href;
    } else {
        path = DecodePercentEscapes(href);
    }
    // An encoded NUL would cut the name short, to another file's name.
    if (path.find('\0') != std::string::npos)
        return std::string();
    // Only relative names get the folder in front: with the base "/pics", "my%20cat.png" becomes
    // "/pics/my cat.png".
    if (!path.empty() && path[0] != '/' && !baseDir.empty())
        path = baseDir + "/" + path;
    return path;
}

void SvgReaderState::ReadImage(const char** attributes)
{
    const char* href = FindSvgAttribute("xlink:href", attributes);
    if (!href)
        return;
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
    DefineFill(picture);
}

void SvgReaderState::LoadPicture(GL_PictureFiller* filler, const std::string& path)
{
    // Each path is loaded once and its outcome is kept, failures included. A second image with the
    // same path shares the pixels, takes nothing more from the drawing's allowance and adds no
    // second message.
    auto known = pictures.find(path);
    if (known == pictures.end()) {
        DecodedPicture decoded;
        LoadedPicture loaded;
        // What the drawing may still take. The load below is held to this or to the bound for one
        // picture, whichever is smaller, which keeps the sum within the total and this subtraction
        // from wrapping.
        const uint64_t room = kMaxDrawingPicturePixels - picturePixels;
        switch (LoadPictureFile(path, loaded, nullptr, std::min(kMaxPicturePixels, room))) {
        case PictureStatus::Loaded:
            // Widened before multiplying: 70000 x 70000 is 4.9 thousand million and would not fit
            // into 32 bits.
            picturePixels += uint64_t(loaded.width) * loaded.height;
            decoded.width = loaded.width;
            decoded.height = loaded.height;
            decoded.depth = loaded.depth;
            // The pixels are moved, not copied, into a shared constant block that several fillers
            // can hold.
            decoded.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(loaded.pixels));
            break;
        case PictureStatus::TooLarge: {
            const uint64_t size = uint64_t(loaded.width) * loaded.height;
            const std::string pixels = std::to_string(loaded.width) + " x " + std::to_string(loaded.height);
            // Either bound can have caused the refusal. A picture that is too large by itself is
            // told apart here from one that only finds too little room left.
            if (size > kMaxPicturePixels)
                refusedPictures += "The picture \"" + path + "\" was left out: its " + pixels +
                                   " pixels are more than the " + std::to_string(kMaxPicturePixels / 1000000) +
                                   " million a picture may have.\n";
            else
                refusedPictures += "The picture \"" + path + "\" was left out: with its " + pixels +
                                   " pixels the drawing's pictures would have more than the " +
                                   std::to_string(kMaxDrawingPicturePixels / 1000000) +
                                   " million pixels they may have together.\n";
            break;
        }
        case PictureStatus::Unreadable: break;
        }
        known = pictures.emplace(path, std::move(decoded)).first;
    }
    const DecodedPicture& picture = known->second;
    // An entry without pixels stands for a picture that was refused or unreadable; the filler then
    // gets the name alone.
    if (picture.pixels)
        filler->SetPicture(path, picture.pixels, picture.width, picture.height, picture.depth);
    else
        filler->SetFileName(path.c_str());
}

void SvgReaderState::NoteCutPoints(size_t read, int32_t kept)
{
    // Counts objects, not points: one that was given 12 points and kept 10 adds 1. A negative
    // count is left out, since as a size_t it would become a huge number.
    if (kept >= 0 && read > size_t(kept))
        ++cutObjects;
}

std::string SvgReaderState::Notice() const
{
    std::string notice = refusedPictures;
    if (cutObjects == 1)
        notice += "An object had more points than it may keep; only its first points were kept.\n";
    else if (cutObjects > 1)
        notice += std::to_string(cutObjects) +
                  " objects had more points than they may keep; only their first points were kept.\n";
    // Each message ends with a line break, so the last one is taken off and the notice ends with
    // its text.
    if (!notice.empty())
        notice.pop_back();
    return notice;
}

void SvgReaderState::ReadLinearGradient(const char** attributes)
{
    const char* id = FindSvgAttribute("id", attributes);
    double x1, y1, x2, y2;
    // A gradient without an id could not be referred to and is dropped. After the end tag of the
    // one before it no gradient is current, so ReadStop passes over its stops.
    if (!id || !ReadNumbers(attributes, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}}))
        return;
    rememberedId = id;
    stopNumber = 0;
    GL_GradientFiller* gradient = new GL_GradientFiller();
    // Taken as written: unlike the coordinates of shapes, the vector is not converted to
    // millimetres.
    GradientVector vector{x1, y1, x2, y2};
    gradient->SetVector(&vector);
    currentGradient = gradient;
    // Filed while it still has no stops; they arrive with the elements inside it, through
    // currentGradient.
    DefineFill(gradient);
}

void SvgReaderState::ReadStop(const char** attributes)
{
    double offset;
    const char* colourText = FindSvgAttribute("stop-color", attributes);
    if (!currentGradient || !colourText || !ReadNumberAttribute(attributes, "offset", offset))
        return;
    ColorStop stop;
    stop.colour = 0xff000000u; // a colour the reader does not know stays black
    stop.offset = offset;
    ParseSvgColour(colourText, stop.colour);
    const char* opacity = FindSvgAttribute("stop-opacity", attributes);
    if (opacity)
        ParseSvgOpacity(opacity, stop.colour);
    // The number goes up only for stops that were taken, so a skipped one leaves no gap.
    currentGradient->SetStop(stopNumber, &stop);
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
    if (!family || !sizeText || !ReadNumbers(attributes, {{"x", &x}, {"y", &y}}))
        return;
    // Should another text still be open, it gets its content first, since openText and textContent
    // hold only one at a time.
    FinishText();
    GL_TextToken* token = new GL_TextToken();
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        token->SetName(name);
    token->SetP1(x / kUserUnitsPerMm, y / kUserUnitsPerMm);
    token->SetFontFamily(family);
    if (ParseSvgNumber(sizeText, fontSize)) {
        // A stored 42.48 gives 42.48 / (1.2 x 3.54) = 10.
        const double size = fontSize / (1.2 * kUserUnitsPerMm);
        if (IsFinite(size) && size > 0.0)
            token->SetFontSize(size);
    }
    AddToContainer(token);
    // The token is in the container already. This pointer only marks where the content goes, and
    // FinishText clears it.
    openText = token;
    textContent.clear();
}

void SvgReaderState::FinishText()
{
    if (!openText)
        return;
    // The writer puts the text on the line after the start tag.
    size_t start = !textContent.empty() && textContent[0] == '\n' ? 1 : 0;
    // Only one leading line break is removed; further ones belong to the text. An element without
    // content sets an empty text.
    openText->SetText(textContent.c_str() + start);
    openText = nullptr;
    textContent.clear();
}
