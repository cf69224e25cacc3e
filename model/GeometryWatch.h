#pragma once

#include <cstdint>

class GL_Object;

// Counts the changes that reach a drawing's layers and the drawing itself:
// the geometry of the layers' objects (GL_Object::ChildGeometryChanged),
// telling one watched object's apart from all others, and changes of which
// objects a layer holds. A canvas that painted the drawing whole can tell by
// it that nothing but its one dragged object moved since, so that painting
// again where that object went is enough. One watched object for the whole
// program; the counts only grow.
class GeometryWatch {
public:
    // A layer heard that its child is about to change; a copy of a child,
    // which names the layer as parent without being held by it, is no
    // change of the drawing (held false).
    static void ChildChanged(const GL_Object* child, bool held);
    // The drawing gained, lost or reordered children somewhere; Arrived and
    // Left name the object when a layer gained or lost one.
    static void StructureChanged() { Changed(nullptr, nullptr); }
    static void Arrived(const GL_Object* object) { Changed(object, nullptr); }
    static void Left(const GL_Object* object) { Changed(nullptr, object); }
    // The object of the last change of structure, when it was that one.
    static const GL_Object* LastArrived() { return log[structure % kLogged].arrived; }
    static const GL_Object* LastLeft() { return log[structure % kLogged].left; }
    // The last kLogged changes of structure: change number n (counted as
    // StructureChanges counts, so the latest is StructureChanges()), while
    // it is one of them: false for older ones.
    static constexpr uint64_t kLogged = 16;
    struct Change {
        const GL_Object* arrived;
        const GL_Object* left;
    };
    static bool ChangeNumber(uint64_t n, Change& change)
    {
        if (n == 0 || n > structure || structure - n >= kLogged)
            return false;
        change = log[n % kLogged];
        return true;
    }
    // Some object's line style was written (its stroke may reach elsewhere).
    static void StyleChanged() { ++styles; }
    static uint64_t StyleChanges() { return styles; }
    static void Watch(const GL_Object* object) { watched = object; }
    static const GL_Object* Watched() { return watched; }
    // Changes of objects other than the watched one (any change inside a
    // group or path counts as its top object's).
    static uint64_t OthersChanged() { return others; }
    // Changes of any object, the watched one's too.
    static uint64_t AnyChanged() { return any; }
    static uint64_t StructureChanges() { return structure; }

    // While a layer passes its child's change on to the drawing, the
    // drawing hears no change of structure.
    class Passing {
    public:
        Passing() { ++passing; }
        ~Passing() { --passing; }
        Passing(const Passing&) = delete;
        Passing& operator=(const Passing&) = delete;
    };
    static bool IsPassing() { return passing > 0; }

private:
    static void Changed(const GL_Object* arrived, const GL_Object* left)
    {
        ++structure;
        log[structure % kLogged] = Change{arrived, left};
    }

    static const GL_Object* watched;
    static uint64_t others;
    static uint64_t any;
    static uint64_t structure;
    static uint64_t styles;
    static int passing;
    static Change log[kLogged];
};
