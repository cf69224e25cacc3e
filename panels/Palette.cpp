/*
 * Draws a grid of colour cells as a MUI Area subclass and keeps one of them selected. Edits come
 * in as attributes: Set changes the selected cell, then sets MUIA_Palette_Color on the same
 * object, so control enters Set a second time, ShowColor redraws and the superclass notifies
 * listeners. Mouse presses arrive through HandleInput and Click, which select a cell and announce
 * its components to the linked editors. The cells, the selection and the pressed flag live in the
 * PaletteData inside the object, which New constructs and Setup resets.
 */
#include "panels/Palette.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "platform/RastPort.h"

namespace {

PaletteData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<PaletteData*>(INST_DATA(cl, obj));
}

} // namespace

// In cell order, ten to a row: entry 10, 0xff808080, is the leftmost cell of the bottom row. The
// top byte is ff throughout, so the defaults are opaque. An entry left out at the end would become
// 0, fully transparent black.
const uint32_t Palette::DefaultColors[PaletteData::kCells] = {
    0xff000000, 0xffff0000, 0xff00ff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
    0xffa0a0a0, 0xffffff00, 0xffc0c0c0, 0xff808080, 0xff800000, 0xff008000, 0xff000080,
    0xff800080, 0xff008080, 0xff404040, 0xffa0a000, 0xffa000a0, 0xff00a0a0,
};

MUI_CustomClass* CreatePaletteClass()
{
    return Palette::CreateClass();
}

MUI_CustomClass* Palette::CreateClass()
{
    // MUI reserves sizeof(PaletteData) bytes in each object, but runs no C++ constructor on them;
    // New does that.
    return MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(PaletteData), Dispatcher);
}

int32_t Palette::CellAt(int x, int y, int innerWidth, int innerHeight)
{
    // In a field 200 by 40 a cell is 20 by 20, so the point (45, 25) gives column 2, row 1 and
    // cell 12.
    int cellWidth = innerWidth / PaletteData::kColumns;
    int cellHeight = innerHeight / PaletteData::kRows;
    // A field too small to hold a pixel per cell still answers a cell.
    int column = cellWidth > 0 ? x / cellWidth : 0;
    int row = cellHeight > 0 ? y / cellHeight : 0;
    // The division drops a remainder, so pixels below the last full row give a row too many: at
    // height 41, y 40 gives row 2 and an index of 20 or more. The cap keeps it inside the colours
    // array.
    return std::min(row * PaletteData::kColumns + column, PaletteData::kCells - 1);
}

void Palette::SplitRGB(uint32_t argb, ULONG rgb[3])
{
    // 0xff800040 becomes 0x80000000, 0 and 0x40000000. Alpha has no place in this form and travels
    // separately as MUIA_Palette_Alpha.
    rgb[0] = ((argb >> 16) & 0xff) << 24;
    rgb[1] = ((argb >> 8) & 0xff) << 24;
    rgb[2] = (argb & 0xff) << 24;
}

uint32_t Palette::WithRGB(uint32_t argb, const ULONG rgb[3])
{
    // Alpha comes from argb, and only the top byte of each component counts: 0x80000000 with red
    // 0xff000000 and no green or blue gives 0x80ff0000.
    return (argb & 0xff000000u) | ((rgb[0] >> 24) << 16) | ((rgb[1] >> 24) << 8) | (rgb[2] >> 24);
}

IPTR Palette::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    // OM_DISPOSE needs no case here, because PaletteData holds plain values and owns nothing.
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Setup: return Setup(cl, obj, msg);
    case MUIM_AskMinMax: return AskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_Draw: return Draw(cl, obj, reinterpret_cast<MUIP_Draw*>(msg));
    case MUIM_HandleInput: return HandleInput(cl, obj, reinterpret_cast<MUIP_HandleInput*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

// The cells hold the default colours from the start, so that a palette
// asked before its window first opens answers opaque black.
IPTR Palette::New(IClass* cl, Object* obj, Msg msg)
{
    // During OM_NEW obj is not yet an instance, so the data may be reached only through the object
    // the superclass returns.
    auto* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, msg));
    if (created)
        ResetCells(new (INST_DATA(cl, created)) PaletteData());
    return reinterpret_cast<IPTR>(created);
}

void Palette::ResetCells(PaletteData* d)
{
    std::copy(std::begin(DefaultColors), std::end(DefaultColors), d->colors);
    d->selected = 0;
    d->pressed = 0;
}

