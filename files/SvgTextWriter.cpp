/*
 * Builds SVG text in one buffer and passes it to the sink in large pieces. Put and PutEscaped
 * check the size after appending, while the number writers only append, so the buffer can pass the
 * limit until the next check; twice the limit is reserved for that.
 */
#include "files/SvgTextWriter.h"

#include <charconv>

#include "files/SvgTemporaryFile.h"
#include "model/Geometry.h"

SvgTextWriter::SvgTextWriter(SvgTemporaryFile* sink)
    : sink(sink)
{
    buffer.reserve(kFlushSize * 2);
}

void SvgTextWriter::AppendEscaped(std::string& out, const char* text)
{
    if (!text)
        return;
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values and dropped
        // below as control characters.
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

void SvgTextWriter::AppendExact(std::string& out, double value)
{
    if (!IsFinite(value))
        value = 0.0;
    char text[64];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

std::string EscapeSvgText(const char* text)
{
    std::string out;
    SvgTextWriter::AppendEscaped(out, text);
    return out;
}

bool SvgTextWriter::Flush()
{
    if (toText || buffer.empty())
        return true;
    sink->Write(buffer);
    // Emptied after a failed write too, so the buffer does not keep growing while the caller goes
    // on.
    buffer.clear();
    return !sink->Failed();
}

void SvgTextWriter::PutExact(double value)
{
    AppendExact(buffer, value);
}

void SvgTextWriter::PutEscaped(const char* text)
{
    AppendEscaped(buffer, text);
    FlushIfFull();
}

// Alpha is not written: 0xff336699 becomes "rgb(51,102,153)".
void SvgTextWriter::PutColor(uint32_t argb)
{
    Put("rgb(");
    PutInteger(ChannelOf(argb, 16));
    Put(",");
    PutInteger(ChannelOf(argb, 8));
    Put(",");
    PutInteger(ChannelOf(argb, 0));
    Put(")");
}

// Points are in millimetres and converted by PutUserPoint. The separator's Put is also what
// flushes a long list on the way.
void SvgTextWriter::PutPointList(const Point* points, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            Put(", ");
        PutUserPoint(points[i]);
    }
}
