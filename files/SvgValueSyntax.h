#pragma once

// The value syntax of the files (colours, lengths, point lists, styles,
// transforms), shared by the element readers.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LineStyle.h"
#include "core/Point.h"
#include "files/SvgPathData.h"

// The last "rotate(" of a transform: its angle in degrees and its centre.
struct SvgTransform {
    double angle = 0.0;
    double cx = 0.0;
    double cy = 0.0;
};

// The value of the attribute of exactly that name, or null. Inline: every
// element reader asks for several.
inline const char* FindSvgAttribute(const char* name, const char** attributes)
{
    if (!attributes)
        return nullptr;
    for (const char** a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return nullptr;
}

// "rgb(r, g, b)", "#rrggbb" or its short form "#rgb"; on success argb gets the colour with alpha
// 255. Anything else ("none", a colour name, a url) leaves argb unchanged.
bool ParseSvgColour(const char* text, uint32_t& argb);

// A count ("%ld"), kept within minimum ... maximum so that no file can ask
// for endless work. False when there is no integer.
bool ParseSvgCount(const char* text, long minimum, long maximum, long& count);

// An opacity, clamped to 0 ... 1 and rounded to the nearest alpha byte.
void ParseSvgOpacity(const char* text, uint32_t& argb);

void ParseSvgLineJoin(const char* text, int32_t& join);
void ParseSvgLineCap(const char* text, int32_t& cap);

// Pairs of numbers separated by blanks and commas, in user units, into
// points (emptied first). Pairs with a number too large for a double are
// dropped. Answers the number of points.
size_t ParseSvgPoints(const char* text, std::vector<Point>& points);

// The lengths of a dash list, in pairs (an odd last one is dropped), at
// most capacity of them (an even number). Answers how many were stored.
int ParseSvgDashArray(const char* text, double* dashes, int capacity);

// A length with an optional unit, in user units. False when there is no
// finite number.
bool ParseSvgLength(std::string_view text, double& userUnits);

// The value of a property in a style attribute ("name: value;"), the name
// compared without case; empty when it is not there.
std::string_view FindSvgStyleProperty(const char* style, const char* name);

// The id of a fill value "url(#id)", a reference to a fill defined
// elsewhere in the file (blanks allowed around its parts).
bool ParseSvgUrlId(std::string_view value, std::string& id);

// The rotation of a transform (angle 0 without a "rotate(").
SvgTransform ParseSvgRotate(const char* transform);

// The named attribute as a finite number; false when it is missing or no
// finite number.
bool ReadSvgNumberAttribute(const char** attributes, const char* name, double& value);

// Reads the named attributes as finite numbers; false when one is missing
// or no finite number.
bool ReadSvgNumbers(const char** attributes, std::initializer_list<std::pair<const char*, double*>> wanted);

// Replaces the alpha byte of a colour.
inline void SetSvgAlpha(uint32_t& argb, uint32_t alpha)
{
    argb = (argb & 0x00ffffffu) | (alpha << 24);
}

// "none", blanks around it allowed.
bool IsSvgNone(const char* text);

// "%xx" escapes of a file reference decoded to their bytes.
std::string DecodeSvgPercentEscapes(const char* text);
