#include "tools/DisplayTools.h"

#include "tools/BaseTool.h"
#include "tools/RectangleTool.h"

namespace {

BaseTool* MakeRectangleTool()
{
    return new RectangleTool;
}

// Constant-initialised, so a registration made from any static initialiser
// finds the table ready.
ToolFactory factories[DISPLAY_LAST_TOOL + 1] = {
    nullptr,            // no tool has index 0
    &MakeRectangleTool, // TOOLINDEX_RECTANGLE
};

bool IsToolIndex(int32_t index)
{
    return index >= DISPLAY_FIRST_TOOL && index <= DISPLAY_LAST_TOOL;
}

} // namespace

bool RegisterToolFactory(int32_t index, ToolFactory factory)
{
    if (!IsToolIndex(index))
        return false;
    factories[index] = factory;
    return true;
}

ToolFactory FindToolFactory(int32_t index)
{
    return IsToolIndex(index) ? factories[index] : nullptr;
}

bool IsToolAvailable(int32_t index)
{
    return FindToolFactory(index) != nullptr;
}

BaseTool* MakeTool(int32_t index)
{
    ToolFactory factory = FindToolFactory(index);
    return factory ? factory() : nullptr;
}
