#include "tools/CompoundTool.h"

#include <vector>

#include "ui/PrivateIds.h"
#include "model/GL_Compound.h"
#include "model/GL_Path.h"
#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "tools/OptionBar.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"

namespace {

bool IsUsable(const SnapCandidate* caught)
{
    return caught && caught->kind != 0 && caught->owner;
}

bool IsOpenEnd(const SnapCandidate* candidate)
{
    return candidate->kind == SNAPKIND_POINT && (candidate->flags & (CANDFLAG_OPEN_START | CANDFLAG_OPEN_END)) != 0;
}

// A group or path passes its members' points off as its own; such an end
// is no free end of an object standing in a layer.
bool ComesFromMember(const SnapCandidate* candidate)
{
    return candidate->engine && candidate->engine->GetCatchOwner();
}

// Takes the object out of the list that holds it; it is not deleted.
void TakeOut(GL_Object* object)
{
    static_cast<GL_List*>(object->GetParent())->Remove(object);
}

} // namespace

OptionBar& CompoundTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("compound", true),
        OptionButton::Radio("path"),
    };
    return *bar;
}

CompoundTool::CompoundTool(Object* ownerCanvas) : canvas(ownerCanvas) {}

// The chosen objects belong to the drawing; only the unfinished path is the
// tool's own.
CompoundTool::~CompoundTool()
{
    OptionBar::Forget(this);
    delete path;
}

// The bar is shared with the other canvases and may show path mode; the
// tool takes up what the bar shows, so that what the user sees is what the
// clicks do.
ToolResult CompoundTool::Activate(Object* activeCanvas)
{
    OptionBar& bar = Options();
    bar.Show(this, activeCanvas);
    if (activeCanvas)
        canvas = activeCanvas;
    chosen.RemoveAll();
    StartNewPath();
    const int32_t shown = bar.SelectedIn(1);
    mode = shown != 0 ? shown : MODE_COMPOUND;
    return ToolResult::Mask(KINDMASK_NO_GRID);
}

// The canvas shows the drawing again when a path preview was on it: the
// abandoned path is in no layer, so nothing else would wipe it.
ToolResult CompoundTool::Break(Object* breakingCanvas)
{
    return Abandon(breakingCanvas) ? ToolResult::With(TOOLRES_REDRAW) : ToolResult{};
}

Object* CompoundTool::BuildContextMenu()
{
    if (mode == MODE_PATH) {
        if (path->IsEmpty())
            return nullptr;
        Object* menu = NewToolMenu(CATALOG_MENU_PATH);
        AddMenuItem(menu, CATALOG_END_PATH, MENUID_END_PATH);
        AddMenuItem(menu, CATALOG_CLOSE_PATH, MENUID_CLOSE_PATH);
        return menu;
    }
    if (chosen.IsEmpty())
        return nullptr;
    Object* menu = NewToolMenu(CATALOG_MENU_COMPOUND);
    AddMenuItem(menu, CATALOG_COMPOUND, MENUID_COMPOUND);
    return menu;
}

void CompoundTool::MenuChoice(Object* item)
{
    switch (MenuItemCode(item)) {
    case MENUID_COMPOUND: MakeGroup(); break;
    case MENUID_END_PATH: FinishPath(); break;
    case MENUID_CLOSE_PATH:
        if (!path->IsEmpty()) {
            path->SetClosed(1);
            FinishPath();
        }
        break;
    default: break;
    }
}

void CompoundTool::OptionChanged(int32_t index)
{
    if (Abandon(canvas))
        RefreshCanvas();
    mode = index;
}

// Path mode catches only free ends: those of unused objects, and the path's
// own start, which closes it. An end of a used object merely level with the
// start or plumb below it is no place to close at.
void CompoundTool::FilterCandidate(SnapCandidate* candidate)
{
    if (!candidate || mode != MODE_PATH)
        return;
    const bool keep = IsOpenEnd(candidate) && !ComesFromMember(candidate) &&
                      (!chosen.Contains(candidate->owner, 0) || IsPathStart(*candidate));
    if (!keep)
        candidate->kind = 0;
}

ToolResult CompoundTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    if (!event)
        return {};
    if (mode == MODE_PATH)
        return InputPath(event, caught);
    if (IsClick(event) && IsUsable(caught))
        Toggle(caught->owner);
    return {};
}

GL_Object* CompoundTool::GetObject()
{
    return nullptr;
}

void CompoundTool::Forget(GL_Object* gone)
{
    const std::vector<GL_Object*> held(chosen.GetChildren().begin(), chosen.GetChildren().end());
    for (GL_Object* object : held) {
        if (!object->IsWithin(gone))
            continue;
        chosen.Remove(object);
        path->Remove(object);
    }
}

bool CompoundTool::IsPathStart(const SnapCandidate& candidate) const
{
    return candidate.x == pathStart.x && candidate.y == pathStart.y;
}

