#pragma once

#include <cstdint>

class GL_Object;
class ObjectTool;

// Connects the model's GL_Object::GetEditTool to the point editors: after
// this, every object hands out the shared editor of its kind, bound to it.
// The application calls it once at start-up; tests call it before they ask
// objects for editors. Calling it again changes nothing.
void RegisterEditorHook();

// The shared editor of an EditorKind (model/ModelHooks.h) bound to obj; the
// plain editor for a kind that has no editor of its own. Never null.
ObjectTool* SharedEditTool(int32_t editorKind, GL_Object* obj);
