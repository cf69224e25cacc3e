#include "tools/EditTool.h"

#include "model/GL_Compound.h"
#include "model/GL_Object.h"
#include "model/SnapEngine.h"
#include "platform/Intuition.h"
#include "platform/Mui.h"
#include "tools/MoveTool.h"
#include "tools/ObjectTool.h"
#include "tools/OptionBar.h"
#include "tools/PointEditor.h"
#include "tools/RotateTool.h"
#include "tools/SizeTool.h"
#include "tools/ToolInput.h"
#include "tools/ToolMenu.h"
#include "ui/PrivateIds.h"

namespace {

bool IsCornerHandle(const SnapCandidate& c)
{
    if (c.kind != SNAPKIND_HANDLE)
        return false;
    switch (c.id) {
    case HANDLE_TOP_LEFT:
    case HANDLE_TOP_RIGHT:
    case HANDLE_BOTTOM_LEFT:
    case HANDLE_BOTTOM_RIGHT: return true;
    default: return false;
    }
}

// The candidate of the event, or without one an empty candidate at the
// event point.
SnapCandidate CurrentCandidate(const ToolEvent* event, const SnapCandidate* caught)
{
    if (caught)
        return *caught;
    SnapCandidate none;
    none.x = event->x;
    none.y = event->y;
    return none;
}

} // namespace

OptionBar& EditTool::Options()
{
    static OptionBar* const bar = new OptionBar{
        OptionButton::Radio("move"),   OptionButton::Radio("xsize"),  OptionButton::Radio("ysize"),
        OptionButton::Radio("xysize"), OptionButton::Radio("xyrsize"), OptionButton::Radio("rotate"),
        OptionButton::Radio("point"),  OptionButton::Radio("clone"),
    };
    return *bar;
}

EditTool::EditTool()
    : moveTool(std::make_unique<MoveTool>()), sizeTool(std::make_unique<SizeTool>()),
      rotateTool(std::make_unique<RotateTool>())
{
}

// The selected object belongs to the drawing, which the canvas disposes of
// on its own; only the saved copy is the tool's.
EditTool::~EditTool()
{
    OptionBar::Forget(this);
    ReleaseSavedCopy();
}

ToolResult EditTool::Activate(Object* activeCanvas)
{
    Options().Show(this, activeCanvas);
    if (activeCanvas) {
        canvas = activeCanvas;
        engine = reinterpret_cast<SnapEngine*>(XGET(activeCanvas, MUIA_Display_SnapEngine));
        Deselect();
        hovered = nullptr;
        pointerType = 0;
        modifier = nullptr;
        phase = EDITPHASE_IDLE;
    }
    return ToolResult::Mask(KINDMASK_NO_GRID);
}

// A modification broken off gives the object back as it was when the
// modification began.
ToolResult EditTool::Break(Object* breakCanvas)
{
    (void)breakCanvas;
    if (phase == EDITPHASE_MODIFYING)
        RestoreFromSavedCopy();
    Deselect();
    hovered = nullptr;
    Frame(nullptr);
    if (modifier)
        modifier->Stop(canvas);
    modifier = nullptr;
    hoverModifier = nullptr;
    if (pointerType != 0) {
        ShowPointer(0);
        pointerType = 0;
    }
    phase = EDITPHASE_IDLE;
    return ToolResult::With(TOOLRES_REDRAW);
}

Object* EditTool::BuildContextMenu()
{
    Object* menu = NewToolMenu(CATALOG_MENU_EDIT);
    GL_Object* target = selected ? selected : hovered;
    if (!menu || !target)
        return menu;
    if (IsCornerHandle(current)) {
        menuChoice = MENUCODE_RESIZE_PROPORTIONAL;
        AddCheckItem(menu, CATALOG_RESIZE_PROPORTIONAL, MENUCODE_RESIZE_PROPORTIONAL,
                     menuChoice == MENUCODE_RESIZE_PROPORTIONAL);
        if (!target->NeedsUniformScale(RESIZE_AXES))
            AddCheckItem(menu, CATALOG_RESIZE_FREE, MENUCODE_RESIZE_FREE, menuChoice == MENUCODE_RESIZE_FREE);
        if (!target->NeedsUniformScale(RESIZE_PROPORTIONAL))
            AddCheckItem(menu, CATALOG_ROTATE, MENUCODE_ROTATE, menuChoice == MENUCODE_ROTATE);
    }
    if (ObjectTool* editor = PointEditorOf(target))
        editor->AddMenuItems(menu);
    return menu;
}

