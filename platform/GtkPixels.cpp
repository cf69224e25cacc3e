/*
 * Both functions walk a bitmap of four-byte pixels row by row and reorder the bytes for a GTK
 * target: one writes into an existing cairo surface, the other fills a pixbuf it allocates. They
 * share no state. Row starts come from the stride of each side, so padding at the end of a row is
 * stepped over.
 */
#include "platform/GtkPixels.h"

#include <algorithm>
#include <cstdint>

namespace mui {
namespace gtk {

void CopyToCairo(const BitMap* source, cairo_surface_t* target, int x, int y, int width, int height)
{
    if (!source || !source->Pixels || !target)
        return;
    int tw = cairo_image_surface_get_width(target);
    int th = cairo_image_surface_get_height(target);
    int x1 = std::max(0, x), y1 = std::max(0, y);
    // With x = -5 and width = 20 the copy covers columns 0 to 14: the start is clipped, the end
    // stays at x + width.
    int x2 = std::min({x + width, static_cast<int>(source->Width), tw});
    int y2 = std::min({y + height, static_cast<int>(source->Height), th});
    if (x2 <= x1 || y2 <= y1)
        return;
    // Cairo needs the flush before its pixels are written directly, and the dirty mark afterwards.
    cairo_surface_flush(target);
    unsigned char* base = cairo_image_surface_get_data(target);
    int stride = cairo_image_surface_get_stride(target);
    for (int row = y1; row < y2; ++row) {
        const UBYTE* in = source->Pixels + static_cast<size_t>(row) * source->BytesPerRow + static_cast<size_t>(x1) * 4;
        auto* out = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(row) * stride) + x1;
        // Whole 32-bit words give cairo's native byte order: bytes 80 12 34 56 (hex) become
        // 0xff123456, the source alpha being ignored.
        for (int col = x1; col < x2; ++col, in += 4)
            *out++ = 0xff000000u | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) | uint32_t(in[3]);
    }
    cairo_surface_mark_dirty_rectangle(target, x1, y1, x2 - x1, y2 - y1);
}

GdkPixbuf* PixbufFromBitMap(const BitMap* source, int width, int height, bool withAlpha)
{
    if (!source || !source->Pixels)
        return nullptr;
    width = std::min<int>(width, source->Width);
    height = std::min<int>(height, source->Height);
    if (width <= 0 || height <= 0)
        return nullptr;
    // The caller owns the returned reference.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    if (!pixbuf)
        return nullptr;
    guchar* base = gdk_pixbuf_get_pixels(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int row = 0; row < height; ++row) {
        const UBYTE* in = source->Pixels + static_cast<size_t>(row) * source->BytesPerRow;
        guchar* out = base + static_cast<size_t>(row) * stride;
        for (int col = 0; col < width; ++col, in += 4, out += 4) {
            out[0] = in[1];
            out[1] = in[2];
            out[2] = in[3];
            out[3] = withAlpha ? in[0] : 0xff;
        }
    }
    return pixbuf;
}

} // namespace gtk
} // namespace mui
