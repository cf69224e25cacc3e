/*
 * Picks the shared point editor for an object kind, binds it to the asking object and plugs that
 * lookup into the model as its edit-tool hook.
 */
#include "tools/EditorHook.h"

#include "model/ModelHooks.h"
#include "tools/ArcObjectTool.h"
#include "tools/BezierObjectTool.h"
#include "tools/LineObjectTool.h"
#include "tools/PolygonObjectTool.h"

namespace {

ObjectTool* EditorOfKind(int32_t editorKind)
{
    switch (editorKind) {
    case EDITOR_POLYGON: return PolygonObjectTool::Shared();
    case EDITOR_BEZIER: return BezierObjectTool::Shared();
    case EDITOR_ARC: return ArcObjectTool::Shared();
    case EDITOR_LINE: return LineObjectTool::Shared();
    default: return ObjectTool::Shared();
    }
}

} // namespace

ObjectTool* SharedEditTool(int32_t editorKind, GL_Object* obj)
{
    ObjectTool* editor = EditorOfKind(editorKind);
    // Two objects of one kind get the same editor, so this call takes it over from the earlier
    // one.
    editor->SetObject(obj);
    return editor;
}

void RegisterEditorHook()
{
    SetEditToolHook(&SharedEditTool);
}
