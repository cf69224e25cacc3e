/*
 * Turns attribute strings into numbers, colours, points, styles and rotations for the element
 * readers. The functions keep no state between calls: each scans its text from the front and
 * reports through its result or a reference argument. Several leave that argument untouched when
 * the text does not fit, so a caller can preset a default. FindSvgStyleProperty and ParseSvgUrlId
 * work on views, which lets a style value be passed on without copying it.
 */
#include "files/SvgValueSyntax.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "files/SvgPathData.h"
#include "model/Geometry.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const char* SkipBlanks(const char* p)
{
    while (*p && IsSvgBlank(*p))
        ++p;
    return p;
}

// A text shorter than word stops the loop by itself, since its terminator differs from the letter
// expected there.
bool StartsWithNoCase(const char* text, const char* word)
{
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
        // The token is delimited first and then scanned only up to p, so "10-5" yields 10 and then
        // -5, and "1e5" yields 1 and then 5.
        const char* scan = start;
        if (ScanSvgNumber(scan, p, value))
            return true;
        // A lone sign or point: no number, go on after it.
        if (p == start)
            ++p;
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool ReadSvgNumberAttribute(const char** attributes, const char* name, double& value)
{
    return ParseSvgNumber(FindSvgAttribute(name, attributes), value) && IsFinite(value);
}

// Stops at the first attribute that fails; values read before it have already been stored, so the
// targets may be partly changed when the answer is false.
bool ReadSvgNumbers(const char** attributes, std::initializer_list<std::pair<const char*, double*>> wanted)
{
    for (const auto& item : wanted) {
        if (!ReadSvgNumberAttribute(attributes, item.first, *item.second))
            return false;
    }
    return true;
}

bool IsSvgNone(const char* text)
{
    if (!text)
        return false;
    const char* p = SkipBlanks(text);
    if (std::strncmp(p, "none", 4) != 0)
        return false;
    // Nothing but blanks may follow, which keeps a longer word such as "nonesuch" from matching.
    return *SkipBlanks(p + 4) == '\0';
}

// text must not be null. An incomplete or malformed escape is copied as it stands.
std::string DecodeSvgPercentEscapes(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        int high, low;
        // The tests run left to right, so a '%' at the very end stops at the terminator in p[1]
        // and p[2] is not read. "%20" gives 2 * 16 + 0 = 32, a blank.
        if (*p == '%' && (high = HexDigit(p[1])) >= 0 && (low = HexDigit(p[2])) >= 0) {
            out += static_cast<char>(high * 16 + low);
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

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
            p = SkipBlanks(p);
            // Steps over the sign and digits of the number just parsed, to reach the comma.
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
        // Each channel is cut to its low byte so that it cannot spill into its neighbour; 300
        // becomes 44.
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
        argb = 0xff000000u | static_cast<uint32_t>(value & 0xffffffu);
        return true;
    }
    return false;
}

bool ParseSvgCount(const char* text, long minimum, long maximum, long& count)
{
    long value = 0;
    if (!ParseSvgInteger(text, value))
        return false;
    // With limits 3 and 100, a 2 becomes 3 and a 500 becomes 100. Without an integer, count keeps
    // its old value.
    count = value < minimum ? minimum : (value > maximum ? maximum : value);
    return true;
}

void ParseSvgOpacity(const char* text, uint32_t& argb)
{
    double opacity = 0.0;
    // NaN has to be turned away here, because it would pass both comparisons below and reach
    // lround, whose result is then unspecified.
    if (!ParseSvgNumber(text, opacity) || std::isnan(opacity))
        return;
    if (opacity < 0.0)
        opacity = 0.0;
    if (opacity > 1.0)
        opacity = 1.0;
    // An opacity of 0.5 gives 127.5, which lround takes to 128. The colour bits stay as they are.
    SetSvgAlpha(argb, static_cast<uint32_t>(std::lround(opacity * 255.0)));
}

// Compares only the first five letters, so trailing text is tolerated. An unknown word leaves join
// as the caller set it.
void ParseSvgLineJoin(const char* text, int32_t& join)
{
    if (!text)
        return;
    if (std::strncmp(text, "miter", 5) == 0)
        join = LINEJOIN_SHARP;
    else if (std::strncmp(text, "round", 5) == 0)
        join = LINEJOIN_ROUND;
    else if (std::strncmp(text, "bevel", 5) == 0)
        join = LINEJOIN_FLAT;
}

// The flat cap needs the whole word, the round one only its beginning; other values leave cap
// unchanged.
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
    // Both coordinates are read before either is judged, so dropping a pair keeps the following
    // ones aligned. A last x without a y ends the loop: "1,2 3" gives the single point (1, 2).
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
    // Room for a whole pair is checked before reading, so a capacity of 5 stores at most 4
    // lengths. Unlike in the point list, a number that is not finite ends the list here.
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
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* scan = begin;
    double number = 0.0;
    // The null test covers a default view, which is what FindSvgStyleProperty answers for a
    // missing property.
    if (!begin || !ScanSvgNumber(scan, end, number) || !IsFinite(number))
        return false;
    // The unit is what follows the last digit, from its first letter on.
    while (end > begin && IsSvgBlank(end[-1]))
        --end;
    // Searching back from the end finds the unit without knowing where the number stopped. In
    // "12.5mm" the last digit is the 5, the unit is "mm", and the result is 12.5 * 3.54 = 44.25.
    const char* lastDigit = end;
    while (lastDigit > begin && !IsDigit(lastDigit[-1]))
        --lastDigit;
    const char* unitStart = lastDigit;
    while (unitStart < end && !IsLetter(*unitStart))
        ++unitStart;
    std::string_view unit(unitStart, static_cast<size_t>(end - unitStart));
    // The factor stays 1 without a unit and for units not listed, "px" among them. The comparison
    // is case-sensitive.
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
    // Checked again because the multiplication can overflow a number that was finite.
    return IsFinite(userUnits);
}

