/*
 * Holds the pixel memory, maps millimetres to pixels and does the work on whole pixels: clearing,
 * rectangle fills, copying and compositing. A buffer owns its memory, while a view borrows the
 * memory of another buffer and narrows only what may be painted. Clear and FillPixelRect first
 * look whether the buffer is measuring, in which case they only widen the reached span. The dirty
 * rectangle may extend beyond the buffer, so Composite and CopyFrom clip it before they use it.
 */
#include "render/RenderBuffer.h"

#include "render/RenderBufferSupport.h"

using namespace render_buffer_support;

// The surface: making the buffer and its band views, the view transform,
// the dirty rectangle and the operations on whole pixels.

// ---------------------------------------------------------------------------
// Construction

RenderBuffer::RenderBuffer(int32_t w, int32_t h)
{
    int32_t rowBytes = 0;
    const size_t bytes = PixelBytes(w, h, rowBytes);
    // A byte count of 0 means the size was refused. The comparison with the machine's memory comes
    // before the allocation because a system that overcommits may grant too large a block and fail
    // only when the fill below touches it.
    if (bytes == 0 || bytes > PhysicalMemoryBytes()) throw New{};
    pixels = new (std::nothrow) uint8_t[bytes];
    if (pixels == nullptr) throw New{};
    width = w;
    height = h;
    stride = rowBytes;
    dirty = DirtyRect{0, 0, width, height};
    bandBottom = height;
    bandRight = width;
    rows.attach(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride);
    // Opaque white, spare row ends included, so no byte is ever undefined.
    std::memset(pixels, 0xFF, bytes);
    rasterizer.clip_box(0, 0, width, height);
}

// Rows are clamped so that bottom never lies above top: of 100 rows, 90 to 250 becomes [90, 100),
// and 120 to 110 becomes the empty [100, 100). bandBottom reads bandTop, which works because
// bandTop is declared first in the class. The path, collect level, measuring flag and record are
// not taken over; the view starts with their defaults.
RenderBuffer::RenderBuffer(RenderBuffer& whole, int32_t top, int32_t bottom)
    : rasterizer(BandCellBlocks(whole.height, top, bottom)), stride(whole.stride), width(whole.width), height(whole.height), offsetX(whole.offsetX),
      offsetY(whole.offsetY), scale(whole.scale), pixels(whole.pixels), ownsPixels(false),
      bandTop(std::max(0, std::min(top, whole.height))),
      bandBottom(std::max(bandTop, std::min(bottom, whole.height))), bandRight(whole.width),
      showConstruction(whole.showConstruction), dirty(whole.dirty)
{
    rows.attach(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), stride);
    // The clip box of the whole picture: the outline must make the same cells.
    rasterizer.clip_box(0, 0, width, height);
}

// The rows are set by the band constructor, and the columns are narrowed afterwards. The clip box
// stays that of the whole picture. With a width of 200, columns 150 to 100 become the empty [150,
// 150).
RenderBuffer::RenderBuffer(RenderBuffer& whole, const DirtyRect& area) : RenderBuffer(whole, area.y1, area.y2)
{
    bandLeft = std::max(0, std::min(area.x1, width));
    bandRight = std::max(bandLeft, std::min(area.x2, width));
}

RenderBuffer::~RenderBuffer()
{
    if (ownsPixels) delete[] pixels;
}

// ---------------------------------------------------------------------------
// View transform

int32_t RenderBuffer::ToPixelX(double x) const
{
    const double v = x * scale - offsetX;
    // Converting NaN or a value outside the int32 range to an integer is undefined, so these cases
    // are settled before the cast. NaN needs its own test because it compares false with both
    // limits.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    // At scale 4 and offset 10, 5.3 mm gives 11.2 and so pixel 11. 2.4 mm gives -0.4 and so pixel
    // 0, not -1.
    return static_cast<int32_t>(v);
}

