// GDK keyboard and pointer state in the layer's terms: raw key codes
// (RawKeys.h) and qualifier bits.
#pragma once

#include "platform/RawKeys.h"

#include <gdk/gdk.h>

namespace mui {
namespace gtk {

// The raw key code of a key event (without the release bit), named by the
// key's unshifted symbol; false for keys without a code.
bool RawKeyCode(const GdkEventKey* event, UWORD& code);
// The raw key code of an unshifted key symbol; false when it has none.
bool RawKeyFromKeyval(guint keyval, UWORD& code);
// Qualifier bits of a modifier state (shift, control, alt, command, buttons).
UWORD QualifierFromState(guint state);

} // namespace gtk
} // namespace mui
