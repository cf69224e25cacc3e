#pragma once

#include "tools/ModifyTool.h"

// The point editor an object hands out (GL_Object::GetEditTool). The plain
// ObjectTool edits nothing; it serves every object without points of its own
// to move. Point editors derive from it (tools/PointEditor.h).
//
// Editors exist once per class and serve every object of their classes in
// every canvas: GetEditTool binds the shared editor to the asking object
// each time (SetObject), so whatever an editor remembers belongs to the
// object it was bound to last.
class ObjectTool : public ModifyTool {
public:
    // The one plain editor, made on first use and kept for the program's life.
    static ObjectTool* Shared();

    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object) override;

    // Appends the editor's items to the edit tool's context menu.
    virtual void AddMenuItems(Object* menu);
    // One of the editor's items was chosen.
    virtual void MenuChoice(Object* item);
    // Nothing calls it; kept so that every editor answers the same calls.
    virtual void OptionChanged(int32_t index);
    // Binds the editor to an object; the plain editor ignores it.
    virtual void SetObject(GL_Object* object);
};
