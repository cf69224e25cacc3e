/*
 * Shows a picture blended over a button's background, or a small text bitmap when the superclass
 * has no picture to offer. UpdateLabel decides between the two after creation and after each
 * change of the picture name, and leaves its answer in the label field of the instance data.
 * ShownBitMap reads that field for both sizing and drawing, so the two agree on the bitmap. Sizing
 * and drawing call the area class directly, past the picture class, and then add the bitmap's part
 * themselves.
 */
#include "app/ToolButton.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ui/PrivateIds.h"
#include "platform/Dos.h"
#include "platform/RastPort.h"

// The name is drawn into a bitmap of its own with a 3 x 5 pixel font, one
// pixel apart, centred in a box at least as large as a picture.
struct ToolButtonLabel {
    // Made by MakeLabel and released by FreeLabel together with this struct, unlike the
    // superclass's picture, which is only borrowed.
    BitMap* bitmap = nullptr;
};

namespace {

constexpr LONG kPictureSize = 24;
constexpr LONG kGlyphWidth = 3;
constexpr LONG kGlyphHeight = 5;
constexpr LONG kLabelMargin = 2;
// Opaque ink; the rest of the label bitmap is cleared to alpha 0, so the button's background shows
// between the letters.
constexpr ULONG kLabelInk = 0xff202020; // A, R, G, B

// Rows top to bottom, three bits each, the leftmost pixel in the high bit.
struct Glyph {
    char ch;
    // For 'a' the rows 2, 5, 7, 5, 5 read .#. #.# ### #.# #.# from top to bottom.
    UBYTE rows[kGlyphHeight];
};

// The '?' entry has to stay last, because GlyphOf falls back to the last entry for a character
// without a glyph.
constexpr Glyph kGlyphs[] = {
    {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}}, {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}},
    {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}}, {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}},
    {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}}, {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}},
    {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}}, {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}},
    {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}}, {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}},
    {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}}, {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}},
    {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}}, {' ', {0, 0, 0, 0, 0}},
    {'?', {6, 1, 2, 0, 2}},
};

const Glyph& GlyphOf(char c)
{
    // Capitals share the small letters' glyphs. The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF.
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.ch == lower)
            return g;
    return kGlyphs[sizeof(kGlyphs) / sizeof(kGlyphs[0]) - 1];
}

// Writes the four bytes one by one in A, R, G, B order, whatever the byte order of the machine.
// There is no clipping: the caller keeps x and y inside the bitmap.
void PutPixel(BitMap* bm, LONG x, LONG y, ULONG argb)
{
    UBYTE* p = bm->Pixels + ptrdiff_t(y) * bm->BytesPerRow + ptrdiff_t(x) * 4;
    p[0] = UBYTE(argb >> 24);
    p[1] = UBYTE(argb >> 16);
    p[2] = UBYTE(argb >> 8);
    p[3] = UBYTE(argb);
}

void DrawGlyph(BitMap* bm, LONG left, LONG top, const Glyph& g)
{
    for (LONG row = 0; row < kGlyphHeight; ++row)
        for (LONG col = 0; col < kGlyphWidth; ++col)
            if (g.rows[row] & (1 << (kGlyphWidth - 1 - col)))
                PutPixel(bm, left + col, top + row, kLabelInk);
}

// A path such as "PROGDIR:images/pen.png" gives "pen.png". A null or empty name gives "?", so the
// text has at least one character and the width computed in MakeLabel stays positive.
std::string LabelText(const char* pictureName)
{
    std::string text = pictureName ? FilePart(pictureName) : "";
    return text.empty() ? "?" : text;
}

ToolButtonLabel* MakeLabel(const char* pictureName)
{
    std::string text = LabelText(pictureName);
    // Each character takes its 3 pixels and a gap, less the gap after the last one. "pen.png" has
    // 7 characters, so 7 * 4 - 1 = 27 pixels; with both margins the bitmap is 31 wide and the text
    // starts at x = 2. A single character is 3 wide and is centred at x = 10 in the 24 pixel
    // minimum.
    LONG textWidth = LONG(text.size()) * (kGlyphWidth + 1) - 1;
    LONG width = std::max(kPictureSize, textWidth + 2 * kLabelMargin);
    BitMap* bm = AllocBitMap(ULONG(width), ULONG(kPictureSize), 32, BMF_CLEAR, nullptr);
    if (!bm)
        return nullptr;
    LONG left = (width - textWidth) / 2;
    LONG top = (kPictureSize - kGlyphHeight) / 2;
    for (size_t i = 0; i < text.size(); ++i)
        DrawGlyph(bm, left + LONG(i) * (kGlyphWidth + 1), top, GlyphOf(text[i]));
    return new ToolButtonLabel{bm};
}

