#include "ui/BuiltinStrings.h"

#include <array>

namespace {

struct BuiltinText {
    uint32_t id;
    const char* text;
};

// Non-ASCII bytes are written as escapes so that this file stays ASCII and
// the table holds exactly the ISO 8859-1 bytes.
constexpr BuiltinText builtinTexts[] = {
    // Menus
    {1, "2D vector GFX"},
    {2, "Project"},
    {3, "About..."},
    {4, "New"},
    {5, "Open..."},
    {6, "Open in New Window..."},
    {7, "Save"},
    {8, "Save As..."},
    {9, "Export PNG..."},
    {10, "Quit"},
    {11, "Settings"},
    {12, "Penumbrix..."},
    {13, "MUI Settings..."},
    // Name of a new drawing
    {14, "Unnamed.svg"},
    // Object type names
    {15, "Unknown type"},
    {16, "Project"},
    {17, "Layer"},
    {18, "Net"},
    {19, "Compound"},
    {20, "Path"},
    {21, "Rectangle"},
    {22, "Circle"},
    {23, "Polygon"},
    {24, "sym. Polygon"},
    {25, "Bezier curve"},
    {26, "Spline curve"},
    {27, "Ellipse"},
    {28, "Arc"},
    {29, "Line"},
    {30, "Construct Line"},
    // Settings window
    {31, "Settings"},
    {32, "Edit"},
    {33, "Only active layer"},
    {34, "Whole drawing"},
    {35, "Renderengine"},
    {36, "Render Delay"},
    {37, "Save"},
    {38, "Use"},
    {39, "Cancel"},
    // Object window
    {40, "Objects"},
    {41, "Add layer"},
    {42, "Delete"},
    {43, "Attributes"},
    {44, "Type"},
    {45, "Name"},
    {46, "Lock Attributes"},
    {47, "Lines"},
    // Line style panel
    {48, "Width:"},
    {49, "Linewidth"},
    {50, "Join:"},
    {51, "Sharp"},
    {52, "Round"},
    {53, "Flat"},
    {54, "Cap:"},
    {55, "Flat"},
    {56, "Round"},
    {57, "Alpha:"},
    {58, "Merge objects"},
    // Fill panel
    {59, "Fill"},
    {60, "Fill Mode"},
    {61, "No Fill"},
    {62, "1 color"},
    {63, "Picture"},
    {64, "linear Gradient"},
    {65, "Alpha:"},
    {66, "Crop"},
    {67, "Top:"},
    {68, "Left:"},
    {69, "Bottom:"},
    {70, "Right:"},
    {71, "Zoom:"},
    // Gradient editor
    {72, "Vector"},
    {73, "Angle:"},
    {74, "Colors"},
    {75, "Add Color"},
    {76, "Delete Color"},
    {77, "Alpha"},
    {78, "Offset:"},
    // PNG export window
    {79, "Export PNG"},
    {80, "Resolution"},
    {81, "View"},
    {82, "Left"},
    {83, "Right"},
    {84, "Top"},
    {85, "Bottom"},
    {86, "Ok"},
    {87, "Cancel"},
    {88, "Drawing only"},
    {89, "WYSIWYG"},
    // Canvas context menu
    {90, "Tool"},
    {91, "Break"},
    // Question about unsaved changes
    {92, "The drawing has changed"},
    {93, "Save"},
    {94, "Discard"},
    {95, "Cancel"},
    // Tool context menus
    {96, "Polygon"},
    {97, "Add point"},
    {98, "End polygon"},
    {99, "Close polygon"},
    {100, "Bezier curve"},
    {101, "Add point"},
    {102, "End bezier"},
    {103, "Close bezier"},
    {104, "Splne curve"},
    {105, "Add point"},
    {106, "End bezier"},
    {107, "Close spline"},
    {108, "Ellipse"},
    {109, "Tilted Ellipse"},
    {110, "Arc"},
    {111, "Elliptic Arc"},
    {112, "Edit"},
    {113, "Resize (x/y)"},
    {114, "Resize (x + y)"},
    {115, "Rotate"},
    // Snap status display (119 is bold through the text code ESC b)
    {116, "none"},
    {117, "New"},
    {118, "Catch"},
    {119, "\x1b" "bLocked"},
    {120, "Point"},
    {121, "Line"},
    {122, "Top Left"},
    {123, "Top Right"},
    {124, "Top Mid"},
    {125, "Mid Left"},
    {126, "Mid Right"},
    {127, "Mid"},
    {128, "Bottom Left"},
    {129, "Bottom Right"},
    {130, "Bottom Mid"},
    // File requester titles
    {131, "Open drawing"},
    {132, "Open drawing"},
    {133, "Save drawing"},
    // Align, compound, path and construction-line tools
    {134, "Align"},
    {135, "Select"},
    {136, "Align to"},
    {137, "Compound Object"},
    {138, "Select"},
    {139, "Compound"},
    {140, "Create Path"},
    {141, "End Path"},
    {142, "Close Path"},
    {143, "Slicer"},
    {144, "360\xb0"},
    // Page panel
    {145, "Size:"},
    {146, "European A0 size"},
    {147, "European A1 size"},
    {148, "European A2 size"},
    {149, "European A3 size"},
    {150, "European A4 size"},
    {151, "European A5 size"},
    {152, "European A6 size"},
    {153, "European A7 size"},
    {154, "European A8 size"},
    {155, "Potrait"},
    {156, "Landscape"},
    {157, "Width:"},
    {158, "Height:"},
    {159, "Custom size"},
    {160, "Width:"},
    {161, "Height:"},
    // Position and size panel
    {162, "Position & Size"},
    {163, "Lock"},
    {164, "Left:"},
    {165, "Top:"},
    {166, "Right:"},
    {167, "Bottom:"},
    {168, "H. Mid:"},
    {169, "V. Mid:"},
    {170, "Width:"},
    {171, "Height:"},
    // Point editing
    {172, "Move point"},
    {173, "Delete point"},
    {174, "Insert point"},
    {175, "Add point"},
    {176, "Edit points"},
    // Status line
    {177, "The three points lie on one line: click another third point"},
};

constexpr size_t TextLength(const char* text)
{
    size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

// The text with its terminating zero, rounded up to an even byte count.
constexpr size_t PaddedLength(const char* text)
{
    return (TextLength(text) + 2) & ~size_t(1);
}

constexpr size_t EncodedSize()
{
    size_t size = BUILTIN_STRING_HEADER_SIZE; // the end marker
    for (const BuiltinText& entry : builtinTexts)
        size += BUILTIN_STRING_HEADER_SIZE + PaddedLength(entry.text);
    return size;
}

using EncodedTable = std::array<uint8_t, EncodedSize()>;

constexpr void PutBigEndian(EncodedTable& table, size_t at, uint32_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        table[at + i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

constexpr uint32_t GetBigEndian(const uint8_t* bytes, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

constexpr EncodedTable Encode()
{
    EncodedTable table{}; // zero-filled: padding and the end marker come free
    size_t at = 0;
    for (const BuiltinText& entry : builtinTexts) {
        const size_t length = PaddedLength(entry.text);
        PutBigEndian(table, at, entry.id, 4);
        PutBigEndian(table, at + 4, static_cast<uint32_t>(length), 2);
        for (size_t i = 0; entry.text[i] != '\0'; ++i)
            table[at + BUILTIN_STRING_HEADER_SIZE + i] = static_cast<uint8_t>(entry.text[i]);
        at += BUILTIN_STRING_HEADER_SIZE + length;
    }
    return table;
}

constexpr EncodedTable encodedTable = Encode();

// Byte offset of each id's text in encodedTable, 0 for an id without a
// record. Derived by walking the encoded records, so it can only agree with
// what a walk finds.
using TextOffsets = std::array<uint16_t, BUILTIN_STRING_LAST_ID + 1>;

constexpr TextOffsets IndexTexts()
{
    TextOffsets offsets{};
    size_t at = 0;
    for (;;) {
        const uint32_t id = GetBigEndian(encodedTable.data() + at, 4);
        if (id == 0)
            break;
        const size_t length = GetBigEndian(encodedTable.data() + at + 4, 2);
        if (id <= uint32_t(BUILTIN_STRING_LAST_ID))
            offsets[id] = static_cast<uint16_t>(at + BUILTIN_STRING_HEADER_SIZE);
        at += BUILTIN_STRING_HEADER_SIZE + length;
    }
    return offsets;
}

constexpr TextOffsets textOffsets = IndexTexts();

// Every id from first to last has its record, in ascending order and without
// gaps, so that a lookup never falls through to the end marker.
constexpr bool IdsAreContiguous()
{
    uint32_t expected = BUILTIN_STRING_FIRST_ID;
    for (const BuiltinText& entry : builtinTexts) {
        if (entry.id != expected || entry.text[0] == '\0')
            return false;
        ++expected;
    }
    return expected == uint32_t(BUILTIN_STRING_LAST_ID) + 1;
}

static_assert(IdsAreContiguous(), "built-in texts must cover every id once, in order, none empty");
static_assert(EncodedSize() < 0x10000, "text offsets are 16-bit");

} // namespace

const uint8_t* const BuiltinStrings = encodedTable.data();
const size_t BuiltinStringsSize = encodedTable.size();

size_t ReadBuiltinStringRecord(size_t offset, BuiltinStringRecord& record)
{
    record = BuiltinStringRecord{0, 0, nullptr};
    if (offset > BuiltinStringsSize - BUILTIN_STRING_HEADER_SIZE)
        return BuiltinStringsSize;
    const uint8_t* header = BuiltinStrings + offset;
    const uint32_t id = GetBigEndian(header, 4);
    const uint16_t length = static_cast<uint16_t>(GetBigEndian(header + 4, 2));
    const size_t next = offset + BUILTIN_STRING_HEADER_SIZE + length;
    if (id == 0 || next > BuiltinStringsSize)
        return BuiltinStringsSize;
    record.id = id;
    record.length = length;
    record.text = reinterpret_cast<const char*>(header + BUILTIN_STRING_HEADER_SIZE);
    return next;
}

const char* FindBuiltinString(int32_t id)
{
    if (id < BUILTIN_STRING_FIRST_ID || id > BUILTIN_STRING_LAST_ID)
        return nullptr;
    const uint16_t offset = textOffsets[static_cast<size_t>(id)];
    return offset ? reinterpret_cast<const char*>(BuiltinStrings + offset) : nullptr;
}
