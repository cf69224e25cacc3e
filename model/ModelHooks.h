#pragma once

#include <cstdint>

class GL_Object;
class ObjectTool;
struct Object;

// The narrow hooks through which the model reaches the GUI without depending
// on it. The GUI side registers its functions once at start-up; until then
// (and in tests that register nothing) every query answers its neutral
// value: an empty text, no editor, no properties group.

// Point editors handed out by GL_Object::GetEditTool, one shared instance of
// each kind for the whole program.
enum EditorKind : int32_t {
    EDITOR_PLAIN = 0,   // the plain ObjectTool: edits nothing
    EDITOR_POLYGON = 1, // PolygonObjectTool: polygons and splines
    EDITOR_BEZIER = 2,  // BezierObjectTool
    EDITOR_ARC = 3,     // ArcObjectTool
    EDITOR_LINE = 4,    // LineObjectTool (exists, but no object hands it out)
    EDITOR_TEXT = 5,    // the text editor of text objects
};

// (1) User-visible text for a catalog id; the catalog lives in the app.
using TextLookupFn = const char* (*)(int32_t catalogId);
// (2) The shared editor of a kind, already bound to obj through its
// ObjectTool::SetObject.
using EditToolFn = ObjectTool* (*)(int32_t editorKind, GL_Object* obj);
// (3) The extra group of properties an object shows in the object window.
using PropertiesGroupFn = Object* (*)(GL_Object* obj);

// (4) Edit marks drawn straight into a canvas window on top of the picture
// (the window overlays): the handle cross centred on a pixel position, and
// the guide line from an arc's centre to its end point. Pixel positions are
// relative to the canvas's inner area.
using HandleCrossFn = void (*)(Object* display, int32_t x, int32_t y);
using GuideLineFn = void (*)(Object* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Registering null removes a hook.
void SetTextLookupHook(TextLookupFn fn);
void SetEditToolHook(EditToolFn fn);
void SetPropertiesGroupHook(PropertiesGroupFn fn);
void SetOverlayHooks(HandleCrossFn cross, GuideLineFn guide);

// The text of a catalog id, or "" without a registered lookup (never null).
const char* LookupText(int32_t catalogId);
// The bound editor of that kind, or null without a registered hook.
ObjectTool* LookupEditTool(int32_t editorKind, GL_Object* obj);
// The properties group of obj, or null without a registered hook.
Object* LookupPropertiesGroup(GL_Object* obj);
// Draw through the overlay hooks; nothing without them.
void DrawHandleCrossHook(Object* display, int32_t x, int32_t y);
void DrawGuideLineHook(Object* display, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
