#include "model/ReachMemo.h"

#include <algorithm>

#include "model/GL_List.h"

namespace {

const GL_Object* ParentOf(const GL_Object* object)
{
    return const_cast<GL_Object*>(object)->GetParent();
}

} // namespace

void ReachMemo::Reset(const GL_Object* object)
{
    lists.clear();
    gone.clear();
    changing = object;
}

void ReachMemo::Change(const GL_Object* object)
{
    if (object == changing)
        return;
    const GL_Object* former = changing;
    changing = object;
    if (!former || std::find(gone.begin(), gone.end(), former) != gone.end())
        return;
    if (Child* entry = EntryOf(former))
        entry->state = Child::State::Unknown;
    else
        lists.clear(); // inside a group, or never read: nothing kept can be trusted
}

ReachMemo::Child* ReachMemo::EntryOf(const GL_Object* object)
{
    for (auto& [list, children] : lists) {
        for (Child& child : children) {
            if (child.object == object)
                return &child;
        }
    }
    return nullptr;
}

void ReachMemo::Arrived(const GL_Object* object)
{
    gone.erase(std::remove(gone.begin(), gone.end(), object), gone.end());
    const GL_Object* holder = object ? ParentOf(object) : nullptr;
    auto at = holder ? lists.find(static_cast<const GL_List*>(holder)) : lists.end();
    if (at == lists.end())
        return;
    const auto& children = static_cast<const GL_List*>(holder)->GetChildren();
    // Appended, as new objects are: one entry more; else the list is read anew.
    if (!children.empty() && children.back() == object && children.size() == at->second.size() + 1)
        at->second.push_back(Child{children.back(), DirtyRect{}, Child::State::Unknown, false});
    else
        lists.erase(at);
}

void ReachMemo::Left(const GL_Object* object)
{
    gone.push_back(object);
    // Its parent may be gone: every list is looked through.
    for (auto& [list, children] : lists) {
        auto at = std::find_if(children.begin(), children.end(),
                               [object](const Child& child) { return child.object == object; });
        if (at != children.end()) {
            children.erase(at);
            return;
        }
    }
}

std::vector<ReachMemo::Child>& ReachMemo::ChildrenOf(const GL_List& list)
{
    auto at = lists.find(&list);
    // A list changed in a way nobody told is read anew.
    if (at != lists.end() && at->second.size() == list.GetChildren().size())
        return at->second;
    std::vector<Child>& children = lists[&list];
    children.clear();
    children.reserve(list.GetChildren().size());
    for (GL_Object* child : list.GetChildren())
        children.push_back(Child{child, DirtyRect{}, Child::State::Unknown, false});
    return children;
}
