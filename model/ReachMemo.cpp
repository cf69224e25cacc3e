#include "model/ReachMemo.h"

#include "model/GL_List.h"

void ReachMemo::Reset(const GL_Object* object)
{
    std::lock_guard<std::mutex> hold(lock);
    reaches.clear();
    lists.clear();
    changing = object;
}

bool ReachMemo::Find(const GL_Object* object, DirtyRect& reach)
{
    std::lock_guard<std::mutex> hold(lock);
    if (object == changing)
        return false;
    auto at = reaches.find(object);
    if (at == reaches.end())
        return false;
    reach = at->second;
    return true;
}

const std::vector<ReachMemo::Child>& ReachMemo::ChildrenOf(const GL_List& list,
                                                          const std::function<DirtyRect(GL_Object&)>& bound)
{
    std::lock_guard<std::mutex> hold(lock);
    auto at = lists.find(&list);
    if (at != lists.end())
        return at->second;
    std::vector<Child>& children = lists[&list];
    children.reserve(list.GetChildren().size());
    for (GL_Object* child : list.GetChildren())
        children.push_back(Child{child, bound(*child)});
    return children;
}

void ReachMemo::Keep(const GL_Object* object, const DirtyRect& reach)
{
    std::lock_guard<std::mutex> hold(lock);
    if (object != changing)
        reaches[object] = reach;
}
