#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

struct BitMap;

// One row of the dash list: the lengths and the preview shown for them.
struct DashPattern {
    static constexpr int kMaxValues = 100;
    // Lengths a pattern may hold before its two closing zeros.
    static constexpr int kMaxLengths = kMaxValues - 2;

    // Dash and gap lengths alternately, starting with a dash, in line
    // widths; ended by 0.0 (only the 0.0 for the solid line).
    double values[kMaxValues];
    APTR listImage;
    BitMap* previewBitmap;
    int32_t previewWidth;
    Object* previewObject;
};

// Method messages; every word is IPTR wide.
struct MUIP_DashList_Load {
    IPTR MethodID;
    const char* fileName;
};
struct MUIP_DashList_GetPattern {
    IPTR MethodID;
    IPTR index;
};

struct DashListData {
    static constexpr int32_t kMaxPatterns = 200;

    DashPattern* patterns; // kMaxPatterns entries; row i of the list is entry i
    int32_t count;         // entries in use: the solid line and those read
};

// The list of dash patterns on the line style page. Entry 0 is the solid
// line; the others are read once, at creation, from "PROGDIR:linepattern":
// white-space separated numbers, each pattern ended by a 0, for example
//     3 1 0
//     4 1 1 1 0
// Each row shows a small picture of its pattern. Made through the class
// registry (superclass List).
//
//     nnset(list, MUIA_DashList_Pattern, style.dashes);  // select the matching row
//     const double* lengths = (const double*)DoMethod(list, MUIM_DashList_GetPattern, index);
class DashList {
public:
    static MUI_CustomClass* CreateClass();

    static constexpr LONG kPreviewWidth = 200;
    static constexpr LONG kPreviewHeight = 13;
    // Pixels of the preview per unit of length.
    static constexpr double kPixelsPerUnit = 6.0;

    // Reads the patterns of a pattern file's text into patterns[count] and
    // on; answers the new count. Never reads past text + size nor writes
    // past the last entry: patterns beyond the last entry and lengths beyond
    // kMaxLengths are ignored, and so are tokens that are not a finite
    // number.
    static int32_t ParsePatterns(const char* text, size_t size, DashPattern* patterns, int32_t count);

    // Draws the preview of a 0.0-ended pattern into a bitmap of the preview's
    // size: pen 1 bars in rows 4 to 9 on pen 0. An empty pattern is solid.
    static void DrawPreview(BitMap* bitmap, const double* values);

    // Index of the first entry whose lengths equal the 0.0-ended pattern,
    // else the last entry.
    static int32_t FindPattern(const DashListData* d, const double* pattern);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Dispose(IClass* cl, Object* obj, Msg msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Get(IClass* cl, Object* obj, opGet* msg);
    static IPTR Display(DashListData* d, MUIP_List_Display* msg);
    static void Load(Object* obj, DashListData* d, const char* fileName);
    static bool AddRow(Object* obj, DashPattern& entry);
};
