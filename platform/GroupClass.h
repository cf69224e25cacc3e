// Group.mui's instance record, shared with its built-in subclasses
// (Register, Virtgroup, Scrollgroup, Radio's rows ...). Private to the layer.
#pragma once

#include "platform/MuiInternal.h"

#include <string>
#include <vector>

namespace mui {
namespace internal {

struct GroupData {
    bool horiz = false;
    LONG columns = 0;
    LONG rows = 0;
    bool pageMode = false;
    LONG activePage = 0;
    bool sameSize = false;
    bool sameWidth = false;
    bool sameHeight = false;
    LONG hspacing = 2;
    LONG vspacing = 2;
    int topReserve = 0;       // room above the children (the register's tabs)
    int rightReserve = 0;     // room right of and below the children (a scroll group's scrollers)
    int bottomReserve = 0;
    bool isVirtual = false;   // children keep their default size and scroll
    bool fitsWidth = false;   // virtual, but never scrolled sideways: as wide as its children need
    LONG virtLeft = 0;
    LONG virtTop = 0;
};

GroupData* GroupOf(Object* obj);   // null for objects that are no group
void GroupLayoutChildren(Object* group);

void WindowBeginChange(Object* windowObject);
void WindowEndChange(Object* windowObject);

} // namespace internal
} // namespace mui
