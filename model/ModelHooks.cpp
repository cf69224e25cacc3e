/*
 * Each hook is one file-local pointer that starts null. A setter overwrites it, so the latest
 * registration counts, and the matching call tests it before use.
 */
#include "model/ModelHooks.h"

namespace {
TextLookupFn textLookup = nullptr;
EditToolFn editToolHook = nullptr;
PropertiesGroupFn propertiesGroupHook = nullptr;
HandleCrossFn handleCrossHook = nullptr;
GuideLineFn guideLineHook = nullptr;
} // namespace

void SetTextLookupHook(TextLookupFn fn)
{
    textLookup = fn;
}

void SetEditToolHook(EditToolFn fn)
{
    editToolHook = fn;
}

void SetPropertiesGroupHook(PropertiesGroupFn fn)
{
    propertiesGroupHook = fn;
}

const char* LookupText(int32_t catalogId)
{
    if (!textLookup)
        return "";
    const char* text = textLookup(catalogId);
    // A null from the registered lookup also becomes an empty text, so callers can use the result
    // unchecked.
    return text ? text : "";
}

ObjectTool* LookupEditTool(int32_t editorKind, GL_Object* obj)
{
    return editToolHook ? editToolHook(editorKind, obj) : nullptr;
}

Object* LookupPropertiesGroup(GL_Object* obj)
{
    return propertiesGroupHook ? propertiesGroupHook(obj) : nullptr;
}

void SetOverlayHooks(HandleCrossFn cross, GuideLineFn guide)
{
    // Both pointers are replaced together, so a null for one removes it even when only the other
    // should change.
    handleCrossHook = cross;
    guideLineHook = guide;
}

void DrawHandleCrossHook(Object* display, int32_t x, int32_t y)
{
    if (handleCrossHook)
        handleCrossHook(display, x, y);
}

void DrawGuideLineHook(Object* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (guideLineHook)
        guideLineHook(display, x1, y1, x2, y2);
}
