// Turning raw key events into characters.
#pragma once

#include "platform/RawKeys.h"

enum : UBYTE {
    IECLASS_NULL = 0x00,
    IECLASS_RAWKEY = 0x01,
};

// One input event as MapRawKey reads it.
struct InputEvent {
    InputEvent* ie_NextEvent;
    UBYTE ie_Class;        // IECLASS_RAWKEY; other classes map to nothing
    UBYTE ie_SubClass;
    UWORD ie_Code;         // RAWKEY_* code, IECODE_UP_PREFIX added for a release
    UWORD ie_Qualifier;    // IEQUALIFIER_* bits
    APTR ie_EventAddress;  // previous keys (dead-key handling; unused by our keymap)
};

// A keymap; only the default one exists (pass null).
struct KeyMap;

// Writes the text of the key press into buffer and answers its length:
// - 1 for keys of one character: letters, digits and punctuation (shifted by
//   either shift key, letters also by caps lock; control with a letter gives
//   its control code 1 ... 26), space, return 13, keypad enter 13, tab 9,
//   backspace 8, delete 127, escape 27;
// - 0 for releases, qualifier keys, mouse codes and events of other classes;
// - for cursor, page, home, end, insert and function keys a sequence of
//   CSI (0x9b) and further characters: its length, or -1 when buffer is
//   shorter (nothing is written then).
// Characters are ISO 8859-1.
LONG MapRawKey(const InputEvent* event, char* buffer, LONG length, const KeyMap* keymap);
