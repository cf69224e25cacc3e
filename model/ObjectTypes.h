#pragma once

#include <cstdint>

// Type ids answered by GL_Object::GetType.
enum ObjectType : int32_t {
    OBJTYPE_NONE = 0,
    OBJTYPE_PROJECT = 1,
    OBJTYPE_LAYER = 2,
    OBJTYPE_NET = 3,
    OBJTYPE_COMPOUND = 4,
    OBJTYPE_PATH = 5,
    OBJTYPE_RECTANGLE = 6,
    OBJTYPE_CIRCLE = 7,
    OBJTYPE_ELLIPSE = 8,
    OBJTYPE_ARC = 9,
    OBJTYPE_POLYGON = 10,
    OBJTYPE_REGPOLY = 11,
    OBJTYPE_BEZIER = 12,
    OBJTYPE_SPLINE = 13,
    OBJTYPE_LINE = 14,
    OBJTYPE_CONSTRUCTION = 15,
    OBJTYPE_TEXTTOKEN = 101,
    OBJTYPE_TEXTLINE = 103,
    OBJTYPE_SELECTION = 1000,
};

// Answered by GL_Object::GetKind; searches descend into kinds with bit 2 set.
enum ObjectKind : int32_t {
    OBJKIND_SINGLE = 1,
    OBJKIND_LIST = 2,
};

// Bits of the flags word of every object.
enum ObjectFlags : uint32_t {
    OBJFLAG_BUILDING = 0x1,
    OBJFLAG_TEXTCURSOR = 0x2,
    OBJFLAG_SELECTED = 0x4,
    OBJFLAG_NOLIST = 0x8,
    OBJFLAG_PATHMEMBER = 0x10,
    OBJFLAG_DEFAULTLAYER = 0x10000000,
};

// Answers of GL_Object::GetAttributeLock.
enum AttributeLock : int32_t {
    ATTRLOCK_NONE = 0,
    ATTRLOCK_CONTAINER = 1,
    ATTRLOCK_MERGE = 2,
    ATTRLOCK_PATH = 4,
};

// Resize modes asked of GL_Object::NeedsUniformScale.
enum ResizeMode : int32_t {
    RESIZE_AXES = 1,
    RESIZE_PROPORTIONAL = 2,
};