int32_t RenderBuffer::ToPixelY(double y) const
{
    const double v = y * scale - offsetY;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double RenderBuffer::FromPixelX(int32_t px) const { return (px + offsetX) / scale; }
double RenderBuffer::FromPixelY(int32_t py) const { return (py + offsetY) / scale; }

RenderBuffer* RenderBuffer::SetView(double newOffsetX, double newOffsetY, double newScale)
{
    offsetX = newOffsetX;
    offsetY = newOffsetY;
    scale = newScale;
    return this;
}

void RenderBuffer::CopyView(const RenderBuffer* other)
{
    if (other == nullptr) return;
    offsetX = other->offsetX;
    offsetY = other->offsetY;
    scale = other->scale;
}

// ---------------------------------------------------------------------------
// Dirty rectangle

void RenderBuffer::AddDirtyRect(DirtyRect r)
{
    dirty.x1 = std::min(dirty.x1, r.x1);
    dirty.y1 = std::min(dirty.y1, r.y1);
    dirty.x2 = std::max(dirty.x2, r.x2);
    dirty.y2 = std::max(dirty.y2, r.y2);
}

void RenderBuffer::AddDirtyPoint(double x, double y)
{
    // Must come before the conversion, which would turn NaN into pixel 0 and stretch the rectangle
    // to the buffer's edge.
    if (!Finite(x) || !Finite(y)) return;
    const int32_t px = ToPixelX(x);
    const int32_t py = ToPixelY(y);
    ExtendDirtyX1(px);
    ExtendDirtyY1(py);
    ExtendDirtyX2(px);
    ExtendDirtyY2(py);
}

int32_t RenderBuffer::ExtendDirtyX1(int32_t px)
{
    // The lower edges are clamped at 0 only and the upper edges at the size only. After a Clear, a
    // point at pixel 150 of a buffer 100 wide gives x1 = 150 and x2 = 100, so the rectangle stays
    // empty.
    dirty.x1 = std::max(std::min(dirty.x1, px), 0);
    return px;
}

int32_t RenderBuffer::ExtendDirtyY1(int32_t py)
{
    dirty.y1 = std::max(std::min(dirty.y1, py), 0);
    return py;
}

int32_t RenderBuffer::ExtendDirtyX2(int32_t px)
{
    dirty.x2 = std::min(std::max(dirty.x2, px), width);
    return px;
}

int32_t RenderBuffer::ExtendDirtyY2(int32_t py)
{
    dirty.y2 = std::min(std::max(dirty.y2, py), height);
    return py;
}

void RenderBuffer::GrowDirty(int32_t px, int32_t py)
{
    dirty.x1 = std::min(dirty.x1, px);
    dirty.y1 = std::min(dirty.y1, py);
    dirty.x2 = std::max(dirty.x2, px);
    dirty.y2 = std::max(dirty.y2, py);
}

void RenderBuffer::GrowDirtyUnclamped(double x1, double y1, double x2, double y2)
{
    dirty.x1 = std::min(dirty.x1, FloorToDirty(x1));
    dirty.y1 = std::min(dirty.y1, FloorToDirty(y1));
    dirty.x2 = std::max(dirty.x2, CeilToDirty(x2));
    dirty.y2 = std::max(dirty.y2, CeilToDirty(y2));
}

// ---------------------------------------------------------------------------
// Pixel operations

void RenderBuffer::Clear(uint32_t colour)
{
    // Happens in measuring and recording buffers too, before either returns.
    dirty = kClearedDirtyRect;
    if (measuring) {
        ReachRows(0.0, double(height));
        ReachColumns(0.0, double(width));
        return;
    }
    if (record) {
        record->MarkDirect();
        return;
    }
    // An empty view must leave here, since the first row is written without a further test and
    // bandTop may equal the height, one row past the last.
    if (bandLeft >= bandRight || bandTop >= bandBottom) return;
    // Shifts make the byte order independent of the machine: 0xFF102030 is stored as FF 10 20 30.
    const uint8_t bytes[4] = {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8),
                              uint8_t(colour)};
    // Only the view's own pixels: other views of the same rows may be
    // painting theirs at the same time.
    const size_t at = 4 * static_cast<size_t>(bandLeft);
    uint8_t* first = pixels + static_cast<size_t>(bandTop) * stride + at;
    // The view's first row is built pixel by pixel and then serves as the source for the rows
    // below it.
    for (int32_t x = bandLeft; x < bandRight; ++x) std::memcpy(first + 4 * (x - bandLeft), bytes, 4);
    const size_t rowBytes = static_cast<size_t>(bandRight - bandLeft) * 4;
    for (int32_t y = bandTop + 1; y < bandBottom; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * stride + at, first, rowBytes);
}

void RenderBuffer::FillPixelRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour)
{
    // Columns are clipped to the whole buffer here and to the view's own columns only when
    // painting, because measuring reports the reach within the whole buffer. For the same reason
    // the measuring branch clips the rows anew from y1 and y2.
    const int32_t left = std::max(x1, 0);
    const int32_t top = std::max(y1, bandTop);
    const int32_t right = std::min(x2, width);
    const int32_t bottom = std::min(y2, bandBottom);
    if (measuring) {
        if (left < right && std::max(y1, 0) < std::min(y2, height)) {
            ReachRows(std::max(y1, 0), std::min(y2, height));
            ReachColumns(left, right);
        }
        return;
    }
    // Empty ranges must stop here, as the inclusive corners passed below cannot express them: [5,
    // 5) would become 5 to 4.
    if (std::max(left, bandLeft) >= std::min(right, bandRight) || top >= bottom) return;
    // Whole-pixel corners cover every pixel fully, so a full-cover bar gives
    // exactly what rasterising the rectangle would.
    PixelFormat format(rows, record);
    BaseRenderer renderer(format);
    renderer.blend_bar(std::max(left, bandLeft), top, std::min(right, bandRight) - 1, bottom - 1, ByteColor(colour),
                       agg::cover_full);
}

