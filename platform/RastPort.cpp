#include "platform/RastPort.h"

#include <algorithm>
#include <new>

namespace {

constexpr LONG bytesPerPixel = 4;

// Grey, black and white first: the pens the toolkit's frames and the
// program's previews ask for by number.
constexpr ULONG penPalette[PEN_PALETTE_SIZE] = {
    0xaaaaaa, // 0 background
    0x000000, // 1 text, shadow
    0xffffff, // 2 shine
    0x6688bb, // 3 fill
    0x555555, // 4 dark grey
    0xcccccc, // 5 half shine
    0x888888, // 6 half shadow
    0xff8800, // 7 mark
};

} // namespace

BitMap* AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG /*flags*/, const BitMap* /*friendBitMap*/)
{
    // Keep the byte count well inside what a LONG stride and a size_t can hold.
    constexpr ULONG maxSide = 1u << 15;
    // The sides are unsigned, so a negative size passed by a caller arrives as a huge number and
    // is refused here too.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide)
        return nullptr;
    const size_t bytesPerRow = size_t(width) * bytesPerPixel;
    // The empty parentheses zero every byte, and nothrow turns a failed allocation into null
    // instead of an exception.
    UBYTE* pixels = new (std::nothrow) UBYTE[bytesPerRow * height]();
    if (!pixels)
        return nullptr;
    auto* bitmap = new (std::nothrow) BitMap{};
    if (!bitmap) {
        // Without a record nobody could free the pixels later, so they go now.
        delete[] pixels;
        return nullptr;
    }
    *bitmap = BitMap{pixels, LONG(width), LONG(height), LONG(bytesPerRow), depth, true};
    return bitmap;
}

void FreeBitMap(BitMap* bitmap)
{
    if (!bitmap)
        return;
    if (bitmap->OwnsPixels)
        delete[] bitmap->Pixels;
    // The record itself is deleted whoever owns the pixels, so it must come from new; a BitMap
    // variable filled by InitBitMapOver must not be passed in.
    delete bitmap;
}

ULONG GetBitMapAttr(const BitMap* bitmap, ULONG attribute)
{
    if (!bitmap)
        return 0;
    switch (attribute) {
    case BMA_WIDTH:
        return ULONG(bitmap->Width);
    case BMA_HEIGHT:
        return ULONG(bitmap->Height);
    case BMA_DEPTH:
        return bitmap->Depth;
    case BMA_FLAGS:
        return 0;
    case BMA_BYTESPERROW:
        return ULONG(bitmap->BytesPerRow);
    default:
        return 0;
    }
}

ULONG PenColor(LONG pen)
{
    if (pen < 0 || pen >= PEN_PALETTE_SIZE)
        return 0x000000;
    return penPalette[pen];
}

void InitRastPort(RastPort* rp)
{
    *rp = RastPort{};
    rp->FgPen = 1;
    rp->BgPen = 0;
    // The true colours start equal to the pens, so clearing PenMode alone keeps the same two
    // colours.
    rp->FgColor = PenColor(1);
    rp->BgColor = PenColor(0);
    rp->PenMode = true;
    rp->DrawMode = JAM1;
    rp->Flags = FRST_DOT;
    rp->LinePtrn = 0xffff;
    rp->PatternCount = 15;
}

void AttachRastPort(RastPort* rp, BitMap* surface, LONG originX, LONG originY)
{
    rp->BitMap = surface;
    rp->OriginX = originX;
    rp->OriginY = originY;
    // Clip corners count from the origin, so a clip made for the former origin would cover the
    // wrong place.
    ClearRastPortClip(rp);
}

void SetRastPortClip(RastPort* rp, LONG left, LONG top, LONG right, LONG bottom)
{
    // The corners are not put in order: a left beyond right simply makes RastPortDrawableBox
    // answer false.
    rp->HasClip = true;
    rp->ClipLeft = left;
    rp->ClipTop = top;
    rp->ClipRight = right;
    rp->ClipBottom = bottom;
}

void ClearRastPortClip(RastPort* rp)
{
    rp->HasClip = false;
    rp->ClipLeft = 0;
    rp->ClipTop = 0;
    rp->ClipRight = 0;
    rp->ClipBottom = 0;
}

bool RastPortDrawableBox(const RastPort* rp, LONG& left, LONG& top, LONG& right, LONG& bottom)
{
    const BitMap* surface = rp ? rp->BitMap : nullptr;
    // On this early exit the four results are left unwritten, so callers must look at the return
    // value first.
    if (!surface || !surface->Pixels)
        return false;
    // Surface edges seen from the port: with origin 10 on a surface 100 wide, left is -10 and
    // right is 89. A clip from 0 to 200 then narrows that to 0 to 89.
    left = -rp->OriginX;
    top = -rp->OriginY;
    right = surface->Width - 1 - rp->OriginX;
    bottom = surface->Height - 1 - rp->OriginY;
    if (rp->HasClip) {
        left = std::max(left, rp->ClipLeft);
        top = std::max(top, rp->ClipTop);
        right = std::min(right, rp->ClipRight);
        bottom = std::min(bottom, rp->ClipBottom);
    }
    return left <= right && top <= bottom;
}
