#pragma once

#include <cstdint>

class GL_Object;

enum ToolResultFlags : uint32_t {
    TOOLRES_CREATED = 0x01,
    TOOLRES_REDRAW = 0x02,
    TOOLRES_CHANGED = 0x04,
    TOOLRES_DISCARD = 0x08,
    TOOLRES_SNAPMASK = 0x10,
    TOOLRES_REDRAW_OBJECT = 0x20,
    TOOLRES_REDRAW_ALL = 0x40,
    TOOLRES_CONSTRUCTION = 0x80,
};

// What a tool asks of the canvas: flags and one value, the object concerned
// or, with TOOLRES_SNAPMASK, the snap kind mask.
struct ToolResult {
    uint32_t flags = 0;
    uintptr_t value = 0;

    GL_Object* object() const { return reinterpret_cast<GL_Object*>(value); }
    static ToolResult With(uint32_t f, GL_Object* o = nullptr) { return {f, reinterpret_cast<uintptr_t>(o)}; }
    static ToolResult Mask(uint32_t kindMask) { return {TOOLRES_SNAPMASK, kindMask}; }
};