// "Break" is left to Break, which the canvas calls next and which must still
// find the running modifier to stop it.
void EditTool::MenuChoice(Object* item)
{
    const IPTR code = MenuItemCode(item);
    if (code == MENUID_BREAK)
        return;
    if (phase == EDITPHASE_MODIFYING)
        KeepModificationAsItStands();
    menuChoice = static_cast<int32_t>(code);
    modifier = nullptr;
    GL_Object* target = selected ? selected : hovered;
    if (!target)
        return;
    ModifyTool* chosen = nullptr;
    switch (code) {
    case MENUCODE_RESIZE_FREE:
        sizeTool->SetMode(SIZEMODE_FREE);
        chosen = sizeTool.get();
        break;
    case MENUCODE_RESIZE_PROPORTIONAL:
        sizeTool->SetMode(SIZEMODE_PROPORTIONAL);
        chosen = sizeTool.get();
        break;
    case MENUCODE_ROTATE: chosen = rotateTool.get(); break;
    default:
        if (ObjectTool* editor = PointEditorOf(target)) {
            editor->MenuChoice(item);
            // A deleted point is done with; what the editor would grab next
            // is another point, which the user did not ask to move.
            if (code == PointEditor::CODE_DELETE_POINT) {
                target->MarkModified();
                if (target == selected)
                    TakeSavedCopy();
                return;
            }
            chosen = editor;
        }
        break;
    }
    if (!chosen)
        return;
    Frame(nullptr);
    // The modification starts where the menu was opened when that was on the
    // object itself.
    if (current.kind != 0 && current.owner == target)
        grabbed = current;
    StartModifier(chosen);
}

void EditTool::OptionChanged(int32_t index)
{
    ModifyTool* chosen = nullptr;
    switch (index) {
    case OPTION_MOVE: chosen = moveTool.get(); break;
    case OPTION_XSIZE: sizeTool->SetMode(SIZEMODE_X); chosen = sizeTool.get(); break;
    case OPTION_YSIZE: sizeTool->SetMode(SIZEMODE_Y); chosen = sizeTool.get(); break;
    case OPTION_XYSIZE: sizeTool->SetMode(SIZEMODE_FREE); chosen = sizeTool.get(); break;
    case OPTION_XYRSIZE: sizeTool->SetMode(SIZEMODE_PROPORTIONAL); chosen = sizeTool.get(); break;
    case OPTION_ROTATE: chosen = rotateTool.get(); break;
    default: break;
    }
    Frame(nullptr);
    if (!chosen)
        return;
    if (phase == EDITPHASE_MODIFYING)
        KeepModificationAsItStands();
    modifier = chosen;
    StepPhase(EDITPHASE_MODIFIER);
}

void EditTool::FilterCandidate(SnapCandidate* candidate)
{
    if (phase != EDITPHASE_MODIFYING || !selected || !candidate || !candidate->owner ||
        !candidate->owner->IsWithin(selected))
        return;
    if (auto* editor = dynamic_cast<PointEditor*>(modifier)) {
        if (candidate->kind == SNAPKIND_POINT && candidate->id != editor->GetIndex())
            return;
    }
    candidate->kind = 0;
}

int32_t EditTool::ReorderCandidates(SnapCandidate* list, int32_t count)
{
    (void)list;
    if (phase == EDITPHASE_MODIFYING)
        return count;
    if (SnapEngine* e = Engine()) {
        e->BringKindToFront(SNAPKIND_HANDLE);
        if (selected)
            e->BringOwnerToFront(selected);
    }
    return count;
}

ToolResult EditTool::HandleInput(ToolEvent* event, SnapCandidate* caught)
{
    hoverModifier = nullptr;
    if (!event)
        return {};
    current = CurrentCandidate(event, caught);
    if (event->eventClass != IDCMP_MOUSEBUTTONS && event->eventClass != IDCMP_MOUSEMOVE)
        return {};
    if (phase == EDITPHASE_MODIFYING)
        return ModifyStep(event, caught);

    UpdatePointer(event, caught);
    if (hoverModifier && IsClick(event))
        return GrabHovered(event, caught);
    if (phase == EDITPHASE_IDLE || phase == EDITPHASE_MODIFIER)
        return HandleSelection(event, caught);
    if (phase == EDITPHASE_PICKED && IsClick(event))
        return PickInPhase(caught);
    return {};
}

