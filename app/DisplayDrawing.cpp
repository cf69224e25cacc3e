/*
 * Paints what lies on top of the canvas's copied render buffer: selection frames, their red glyphs
 * and the snap indicator. A new framed object or snap candidate puts the area to repaint in
 * damageBox and asks MUI for an update. PrepareDraw widens that box by what the last draw left in
 * the window, kept in frameBox and indicatorBox. Draw copies the box from the buffer, paints
 * frames and indicator over it and records their boxes anew. These boxes are in buffer pixels; the
 * canvas's left and top edges are added for the window calls.
 */
#include "app/DisplayDrawing.h"

#include <initializer_list>
#include <limits>

#include "app/Display.h"
#include "model/GL_List.h"
#include "model/GL_Object.h"
#include "model/GL_Project.h"
#include "model/SnapCandidate.h"
#include "render/RenderBuffer.h"

namespace {

struct Offset {
    LONG dx;
    LONG dy;
};

// Move to the first point, then Draw through the others.
void Polyline(RastPort* rp, LONG a, LONG b, std::initializer_list<Offset> points)
{
    bool first = true;
    for (const Offset& p : points) {
        if (first)
            Move(rp, a + p.dx, b + p.dy);
        else
            Draw(rp, a + p.dx, b + p.dy);
        first = false;
    }
}

// The indicator images, row by row: W white, R red, B black. The pixels are
// written as bytes A, R, G, B; they are opaque, because the window surface
// keeps the alpha it is given.
constexpr const char* kNewRows[] = {"WWWWW", "WWRWW", "WRWRW", "WWRWW", "WWWWW"};
constexpr const char* kCatchRows[] = {"WWWWWWW", "WWRRRWW", "WRWWWRW", "WRWWWRW",
                                      "WRWWWRW", "WWRRRWW", "WWWWWWW"};
constexpr const char* kLockedRows[] = {"WWWBBBWWW", "WWBWWWBWW", "WBWRRRWBW", "BWRWWWRWB", "BWRWWWRWB",
                                       "BWRWWWRWB", "WBWRRRWBW", "WWBWWWBWW", "WWWBBBWWW"};

template <int N>
struct IndicatorPixels {
    UBYTE bytes[N * N * 4];
};

// N comes from the number of rows, and each row must hold N letters too. A 'W' gives ff ff ff ff,
// an 'R' ff ff 00 00, a 'B' ff 00 00 00. Any other letter comes out red, since only 'B' clears the
// red byte.
template <int N>
constexpr IndicatorPixels<N> BuildIndicator(const char* const (&rows)[N])
{
    IndicatorPixels<N> image{};
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            const char c = rows[y][x];
            UBYTE* p = image.bytes + (y * N + x) * 4;
            p[0] = 0xff;
            p[1] = (c == 'B') ? 0x00 : 0xff;
            p[2] = (c == 'W') ? 0xff : 0x00;
            p[3] = (c == 'W') ? 0xff : 0x00;
        }
    }
    return image;
}

constexpr IndicatorPixels<5> kNewImage = BuildIndicator(kNewRows);
constexpr IndicatorPixels<7> kCatchImage = BuildIndicator(kCatchRows);
constexpr IndicatorPixels<9> kLockedImage = BuildIndicator(kLockedRows);

// Points into the constant images, so the caller has nothing to free. The states must match
// SnapIndicatorSize, which gives the side of the same image; too large a side would make
// DrawSnapIndicator read past the array.
const UBYTE* IndicatorBytes(int32_t state)
{
    switch (state) {
    case 1: return kNewImage.bytes;
    case 2: return kCatchImage.bytes;
    case 3: return kLockedImage.bytes;
    default: return nullptr;
    }
}

} // namespace

// A plain cast to 16 bits would wrap: 40000 would become -25536 and land on the other side of the
// window, whereas here it becomes 32767.
WORD WindowCoord(int64_t value)
{
    constexpr int64_t lowest = std::numeric_limits<WORD>::min();
    constexpr int64_t highest = std::numeric_limits<WORD>::max();
    return static_cast<WORD>(std::clamp(value, lowest, highest));
}

