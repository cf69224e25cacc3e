#pragma once

#include <cstdint>

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

// A field of 20 colour cells (10 across, 2 down) from which the user picks a
// colour with alpha; the visible part of the colour pop-ups of the line and
// fill pages. Made through the class registry (superclass Area).
//
//     set(palette, MUIA_Palette_Color, 0x80ff0000);   // select or replace
//     ULONG argb = XGET(palette, MUIA_Palette_Color);  // the selected cell
//     set(palette, MUIA_Palette_RGB, rgb);             // ULONG[3], 8 bits in the top byte of each
//     set(palette, MUIA_Palette_Alpha, 128);
// A click selects a cell and announces MUIA_Coloradjust_RGB and
// MUIA_Palette_Alpha, so a linked colour adjuster and slider follow it.
// Every change of the selected cell's colour is announced as
// MUIA_Palette_Color.

struct PaletteData {
    static constexpr int kColumns = 10;
    static constexpr int kRows = 2;
    static constexpr int kCells = kColumns * kRows;

    int16_t pressed = 0;
    int32_t selected = 0;    // 0 ... 9 top row, 10 ... 19 bottom row
    uint32_t colors[kCells]; // 0xAARRGGBB
};

class Palette {
public:
    static MUI_CustomClass* CreateClass();

    // The colours every cell returns to at each setup, in cell order.
    static const uint32_t DefaultColors[PaletteData::kCells];

    // The cell under a point of the inner rectangle (given relative to its
    // left and top edge), capped at the last cell.
    static int32_t CellAt(int x, int y, int innerWidth, int innerHeight);

    // Colour components in the colour adjuster's form (8 bits in the top
    // byte of each word) and back.
    static void SplitRGB(uint32_t argb, ULONG rgb[3]);
    static uint32_t WithRGB(uint32_t argb, const ULONG rgb[3]);

    // Links a colour adjuster and an alpha slider to the palette both ways:
    // they edit the selected cell and follow a click on a cell.
    static void ConnectEditors(Object* palette, Object* colorAdjuster, Object* alphaSlider);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static IPTR Setup(IClass* cl, Object* obj, Msg msg);
    static IPTR AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg);
    static IPTR Draw(IClass* cl, Object* obj, MUIP_Draw* msg);
    static IPTR HandleInput(IClass* cl, Object* obj, MUIP_HandleInput* msg);

    static void ResetCells(PaletteData* d);
    static void ShowColor(Object* obj, PaletteData* d, uint32_t argb);
    static void Click(Object* obj, PaletteData* d, const IntuiMessage* imsg);
    static void DrawCell(Object* obj, PaletteData* d, int row, int column);
};
