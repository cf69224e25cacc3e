// The layer's texts on GTK widgets: its text codes (MUIX_B, MUIX_C, ...)
// become Pango markup, and texts that are not UTF-8 (the catalog's are
// ISO 8859-1) are converted first.
#pragma once

#include "platform/Intuition.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

// The text as UTF-8: valid UTF-8 stays as it is, anything else is read as
// ISO 8859-1.
std::string ToUtf8(const std::string& text);

struct MarkupText {
    std::string markup;          // Pango markup, UTF-8, escaped
    std::string plain;           // the same without codes, UTF-8
    float xalign = 0.0f;         // 0 left, 0.5 centred, 1 right (the last alignment code wins)
    std::vector<APTR> images;    // handles of "\33O[...]" list images, in order
};

// Turns the layer's text codes into markup: \33b bold, \33i italic, \33u
// underline, \33n back to normal, \33l \33c \33r alignment, \332 and \338
// text and highlight pens; \33O[handle] images are collected, other
// bracketed codes dropped.
MarkupText TextCodesToMarkup(const std::string& text);

} // namespace gtk
} // namespace mui
