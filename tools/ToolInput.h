#pragma once

#include "platform/Intuition.h"
#include "tools/ToolEvent.h"

// How the tools read an event: a click is a press of the left button, a move
// is a pointer move (or a long run of ticks the canvas turned into one).
// Releases, the other buttons, ticks and keys are neither.
inline bool IsClick(const ToolEvent* event)
{
    return event->eventClass == IDCMP_MOUSEBUTTONS && event->code == SELECTDOWN;
}

inline bool IsMove(const ToolEvent* event)
{
    return event->eventClass == IDCMP_MOUSEMOVE;
}