// The first match wins. The view points into style, so it is valid only as long as that text is.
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
        const char* after = p + nameLength;
        // Rejects longer names that begin the same way: looking for "stroke" in "stroke-width: 2;
        // stroke: red", the first hit is followed by '-' and skipped, and the second gives "red".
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

// Narrows its own copy of the view from both sides: "url( #g1 )" gives "g1". An empty id is
// refused, and id is written only on success.
bool ParseSvgUrlId(std::string_view value, std::string& id)
{
    auto skipBlanks = [&value] {
        while (!value.empty() && IsSvgBlank(value.front()))
            value.remove_prefix(1);
    };
    skipBlanks();
    if (value.substr(0, 4) != "url(")
        return false;
    value.remove_prefix(4);
    skipBlanks();
    if (value.empty() || value.front() != '#')
        return false;
    value.remove_prefix(1);
    // The id ends at the closing parenthesis, or with the value.
    value = value.substr(0, value.find(')'));
    while (!value.empty() && IsSvgBlank(value.back()))
        value.remove_suffix(1);
    if (value.empty())
        return false;
    id.assign(value.data(), value.size());
    return true;
}

SvgTransform ParseSvgRotate(const char* transform)
{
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
    // The numbers fill the fields in this order: "rotate(30,10,20)" gives angle 30 and centre (10,
    // 20), while "rotate(30)" leaves the centre at 0, 0.
    double* targets[3] = {&rotation.angle, &rotation.cx, &rotation.cy};
    for (double* target : targets) {
        while (*p && *p != ')' && !IsDigit(*p) && *p != '-' && *p != '.')
            ++p;
        if (!*p || *p == ')')
            break;
        double value = 0.0;
        // A number may reach only to the next comma or parenthesis. One that cannot be read keeps
        // its default, and the next still goes to its own field.
        const char* end = p + std::strcspn(p, ",)");
        const char* scan = p;
        if (ScanSvgNumber(scan, end, value) && IsFinite(value))
            *target = value;
        p = end;
        if (*p != ',')
            break;
        ++p;
    }
    return rotation;
}