void RenderBuffer::FillRect(uint32_t colour, double x1, double y1, double x2, double y2)
{
    if (!Finite(x1) || !Finite(y1) || !Finite(x2) || !Finite(y2)) return;
    // Corners are truncated one by one, so rectangles that share an edge in millimetres share it
    // in pixels too, without gap or overlap. Swapped corners paint nothing.
    FillPixelRect(ToPixelX(x1), ToPixelY(y1), ToPixelX(x2), ToPixelY(y2), colour);
}

void RenderBuffer::Blit(RastPort* rp, int32_t srcX, int32_t srcY, int32_t destX, int32_t destY,
                        int32_t destX2, int32_t destY2)
{
    const PixelCopyFn copy = GetPixelCopyHook();
    if (copy == nullptr) return;
    // The differences are taken in 64 bits, since two int32 window coordinates can lie farther
    // apart than int32 holds.
    int64_t sizeX = std::min<int64_t>(int64_t(destX2) - destX, width);
    int64_t sizeY = std::min<int64_t>(int64_t(destY2) - destY, height);
    int64_t sx = srcX, sy = srcY, dx = destX, dy = destY;
    // Narrow the request to the pixels this buffer has.
    if (sx < 0) { sizeX += sx; dx -= sx; sx = 0; }
    if (sy < 0) { sizeY += sy; dy -= sy; sy = 0; }
    // A source start beyond the buffer makes the size negative, which the next test catches.
    sizeX = std::min<int64_t>(sizeX, width - sx);
    sizeY = std::min<int64_t>(sizeY, height - sy);
    if (sizeX <= 0 || sizeY <= 0) return;
    copy(pixels, int(sx), int(sy), stride, rp, int(dx), int(dy), int(sizeX), int(sizeY));
}

void RenderBuffer::Composite(const RenderBuffer* other)
{
    if (other == nullptr) return;
    DirtyRect r = other->dirty;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, other->width);
    r.y2 = std::min(r.y2, other->height);
    // Grown before clipping to this buffer's size, so a larger other buffer can push the dirty
    // rectangle past this one's edges. Compositing a buffer onto itself grows it too but blends
    // nothing.
    AddDirtyRect(r);
    r.x2 = std::min(r.x2, width);
    r.y2 = std::min(r.y2, height);
    // Also keeps the row width below from wrapping round when converted to size_t.
    if (r.x1 >= r.x2 || r.y1 >= r.y2 || other == this) return;
    // "Over" with premultiplied colours, pixel for pixel, with the bytes of
    // AGG's premultiplied image pipeline but at memory speed.
    const size_t rowPixels = size_t(r.x2 - r.x1);
    for (int32_t y = r.y1; y < r.y2; ++y) {
        const uint8_t* src = other->pixels + static_cast<size_t>(y) * other->stride + 4 * size_t(r.x1);
        uint8_t* dst = pixels + static_cast<size_t>(y) * stride + 4 * size_t(r.x1);
        CompositeRowPremultiplied(dst, src, rowPixels);
    }
}

DirtyRect RenderBuffer::CopyFrom(const RenderBuffer* other, int32_t reset)
{
    // The result is this buffer's own dirty area, taken before the reset; the copied pixels do not
    // enlarge it.
    DirtyRect r = dirty;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, width);
    r.y2 = std::min(r.y2, height);
    // The other's dirty rectangle only decides whether to copy, not what: whole rows are copied,
    // up to the smaller width and height of the two. Pixels beyond that and the spare row ends
    // keep their content.
    if (other != nullptr && other != this && other->dirty.x1 < other->dirty.x2) {
        const int32_t rowsToCopy = std::min(height, other->height);
        const size_t rowBytes = static_cast<size_t>(std::min(width, other->width)) * 4;
        for (int32_t y = 0; y < rowsToCopy; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * stride,
                        other->pixels + static_cast<size_t>(y) * other->stride, rowBytes);
    }
    if (reset != 0) dirty = kResetDirtyRect;
    return r;
}
