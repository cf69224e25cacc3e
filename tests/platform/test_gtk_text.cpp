// The layer's texts and keys in GTK's terms: text codes as markup, catalog
// texts in ISO 8859-1 as UTF-8, key symbols as raw key codes. No display
// needed.
#include "platform/GtkKeys.h"
#include "platform/GtkTextMarkup.h"
#include "platform/Mui.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

using namespace mui::gtk;

namespace {

// Each text is checked three ways: the markup, the plain text without codes, and the alignment
// from 0 (left) over 0.5 (centre) to 1 (right). MUIX_N ends a span, and codes in force together
// share one. Reserved characters are escaped in the markup only; an image code or a lone escape at
// the end leaves no trace.
TEST(GtkTextMarkup, TextCodesBecomeMarkupAndAlignment)
{
    struct Case {
        const char* text;
        const char* markup;
        const char* plain;
        float xalign;
    } cases[] = {
        {"plain", "plain", "plain", 0.0f},
        {MUIX_C "Save", "Save", "Save", 0.5f},
        {MUIX_R "Width:", "Width:", "Width:", 1.0f},
        {MUIX_B "Locked", "<span weight=\"bold\">Locked</span>", "Locked", 0.0f},
        {"a " MUIX_B "b" MUIX_N " c", "a <span weight=\"bold\">b</span> c", "a b c", 0.0f},
        {MUIX_I MUIX_U "x", "<span style=\"italic\" underline=\"single\">x</span>", "x", 0.0f},
        {"1 < 2 & 3", "1 &lt; 2 &amp; 3", "1 < 2 & 3", 0.0f},
        {"\33I[6:12]after", "after", "after", 0.0f},
        {"unfinished \33", "unfinished ", "unfinished ", 0.0f},
    };
    for (const Case& c : cases) {
        MarkupText m = TextCodesToMarkup(c.text);
        EXPECT_EQ(m.markup, c.markup) << c.text;
        EXPECT_EQ(m.plain, c.plain) << c.text;
        EXPECT_FLOAT_EQ(m.xalign, c.xalign) << c.text;
    }
}

TEST(GtkTextMarkup, ListImagesAreCollectedFromTheirCodes)
{
    // The bracketed digits are a hexadecimal address, so leading zeros do not matter. The plain
    // text keeps the space between the two images.
    MarkupText m = TextCodesToMarkup("\33O[00001234]dashed \33O[abcd]");
    ASSERT_EQ(m.images.size(), 2u);
    EXPECT_EQ(m.images[0], reinterpret_cast<APTR>(0x1234));
    EXPECT_EQ(m.images[1], reinterpret_cast<APTR>(0xabcd));
    EXPECT_EQ(m.plain, "dashed ");
}

TEST(GtkTextMarkup, CatalogTextsInLatin1BecomeUtf8)
{
    // The literals are split because a hex escape takes every hex digit that follows, and the "c"
    // of "ck" is one.
    EXPECT_EQ(ToUtf8("dr\xfc" "ck"), "dr\xc3\xbc" "ck");
    EXPECT_EQ(ToUtf8("dr\xc3\xbc" "ck"), "dr\xc3\xbc" "ck") << "UTF-8 stays as it is";
    EXPECT_EQ(TextCodesToMarkup(MUIX_B "Gr\xf6\xdf" "e").plain, "Gr\xc3\xb6\xc3\x9f" "e");
}

TEST(GtkKeys, KeySymbolsMapToRawKeyCodes)
{
    struct Case {
        guint keyval;
        UWORD code;
    } cases[] = {
        {GDK_KEY_a, RAWKEY_A},        {GDK_KEY_Z, RAWKEY_Z},         {GDK_KEY_0, RAWKEY_0},
        {GDK_KEY_KP_5, RAWKEY_5},     {GDK_KEY_space, RAWKEY_SPACE}, {GDK_KEY_Return, RAWKEY_RETURN},
        {GDK_KEY_KP_Enter, RAWKEY_KP_ENTER}, {GDK_KEY_BackSpace, RAWKEY_BACKSPACE}, {GDK_KEY_Escape, RAWKEY_ESCAPE},
        {GDK_KEY_F1, RAWKEY_F1},      {GDK_KEY_F12, RAWKEY_F12},     {GDK_KEY_Up, RAWKEY_UP},
        {GDK_KEY_Page_Down, RAWKEY_PAGEDOWN}, {GDK_KEY_minus, RAWKEY_MINUS}, {GDK_KEY_grave, RAWKEY_GRAVE},
        {GDK_KEY_Shift_R, RAWKEY_RSHIFT}, {GDK_KEY_Control_L, RAWKEY_CONTROL},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a code left unset cannot pass. Both letter cases
        // are tried, and the keypad's 5 shares the code of the ordinary 5.
        UWORD code = 0xffff;
        EXPECT_TRUE(RawKeyFromKeyval(c.keyval, code)) << gdk_keyval_name(c.keyval);
        EXPECT_EQ(code, c.code) << gdk_keyval_name(c.keyval);
    }
    UWORD code = 0;
    EXPECT_FALSE(RawKeyFromKeyval(GDK_KEY_Print, code)) << "keys without a code are not delivered";
}

TEST(GtkKeys, ModifierStateBecomesQualifiers)
{
    EXPECT_EQ(QualifierFromState(0), 0);
    // GDK's masks do not tell left from right, so the left qualifier is expected.
    EXPECT_EQ(QualifierFromState(GDK_SHIFT_MASK | GDK_CONTROL_MASK), IEQUALIFIER_LSHIFT | IEQUALIFIER_CONTROL);
    EXPECT_EQ(QualifierFromState(GDK_MOD1_MASK | GDK_LOCK_MASK), IEQUALIFIER_LALT | IEQUALIFIER_CAPSLOCK);
    EXPECT_EQ(QualifierFromState(GDK_BUTTON1_MASK | GDK_BUTTON3_MASK), IEQUALIFIER_LEFTBUTTON | IEQUALIFIER_RBUTTON);
}

} // namespace
