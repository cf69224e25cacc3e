// The few things the built-in classes paint into a window's RastPort
// themselves (the headless look: backgrounds, frames, check marks, colour
// fields). A GTK backend paints native widgets over them.
#pragma once

#include "platform/Mui.h"

namespace mui {
namespace draw {

// Fills the object's box with its background and draws its frame.
void AreaBackground(Object* obj, LONG background, bool selected, LONG frame);
// Fills a rectangle (window coordinates, corners included) with 0x00RRGGBB.
void FillBox(Object* obj, int x1, int y1, int x2, int y2, ULONG rgb);

} // namespace draw
} // namespace mui
