/*
 * Joins two lists into one layer: the children inherited from GL_List and the constructionLines
 * member. Drawing, saving and snapping visit both, each in its own order. Edits of the children
 * report to GeometryWatch first and then run the GL_List version, while AddConstructionLine goes
 * straight to the second list.
 */
#include "model/GL_Layer.h"

#include "model/BaseSaver.h"
#include "model/GeometryWatch.h"

GL_Layer::GL_Layer()
{
    // With the layer as the list's parent, a climb through GetParent can go on from the
    // construction lines to the layer.
    constructionLines.SetParent(this);
}

GL_Layer::~GL_Layer() = default;

int32_t GL_Layer::GetType()
{
    return OBJTYPE_LAYER;
}

void GL_Layer::DrawContent(RenderBuffer* rb)
{
    GL_List::DrawContent(rb);
    constructionLines.DrawContent(rb);
}

// In the file the construction lines of a layer come before its objects.
void GL_Layer::Save(BaseSaver* saver)
{
    if (!saver)
        return;
    saver->BeginLayer(this);
    saver->BeginConstruction();
    constructionLines.Save(saver);
    saver->EndConstruction();
    GL_List::Save(saver);
    saver->EndLayer(this);
}

void GL_Layer::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    constructionLines.Catch(query, engine, current);
    GL_List::Catch(query, engine, current);
}

GL_Object* GL_Layer::GetLayer()
{
    return this;
}

int32_t GL_Layer::GetAttributeLock(int16_t inherit)
{
    (void)inherit;
    return ATTRLOCK_CONTAINER;
}

int32_t GL_Layer::RenderBelow(RenderBuffer* rb, GL_Object* stop)
{
    GL_List::RenderBelow(rb, stop);
    constructionLines.DrawContent(rb);
    return 1;
}

int32_t GL_Layer::RenderAbove(RenderBuffer* rb, GL_Object* obj)
{
    GL_List::RenderAbove(rb, obj);
    // Drawn even when the base call draws nothing because obj is null or lies outside this layer.
    constructionLines.DrawContent(rb);
    return 1;
}

void GL_Layer::ChildGeometryChanged(GL_Object* child)
{
    // constructionLines is not one of the children, so IndexMayHold cannot vouch for it; the
    // address test does.
    GeometryWatch::ChildChanged(child, child == &constructionLines || IndexMayHold(child));
    // Lives until the function returns, so it spans the base call.
    GeometryWatch::Passing passing;
    GL_List::ChildGeometryChanged(child);
}

void GL_Layer::Add(GL_Object* child)
{
    GeometryWatch::Arrived(child);
    GeometryWatch::Passing passing;
    GL_List::Add(child);
}

void GL_Layer::AddFront(GL_Object* child)
{
    GeometryWatch::StructureChanged();
    GeometryWatch::Passing passing;
    GL_List::AddFront(child);
}

void GL_Layer::Remove(GL_Object* obj)
{
    // Out of a group or path inside the layer: the group's change counts.
    if (obj && obj->GetParent() == this)
        GeometryWatch::Left(obj);
    GeometryWatch::Passing passing;
    GL_List::Remove(obj);
}

void GL_Layer::InsertBefore(GL_Object* obj, GL_Object* before)
{
    GeometryWatch::StructureChanged();
    GeometryWatch::Passing passing;
    GL_List::InsertBefore(obj, before);
}

void GL_Layer::AddConstructionLine(GL_Object* line)
{
    constructionLines.Add(line);
}
