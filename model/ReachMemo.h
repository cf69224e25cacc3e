#pragma once

#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "render/DirtyRect.h"

class GL_List;
class GL_Object;

// The measured reaches of objects (RegionRenderer::Reach) at one view, kept
// for as long as whoever holds the memo knows that those objects have not
// changed: painting strip after strip of one drag measures each object
// once. One object, the one being changed, is never kept. Safe to use from
// several threads at once.
class ReachMemo {
public:
    // Forgets everything; from now on changing is never kept.
    void Reset(const GL_Object* changing);
    // The kept reach of object, if any.
    bool Find(const GL_Object* object, DirtyRect& reach);
    void Keep(const GL_Object* object, const DirtyRect& reach);
    const GL_Object* Changing() const { return changing; }

    // A list's children with a cheap bound of where each may paint, made
    // by bound on the first call and kept: a walk of a big layer then reads
    // one compact array instead of every object's memory.
    struct Child {
        GL_Object* object;
        DirtyRect bound;
    };
    const std::vector<Child>& ChildrenOf(const GL_List& list, const std::function<DirtyRect(GL_Object&)>& bound);

private:
    std::mutex lock;
    std::unordered_map<const GL_Object*, DirtyRect> reaches;
    std::unordered_map<const GL_List*, std::vector<Child>> lists;
    const GL_Object* changing = nullptr;
};