// Only clicks and moves take a step: a button release or another button
// leaves the object as the last step made it.
ToolResult EditTool::ModifyStep(ToolEvent* event, SnapCandidate* caught)
{
    if (!IsClick(event) && !IsMove(event))
        return {};
    if (!modifier || !selected) {
        phase = EDITPHASE_IDLE;
        return ToolResult::With(TOOLRES_REDRAW);
    }
    RestoreFromSavedCopy();
    const uint32_t flags = modifier->Input(event, caught, selected);
    if (flags & MODIFY_FINISHED) {
        selected->MarkModified();
        Deselect();
        hoverModifier = nullptr;
        modifier = nullptr;
        phase = EDITPHASE_IDLE;
        Options().Clear();
        return ToolResult::With(TOOLRES_REDRAW);
    }
    // The drawing around the object is prepared once; every further step
    // renders only the object again.
    ToolResult result = ToolResult::With(TOOLRES_CHANGED, selected);
    if (!layersPrepared) {
        result.flags |= TOOLRES_REDRAW_OBJECT;
        layersPrepared = true;
    }
    return result;
}

// A click on a handle or a point starts its modification at once. It works
// on the object the handle or point belongs to, which becomes the selected
// one, so that the steps and the editor concern the same object.
ToolResult EditTool::GrabHovered(ToolEvent* event, SnapCandidate* caught)
{
    GL_Object* owner = caught ? caught->owner : nullptr;
    if (owner && owner != selected) {
        Select(owner);
        hovered = nullptr;
    }
    if (hoverModifier == sizeTool.get())
        sizeTool->SetMode(hoverSizeMode);
    modifier = hoverModifier;
    Frame(nullptr);
    grabbed = current;
    referencePoint = caught ? Point{caught->x, caught->y} : Point{event->x, event->y};
    SetupModifierPoints();
    StartModifier(modifier);
    return ToolResult::With(TOOLRES_REDRAW_OBJECT, selected);
}

// A click elsewhere while an object is picked picks another object or, on
// nothing, none.
ToolResult EditTool::PickInPhase(SnapCandidate* caught)
{
    GL_Object* owner = caught ? caught->owner : nullptr;
    if (owner == selected)
        return {};
    Deselect();
    if (!owner || caught->kind == SNAPKIND_GRID) {
        phase = EDITPHASE_IDLE;
    } else {
        Select(owner);
        grabbed = *caught;
    }
    Frame(selected);
    return ToolResult::With(TOOLRES_REDRAW);
}

GL_Object* EditTool::GetObject()
{
    return selected;
}

// The object window picked an object. A modification under way is kept as
// it stands; the new object has not been grabbed anywhere yet.
ToolResult EditTool::SetObject(GL_Object* object)
{
    if (phase == EDITPHASE_MODIFYING) {
        KeepModificationAsItStands();
        phase = EDITPHASE_IDLE;
    }
    Deselect();
    hovered = nullptr;
    grabbed = SnapCandidate{};
    if (object)
        Select(object);
    Frame(selected);
    if (!selected)
        return ToolResult::With(TOOLRES_REDRAW);
    return ToolResult::With(TOOLRES_REDRAW_OBJECT, selected);
}

void EditTool::Forget(GL_Object* gone)
{
    if (!gone)
        return;
    if (hovered && hovered->IsWithin(gone))
        hovered = nullptr;
    for (SnapCandidate* held : {&current, &grabbed}) {
        if (held->owner && held->owner->IsWithin(gone))
            *held = SnapCandidate{};
    }
    if (!selected || !selected->IsWithin(gone))
        return;
    if (modifier)
        modifier->Stop(canvas);
    modifier = nullptr;
    hoverModifier = nullptr;
    Deselect();
    phase = EDITPHASE_IDLE;
    Frame(nullptr);
    if (pointerType != 0) {
        ShowPointer(0);
        pointerType = 0;
    }
}