void DrawFrameRectangle(RastPort* rp, LONG left, LONG top, LONG right, LONG bottom)
{
    const WORD corners[] = {WindowCoord(left),  WindowCoord(top),    WindowCoord(left),  WindowCoord(bottom),
                            WindowCoord(right), WindowCoord(bottom), WindowCoord(right), WindowCoord(top)};
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, FRAME_COLOR, TAG_DONE);
    SetDrPt(rp, FRAME_PATTERN);
    // PolyDraw starts at the current position, so the pen is first put on the top right corner,
    // which is also the last of the four points; that closes the rectangle.
    Move(rp, WindowCoord(right), WindowCoord(top));
    PolyDraw(rp, 4, corners);
}

// The path follows the inner bracket, steps one pixel outwards and comes back along the outer one,
// which gives the two-pixel thickness. Around (100, 50) it goes (103, 47), (97, 47), (97, 53),
// then (96, 53), (96, 46), (103, 46). The other three corners mirror these offsets.
void DrawHandleTopLeft(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{3, -3}, {-3, -3}, {-3, 3}, {-4, 3}, {-4, -4}, {3, -4}});
}

void DrawHandleTopRight(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{-3, -3}, {3, -3}, {3, 3}, {4, 3}, {4, -4}, {-3, -4}});
}

void DrawHandleBottomLeft(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{3, 3}, {-3, 3}, {-3, -3}, {-4, -3}, {-4, 4}, {3, 4}});
}

void DrawHandleBottomRight(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{-3, 3}, {3, 3}, {3, -3}, {4, -3}, {4, 4}, {-3, 4}});
}

void DrawHandleTopMid(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{-4, -3}, {4, -3}, {4, -4}, {-4, -4}});
}

void DrawHandleBottomMid(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{-4, 3}, {4, 3}, {4, 4}, {-4, 4}});
}

void DrawHandleMidLeft(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{-3, -4}, {-3, 4}, {-4, 4}, {-4, -4}});
}

void DrawHandleMidRight(RastPort* rp, LONG a, LONG b)
{
    Polyline(rp, a, b, {{3, -4}, {3, 4}, {4, 4}, {4, -4}});
}

void DrawHandleCentre(RastPort* rp, LONG a, LONG b)
{
    // Three columns here, three rows in the next call. The slanted line from (0, -4) to (-1, 4)
    // stays within columns that the other lines fill, so it adds nothing outside the bar.
    Polyline(rp, a, b, {{1, -4}, {1, 4}, {0, 4}, {0, -4}, {-1, 4}, {-1, -4}, {1, -4}});
    Polyline(rp, a, b, {{-4, 1}, {4, 1}, {4, 0}, {-4, 0}, {4, -1}, {-4, -1}, {-4, 1}});
}

void DrawSelectionFrameAt(RastPort* rp, LONG x1, LONG y1, LONG x2, LONG y2)
{
    DrawFrameRectangle(rp, x1 - FRAME_GAP, y1 - FRAME_GAP, x2 + FRAME_GAP, y2 + FRAME_GAP);
    // The frame left black and the dotted pattern in the RastPort, so both are set again before
    // the glyphs.
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, GLYPH_COLOR, TAG_DONE);
    SetDrPt(rp, SOLID_PATTERN);
    // The glyphs of far-away corners stay far away; the clamp only keeps
    // the arithmetic of the line calls inside 16 bits.
    const LONG l = WindowCoord(x1), t = WindowCoord(y1), r = WindowCoord(x2), b = WindowCoord(y2);
    // The sum is taken in 64 bits, since two large 32-bit positions could overflow; 100 and 201
    // give 150.
    const LONG midX = WindowCoord((int64_t(x1) + x2) / 2), midY = WindowCoord((int64_t(y1) + y2) / 2);
    DrawHandleTopLeft(rp, l, t);
    DrawHandleTopRight(rp, r, t);
    DrawHandleBottomLeft(rp, l, b);
    DrawHandleBottomRight(rp, r, b);
    DrawHandleTopMid(rp, midX, t);
    DrawHandleBottomMid(rp, midX, b);
    DrawHandleMidLeft(rp, l, midY);
    DrawHandleMidRight(rp, r, midY);
    DrawHandleCentre(rp, midX, midY);
}

