#include "render/GradientRasteriser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

void IntDda::Init(int64_t startIndex, int64_t steps, int64_t from, int64_t to)
{
    count = steps > 0 ? steps : 1;
    end = to;
    difference = to - from;
    quotient = difference / count;
    remainder = std::llabs(difference % count);
    error = count >> 1;
    direction = from < to ? 1 : -1;
    previous = -1;
    index = 0;
    value = from;
    if (startIndex > 0) {
        // Straight to step startIndex, rounded, with the error it would have.
        const int64_t scaled = startIndex * difference + (count >> 1);
        int64_t whole = scaled / count;
        int64_t rest = scaled % count;
        if (rest < 0) { // floor division keeps the error term in [0, count]
            --whole;
            rest += count;
        }
        index = startIndex;
        value = from + whole;
        error = direction > 0 ? 2 * (count >> 1) - rest : rest;
    }
}

void IntDda::Step()
{
    previous = value;
    ++index;
    value += quotient;
    error -= remainder;
    if (error < 0) {
        value += direction;
        error += count;
    }
}

namespace {

constexpr int kChannels = 4;
constexpr int64_t kOne = 65536; // 1.0 in the 16.16 sub-pixel fraction

struct StopEntry {
    uint8_t channel[kChannels];
    int64_t position;
};

uint8_t ChannelOf(uint32_t colour, int c)
{
    return static_cast<uint8_t>(colour >> (24 - 8 * c));
}

// Positions of the stops along one line, ascending from 0 to |runLength|.
// A negative run length runs the colours from the far end, so the table is
// filled backwards with mirrored positions.
void BuildStopTable(const GradientSpot* stops, int64_t n, int64_t runLength, StopEntry* table)
{
    for (int64_t k = 0; k < n; ++k) {
        int64_t position;
        if (k == 0)
            position = 0;
        else if (k == n - 1)
            position = runLength;
        else if (stops[k].position != 0)
            position = stops[k].position * runLength / 100;
        else
            position = k * runLength / (n - 1);
        StopEntry& entry = runLength < 0 ? table[n - 1 - k] : table[k];
        for (int c = 0; c < kChannels; ++c)
            entry.channel[c] = ChannelOf(stops[k].colour, c);
        entry.position = runLength < 0 ? position - runLength : position;
    }
    // Percentages out of 0..100 or out of order would leave the table
    // unsorted; the interpolation walks it forwards only.
    const int64_t length = std::llabs(runLength);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t floor = k > 0 ? table[k - 1].position : 0;
        table[k].position = std::clamp(table[k].position, floor, length);
    }
}

// Produces the colours of one line pixel after pixel, from any position
// relative to the start of the ramp onwards.
class RampCursor {
public:
    RampCursor(const StopEntry* table, int64_t n) : table(table), n(n) {}

    void Seek(int64_t relative)
    {
        rel = relative;
        EnterSegment();
    }

    void Next(uint8_t* out)
    {
        if (segment < 0) {
            const StopEntry& edge = rel < 0 ? table[0] : table[n - 1];
            std::memcpy(out, edge.channel, kChannels);
            if (++rel == 0)
                EnterSegment();
            return;
        }
        for (int c = 0; c < kChannels; ++c) {
            out[c] = static_cast<uint8_t>(dda[c].value);
            dda[c].Step();
        }
        if (++rel >= table[segment + 1].position)
            EnterSegment();
    }

private:
    // Sets up the interpolators for the segment holding rel; none before the
    // first stop or from the last one on.
    void EnterSegment()
    {
        segment = -1;
        if (rel < 0 || rel >= table[n - 1].position)
            return;
        const StopEntry* after = std::upper_bound(
            table, table + n, rel,
            [](int64_t r, const StopEntry& e) { return r < e.position; });
        segment = (after - table) - 1;
        const StopEntry& a = table[segment];
        const StopEntry& b = table[segment + 1];
        for (int c = 0; c < kChannels; ++c)
            dda[c].Init(rel - a.position, b.position - a.position, a.channel[c], b.channel[c]);
    }

    const StopEntry* table;
    int64_t n;
    int64_t rel = 0;
    int64_t segment = -1;
    IntDda dda[kChannels];
};

// The gradient in its own frame: lines run along the major axis with the
// pixel index growing with the coordinate, and the start of the ramp moves
// towards smaller indices from line to line.
struct Frame {
    int64_t lineLength; // pixels per line
    int64_t lineCount;
    bool columns;       // lines are image columns
    bool mirrored;      // pixel index i is image coordinate lineLength - 1 - i
    uint8_t* data;
    int64_t bytesPerRow;

    uint8_t* Pixel(int64_t line, int64_t i) const
    {
        const int64_t along = mirrored ? lineLength - 1 - i : i;
        return columns ? data + along * bytesPerRow + line * kChannels
                       : data + line * bytesPerRow + along * kChannels;
    }
};

