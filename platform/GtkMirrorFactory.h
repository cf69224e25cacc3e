// Which mirror shows a built-in object.
#pragma once

#include "platform/GtkMirror.h"

#include <memory>

namespace mui {
namespace gtk {

// The mirror for the object's kind, or null for objects that show nothing
// of their own (windows, plain groups and spaces, pop-up strings, menus).
std::unique_ptr<GtkMirror> MakeMirror(Object* obj);

} // namespace gtk
} // namespace mui
