/*
 * Gives the plain editor its empty answers: Input reports no flags, and object, menu and option
 * calls are ignored. As SetObject stores nothing, one instance can serve many objects at once.
 */
#include "tools/ObjectTool.h"

ObjectTool* ObjectTool::Shared()
{
    static ObjectTool* const tool = new ObjectTool;
    return tool;
}

void ObjectTool::Start(Object* canvas)
{
    (void)canvas;
}

void ObjectTool::Stop(Object* canvas)
{
    (void)canvas;
}

uint32_t ObjectTool::Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* object)
{
    (void)event;
    (void)candidate;
    (void)object;
    return 0;
}

void ObjectTool::AddMenuItems(Object* menu)
{
    (void)menu;
}

void ObjectTool::MenuChoice(Object* item)
{
    (void)item;
}

void ObjectTool::OptionChanged(int32_t index)
{
    (void)index;
}

void ObjectTool::SetObject(GL_Object* object)
{
    (void)object;
}
