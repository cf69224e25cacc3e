// A software drawing surface and the drawing state that goes with it.
//
// BitMap: 32-bit pixels stored as the bytes A, R, G, B (the same layout as
// the render buffer), rows BytesPerRow bytes apart, in memory the bitmap owns
// (AllocBitMap).
//
// RastPort: where and how the next drawing call paints. It draws into a
// bitmap it does not own, at an origin on that bitmap and inside a clip
// rectangle, so the same surface can be handed to every area of a window.
//
// Including this header also declares the drawing calls (Graphics.h) and the
// pixel-array copies (Cybergraphics.h).
#pragma once

#include "platform/Intuition.h"

// ---------------------------------------------------------------- bitmaps
struct BitMap {
    UBYTE* Pixels;     // first byte of row 0 (byte A of pixel 0)
    LONG Width;        // pixels
    LONG Height;       // rows
    LONG BytesPerRow;  // distance between rows, at least Width * 4
    ULONG Depth;       // the depth asked for; the pixels are always 32-bit
    bool OwnsPixels;   // FreeBitMap releases the pixels only then
};

// AllocBitMap flags.
enum : ULONG {
    BMF_CLEAR = 1 << 0,        // start with every byte 0 (pixels are always cleared anyway)
    BMF_DISPLAYABLE = 1 << 1,  // accepted, no effect
    BMF_INTERLEAVED = 1 << 2,  // accepted, no effect
    BMF_MINPLANES = 1 << 4,    // accepted, no effect
};

// GetBitMapAttr attributes.
enum : ULONG {
    BMA_HEIGHT = 0,
    BMA_DEPTH = 4,
    BMA_WIDTH = 8,
    BMA_FLAGS = 12,
    BMA_BYTESPERROW = 16,  // our own: the stride of the pixels
};

// A bitmap of its own pixels, all bytes 0; null when width or height is not
// positive or the memory cannot be had. The friend bitmap is accepted and
// ignored: every bitmap has the same format.
BitMap* AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG flags, const BitMap* friendBitMap);
// Frees a bitmap from AllocBitMap (its pixels too); null is allowed.
void FreeBitMap(BitMap* bitmap);
// Width, height, depth, flags or bytes per row; 0 for an unknown attribute
// or a null bitmap.
ULONG GetBitMapAttr(const BitMap* bitmap, ULONG attribute);

// ---------------------------------------------------------------- rastport
// Draw modes.
enum : UBYTE {
    JAM1 = 0,        // pattern bits that are set paint the foreground; clear bits leave the pixel
    JAM2 = 1,        // clear pattern bits paint the background colour
    COMPLEMENT = 2,  // set pattern bits invert the pixel's colour
};

// RastPort flags.
enum : UWORD {
    FRST_DOT = 0x01,  // the next line draws its first pixel; cleared after each line
};

struct RastPort {
    struct BitMap* BitMap; // the bitmap drawn into; not owned; null: drawing does nothing
    LONG OriginX;      // where this port's (0, 0) lies on the surface
    LONG OriginY;
    // Clip rectangle in port coordinates, corners included; only while
    // HasClip (else the surface's own edges are the only limit).
    bool HasClip;
    LONG ClipLeft;
    LONG ClipTop;
    LONG ClipRight;
    LONG ClipBottom;

    LONG cp_x;         // current position (Move, Draw)
    LONG cp_y;

    LONG FgPen;        // pens of the small palette (see PenColor)
    LONG BgPen;
    ULONG FgColor;     // true colours, 0x00RRGGBB
    ULONG BgColor;
    bool PenMode;      // true: FgPen/BgPen paint; false: FgColor/BgColor paint

    UBYTE DrawMode;    // JAM1, JAM2 or COMPLEMENT
    UWORD Flags;       // FRST_DOT
    UWORD LinePtrn;    // bit 15 first: 0xffff solid, 0xf0f0 dotted, 0xff00 dashed
    BYTE PatternCount; // the pattern bit the next pixel uses, counting down 15 ... 0
};

// Pen palette of every RastPort: 0 background grey, 1 black, 2 white,
// 3 blue-grey (fill), 4 dark grey (shadow), 5 light grey (half shine),
// 6 mid grey (half shadow), 7 orange (mark). Other pens paint black.
enum : LONG { PEN_PALETTE_SIZE = 8 };
ULONG PenColor(LONG pen);

// Resets rp to the defaults: no surface, origin 0, no clip, position (0, 0),
// pen mode with pen 1 on pen 0, JAM1, solid pattern ready to start.
void InitRastPort(RastPort* rp);
// rp draws into surface at the given origin, with no clip.
void AttachRastPort(RastPort* rp, BitMap* surface, LONG originX = 0, LONG originY = 0);
// Limits drawing to the rectangle (port coordinates, corners included).
void SetRastPortClip(RastPort* rp, LONG left, LONG top, LONG right, LONG bottom);
void ClearRastPortClip(RastPort* rp);

// The rectangle of port coordinates that drawing can reach (surface edges
// and clip), corners included; false when nothing can be drawn.
bool RastPortDrawableBox(const RastPort* rp, LONG& left, LONG& top, LONG& right, LONG& bottom);

#include "platform/Cybergraphics.h"
#include "platform/Graphics.h"
