// Raw key codes and qualifier bits of keyboard input messages
// (IntuiMessage::Code and ::Qualifier for IDCMP_RAWKEY).
//
// A code names a key, not a character: MapRawKey (Keymap.h) turns a press
// into text. A release carries the same code with IECODE_UP_PREFIX (0x80)
// added. Backends map their native keys onto these codes; keys without a
// code here are not delivered.
#pragma once

#include "platform/Intuition.h"

enum : UWORD {
    // Digits '0' ... '9' of the main block.
    RAWKEY_0 = 0x00,
    RAWKEY_1, RAWKEY_2, RAWKEY_3, RAWKEY_4, RAWKEY_5, RAWKEY_6, RAWKEY_7, RAWKEY_8,
    RAWKEY_9 = 0x09,

    // Letters 'a' ... 'z'.
    RAWKEY_A = 0x10,
    RAWKEY_B, RAWKEY_C, RAWKEY_D, RAWKEY_E, RAWKEY_F, RAWKEY_G, RAWKEY_H, RAWKEY_I, RAWKEY_J,
    RAWKEY_K, RAWKEY_L, RAWKEY_M, RAWKEY_N, RAWKEY_O, RAWKEY_P, RAWKEY_Q, RAWKEY_R, RAWKEY_S,
    RAWKEY_T, RAWKEY_U, RAWKEY_V, RAWKEY_W, RAWKEY_X, RAWKEY_Y,
    RAWKEY_Z = 0x29,

    // Punctuation keys, named by their unshifted character (US layout).
    RAWKEY_MINUS = 0x2a,      // - _
    RAWKEY_EQUAL = 0x2b,      // = +
    RAWKEY_LBRACKET = 0x2c,   // [ {
    RAWKEY_RBRACKET = 0x2d,   // ] }
    RAWKEY_SEMICOLON = 0x2e,  // ; :
    RAWKEY_QUOTE = 0x2f,      // ' "
    RAWKEY_COMMA = 0x30,      // , <
    RAWKEY_PERIOD = 0x31,     // . >
    RAWKEY_SLASH = 0x32,      // / ?
    RAWKEY_BACKSLASH = 0x33,  // \ |
    RAWKEY_GRAVE = 0x34,      // ` ~

    // Editing and movement.
    RAWKEY_SPACE = 0x40,
    RAWKEY_BACKSPACE = 0x41,
    RAWKEY_TAB = 0x42,
    RAWKEY_KP_ENTER = 0x43,
    RAWKEY_RETURN = 0x44,
    RAWKEY_ESCAPE = 0x45,
    RAWKEY_DELETE = 0x46,
    RAWKEY_INSERT = 0x47,
    RAWKEY_PAGEUP = 0x48,
    RAWKEY_PAGEDOWN = 0x49,
    RAWKEY_HOME = 0x4a,
    RAWKEY_END = 0x4b,
    RAWKEY_UP = 0x4c,
    RAWKEY_DOWN = 0x4d,
    RAWKEY_RIGHT = 0x4e,
    RAWKEY_LEFT = 0x4f,

    // Function keys F1 ... F12.
    RAWKEY_F1 = 0x50,
    RAWKEY_F2, RAWKEY_F3, RAWKEY_F4, RAWKEY_F5, RAWKEY_F6, RAWKEY_F7, RAWKEY_F8, RAWKEY_F9,
    RAWKEY_F10, RAWKEY_F11,
    RAWKEY_F12 = 0x5b,

    // Qualifier keys; they also set their IEQUALIFIER_* bit while held.
    RAWKEY_LSHIFT = 0x60,
    RAWKEY_RSHIFT = 0x61,
    RAWKEY_CAPSLOCK = 0x62,
    RAWKEY_CONTROL = 0x63,
    RAWKEY_LALT = 0x64,
    RAWKEY_RALT = 0x65,
    RAWKEY_LCOMMAND = 0x66,
    RAWKEY_RCOMMAND = 0x67,
    // 0x68 ... 0x6a are the mouse buttons, 0x7a and 0x7b the wheel (Intuition.h).

    // Number of key codes (codes stay below the release bit).
    RAWKEY_CODE_COUNT = 0x80,
};

// Qualifier bits: the keys and buttons held while the event happened.
enum : UWORD {
    IEQUALIFIER_LSHIFT = 0x0001,
    IEQUALIFIER_RSHIFT = 0x0002,
    IEQUALIFIER_CAPSLOCK = 0x0004,
    IEQUALIFIER_CONTROL = 0x0008,
    IEQUALIFIER_LALT = 0x0010,
    IEQUALIFIER_RALT = 0x0020,
    IEQUALIFIER_LCOMMAND = 0x0040,
    IEQUALIFIER_RCOMMAND = 0x0080,
    IEQUALIFIER_NUMERICPAD = 0x0100,
    IEQUALIFIER_REPEAT = 0x0200,        // key repeat, not a fresh press
    IEQUALIFIER_MIDBUTTON = 0x1000,
    IEQUALIFIER_RBUTTON = 0x2000,
    IEQUALIFIER_LEFTBUTTON = 0x4000,
};

constexpr UWORD IEQUALIFIER_SHIFT = IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT;
constexpr UWORD IEQUALIFIER_ALT = IEQUALIFIER_LALT | IEQUALIFIER_RALT;