ToolResult EditTool::HandleSelection(ToolEvent* event, SnapCandidate* caught)
{
    GL_Object* owner = caught ? caught->owner : nullptr;
    if (IsClick(event)) {
        hovered = nullptr;
        if (owner && owner != selected) {
            Select(owner);
            if (!hoverModifier)
                Frame(selected);
            grabbed = *caught;
            StepPhase(EDITPHASE_PICKED);
            return ToolResult::With(TOOLRES_REDRAW_OBJECT, selected);
        }
        // With a modifier chosen, a click on the selected object itself
        // (picked in the object window, say) starts it from there.
        if (owner && owner == selected && phase == EDITPHASE_MODIFIER && modifier) {
            grabbed = *caught;
            StepPhase(EDITPHASE_PICKED);
            return ToolResult::With(TOOLRES_REDRAW_OBJECT, selected);
        }
        return {};
    }
    if (IsMove(event))
        hovered = selected ? nullptr : owner;
    return {};
}

ToolResult EditTool::UpdatePointer(ToolEvent* event, SnapCandidate* caught)
{
    int32_t type = POINTERTYPE_NORMAL;
    GL_Object* owner = caught ? caught->owner : nullptr;
    if (owner && caught->kind == SNAPKIND_HANDLE) {
        const bool uniformOnly = owner->NeedsUniformScale(RESIZE_AXES) != 0;
        switch (caught->id) {
        case HANDLE_TOP_LEFT:
        case HANDLE_BOTTOM_RIGHT:
            type = POINTERTYPE_RESIZE_DIAGONAL_FALLING;
            hoverModifier = sizeTool.get();
            hoverSizeMode = SIZEMODE_PROPORTIONAL;
            break;
        case HANDLE_TOP_RIGHT:
        case HANDLE_BOTTOM_LEFT:
            type = POINTERTYPE_RESIZE_DIAGONAL_RISING;
            hoverModifier = sizeTool.get();
            hoverSizeMode = SIZEMODE_PROPORTIONAL;
            break;
        case HANDLE_TOP_MID:
        case HANDLE_BOTTOM_MID:
            type = uniformOnly ? POINTERTYPE_FORBIDDEN : POINTERTYPE_RESIZE_VERTICAL;
            hoverModifier = uniformOnly ? nullptr : sizeTool.get();
            hoverSizeMode = SIZEMODE_Y;
            break;
        case HANDLE_MID_LEFT:
        case HANDLE_MID_RIGHT:
            type = uniformOnly ? POINTERTYPE_FORBIDDEN : POINTERTYPE_RESIZE_HORIZONTAL;
            hoverModifier = uniformOnly ? nullptr : sizeTool.get();
            hoverSizeMode = SIZEMODE_X;
            break;
        case HANDLE_MID:
            type = POINTERTYPE_MOVE;
            hoverModifier = moveTool.get();
            break;
        default: break;
        }
    } else if (owner) {
        if (ObjectTool* editor = PointEditorOf(owner)) {
            const uint32_t flags = editor->Input(event, caught, owner);
            if (flags & MODIFY_HOVER) {
                type = POINTERTYPE_HANDLE;
                hoverModifier = editor;
            } else if (flags & MODIFY_GRABBED) {
                hoverModifier = editor;
            }
        }
    }
    if (type == POINTERTYPE_NORMAL) {
        if (pointerType != POINTERTYPE_NORMAL)
            ShowPointer(POINTERTYPE_NORMAL);
        pointerType = POINTERTYPE_NORMAL;
    } else if (type != pointerType) {
        pointerType = type;
        ShowPointer(type);
    }
    return {};
}

ObjectTool* EditTool::PointEditorOf(GL_Object* object)
{
    return object ? object->GetEditTool() : nullptr;
}

// An option after a pick, or a pick after an option, starts the
// modification; when it cannot start (the object was never grabbed) the
// modifier stays chosen for the next pick.
void EditTool::StepPhase(int32_t step)
{
    const bool completes = (step == EDITPHASE_MODIFIER && phase == EDITPHASE_PICKED) ||
                           (step == EDITPHASE_PICKED && phase == EDITPHASE_MODIFIER);
    if (completes && StartModifier(modifier))
        return;
    SetPhase(completes ? EDITPHASE_MODIFIER : step);
}