int32_t SnapIndicatorSize(int32_t state)
{
    switch (state) {
    case 1: return 5;
    case 2: return 7;
    case 3: return 9;
    default: return 0;
    }
}

bool DrawSnapIndicator(RastPort* rp, int32_t state, LONG wx, LONG wy)
{
    const UBYTE* bytes = IndicatorBytes(state);
    if (!bytes)
        return false;
    const LONG size = SnapIndicatorSize(state);
    // The sides are odd, so the image has a true centre pixel: for size 9 and wx = 100, half is 4
    // and the columns are 96 to 104.
    const LONG half = size / 2;
    WritePixelArray(bytes, 0, 0, size * 4, rp, wx - half, wy - half, size, size, RECTFMT_ARGB);
    return true;
}

// ------------------------------------------------------------ the canvas's draw


namespace {

bool IsSelection(GL_Object* object)
{
    return object->GetType() == OBJTYPE_SELECTION;
}

// The members of a selection, or the object itself.
template <typename Visit>
void ForEachFramed(GL_Object* object, Visit visit)
{
    auto* list = IsSelection(object) ? dynamic_cast<GL_List*>(object) : nullptr;
    if (!list) {
        visit(object);
        return;
    }
    // A null from GetChild ends the walk, so an empty selection visits nothing and its
    // FramePaintBox stays empty.
    for (int32_t i = 0; GL_Object* member = list->GetChild(i); ++i)
        visit(member);
}

} // namespace

PixelBox Display::PageBox() const
{
    return PixelBox::Of(renderBuffer->ToPixelX(0.0), renderBuffer->ToPixelY(0.0),
                        renderBuffer->ToPixelX(project->GetPageWidth()),
                        renderBuffer->ToPixelY(project->GetPageHeight()));
}

void Display::Redraw(PixelBox box, bool whole)
{
    damageBox = box;
    MUI_Redraw(self, whole ? MADF_DRAWOBJECT : MADF_DRAWUPDATE);
}

// The frame is drawn around the outer box (line width included) and its
// glyphs and the object's own handles reach beyond it, so the box that is
// repainted later must cover all of that, not just the object's geometry.
PixelBox Display::FramePaintBox(GL_Object* object) const
{
    PixelBox paint;
    if (!object || !renderBuffer)
        return paint;
    ForEachFramed(object, [&](GL_Object* framed) {
        const Point p1 = framed->GetOuterP1();
        const Point p2 = framed->GetOuterP2();
        const PixelBox box = PixelBox::Of(
            renderBuffer->ToPixelX(p1.x) - kFrameMargin, renderBuffer->ToPixelY(p1.y) - kFrameMargin,
            renderBuffer->ToPixelX(p2.x) + kFrameMargin, renderBuffer->ToPixelY(p2.y) + kFrameMargin);
        paint = paint.United(box);
    });
    return paint;
}

void Display::SetFramedObject(GL_Object* object)
{
    // A selection is framed again: its members may have changed.
    if (object == framedObject && (!object || !(object->GetKind() & OBJKIND_LIST)))
        return;
    // framedObject changes before the redraw, because Draw takes the frame from it. frameBox still
    // holds the old frame here, and its union with the new one lets the copy wipe the old frame.
    framedObject = object;
    const PixelBox newFrame = FramePaintBox(object);
    damageBox = newFrame.IsEmpty() ? frameBox : frameBox.United(newFrame);
    MUI_Redraw(self, MADF_DRAWUPDATE);
    frameBox = newFrame;
}

void Display::SetSnapCandidate(SnapCandidate* candidate)
{
    if (!renderBuffer)
        return;
    // With nothing new to show, the damage is the place of the candidate shown so far, so that its
    // image is wiped. When a new one replaces it, the old place comes in through indicatorBox in
    // PrepareDraw.
    SnapCandidate* shown = (candidate && candidate->kind != 0) ? candidate : snapCandidate;
    if (shown) {
        const int32_t px = renderBuffer->ToPixelX(shown->x);
        const int32_t py = renderBuffer->ToPixelY(shown->y);
        damageBox = PixelBox::Of(px - kIndicatorDamage, py - kIndicatorDamage, px + kIndicatorDamage,
                                 py + kIndicatorDamage);
    }
    // Set after the damage, which may need the previous candidate, and before the redraw, in which
    // DrawIndicator reads it.
    snapCandidate = candidate;
    MUI_Redraw(self, MADF_DRAWUPDATE);
}

