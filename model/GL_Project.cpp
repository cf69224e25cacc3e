#include "model/GL_Project.h"

#include <cmath>

#include "model/ExportRenderer.h"
#include "model/GeometryWatch.h"
#include "model/GL_Layer.h"
#include "model/GL_Net.h"
#include "model/ModelHooks.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"

namespace {

// Deeper than any drawing; ends the walk up a parent chain that loops.
constexpr int kMaxDepth = 100000;

bool IsAcceptablePageSide(double v)
{
    return std::isfinite(v) && v > 0.0 && v <= PageFormat::kMaxSide;
}

} // namespace

GL_Project::GL_Project(const char* projectName, double width, double height) : grid(new GL_Net())
{
    pageFormat.Init();
    EditBox().x2 = IsAcceptablePageSide(width) ? width : 210.0;
    EditBox().y2 = IsAcceptablePageSide(height) ? height : 297.0;
    SetName(projectName);
    grid->SetParent(this);
    MakeActiveLayer();
    pageFormat.SetFromSize(GetBox().x2, GetBox().y2);
    modified = 0;
}

// The layers and their objects are not deleted here (see the class comment).
GL_Project::~GL_Project()
{
    GL_List::RemoveAll();
}

int32_t GL_Project::GetType()
{
    return OBJTYPE_PROJECT;
}

void GL_Project::SetX1(double v)
{
    (void)v;
}

void GL_Project::SetY1(double v)
{
    (void)v;
}

void GL_Project::SetX2(double v)
{
    if (!IsAcceptablePageSide(v))
        return;
    EditBox().x2 = v;
    pageFormat.SetFromSize(GetBox().x2, GetBox().y2);
}

void GL_Project::SetY2(double v)
{
    if (!IsAcceptablePageSide(v))
        return;
    EditBox().y2 = v;
    pageFormat.SetFromSize(GetBox().x2, GetBox().y2);
}

void GL_Project::ChildGeometryChanged(GL_Object* child)
{
    if (!GeometryWatch::IsPassing())
        GeometryWatch::StructureChanged();
    GL_List::ChildGeometryChanged(child);
}

void GL_Project::DrawContent(RenderBuffer* rb)
{
    grid->DrawContent(rb);
    for (GL_Object* layer : children)
        layer->DrawContent(rb);
}

void GL_Project::PrepareSnapping()
{
    std::vector<GL_List*> layers;
    for (GL_Object* child : GetChildren()) {
        if (auto* layer = dynamic_cast<GL_Layer*>(child))
            layers.push_back(layer);
    }
    // Each index reads its own layer's objects and writes only itself.
    RunOnThreads(int32_t(layers.size()), [&](int32_t index) { layers[size_t(index)]->PrepareSnapIndex(); });
}

void GL_Project::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    grid->Catch(query, engine, current);
    GL_List::Catch(query, engine, current);
}

int32_t GL_Project::IsNotRoot()
{
    return 0;
}

Object* GL_Project::GetPropertiesGroup()
{
    return LookupPropertiesGroup(this);
}

GL_Layer* GL_Project::MakeActiveLayer()
{
    auto* layer = new GL_Layer();
    activeLayer = layer;
    GL_List::Add(layer);
    return layer;
}

void GL_Project::RemoveAll()
{
    GL_List::DeleteFiller();
    GL_List::RemoveAll();
    defaultLayer = MakeActiveLayer();
    SetFlags(OBJFLAG_DEFAULTLAYER);
}

// The first layer that arrives after RemoveAll replaces the automatic
// default layer, but only while that layer is still bare: objects a foreign
// file puts before its first layer must stay in the drawing.
void GL_Project::Add(GL_Object* obj)
{
    if (!obj)
        return;
    if (obj->GetType() != OBJTYPE_LAYER || !(obj->GetKind() & OBJKIND_LIST)) {
        GetActiveLayer()->Add(obj);
        return;
    }
    GL_List::Add(obj);
    if (TestFlags(OBJFLAG_DEFAULTLAYER)) {
        if (defaultLayer && defaultLayer != obj && defaultLayer->IsBare() && Contains(defaultLayer, 0))
            GL_List::Remove(defaultLayer);
        ClearFlags(OBJFLAG_DEFAULTLAYER);
        defaultLayer = nullptr;
    }
    activeLayer = static_cast<GL_List*>(obj);
}