ToolResult CompoundTool::InputPath(ToolEvent* event, SnapCandidate* caught)
{
    if (IsMove(event) && !path->IsEmpty()) {
        path->SetPreviewEnd(event->x, event->y);
        return ToolResult::With(TOOLRES_CHANGED, path);
    }
    if (!IsClick(event) || !IsUsable(caught))
        return {};
    ToolResult result;
    // The first click lays the whole drawing below the growing path.
    if (path->IsEmpty()) {
        pathStart = {caught->x, caught->y};
        result = ToolResult::With(TOOLRES_REDRAW_ALL);
    }
    GL_Object* object = caught->owner;
    if (!chosen.Contains(object, 0)) {
        if (AppendSegment(object, caught->flags))
            chosen.Add(object);
    } else if (IsPathStart(*caught)) {
        path->SetClosed(1);
        FinishPath();
    }
    return result;
}

// The segments leave their containers only now, when the path takes them;
// an object taken out of the drawing meanwhile stays out, and a path left
// without segments is not added.
void CompoundTool::FinishPath()
{
    GL_Project* project = CanvasProject();
    if (!project || path->IsEmpty()) {
        if (Abandon(canvas))
            RefreshCanvas();
        return;
    }
    for (GL_Object* object : chosen.GetChildren()) {
        if (project->IsInDrawing(object))
            TakeOut(object);
        else
            path->Remove(object);
    }
    chosen.RemoveAll();
    if (path->IsEmpty()) {
        Abandon(canvas);
        RefreshCanvas();
        return;
    }
    GL_Path* finished = path;
    finished->AdoptSegments();
    finished->SetCollecting(0);
    path = nullptr;
    StartNewPath();
    project->GetActiveLayer()->Add(finished);
    ShowResult(project, finished);
}

void CompoundTool::Toggle(GL_Object* object)
{
    if (chosen.Contains(object, 0))
        chosen.Remove(object);
    else
        chosen.Add(object);
    Frame(chosen.IsEmpty() ? nullptr : &chosen);
}

// The group holds copies; the chosen objects leave their containers. One
// that was taken out of the drawing while chosen is not brought back, and
// neither is the member of a chosen group, which went with its group.
void CompoundTool::MakeGroup()
{
    GL_Project* project = CanvasProject();
    GL_Compound* group = project ? new GL_Compound : nullptr;
    if (group) {
        for (GL_Object* object : chosen.GetChildren()) {
            if (!project->IsInDrawing(object))
                continue;
            GL_Object* copy = object->Duplicate();
            TakeOut(object);
            group->Add(copy);
        }
    }
    chosen.RemoveAll();
    Frame(nullptr);
    if (!group)
        return;
    if (group->IsEmpty()) {
        delete group;
        return;
    }
    project->GetActiveLayer()->Add(group);
    ShowResult(project, group);
}

bool CompoundTool::AppendSegment(GL_Object* object, uint32_t candidateFlags)
{
    // A path or group never becomes a segment: its own segments would be
    // written inside the new path's outline.
    if (object->GetKind() & OBJKIND_LIST)
        return false;
    if (candidateFlags & CANDFLAG_OPEN_START) {
        if (!object->GetLastPoint())
            return false;
    } else if (candidateFlags & CANDFLAG_OPEN_END) {
        if (!object->Reverse() || !object->GetLastPoint())
            return false;
    } else {
        return false;
    }
    path->Add(object);
    return true;
}

bool CompoundTool::Abandon(Object* onCanvas)
{
    const bool previewShown = !path->IsEmpty();
    chosen.RemoveAll();
    StartNewPath();
    if (onCanvas)
        SetAttrs(onCanvas, MUIA_Display_Object, static_cast<GL_Object*>(nullptr), MUIA_Display_FramedObject,
                 static_cast<GL_Object*>(nullptr), TAG_DONE);
    return previewShown;
}

// The path under construction is the tool's alone until it is finished, so
// an unfinished one is emptied and used again rather than replaced: the
// position panel may still show it from the last move.
void CompoundTool::StartNewPath()
{
    if (!path)
        path = new GL_Path;
    path->RemoveAll();
    path->SetClosed(0);
    path->SetCollecting(1);
}

// The object tree is rebuilt, the new object becomes the canvas's current
// one, and the drawing is shown again without the replaced objects.
void CompoundTool::ShowResult(GL_Project* project, GL_Object* made)
{
    if (!canvas)
        return;
    if (Object* app = MUI_ApplicationOf(canvas))
        DoMethod(app, MUIM_ObjectWindow_RefreshTree, project);
    SetAttrs(canvas, MUIA_Display_Object, made, MUIA_Display_FramedObject, static_cast<GL_Object*>(nullptr),
             TAG_DONE);
    RefreshCanvas();
}

void CompoundTool::Frame(GL_Object* object)
{
    if (canvas)
        SetAttrs(canvas, MUIA_Display_FramedObject, object, TAG_DONE);
}

void CompoundTool::RefreshCanvas()
{
    if (canvas)
        DoMethod(canvas, MUIM_Display_Refresh);
}

GL_Project* CompoundTool::CanvasProject() const
{
    return canvas ? reinterpret_cast<GL_Project*>(XGET(canvas, MUIA_Display_Project)) : nullptr;
}