// The first cell that holds the colour becomes the selected one; a colour no
// cell holds replaces the colour of the selected cell.
void Palette::ShowColor(Object* obj, PaletteData* d, uint32_t argb)
{
    // The comparison includes alpha. With the default colours and cell 0 selected, 0xffff0000
    // selects cell 1, while 0x80ff0000 matches nothing and overwrites cell 0.
    const uint32_t* found = std::find(std::begin(d->colors), std::end(d->colors), argb);
    if (found != std::end(d->colors))
        d->selected = static_cast<int32_t>(found - d->colors);
    d->colors[d->selected] = argb;
    MUI_Redraw(obj, MADF_DRAWOBJECT);
}

IPTR Palette::Set(IClass* cl, Object* obj, opSet* msg)
{
    PaletteData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    // The tags take effect in list order, so a colour that changes the selection decides which
    // cell a later RGB or alpha tag edits.
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_Palette_RGB:
            if (const auto* rgb = reinterpret_cast<const ULONG*>(tag->ti_Data)) {
                uint32_t& cell = d->colors[d->selected];
                // The cell is written before it is announced. The nested set then finds the colour
                // among the cells, and its superclass call is what triggers the notification on
                // MUIA_Palette_Color.
                cell = WithRGB(cell, rgb);
                set(obj, MUIA_Palette_Color, cell);
            }
            break;
        case MUIA_Palette_Alpha: {
            uint32_t& cell = d->colors[d->selected];
            // Only the low 8 bits of the value count: 128 turns 0xffff0000 into 0x80ff0000.
            cell = (cell & 0x00ffffffu) | ((static_cast<uint32_t>(tag->ti_Data) & 0xffu) << 24);
            set(obj, MUIA_Palette_Color, cell);
            break;
        }
        case MUIA_Palette_Color: ShowColor(obj, d, static_cast<uint32_t>(tag->ti_Data)); break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR Palette::Get(IClass* cl, Object* obj, opGet* msg)
{
    if (msg->opg_AttrID == MUIA_Palette_Color) {
        PaletteData* d = DataOf(cl, obj);
        *msg->opg_Storage = d->colors[d->selected];
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Colours edited into cells last only while the window stays open.
IPTR Palette::Setup(IClass* cl, Object* obj, Msg msg)
{
    // The selection goes back to cell 0 together with the colours, so a palette that is set up
    // again answers the first default until a colour is set.
    ResetCells(DataOf(cl, obj));
    if (!DoSuperMethodA(cl, obj, msg))
        return FALSE;
    // Without this request the window would not pass on the button events that HandleInput waits
    // for.
    MUI_RequestIDCMP(obj, IDCMP_MOUSEBUTTONS | IDCMP_INTUITICKS);
    return TRUE;
}

IPTR Palette::AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    // The superclass has already entered the space for frame and inner distances, so the cell area
    // is added to it and not assigned.
    MUI_MinMax* mm = msg->MinMaxInfo;
    mm->MinWidth += 100;
    mm->MinHeight += 30;
    mm->DefWidth += 100;
    mm->DefHeight += 90;
    mm->MaxWidth += 1000;
    mm->MaxHeight += 50;
    return 0;
}

IPTR Palette::Draw(IClass* cl, Object* obj, MUIP_Draw* msg)
{
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    // Partial updates paint nothing here; a change of colour or selection therefore asks for
    // MADF_DRAWOBJECT and repaints the whole grid.
    if (!(msg->flags & MADF_DRAWOBJECT) || !_rp(obj))
        return 0;
    PaletteData* d = DataOf(cl, obj);
    for (int row = 0; row < PaletteData::kRows; ++row) {
        for (int column = 0; column < PaletteData::kColumns; ++column)
            DrawCell(obj, d, row, column);
    }
    return 0;
}

// The selected cell looks pressed in (shadow above and left), the others
// raised; the bevel lies on the cell's own edge pixels so neighbouring cells
// never paint over each other.
void Palette::DrawCell(Object* obj, PaletteData* d, int row, int column)
{
    RastPort* rp = _rp(obj);
    const LONG cellWidth = _width(obj) / PaletteData::kColumns;
    const LONG cellHeight = _height(obj) / PaletteData::kRows;
    // With cells 20 wide, column 0 covers offsets 2 to 19 and column 1 covers 22 to 39, which
    // leaves two pixels of background between columns. Rows are one pixel apart.
    const LONG x0 = _left(obj) + column * cellWidth + 2;
    const LONG y0 = _top(obj) + row * cellHeight + 1;
    const LONG x1 = _left(obj) + (column + 1) * cellWidth - 1;
    const LONG y1 = _top(obj) + (row + 1) * cellHeight - 1;
    // A cell 2 pixels wide would have its right edge at offset 1, left of its start at 2; such
    // cells are left out.
    if (x1 < x0 || y1 < y0)
        return;
    const int cell = row * PaletteData::kColumns + column;
    // Alpha is masked off, so a translucent cell is shown in its full colour.
    SetRPAttrs(rp, RPTAG_PenMode, FALSE, RPTAG_FgColor, d->colors[cell] & 0x00ffffffu, TAG_DONE);
    RectFill(rp, x0, y0, x1, y1);

    const bool selected = cell == d->selected;
    const UWORD* pens = _pens(obj);
    SetAPen(rp, pens[selected ? MPEN_SHADOW : MPEN_SHINE]);
    Move(rp, x0, y1);
    ::Draw(rp, x0, y0);
    ::Draw(rp, x1, y0);
    SetAPen(rp, pens[selected ? MPEN_SHINE : MPEN_SHADOW]);
    // Starting one pixel down and ending one pixel in leaves the top right and bottom left corners
    // in the first pen.
    Move(rp, x1, y0 + 1);
    ::Draw(rp, x1, y1);
    ::Draw(rp, x0 + 1, y1);
}

IPTR Palette::HandleInput(IClass* cl, Object* obj, MUIP_HandleInput* msg)
{
    PaletteData* d = DataOf(cl, obj);
    const IntuiMessage* imsg = msg->imsg;
    // The message can arrive without an IntuiMessage, hence the null test. The pressed flag makes
    // one press count once until the button is released, wherever the pointer is by then.
    if (imsg && imsg->Class == IDCMP_MOUSEBUTTONS) {
        if (imsg->Code == SELECTDOWN && !d->pressed)
            Click(obj, d, imsg);
        else if (imsg->Code == SELECTUP && d->pressed)
            d->pressed = 0;
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Only a press strictly inside the inner rectangle picks a cell; the linked
// adjuster and slider then follow, and the page takes the cell's colour.
void Palette::Click(Object* obj, PaletteData* d, const IntuiMessage* imsg)
{
    const LONG x = imsg->MouseX;
    const LONG y = imsg->MouseY;
    if (!(x > _mleft(obj) && x < _mright(obj) && y > _mtop(obj) && y < _mbottom(obj)))
        return;
    d->pressed = 1;
    d->selected = CellAt(x - _mleft(obj), y - _mtop(obj), _mright(obj) - _mleft(obj), _mbottom(obj) - _mtop(obj));
    ULONG rgb[3];
    // The array is on the stack, so whoever is notified must take the values during the set call
    // and not keep the pointer. Setting the alpha afterwards runs through Set, which writes the
    // same alpha back and thereby announces MUIA_Palette_Color even when no editor is linked.
    SplitRGB(d->colors[d->selected], rgb);
    set(obj, MUIA_Coloradjust_RGB, rgb);
    set(obj, MUIA_Palette_Alpha, d->colors[d->selected] >> 24);
    MUI_Redraw(obj, MADF_DRAWOBJECT);
}

void Palette::ConnectEditors(Object* palette, Object* colorAdjuster, Object* alphaSlider)
{
    // The RGB link uses a different attribute for each direction: clicks go out as
    // MUIA_Coloradjust_RGB, edits come back as MUIA_Palette_RGB. Set answers the latter with
    // MUIA_Palette_Color alone, so an edit is not sent back to the adjuster.
    DoMethod(palette, MUIM_Notify, MUIA_Coloradjust_RGB, MUIV_EveryTime, colorAdjuster, 3, MUIM_Set,
             MUIA_Coloradjust_RGB, MUIV_TriggerValue);
    DoMethod(palette, MUIM_Notify, MUIA_Palette_Alpha, MUIV_EveryTime, alphaSlider, 3, MUIM_Set, MUIA_Numeric_Value,
             MUIV_TriggerValue);
    DoMethod(colorAdjuster, MUIM_Notify, MUIA_Coloradjust_RGB, MUIV_EveryTime, palette, 3, MUIM_Set, MUIA_Palette_RGB,
             MUIV_TriggerValue);
    DoMethod(alphaSlider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, palette, 3, MUIM_Set, MUIA_Palette_Alpha,
             MUIV_TriggerValue);
}