bool GL_Project::IsInDrawing(GL_Object* obj)
{
    GL_Object* o = obj;
    for (int depth = 0; o && o != this && depth < kMaxDepth; ++depth) {
        GL_Object* holder = o->GetParent();
        if (!holder || !(holder->GetKind() & OBJKIND_LIST))
            return false;
        if (!static_cast<GL_List*>(holder)->Contains(o, 0))
            return false;
        o = holder;
    }
    return o == this;
}

// Layers, groups and paths take new objects; the project itself, a
// construction-line list (which no list of the drawing holds as a child),
// the selection and the text classes do not.
bool GL_Project::IsActiveCandidate(GL_Object* obj)
{
    if (!obj || obj == this || !(obj->GetKind() & OBJKIND_LIST))
        return false;
    int32_t type = obj->GetType();
    if (type != OBJTYPE_LAYER && type != OBJTYPE_COMPOUND && type != OBJTYPE_PATH)
        return false;
    return obj->GetProject() == this && IsInDrawing(obj);
}

GL_List* GL_Project::GetActiveLayer()
{
    if (IsActiveCandidate(activeLayer))
        return activeLayer;
    for (GL_Object* child : children) {
        if (child->GetType() == OBJTYPE_LAYER && (child->GetKind() & OBJKIND_LIST)) {
            activeLayer = static_cast<GL_List*>(child);
            return activeLayer;
        }
    }
    return MakeActiveLayer();
}

void GL_Project::SetActiveLayer(GL_Object* layer)
{
    if (IsActiveCandidate(layer))
        activeLayer = static_cast<GL_List*>(layer);
}

void GL_Project::AddNewLayer()
{
    MakeActiveLayer();
}

void GL_Project::AddConstructionLine(GL_Object* line)
{
    if (!line)
        return;
    if (auto* layer = dynamic_cast<GL_Layer*>(GetActiveLayer()->GetLayer()))
        layer->AddConstructionLine(line);
}

int32_t GL_Project::IsActiveLayer(GL_Object* obj)
{
    return obj && obj == GetActiveLayer() ? 1 : 0;
}

// The direct child of the project that holds obj, or null.
GL_List* GL_Project::FindLayerOf(GL_Object* obj)
{
    GL_Object* layer = obj ? obj->GetLayer() : nullptr;
    if (!layer)
        return nullptr;
    for (GL_Object* child : children) {
        if (child == layer)
            return dynamic_cast<GL_List*>(child);
    }
    return nullptr;
}

int32_t GL_Project::RenderBelow(RenderBuffer* rb, GL_Object* obj)
{
    grid->DrawContent(rb);
    GL_List* holder = FindLayerOf(obj);
    for (GL_Object* layer : children) {
        if (layer == holder) {
            holder->RenderBelow(rb, obj);
            break;
        }
        layer->DrawContent(rb);
    }
    return 1;
}

int32_t GL_Project::RenderAbove(RenderBuffer* rb, GL_Object* obj)
{
    GL_List* holder = FindLayerOf(obj);
    if (!holder)
        return 1;
    bool above = false;
    for (GL_Object* layer : children) {
        if (above)
            layer->DrawContent(rb);
        else if (layer == holder) {
            holder->RenderAbove(rb, obj);
            above = true;
        }
    }
    return 1;
}

void GL_Project::RenderForExport(RenderBuffer* rb)
{
    if (rb)
        RenderForExport(rb, RenderBandCount(rb->GetWidth(), rb->GetHeight()));
}

// The bands only read the drawing: no object computes anything lazily while
// it paints (ellipse outlines and picture rows are made when the geometry or
// the picture changes, text tokens are made black before the threads start),
// so the objects can paint on several threads at once.
void GL_Project::RenderForExport(RenderBuffer* rb, int32_t bands)
{
    if (!rb)
        return;
    rb->SetShowConstruction(0);
    ExportRenderer(*this).Render(*rb, bands);
    rb->SetShowConstruction(1);
}