// Clears the pointer as well, so a second call does nothing and ShownBitMap goes back to the
// superclass's picture.
void FreeLabel(ToolButtonData* d)
{
    if (!d->label)
        return;
    FreeBitMap(d->label->bitmap);
    delete d->label;
    d->label = nullptr;
}

ToolButtonData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<ToolButtonData*>(INST_DATA(cl, obj));
}

// The picture the superclass read from the file, if any.
BitMap* PictureOf(IClass* cl, Object* obj)
{
    // Asks the superclass directly, because this class's own OM_GET would answer with the label
    // while there is one. The zero start value means "no picture" if the superclass stores
    // nothing.
    IPTR bitmap = 0;
    opGet get{OM_GET, MUIA_Bitmap_Bitmap, &bitmap};
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&get));
    return reinterpret_cast<BitMap*>(bitmap);
}

// Has to run after the superclass has dealt with the name, since it asks for the resulting
// picture. If the label's bitmap cannot be allocated the label stays null, and the button is then
// sized as an empty 24 x 24 picture.
void UpdateLabel(IClass* cl, Object* obj)
{
    ToolButtonData* d = DataOf(cl, obj);
    FreeLabel(d);
    if (!PictureOf(cl, obj))
        d->label = MakeLabel(reinterpret_cast<const char*>(XGET(obj, MUIA_Dtpic_Name)));
}

BitMap* ShownBitMap(IClass* cl, Object* obj)
{
    ToolButtonData* d = DataOf(cl, obj);
    return d->label ? d->label->bitmap : PictureOf(cl, obj);
}

IPTR StoreOwnAttributes(IClass* cl, Object* obj, opSet* msg)
{
    ToolButtonData* d = DataOf(cl, obj);
    bool renamed = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_ToolButton_Group: d->group = LONG(tag->ti_Data); break;
        case MUIA_ToolButton_Index: d->index = LONG(tag->ti_Data); break;
        case MUIA_Dtpic_Name: renamed = true; break;
        default: break;
        }
    }
    // The superclass must take the new name before UpdateLabel looks for a picture; asked earlier,
    // it would still answer for the old name.
    IPTR result = DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    if (renamed)
        UpdateLabel(cl, obj);
    return result;
}

// The creation tags go through OM_SET once more so that ToolButton's own
// attributes and an input mode of the caller override the defaults. The
// picture name is left out: the superclass has read the file already.
IPTR New(IClass* cl, Object* obj, opSet* msg)
{
    Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created)
        return 0;
    ToolButtonData* d = DataOf(cl, created);
    *d = ToolButtonData{0, 0, nullptr};
    // The defaults stand first so that the caller's tags, which are appended, are processed later
    // and win.
    std::vector<TagItem> tags = {{MUIA_Background, MUII_ButtonBack},
                                 {MUIA_Frame, MUIV_Frame_Button},
                                 {MUIA_InputMode, MUIV_InputMode_Immediate}};
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state))
        if (tag->ti_Tag != MUIA_Dtpic_Name)
            tags.push_back(*tag);
    // NextTagItem handles the control tags itself and returns only real attributes, so the copied
    // list needs its own end mark.
    tags.push_back({TAG_DONE, 0});
    SetAttrsA(created, tags.data());
    // The name was left out of the OM_SET above, so nothing there has chosen between picture and
    // label yet.
    UpdateLabel(cl, created);
    return reinterpret_cast<IPTR>(created);
}

