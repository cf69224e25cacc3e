#pragma once

#include <unordered_map>
#include <vector>

#include "render/DirtyRect.h"

class GL_List;
class GL_Object;

// Where the children of lists may paint at one view, kept for as long as
// whoever holds the memo knows what changed since: painting strip after
// strip of a drag, and the edits after it, read a compact array per list
// instead of every object, and measure an object's outline only once.
//
// The holder tells the memo of the changes it can follow (one object
// arrived, left, or may have changed); for any other it starts anew. The
// object being changed is always asked anew. For one thread.
class ReachMemo {
public:
    // Forgets everything; from now on changing is the object being changed.
    void Reset(const GL_Object* changing);
    // The object being changed is another one now: the former may have
    // changed while it was, and is asked anew.
    void Change(const GL_Object* changing);
    const GL_Object* Changing() const { return changing; }

    // The object was added to a list, or taken out of one.
    void Arrived(const GL_Object* object);
    void Left(const GL_Object* object);

    // A child and where it may paint: its cheap bound first, replaced by
    // its measured reach once measured; Unknown until worked out. wide:
    // the cheap bound may lie far beyond what the child paints (kept with
    // it, so that a paint need not read the object to know).
    struct Child {
        enum class State { Unknown, Bound, Measured };
        GL_Object* object;
        DirtyRect bound;
        State state;
        bool wide;
    };
    // A list's children in their order, made on the first call (states
    // Unknown) and kept.
    std::vector<Child>& ChildrenOf(const GL_List& list);

private:
    // The entry of object, found by address alone (it may be gone).
    Child* EntryOf(const GL_Object* object);

    std::unordered_map<const GL_List*, std::vector<Child>> lists;
    const GL_Object* changing = nullptr;
    // Objects that left since the last reset.
    std::vector<const GL_Object*> gone;
};