// The state saved for the steps is taken again here, so that whatever
// changed the object since it was picked (a panel, a point the editor just
// inserted) is kept.
bool EditTool::StartModifier(ModifyTool* chosen)
{
    modifier = chosen;
    if (hovered) {
        if (hovered != selected)
            Select(hovered);
        hovered = nullptr;
    }
    if (!selected || !modifier)
        return false;
    Frame(nullptr);
    if (grabbed.kind == 0)
        return false;
    referencePoint = {grabbed.x, grabbed.y};
    SetupModifierPoints();
    TakeSavedCopy();
    layersPrepared = false;
    phase = EDITPHASE_MODIFYING;
    modifier->Start(canvas);
    return true;
}

void EditTool::SetupModifierPoints()
{
    if (!selected || !modifier)
        return;
    const Point p1 = selected->GetP1();
    const Point p2 = selected->GetP2();
    const Point c = selected->GetCentre();
    modifier->SetStartPoint(referencePoint);
    if (grabbed.owner == selected && current.kind == SNAPKIND_HANDLE) {
        switch (current.id) {
        case HANDLE_TOP_LEFT: modifier->SetEndPoint(p2); return;
        case HANDLE_BOTTOM_RIGHT: modifier->SetEndPoint(p1); return;
        case HANDLE_TOP_RIGHT: modifier->SetEndPoint({p1.x, p2.y}); return;
        case HANDLE_BOTTOM_LEFT: modifier->SetEndPoint({p2.x, p1.y}); return;
        case HANDLE_TOP_MID: modifier->SetEndPoint({c.x, p2.y}); return;
        case HANDLE_BOTTOM_MID: modifier->SetEndPoint({c.x, p1.y}); return;
        case HANDLE_MID_LEFT: modifier->SetEndPoint({p2.x, c.y}); return;
        case HANDLE_MID_RIGHT: modifier->SetEndPoint({p1.x, c.y}); return;
        case HANDLE_MID: return;
        default: break;
        }
    }
    // The box corner on the far side of the grabbed point stays in place.
    modifier->SetEndPoint({referencePoint.x < c.x ? p2.x : p1.x, referencePoint.y < c.y ? p2.y : p1.y});
}

// Another modification is chosen while one runs: the object keeps what the
// last step made of it and stays selected for the new one.
void EditTool::KeepModificationAsItStands()
{
    if (modifier)
        modifier->Stop(canvas);
    if (selected) {
        selected->MarkModified();
        TakeSavedCopy();
    }
    phase = selected ? EDITPHASE_PICKED : EDITPHASE_IDLE;
}

void EditTool::Select(GL_Object* object)
{
    Deselect();
    selected = object;
    if (!selected)
        return;
    TakeSavedCopy();
    selected->SetFlags(OBJFLAG_SELECTED);
}

void EditTool::Deselect()
{
    if (selected)
        selected->ClearFlags(OBJFLAG_SELECTED);
    selected = nullptr;
    ReleaseSavedCopy();
}

void EditTool::TakeSavedCopy()
{
    ReleaseSavedCopy();
    if (selected)
        savedCopy = selected->Duplicate();
}

// A group's or path's copy owns copies of the members too.
void EditTool::ReleaseSavedCopy()
{
    member_list::DeleteWithMembers(savedCopy);
    savedCopy = nullptr;
}

// The object keeps its own filler object (panels may hold it) and its place
// in the drawing; it is still the selected object.
void EditTool::RestoreFromSavedCopy()
{
    if (!selected || !savedCopy)
        return;
    GL_Object* parent = selected->GetParent();
    savedCopy->CopyWithFiller(selected);
    if (selected->GetParent() != parent)
        selected->SetParent(parent);
    selected->SetFlags(OBJFLAG_SELECTED);
}

void EditTool::Frame(GL_Object* object)
{
    if (canvas)
        SetAttrs(canvas, MUIA_Display_FramedObject, object, TAG_DONE);
}

void EditTool::ShowPointer(int32_t type)
{
    if (!canvas || !muiAreaData(canvas) || !muiRenderInfo(canvas))
        return;
    if (Window* window = _window(canvas))
        SetWindowPointer(window, WA_PointerType, type, TAG_DONE);
}

// The canvas makes a new engine when it loads a drawing, so the engine is
// asked for each time rather than kept from the activation.
SnapEngine* EditTool::Engine()
{
    if (canvas) {
        if (auto* e = reinterpret_cast<SnapEngine*>(XGET(canvas, MUIA_Display_SnapEngine)))
            engine = e;
    }
    return engine;
}
