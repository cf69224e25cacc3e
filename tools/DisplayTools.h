#pragma once

#include <cstdint>

class BaseTool;

// The tools a canvas makes for itself, by tool index (TOOLINDEX_RECTANGLE 1
// ... TOOLINDEX_ALIGN 10, tools/BaseTool.h). Each index has a factory or
// none; a canvas made while an index has none keeps that slot empty, and the
// drawing window disables the button of an index that is not available.
//
// The rectangle tool is there from the start. Any other tool plugs in by
// registering its factory once at start-up, before the first canvas is
// made, without any change to the canvas:
//     RegisterToolFactory(TOOLINDEX_LINE, [] () -> BaseTool* { return new LineTool; });

constexpr int32_t DISPLAY_FIRST_TOOL = 1;
constexpr int32_t DISPLAY_LAST_TOOL = 10;

// Makes a new tool; the canvas owns and deletes it.
using ToolFactory = BaseTool* (*)();

// Installs (or, with null, removes) the factory of index; false for an
// index outside 1 ... 10.
bool RegisterToolFactory(int32_t index, ToolFactory factory);
// The factory of index, null when there is none or the index is no tool.
ToolFactory FindToolFactory(int32_t index);
bool IsToolAvailable(int32_t index);
// A new tool of index, or null when none is available.
BaseTool* MakeTool(int32_t index);
