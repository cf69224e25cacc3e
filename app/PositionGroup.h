#pragma once

#include <cstddef>

#include "platform/Mui.h"

// PositionGroup (class "PositionGroup" on Group.mui): the pointer position of
// a drawing window in millimetres, "X: [x] mm Y: [y] mm". The canvas's
// window feeds it by notification with the address of the canvas's x and y
// after every event (the caught point when snapping caught one).
//
// MUIM_PositionGroup_SetX (double* x), MUIM_PositionGroup_SetY (double* y):
// the field shows the number with two decimals. A null pointer is ignored.

// Room for any "%.2f" the fields can hold (they show at most 12 characters).
constexpr int POSITIONGROUP_TEXT_SIZE = 32;

struct PositionGroupData {
    Object* xField;
    Object* yField;
    char xText[POSITIONGROUP_TEXT_SIZE];
    char yText[POSITIONGROUP_TEXT_SIZE];
};

struct MUIP_PositionGroup_SetCoordinate {
    IPTR MethodID;
    const double* value;
};

// The text a field shows for a coordinate in millimetres ("12.35" for
// 12.345); written into buffer of size bytes.
void FormatPosition(double millimetres, char* buffer, size_t size);

// Makes the class; registered as "PositionGroup" (app/ClassTable.h).
MUI_CustomClass* CreatePositionGroupClass();
