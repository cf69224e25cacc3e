/*
 * Translates GDK key events and modifier states into the layer's raw key codes and qualifier bits.
 * RawKeyCode looks up the key without its modifiers first and falls back to the symbol in the
 * event. Both attempts go through RawKeyFromKeyval, which computes codes for digits, letters and
 * function keys and searches a table for the rest.
 */
#include "platform/GtkKeys.h"

#include <gdk/gdkkeysyms.h>

namespace mui {
namespace gtk {

namespace {

// Pairs one GDK symbol with one raw code. Several symbols may share a code: Shift+Tab arrives as
// ISO_Left_Tab yet is still the Tab key, and both Control keys give the same code.
struct KeyEntry {
    guint keyval;
    UWORD code;
};

// Keys that are no letter or digit.
const KeyEntry kNamedKeys[] = {
    {GDK_KEY_minus, RAWKEY_MINUS},         {GDK_KEY_equal, RAWKEY_EQUAL},
    {GDK_KEY_bracketleft, RAWKEY_LBRACKET}, {GDK_KEY_bracketright, RAWKEY_RBRACKET},
    {GDK_KEY_semicolon, RAWKEY_SEMICOLON}, {GDK_KEY_apostrophe, RAWKEY_QUOTE},
    {GDK_KEY_comma, RAWKEY_COMMA},         {GDK_KEY_period, RAWKEY_PERIOD},
    {GDK_KEY_slash, RAWKEY_SLASH},         {GDK_KEY_backslash, RAWKEY_BACKSLASH},
    {GDK_KEY_grave, RAWKEY_GRAVE},         {GDK_KEY_space, RAWKEY_SPACE},
    {GDK_KEY_BackSpace, RAWKEY_BACKSPACE}, {GDK_KEY_Tab, RAWKEY_TAB},
    {GDK_KEY_ISO_Left_Tab, RAWKEY_TAB},    {GDK_KEY_KP_Enter, RAWKEY_KP_ENTER},
    {GDK_KEY_Return, RAWKEY_RETURN},       {GDK_KEY_Escape, RAWKEY_ESCAPE},
    {GDK_KEY_Delete, RAWKEY_DELETE},       {GDK_KEY_KP_Delete, RAWKEY_DELETE},
    {GDK_KEY_Insert, RAWKEY_INSERT},       {GDK_KEY_Page_Up, RAWKEY_PAGEUP},
    {GDK_KEY_Page_Down, RAWKEY_PAGEDOWN},  {GDK_KEY_Home, RAWKEY_HOME},
    {GDK_KEY_End, RAWKEY_END},             {GDK_KEY_Up, RAWKEY_UP},
    {GDK_KEY_Down, RAWKEY_DOWN},           {GDK_KEY_Right, RAWKEY_RIGHT},
    {GDK_KEY_Left, RAWKEY_LEFT},           {GDK_KEY_Shift_L, RAWKEY_LSHIFT},
    {GDK_KEY_Shift_R, RAWKEY_RSHIFT},      {GDK_KEY_Caps_Lock, RAWKEY_CAPSLOCK},
    {GDK_KEY_Control_L, RAWKEY_CONTROL},   {GDK_KEY_Control_R, RAWKEY_CONTROL},
    {GDK_KEY_Alt_L, RAWKEY_LALT},          {GDK_KEY_Alt_R, RAWKEY_RALT},
    {GDK_KEY_ISO_Level3_Shift, RAWKEY_RALT}, {GDK_KEY_Super_L, RAWKEY_LCOMMAND},
    {GDK_KEY_Super_R, RAWKEY_RCOMMAND},    {GDK_KEY_Meta_L, RAWKEY_LCOMMAND},
    {GDK_KEY_Meta_R, RAWKEY_RCOMMAND},
};

} // namespace

// Returns false for a symbol it does not know and then leaves code unchanged.
bool RawKeyFromKeyval(guint keyval, UWORD& code)
{
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        // The offset is carried over, so GDK_KEY_3 gives RAWKEY_0 + 3. This needs the layer's
        // digit codes to be consecutive; the letters and function keys below rely on the same.
        code = static_cast<UWORD>(RAWKEY_0 + (keyval - GDK_KEY_0));
        return true;
    }
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        // Keypad digits get the codes of the main digits, so the two can't be told apart
        // afterwards.
        code = static_cast<UWORD>(RAWKEY_0 + (keyval - GDK_KEY_KP_0));
        return true;
    }
    // Lowering the symbol first makes "A" and "a" the same key.
    guint lower = gdk_keyval_to_lower(keyval);
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z) {
        code = static_cast<UWORD>(RAWKEY_A + (lower - GDK_KEY_a));
        return true;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        code = static_cast<UWORD>(RAWKEY_F1 + (keyval - GDK_KEY_F1));
        return true;
    }
    for (const KeyEntry& entry : kNamedKeys) {
        if (entry.keyval == keyval) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

bool RawKeyCode(const GdkEventKey* event, UWORD& code)
{
    // The key's own symbol, not the shifted character: the layer's codes
    // name keys.
    guint unshifted = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    // Translating with no modifiers but the same layout group turns Shift+1, which arrives as an
    // exclamation mark on a US layout, back into the key 1.
    if (keymap && gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, static_cast<GdkModifierType>(0),
                                                      event->group, &unshifted, nullptr, nullptr, nullptr) &&
        RawKeyFromKeyval(unshifted, code)) {
        return true;
    }
    // This catches keys whose plain symbol is unknown. With Num Lock on, keypad 1 is KP_End
    // without modifiers, which the table lacks, but the event says KP_1 and gives the code for 1.
    return RawKeyFromKeyval(event->keyval, code);
}

// Collects the qualifiers bit by bit, so combinations add up. GDK reports the state just before
// the event, so pressing Shift alone does not yet include it.
UWORD QualifierFromState(guint state)
{
    UWORD q = 0;
    // The state does not say which of two Shift keys is down, so the left one stands for both. Alt
    // and Command below are treated alike.
    if (state & GDK_SHIFT_MASK)
        q |= IEQUALIFIER_LSHIFT;
    if (state & GDK_LOCK_MASK)
        q |= IEQUALIFIER_CAPSLOCK;
    if (state & GDK_CONTROL_MASK)
        q |= IEQUALIFIER_CONTROL;
    if (state & GDK_MOD1_MASK)
        q |= IEQUALIFIER_LALT;
    // Super and Meta both count as Command, in line with the key table above.
    if (state & (GDK_SUPER_MASK | GDK_META_MASK))
        q |= IEQUALIFIER_LCOMMAND;
    if (state & GDK_BUTTON1_MASK)
        q |= IEQUALIFIER_LEFTBUTTON;
    if (state & GDK_BUTTON2_MASK)
        q |= IEQUALIFIER_MIDBUTTON;
    if (state & GDK_BUTTON3_MASK)
        q |= IEQUALIFIER_RBUTTON;
    return q;
}

} // namespace gtk
} // namespace mui
