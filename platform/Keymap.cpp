/*
 * Turns a key press into the bytes a text consumer reads, using fixed tables for one keyboard
 * layout. MapRawKey filters the event, settles control, shift and caps lock, then asks the lookups
 * in turn: printable character, single control character, CSI sequence. Each lookup answers -1 or
 * null for a key it doesn't know, which passes the key on to the next one. Nothing is kept between
 * calls, and the output gets no terminating zero.
 */
#include "platform/Keymap.h"

#include <cstring>

namespace {

constexpr char CSI = char(0x9b);

bool IsLetterKey(UWORD code)
{
    return code >= RAWKEY_A && code <= RAWKEY_Z;
}

// The character of a letter, digit or punctuation key, -1 for other keys.
int PrintableCharacter(UWORD code, bool shifted)
{
    // Each table is indexed by the distance from the first key of its range, so the strings must
    // follow the order of the RAWKEY_* codes and each shifted table must match its plain one
    // position by position.
    static const char digits[] = "0123456789";
    static const char shiftedDigits[] = ")!@#$%^&*(";
    static const char punctuation[] = "-=[];',./\\`";
    static const char shiftedPunctuation[] = "_+{}:\"<>?|~";
    // With just an upper bound tested, this relies on RAWKEY_0 being the lowest key code.
    if (code <= RAWKEY_9)
        return (shifted ? shiftedDigits : digits)[code - RAWKEY_0];
    if (IsLetterKey(code))
        return (shifted ? 'A' : 'a') + (code - RAWKEY_A);
    if (code >= RAWKEY_MINUS && code <= RAWKEY_GRAVE)
        return (shifted ? shiftedPunctuation : punctuation)[code - RAWKEY_MINUS];
    return -1;
}

// Keys of one control character.
int ControlKey(UWORD code)
{
    switch (code) {
    case RAWKEY_SPACE: return ' ';
    case RAWKEY_BACKSPACE: return 8;
    case RAWKEY_TAB: return 9;
    case RAWKEY_KP_ENTER:
    case RAWKEY_RETURN: return 13;
    case RAWKEY_ESCAPE: return 27;
    case RAWKEY_DELETE: return 127;
    default: return -1;
    }
}

// Keys that give a CSI sequence; null for the others.
const char* SequenceKey(UWORD code)
{
    static const char* const functionKeys[12] = {"0~", "1~", "2~", "3~", "4~", "5~",
                                                 "6~", "7~", "8~", "9~", "20~", "21~"};
    switch (code) {
    case RAWKEY_UP: return "A";
    case RAWKEY_DOWN: return "B";
    case RAWKEY_RIGHT: return "C";
    case RAWKEY_LEFT: return "D";
    case RAWKEY_INSERT: return "40~";
    case RAWKEY_PAGEUP: return "41~";
    case RAWKEY_PAGEDOWN: return "42~";
    case RAWKEY_HOME: return "44~";
    case RAWKEY_END: return "45~";
    default: break;
    }
    if (code >= RAWKEY_F1 && code <= RAWKEY_F12)
        return functionKeys[code - RAWKEY_F1];
    return nullptr;
}

LONG PutOne(char c, char* buffer, LONG length)
{
    if (length < 1)
        return -1;
    buffer[0] = c;
    return 1;
}

} // namespace

LONG MapRawKey(const InputEvent* event, char* buffer, LONG length, const KeyMap*)
{
    if (!event || event->ie_Class != IECLASS_RAWKEY || (event->ie_Code & IECODE_UP_PREFIX))
        return 0;
    const UWORD code = event->ie_Code;
    const UWORD qualifier = event->ie_Qualifier;
    // Control is tested before shift and caps lock, so neither changes the result: the third
    // letter code gives 3 in either case.
    if (IsLetterKey(code) && (qualifier & IEQUALIFIER_CONTROL))
        return PutOne(char(code - RAWKEY_A + 1), buffer, length);
    bool shifted = (qualifier & IEQUALIFIER_SHIFT) != 0;
    // Caps lock inverts shift for letters, so both together give a lower case letter again.
    if (IsLetterKey(code) && (qualifier & IEQUALIFIER_CAPSLOCK))
        shifted = !shifted;
    const int printable = PrintableCharacter(code, shifted);
    if (printable >= 0)
        return PutOne(char(printable), buffer, length);
    const int control = ControlKey(code);
    if (control >= 0)
        return PutOne(char(control), buffer, length);
    if (const char* sequence = SequenceKey(code)) {
        // The length counts the CSI byte but no terminator: F11 has "20~", so 4 bytes are needed
        // and a buffer of 3 is left untouched.
        const LONG needed = LONG(1 + std::strlen(sequence));
        if (length < needed)
            return -1;
        buffer[0] = CSI;
        std::memcpy(buffer + 1, sequence, size_t(needed - 1));
        return needed;
    }
    return 0;
}
