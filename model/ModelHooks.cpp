#include "model/ModelHooks.h"

namespace {
TextLookupFn textLookup = nullptr;
EditToolFn editToolHook = nullptr;
PropertiesGroupFn propertiesGroupHook = nullptr;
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
