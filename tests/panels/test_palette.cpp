/*
 * Checks the twenty-cell colour palette: how a colour finds its cell, how alpha and RGB edits
 * combine, which notifications go out, and what is drawn. Each test gets a fresh palette alone in
 * an open window. Colours enter through attributes or simulated clicks, and the results are read
 * from the palette's instance data, from its attributes, from its pixels, and from ColorRecorder
 * objects hooked to its notifications. Opening the window resets the cells, which the tests use to
 * get back to the defaults. Colours are 32-bit values with alpha in the top byte, followed by red,
 * green and blue.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "panels/Palette.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"

namespace {

// Every colour the palette announces, in order.
struct ColorRecorder {
    // The palette is given this hook's address, and h_Data points back at the recorder, so a
    // recorder must not be copied or moved once it is built.
    Hook hook{};
    std::vector<ULONG> colors;
    static IPTR Entry(Hook* h, APTR, APTR message)
    {
        // MUIM_CallHook hands over the address of the parameters that follow the hook. The first
        // of them is the trigger value, the attribute's new value.
        static_cast<ColorRecorder*>(h->h_Data)->colors.push_back(static_cast<ULONG>(*static_cast<IPTR*>(message)));
        return 0;
    }
    ColorRecorder(Object* palette, ULONG attr)
    {
        hook.h_Entry = &ColorRecorder::Entry;
        hook.h_Data = this;
        // The 3 counts the parameters that follow it: the method, the hook and the trigger value.
        // It has to change if one is added.
        DoMethod(palette, MUIM_Notify, attr, MUIV_EveryTime, MUIV_Notify_Self, 3, MUIM_CallHook, &hook,
                 MUIV_TriggerValue);
    }
};

// A palette alone in an open window.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"Palette", CreatePaletteClass}};
        CreateClassesFrom(table, 1);
        palette = NewObject(FindClass("Palette"), nullptr, TAG_DONE);
        ASSERT_NE(palette, nullptr);
        // The fixed size leaves room for ten columns and two rows. Tests that work with pixels
        // still assert the smallest size they need.
        window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, 400, MUIA_Window_Height, 100, MUIA_Window_RootObject,
                               palette, TAG_DONE);
        app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
    }
    void TearDown() override
    {
        // Disposing the application disposes the window and the palette too, and it must come
        // before the class is deleted.
        MUI_DisposeObject(app);
        DeleteClasses();
    }

    // Gives the tests the palette's inner state, such as the selected cell, which they compare
    // with what the attributes report.
    PaletteData* Data() { return static_cast<PaletteData*>(INST_DATA(FindClass("Palette"), palette)); }
    ULONG Color() { return static_cast<ULONG>(XGET(palette, MUIA_Palette_Color)); }
    void ClickAt(int x, int y)
    {
        // Press and release happen at the same point. The release is part of the click, since it
        // is what clears the palette's pressed state.
        mui::headless::MouseButton(window, x, y, SELECTDOWN);
        mui::headless::MouseButton(window, x, y, SELECTUP);
    }

    Object* app = nullptr;
    Object* window = nullptr;
    Object* palette = nullptr;
};

TEST_F(PaletteTest, SetupSelectsOpaqueBlackAndReopeningRestoresTheDefaults)
{
    EXPECT_EQ(Data()->selected, 0);
    EXPECT_EQ(Color(), 0xff000000u);
    for (int i = 0; i < PaletteData::kCells; ++i)
        EXPECT_EQ(Data()->colors[i], Palette::DefaultColors[i]) << "cell " << i;

    set(palette, MUIA_Palette_Color, 0x12345678u);
    // No cell holds this colour, so it overwrites the selected cell 0. That gives the reopening
    // below something to undo.
    EXPECT_EQ(Data()->colors[0], 0x12345678u);
    set(window, MUIA_Window_Open, FALSE);
    set(window, MUIA_Window_Open, TRUE);
    EXPECT_EQ(Data()->colors[0], 0xff000000u);
    EXPECT_EQ(Color(), 0xff000000u);
}

TEST_F(PaletteTest, SettingAColourSelectsItsCellOrReplacesTheSelectedOne)
{
    struct Case {
        const char* what;
        // This colour must be one of the defaults, so that it selects a cell instead of
        // overwriting one. The window is reopened for each case to bring the defaults back.
        ULONG first;     // set before, to choose the selected cell
        ULONG value;
        int selected;
        ULONG cellColor; // of the selected cell afterwards
    };
    const Case cases[] = {
        {"held by a cell", 0xff000000u, 0xffff0000u, 1, 0xffff0000u},
        {"held by a later cell", 0xffff0000u, 0xff00a0a0u, 19, 0xff00a0a0u},
        {"held by no cell", 0xffff0000u, 0x80ff0000u, 1, 0x80ff0000u},
        {"same rgb, other alpha", 0xff808080u, 0x7f808080u, 10, 0x7f808080u},
    };
    for (const Case& c : cases) {
        set(window, MUIA_Window_Open, FALSE);
        set(window, MUIA_Window_Open, TRUE);
        set(palette, MUIA_Palette_Color, c.first);
        set(palette, MUIA_Palette_Color, c.value);
        // A cell matches when all four bytes agree. 0x80ff0000 differs from red in cell 1 by its
        // alpha alone, so it matches nothing and replaces the content of cell 1, which stays
        // selected.
        EXPECT_EQ(Data()->selected, c.selected) << c.what;
        EXPECT_EQ(Color(), c.cellColor) << c.what;
    }
}

TEST_F(PaletteTest, AlphaAndRgbEditTheSelectedCellAndAnnounceItsColour)
{
    ColorRecorder announced(palette, MUIA_Palette_Color);
    set(palette, MUIA_Palette_Color, 0xff00ff00u); // cell 2
    // Drops the announcement made by selecting the cell, so that the next entries come from the
    // edits.
    announced.colors.clear();

    set(palette, MUIA_Palette_Alpha, 128);
    // Alpha 128 is 0x80 and replaces the top byte, while the green below it stays.
    EXPECT_EQ(Color(), 0x8000ff00u);
    EXPECT_EQ(Data()->colors[2], 0x8000ff00u);
    ASSERT_FALSE(announced.colors.empty());
    EXPECT_EQ(announced.colors.back(), 0x8000ff00u);

    // Only the low byte is alpha.
    set(palette, MUIA_Palette_Alpha, 0x1ff);
    EXPECT_EQ(Color(), 0xff00ff00u);

    // RGB keeps the alpha; the top byte of each component is the value.
    set(palette, MUIA_Palette_Alpha, 0x40);
    // Components are 32 bits wide with the value in the top byte. 0x12ffffff therefore counts as
    // 0x12, and the filler in the lower bytes checks that they are ignored.
    ULONG rgb[3] = {0x12ffffffu, 0x34000000u, 0x56abcdefu};
    set(palette, MUIA_Palette_RGB, rgb);
    EXPECT_EQ(Color(), 0x40123456u);
    EXPECT_EQ(announced.colors.back(), 0x40123456u);

    // A colour an earlier cell holds moves the selection there.
    set(palette, MUIA_Palette_Alpha, 0xff);
    // Alpha was put back to 0xff first because the search compares the whole colour. Red with
    // alpha 0x40 would not equal the 0xffff0000 in cell 1.
    ULONG red[3] = {0xff000000u, 0, 0};
    set(palette, MUIA_Palette_RGB, red);
    EXPECT_EQ(Data()->selected, 1);
    EXPECT_EQ(Color(), 0xffff0000u);
}

TEST_F(PaletteTest, ColourWithAlphaRoundTripsThroughTheComponents)
{
    const ULONG colors[] = {0x00000000u, 0x80ff0000u, 0x01020304u, 0xfffefdfcu};
    for (ULONG argb : colors) {
        ULONG rgb[3];
        Palette::SplitRGB(argb, rgb);
        // WithRGB takes the alpha from its first argument, since the three components carry none.
        // 0x01020304 has a different value in each byte, so mixed-up components would show.
        EXPECT_EQ(Palette::WithRGB(argb & 0xff000000u, rgb), argb);
        set(palette, MUIA_Palette_Color, argb);
        EXPECT_EQ(Color(), argb);
    }
}

TEST_F(PaletteTest, CellUnderThePointerIsCappedAtTheLastCell)
{
    struct Case {
        int x, y, width, height;
        int cell;
    };
    // Cell sizes are whole pixels: 105 x 40 gives cells of 10 x 20, so x 9 is still cell 0 and x
    // 10 is cell 1. The point (103, 39) would come to index 20 and is held at 19. An area of 3 x 1
    // is too small for any cell size and answers 0.
    const Case cases[] = {
        {0, 0, 105, 40, 0},    {9, 0, 105, 40, 0},    {10, 0, 105, 40, 1},  {95, 19, 105, 40, 9},
        {103, 0, 105, 40, 10}, {103, 39, 105, 40, 19}, {0, 20, 105, 40, 10}, {5, 5, 3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Palette::CellAt(c.x, c.y, c.width, c.height), c.cell) << c.x << "," << c.y;
}

TEST_F(PaletteTest, ClickPicksACellAndMovesTheLinkedAdjusterAndSlider)
{
    // The value announced here is a pointer to the components, so the test looks at how many
    // announcements came and not at what was recorded.
    ColorRecorder rgbs(palette, MUIA_Coloradjust_RGB);
    ColorRecorder alphas(palette, MUIA_Palette_Alpha);
    ColorRecorder announced(palette, MUIA_Palette_Color);
    set(palette, MUIA_Palette_Color, 0x80123456u); // cell 0 now half transparent
    announced.colors.clear();

    const int width = _mright(palette) - _mleft(palette);
    const int height = _mbottom(palette) - _mtop(palette);
    // Ensures at least two pixels per cell each way, without which the click points below could
    // fall into a neighbouring cell.
    ASSERT_GE(width, 20);
    ASSERT_GE(height, 4);
    // The middle of cell 13 (bottom row, fourth from the left).
    ClickAt(_mleft(palette) + width / 10 * 3 + width / 20, _mtop(palette) + height * 3 / 4);
    EXPECT_EQ(Data()->selected, 13);
    EXPECT_EQ(Data()->pressed, 0) << "released";
    // This recorder was not cleared, so a count of one also shows that setting the colour above
    // announced no alpha. The same holds for the RGB recorder below.
    ASSERT_EQ(alphas.colors.size(), 1u);
    EXPECT_EQ(alphas.colors[0], 0xffu);
    ASSERT_FALSE(announced.colors.empty());
    EXPECT_EQ(announced.colors.back(), 0xff000080u);
    ASSERT_EQ(rgbs.colors.size(), 1u);

    // The first cell gives its alpha to the slider.
    ClickAt(_mleft(palette) + 2, _mtop(palette) + 2);
    EXPECT_EQ(Data()->selected, 0);
    EXPECT_EQ(alphas.colors.back(), 0x80u);
    EXPECT_EQ(announced.colors.back(), 0x80123456u);

    // The edges of the inner rectangle are outside.
    ClickAt(_mleft(palette), _mtop(palette) + height * 3 / 4);
    ClickAt(_mright(palette), _mtop(palette) + 2);
    EXPECT_EQ(Data()->selected, 0);
    // The count is still two, one for each click that hit a cell, so the two clicks on the edges
    // announced nothing.
    EXPECT_EQ(alphas.colors.size(), 2u);
}

} // namespace

namespace {

TEST_F(PaletteTest, CellsAreDrawnInTheirColoursWithTheSelectedOnePressedIn)
{
    RastPort* rp = _rp(palette);
    ASSERT_NE(rp, nullptr);
    const int cellWidth = _width(palette) / 10;
    const int cellHeight = _height(palette) / 2;
    // Keeps the middle of a cell clear of its edge, so that middleOf reads the fill and cornerOf
    // the frame.
    ASSERT_GE(cellWidth, 6);
    ASSERT_GE(cellHeight, 4);
    auto middleOf = [&](int cell) {
        int x = _left(palette) + (cell % 10) * cellWidth + cellWidth / 2;
        int y = _top(palette) + (cell / 10) * cellHeight + cellHeight / 2;
        // The alpha byte is masked off because the screen pixel is compared by its RGB part alone.
        return ReadRGBPixel(rp, x, y) & 0xffffffu;
    };
    for (int cell : {0, 1, 6, 13, 19})
        EXPECT_EQ(middleOf(cell), Palette::DefaultColors[cell] & 0xffffffu) << "cell " << cell;

    // The top left corner of a cell is shadow when selected, shine when not.
    auto cornerOf = [&](int cell) {
        return ReadRGBPixel(rp, _left(palette) + (cell % 10) * cellWidth + 2, _top(palette) + (cell / 10) * cellHeight + 1) &
               0xffffffu;
    };
    const ULONG shadow = PenColor(_pens(palette)[MPEN_SHADOW]) & 0xffffffu;
    const ULONG shine = PenColor(_pens(palette)[MPEN_SHINE]) & 0xffffffu;
    EXPECT_EQ(cornerOf(0), shadow);
    EXPECT_EQ(cornerOf(1), shine);
    set(palette, MUIA_Palette_Color, 0xffff0000u);
    // Selecting another cell has to redraw both: the one left behind rises again and the new one
    // is pressed in.
    EXPECT_EQ(cornerOf(0), shine);
    EXPECT_EQ(cornerOf(1), shadow);
    // A colour written into a cell shows at once.
    set(palette, MUIA_Palette_Color, 0x80123456u);
    // The cell shows the plain RGB part, not blended with what lies behind it, although the alpha
    // is 0x80.
    EXPECT_EQ(middleOf(1), 0x123456u);
}

} // namespace
