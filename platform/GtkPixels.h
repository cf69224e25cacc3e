// Pixels between the layer's surfaces (bytes A, R, G, B) and GTK's
// (cairo's native-endian ARGB32, gdk-pixbuf's R, G, B, A).
#pragma once

#include "platform/RastPort.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

namespace mui {
namespace gtk {

// Copies the rectangle (clipped to both) from the bitmap into the cairo
// image surface at the same position, as opaque pixels: a window shows no
// transparency.
void CopyToCairo(const BitMap* source, cairo_surface_t* target, int x, int y, int width, int height);
// A new pixbuf of the bitmap's first width × height pixels (alpha kept
// when withAlpha, else opaque); null for an empty size.
GdkPixbuf* PixbufFromBitMap(const BitMap* source, int width, int height, bool withAlpha);

} // namespace gtk
} // namespace mui
