#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Point.h"
#include "files/SvgPathData.h"
#include "model/Geometry.h"

class SvgTemporaryFile;

// The text of a file as it is written: numbers formatted without regard to
// the process locale, lengths in the file's user units, and text escaped in
// one place. The text gathers in a buffer that goes to the file in pieces;
// when writing into a text instead, it all stays in the buffer.
class SvgTextWriter {
public:
    // SVG user units per millimetre, exactly, in both directions.
    static constexpr double kUserUnitsPerMm = kSvgUserUnitsPerMm;

    // Appends the dialect's escaping of text in attribute values and
    // content.
    static void AppendEscaped(std::string& out, const char* text);
    // Appends the shortest text that reads back as the very same number.
    static void AppendExact(std::string& out, double value);

protected:
    // The buffer goes to sink when it is full and on Flush.
    explicit SvgTextWriter(SvgTemporaryFile* sink);

    static uint32_t ChannelOf(uint32_t argb, int shift) { return (argb >> shift) & 0xffu; }

    void Put(std::string_view text)
    {
        buffer.append(text.data(), text.size());
        FlushIfFull();
    }
    // The number with that many decimals. Inline, as the few others every
    // element writes many of.
    void PutNumber(double value, int decimals)
    {
        // A number the model should never hold must not make the file unreadable.
        if (!IsFinite(value))
            value = 0.0;
        char text[400];
        std::to_chars_result result =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
        buffer.append(text, result.ptr);
    }
    void PutUser(double millimetres) { PutNumber(millimetres * kUserUnitsPerMm, 3); }
    // "%.3f %.3f" in user units
    void PutUserPoint(const Point& p)
    {
        PutUser(p.x);
        buffer += ' ';
        PutUser(p.y);
    }
    void PutInteger(long value)
    {
        char text[24];
        std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
        buffer.append(text, result.ptr);
    }
    void PutExact(double value);         // shortest text that reads back exactly
    void PutEscaped(const char* text);
    void PutColor(uint32_t argb);       // "rgb(%ld,%ld,%ld)"
    void PutPointList(const Point* points, int32_t count); // "x y, x y, ..."

    // Hands the buffer to the file; false once writing failed.
    bool Flush();

    std::string buffer;    // text not yet written to the file
    bool toText = false;   // writing into buffer only

private:
    void FlushIfFull()
    {
        if (!toText && buffer.size() >= kFlushSize)
            Flush();
    }

    // Text is handed to the file in pieces of about this size.
    static constexpr size_t kFlushSize = 1 << 16;
    SvgTemporaryFile* sink;
};

// The dialect's escaping of text in attribute values and content.
std::string EscapeSvgText(const char* text);