void Display::PrepareDraw()
{
    if (!renderBuffer)
        return;
    const PixelBox page = PageBox();
    PixelBox box = damageBox.United(indicatorBox);
    // A framed object that moved (the edit tool drags it) leaves its old
    // frame behind unless that is painted over too.
    const PixelBox frameNow = FramePaintBox(framedObject);
    if (!(frameNow == frameBox))
        box = box.United(frameBox).United(frameNow);
    // Cut to the page: a box from -4 to 12 becomes 0 to 12. An empty box stays empty, since its x1
    // of 100000 is kept and its x2 of 0 cannot grow.
    box.x2 = std::min(box.x2, page.x2);
    box.y2 = std::min(box.y2, page.y2);
    box.x1 = std::max(box.x1, 0);
    box.y1 = std::max(box.y1, 0);
    damageBox = box;
}

// The damage is copied with its right and bottom edges excluded, so a whole
// redraw reaches the canvas's last column and row.
void Display::Draw(ULONG flags)
{
    MUI_RenderInfo* info = muiRenderInfo(self);
    if (!renderBuffer || !info || !info->mri_RastPort)
        return;
    const int32_t width = _mwidth(self);
    const int32_t height = _mheight(self);
    if (flags & MADF_DRAWOBJECT) {
        const PixelBox page = PageBox();
        damageBox = PixelBox::Of(0, 0, std::min(width, page.x2), std::min(height, page.y2));
    }
    damageBox.x2 = std::min(damageBox.x2, width);
    damageBox.y2 = std::min(damageBox.y2, height);
    const LONG left = _mleft(self);
    const LONG top = _mtop(self);
    renderBuffer->Blit(_rp(self), damageBox.x1, damageBox.y1, left + damageBox.x1, top + damageBox.y1,
                       left + damageBox.x2, top + damageBox.y2);
    // Emptied first because DrawIndicator may return without drawing. Frames and indicator come
    // after the copy, which would otherwise paint over them.
    indicatorBox = PixelBox::Empty();
    DrawFrames();
    frameBox = FramePaintBox(framedObject);
    DrawIndicator();
}

void Display::DrawFrames()
{
    if (framedObject)
        ForEachFramed(framedObject, [this](GL_Object* framed) { DrawSelectionFrame(framed); });
}

void Display::DrawSelectionFrame(GL_Object* object)
{
    if (!renderBuffer || !object || !muiRenderInfo(self) || !_rp(self))
        return;
    const Point p1 = object->GetOuterP1();
    const Point p2 = object->GetOuterP2();
    const int64_t left = _mleft(self);
    const int64_t top = _mtop(self);
    DrawSelectionFrameAt(_rp(self), WindowCoord(left + renderBuffer->ToPixelX(p1.x)),
                         WindowCoord(top + renderBuffer->ToPixelY(p1.y)),
                         WindowCoord(left + renderBuffer->ToPixelX(p2.x)),
                         WindowCoord(top + renderBuffer->ToPixelY(p2.y)));
    object->DrawHandles(self, renderBuffer);
}

void Display::DrawIndicator()
{
    const SnapCandidate* c = snapCandidate;
    if (!c || c->kind == 0)
        return;
    const int32_t px = renderBuffer->ToPixelX(c->x);
    const int32_t py = renderBuffer->ToPixelY(c->y);
    const int64_t left = _mleft(self);
    const int64_t top = _mtop(self);
    const int64_t wx = left + px;
    const int64_t wy = top + py;
    // Kept off the edges, so the image never reaches outside the canvas.
    if (!(wx > left + 3 && wx < left + _mwidth(self) - 4 && wy > top + 3 && wy < top + _mheight(self) - 4))
        return;
    // Kept in buffer pixels for PrepareDraw, although the image is drawn at the window position.
    indicatorBox = PixelBox::Of(px - 8, py - 8, px + 8, py + 8);
    DrawSnapIndicator(_rp(self), c->state, LONG(wx), LONG(wy));
}