// Writes a computed line shifted right by fraction / 65536 of a pixel.
void WriteLine(const Frame& frame, int64_t line, const uint8_t* content, int64_t fraction)
{
    const uint32_t f = static_cast<uint32_t>(fraction);
    for (int64_t i = frame.lineLength - 1; i >= 1; --i) {
        const uint8_t* b = content + i * kChannels;
        const uint8_t* before = b - kChannels;
        uint8_t* out = frame.Pixel(line, i);
        for (int c = 0; c < kChannels; ++c)
            out[c] = static_cast<uint8_t>(((kOne - f) * b[c] + f * before[c] + 32768) >> 16);
    }
    std::memcpy(frame.Pixel(line, 0), content, kChannels);
}

// Whole-pixel start and 16.16 remainder of a line from the line-start
// interpolator.
void LineStart(const IntDda& start, int64_t& whole, int64_t& fraction)
{
    if (start.direction < 0) {
        whole = start.value - 1;
        fraction = start.error * kOne / start.count;
    } else {
        whole = start.value;
        fraction = (start.count - start.error) * kOne / start.count;
    }
    if (fraction >= kOne) {
        ++whole;
        fraction = 0;
    }
}

bool ImageUsable(const GradientImage* image)
{
    if (!image || image->bytesPerPixel != kChannels || image->width < 0 || image->height < 0)
        return false;
    if (image->width == 0 || image->height == 0)
        return true;
    return image->data &&
           image->bytesPerRow >= static_cast<int64_t>(image->width) * kChannels;
}

bool WithinLimit(int32_t v)
{
    return v >= -kGradientCoordinateLimit && v <= kGradientCoordinateLimit;
}

} // namespace

int32_t RasterLinearGradient(GradientImage* image, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2, const GradientSpot* stops, int32_t count)
{
    if ((x1 == x2 && y1 == y2) || count < 2 || !stops || !ImageUsable(image))
        return 0;
    if (!WithinLimit(x1) || !WithinLimit(y1) || !WithinLimit(x2) || !WithinLimit(y2))
        return 0;
    if (image->width == 0 || image->height == 0)
        return 1;

    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    Frame frame{image->width, image->height, false, false, image->data, image->bytesPerRow};
    if (std::llabs(by - ay) > std::llabs(bx - ax)) {
        std::swap(ax, ay);
        std::swap(bx, by);
        std::swap(frame.lineLength, frame.lineCount);
        frame.columns = true;
    }
    int64_t dx = bx - ax;
    const int64_t dy = by - ay;
    if (dx * dy < 0) {
        frame.mirrored = true;
        ax = frame.lineLength - ax;
        bx = frame.lineLength - bx;
        dx = -dx;
    }
    const int64_t runLength = (dx * dx + dy * dy) / dx;

    std::unique_ptr<StopEntry[]> table(new (std::nothrow) StopEntry[count]);
    std::unique_ptr<uint8_t[]> line(
        new (std::nothrow) uint8_t[static_cast<size_t>(frame.lineLength) * kChannels]);
    if (!table || !line)
        return 0;
    BuildStopTable(stops, count, runLength, table.get());

    // The ramp start at line 0 sits at ax + ay * dy / dx; from line to line
    // it moves by -dy / dx. A start on or above line 0 gives no lines to
    // interpolate over, so the slope is then taken over |dx| lines instead.
    IntDda start;
    const int64_t startAtTop = ax + ay * dy / dx;
    if (ay > 0)
        start.Init(0, ay, startAtTop, ax);
    else
        start.Init(0, std::llabs(dx), startAtTop, startAtTop - std::llabs(dy));
    start.error = start.count;

    // With a negative run length the colours run from the far end, which
    // lies |runLength| pixels before the start.
    const int64_t rampOffset = runLength < 0 ? runLength : 0;
    RampCursor cursor(table.get(), count);
    int64_t whole, fraction;
    LineStart(start, whole, fraction);
    int64_t rampStart = whole + rampOffset;
    const int64_t n = frame.lineLength;
    cursor.Seek(-rampStart);
    for (int64_t i = 0; i < n; ++i)
        cursor.Next(line.get() + i * kChannels);
    WriteLine(frame, 0, line.get(), fraction);

    for (int64_t j = 1; j < frame.lineCount; ++j) {
        start.Step();
        LineStart(start, whole, fraction);
        const int64_t nextStart = whole + rampOffset;
        const int64_t move = rampStart - nextStart;
        rampStart = nextStart;
        if (move > 0 && move < n) {
            // The line moves left; only the uncovered far end is new.
            std::memmove(line.get(), line.get() + move * kChannels,
                         static_cast<size_t>(n - move) * kChannels);
            for (int64_t i = n - move; i < n; ++i)
                cursor.Next(line.get() + i * kChannels);
        } else if (move != 0) {
            cursor.Seek(-rampStart);
            for (int64_t i = 0; i < n; ++i)
                cursor.Next(line.get() + i * kChannels);
        }
        WriteLine(frame, j, line.get(), fraction);
    }
    return 1;
}
