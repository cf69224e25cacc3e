// Scripting the headless backend: what the tests (and a program run without
// a display) use in place of a user.
#pragma once

#include "platform/MuiBackend.h"

#include <functional>

namespace mui {
namespace headless {

// Answers every MUI_Request: returns the index of the gadget to press, or
// RequestClosed for a requester closed by the window manager. Without a
// responder the default gadget ("*") is pressed, else the last one.
using RequestResponder = std::function<int(const RequestInfo&)>;
void SetRequestResponder(RequestResponder responder);
// The requesters asked since the last call (oldest first), then forgotten.
std::vector<RequestInfo> TakeRequests();

// Screen size of the headless backend (default 1280 x 1024).
void SetScreenSize(int width, int height);

// Makes the headless backend current again (a fresh one, all state reset).
void Reset();

// Pointer actions on a window, in window coordinates.
void MouseMove(Object* windowObject, int x, int y, UWORD qualifier = 0);
void MouseButton(Object* windowObject, int x, int y, UWORD code, UWORD qualifier = 0);
void RawKey(Object* windowObject, UWORD code, UWORD qualifier = 0);
// Press and release the left button in the middle of the object.
void Click(Object* obj);

// How many times each window was presented and the last damage, for tests
// that check a redraw reached the screen.
int PresentCount(Object* windowObject);

} // namespace headless

// Entries a tree's own walks have stepped over since it was made (counting
// rows by number, finding places among siblings), for tests of what an edit
// costs.
ULONG TreeEntriesVisited(Object* tree);

namespace headless {

} // namespace headless
} // namespace mui
