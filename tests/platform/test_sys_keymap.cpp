/*
 * Checks how MapRawKey turns raw key events into characters, using events that KeyEvent builds
 * from a code and a qualifier. The return value carries the outcome: a count of characters
 * written, 0 for an event that yields none, or -1 when the result does not fit the buffer. The
 * table runs with room for one character, so keys that give longer sequences come out as -1 there;
 * the last test reads two of them in full with a larger buffer.
 */
#include "platform/Keymap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

InputEvent KeyEvent(UWORD code, UWORD qualifier = 0)
{
    return InputEvent{nullptr, IECLASS_RAWKEY, 0, code, qualifier, nullptr};
}

TEST(SysKeymap, KeyPressesMapToCharacters)
{
    struct Case {
        UWORD code;
        UWORD qualifier;
        LONG length;   // with a buffer of one character
        char character;
    };
    // Caps lock and shift cancel each other on letters: B gives 'B' with caps lock alone and 'b'
    // again with both. Control with C gives 3, the letter's place in the alphabet.
    const Case cases[] = {
        {RAWKEY_A, 0, 1, 'a'},
        {RAWKEY_Z, IEQUALIFIER_LSHIFT, 1, 'Z'},
        {RAWKEY_Q, IEQUALIFIER_RSHIFT, 1, 'Q'},
        {RAWKEY_B, IEQUALIFIER_CAPSLOCK, 1, 'B'},
        {RAWKEY_B, IEQUALIFIER_CAPSLOCK | IEQUALIFIER_LSHIFT, 1, 'b'},
        {RAWKEY_C, IEQUALIFIER_CONTROL, 1, 3},
        {RAWKEY_0, 0, 1, '0'},
        {RAWKEY_9, 0, 1, '9'},
        {RAWKEY_1, IEQUALIFIER_LSHIFT, 1, '!'},
        {RAWKEY_4, IEQUALIFIER_CAPSLOCK, 1, '4'},  // caps lock shifts letters only
        {RAWKEY_MINUS, 0, 1, '-'},
        {RAWKEY_GRAVE, IEQUALIFIER_LSHIFT, 1, '~'},
        {RAWKEY_PERIOD, 0, 1, '.'},
        {RAWKEY_BACKSLASH, 0, 1, '\\'},
        {RAWKEY_QUOTE, IEQUALIFIER_LSHIFT, 1, '"'},
        {RAWKEY_SPACE, 0, 1, ' '},
        {RAWKEY_RETURN, 0, 1, 13},
        {RAWKEY_KP_ENTER, 0, 1, 13},
        {RAWKEY_TAB, 0, 1, 9},
        {RAWKEY_BACKSPACE, 0, 1, 8},
        {RAWKEY_DELETE, 0, 1, 127},
        {RAWKEY_ESCAPE, 0, 1, 27},
        {RAWKEY_A | IECODE_UP_PREFIX, 0, 0, 0},
        {RAWKEY_BACKSPACE | IECODE_UP_PREFIX, 0, 0, 0},
        {RAWKEY_DELETE | IECODE_UP_PREFIX, 0, 0, 0},
        {RAWKEY_LSHIFT, IEQUALIFIER_LSHIFT, 0, 0},
        {RAWKEY_CONTROL, 0, 0, 0},
        {SELECTDOWN, 0, 0, 0},
        {RAWKEY_RIGHT, 0, -1, 0},
        {RAWKEY_LEFT, 0, -1, 0},
        {RAWKEY_UP, 0, -1, 0},
        {RAWKEY_F1, 0, -1, 0},
        {RAWKEY_HOME, 0, -1, 0},
    };
    for (const Case& c : cases) {
        const InputEvent event = KeyEvent(c.code, c.qualifier);
        // No case expects '#', so an unwritten first byte can be told from a written one. The
        // second byte lies beyond the length of 1 passed in and must survive every case.
        char buffer[2] = {'#', '#'};
        EXPECT_EQ(MapRawKey(&event, buffer, 1, nullptr), c.length) << std::hex << c.code;
        if (c.length == 1)
            EXPECT_EQ(buffer[0], c.character) << std::hex << c.code;
        else
            EXPECT_EQ(buffer[0], '#') << std::hex << c.code;
        EXPECT_EQ(buffer[1], '#');
    }
}

TEST(SysKeymap, TheTextEditorsCursorCodesMapToNoSingleCharacter)
{
    // The editor acts on these codes itself when no single character results.
    EXPECT_EQ(RAWKEY_RIGHT, 0x4e);
    EXPECT_EQ(RAWKEY_LEFT, 0x4f);
    // A key release is the key's code with the up bit 0x80 set, here 0x41 | 0x80. The table above
    // expects such codes to map to nothing.
    EXPECT_EQ(RAWKEY_BACKSPACE | IECODE_UP_PREFIX, 0xc1);
    EXPECT_EQ(RAWKEY_DELETE | IECODE_UP_PREFIX, 0xc6);
}

TEST(SysKeymap, SequencesNeedRoomAndOtherClassesMapToNothing)
{
    const InputEvent right = KeyEvent(RAWKEY_RIGHT);
    char buffer[8] = {};
    EXPECT_EQ(MapRawKey(&right, buffer, sizeof(buffer), nullptr), 2);
    // The literal is split because a hex escape swallows every hex digit after it: without the
    // break, C would become part of the number, as would the 21 in the F12 sequence below.
    EXPECT_EQ(std::string(buffer, 2), "\x9b" "C");

    const InputEvent f12 = KeyEvent(RAWKEY_F12);
    EXPECT_EQ(MapRawKey(&f12, buffer, sizeof(buffer), nullptr), 4);
    EXPECT_EQ(std::string(buffer, 4), "\x9b" "21~");

    InputEvent other = KeyEvent(RAWKEY_A);
    // The code is still that of A, which maps to a character in the table, so the 0 comes from the
    // class alone.
    other.ie_Class = IECLASS_NULL;
    EXPECT_EQ(MapRawKey(&other, buffer, 1, nullptr), 0);
    EXPECT_EQ(MapRawKey(nullptr, buffer, 1, nullptr), 0);
    const InputEvent a = KeyEvent(RAWKEY_A);
    // With no room at all even a single letter does not fit, which gives -1 and not 0.
    EXPECT_EQ(MapRawKey(&a, buffer, 0, nullptr), -1);
}

} // namespace