IPTR Get(IClass* cl, Object* obj, opGet* msg)
{
    ToolButtonData* d = DataOf(cl, obj);
    switch (msg->opg_AttrID) {
    case MUIA_ToolButton_Group: *msg->opg_Storage = IPTR(d->group); return TRUE;
    case MUIA_ToolButton_Index: *msg->opg_Storage = IPTR(d->index); return TRUE;
    case MUIA_Bitmap_Bitmap:
        if (d->label) {
            *msg->opg_Storage = reinterpret_cast<IPTR>(d->label->bitmap);
            return TRUE;
        }
        return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// Sizes and drawing skip the picture class and go straight to the area, so
// that the text picture sizes the button and every picture is blended: the
// superclass of the picture class is the area.
IPTR CallArea(IClass* cl, Object* obj, Msg msg)
{
    // Starting from cl_Super makes the call land one class higher than an ordinary superclass
    // call.
    return DoSuperMethodA(cl->cl_Super, obj, msg);
}

IPTR AskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    CallArea(cl, obj, reinterpret_cast<Msg>(msg));
    BitMap* bm = ShownBitMap(cl, obj);
    WORD w = WORD(bm ? bm->Width : kPictureSize);
    WORD h = WORD(bm ? bm->Height : kPictureSize);
    MUI_MinMax* mm = msg->MinMaxInfo;
    // The area has already entered its own share, such as the frame, so the bitmap's size is
    // added, not assigned. Adding the same amount to all three keeps their order.
    mm->MinWidth += w;
    mm->DefWidth += w;
    mm->MaxWidth += w;
    mm->MinHeight += h;
    mm->DefHeight += h;
    mm->MaxHeight += h;
    return 0;
}

// Weighted mean with rounding: over 200, under 100 and alpha 128 give (25600 + 12700 + 127) / 255
// = 150. Alpha 0 returns under exactly and alpha 255 returns over.
UBYTE Blend(UBYTE over, UBYTE under, UBYTE alpha)
{
    return UBYTE((over * alpha + under * (255 - alpha) + 127) / 255);
}

// Reads the background back, mixes the bitmap into it and writes the result in one go. The width
// and height must not exceed the bitmap's, as its rows are read without a check.
void BlendInto(RastPort* rp, const BitMap* bm, LONG x, LONG y, LONG width, LONG height)
{
    if (width <= 0 || height <= 0)
        return;
    const LONG stride = width * 4;
    std::vector<UBYTE> under(size_t(stride) * size_t(height));
    ReadPixelArray(under.data(), 0, 0, stride, rp, x, y, width, height, RECTFMT_ARGB);
    for (LONG row = 0; row < height; ++row) {
        // The bitmap's rows are BytesPerRow apart, while the buffer's rows are packed at width *
        // 4.
        const UBYTE* src = bm->Pixels + ptrdiff_t(row) * bm->BytesPerRow;
        UBYTE* dst = under.data() + ptrdiff_t(row) * stride;
        for (LONG col = 0; col < width; ++col, src += 4, dst += 4) {
            dst[0] = 0xff;
            for (int c = 1; c < 4; ++c)
                dst[c] = Blend(src[c], dst[c], src[0]);
        }
    }
    WritePixelArray(under.data(), 0, 0, stride, rp, x, y, width, height, RECTFMT_ARGB);
}

IPTR Draw(IClass* cl, Object* obj, MUIP_Draw* msg)
{
    // The picture blends over the background, so both are drawn every time.
    MUIP_Draw whole{MUIM_Draw, msg->flags | MADF_DRAWOBJECT};
    // This must come before BlendInto, which reads the background back from the RastPort. Blending
    // over an earlier result would make half transparent pixels denser with each redraw.
    CallArea(cl, obj, reinterpret_cast<Msg>(&whole));
    BitMap* bm = ShownBitMap(cl, obj);
    if (!bm || !(muiAreaData(obj)->mad_Flags & MADF_SHOWN) || !muiRenderInfo(obj) || !_rp(obj))
        return 0;
    // A bitmap larger than the button's inside is cut at its right and bottom edges; a smaller one
    // is centred, so 24 pixels in a width of 30 start 3 pixels in.
    LONG width = std::min<LONG>(_mwidth(obj), bm->Width);
    LONG height = std::min<LONG>(_mheight(obj), bm->Height);
    LONG x = _mleft(obj) + (_mwidth(obj) - width) / 2;
    LONG y = _mtop(obj) + (_mheight(obj) - height) / 2;
    BlendInto(_rp(obj), bm, x, y, width, height);
    return 0;
}

IPTR Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // The label goes first, because the instance data that points to it is gone once the
        // superclass has disposed of the object.
        FreeLabel(DataOf(cl, obj));
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return StoreOwnAttributes(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return Get(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_AskMinMax: return AskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_Draw: return Draw(cl, obj, reinterpret_cast<MUIP_Draw*>(msg));
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

MUI_CustomClass* CreateToolButtonClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Dtpic, nullptr, sizeof(ToolButtonData), Dispatcher);
}
