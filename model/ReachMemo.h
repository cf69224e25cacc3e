#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/DirtyRect.h"

class GL_List;
class GL_Object;

// Where the children of lists may paint at one view, kept for as long as
// whoever holds the memo knows what changed since: painting strip after
// strip of a drag, and the edits after it, read a compact array per list
// instead of every object, and measure an object's outline only once. In a
// big list a grid of the bounds finds the children near an area, so that a
// paint costs what the area holds rather than what the list holds.
//
// The holder tells the memo of the changes it can follow (one object
// arrived, left, or may have changed); for any other it starts anew. The
// object being changed is always asked anew. For one thread.
class ReachMemo {
public:
    // Lists with fewer children are walked: the walk costs less than the grid.
    static constexpr size_t kGridChildren = 4096;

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
    // it, so that a paint need not read the object to know). Gone: the
    // child left the list (its place is kept, so that the grid's positions
    // stay true).
    struct Child {
        enum class State { Unknown, Bound, Measured, Gone };
        GL_Object* object;
        DirtyRect bound;
        State state;
        bool wide;
    };
    // A list's children in their order, made on the first call (states
    // Unknown) and kept; children that left since are Gone.
    std::vector<Child>& ChildrenOf(const GL_List& list);

    // The entries of the list's children that may reach area, in the list's
    // order: every Unknown one, the changing object's, and the others whose
    // bound overlaps area (a list too small for the grid gives all). Only
    // those after start and before stop, when given: none when start is not
    // a child, all after start when stop is not one after it. No Gone ones.
    // Valid until the memo is next told or asked anything.
    const std::vector<Child*>& Near(const GL_List& list, const DirtyRect& area, const GL_Object* stop = nullptr,
                                    const GL_Object* start = nullptr);

    // Makes the list's grid now, if it is big enough for one (Near makes it
    // when first asked otherwise): after ChildrenOf, lists on threads of
    // their own may be made at once.
    void MakeGrid(const GL_List& list);

private:
    // The bounds of a big list's entries by the squares of pixels they
    // overlap, made on the first Near (each square's positions in a row of
    // one array); entries worked out after that are loose, asked every
    // time, until they are many and the grid is made anew.
    struct Grid {
        bool built = false;
        // Squares of 2^shift pixels; the first one's column and row.
        int32_t shift = 0;
        int32_t column0 = 0, row0 = 0;
        int32_t columns = 0, rows = 0;
        std::vector<uint32_t> squareStart;
        std::vector<uint32_t> squareItems;
        // Bounds over too many squares, asked every time.
        std::vector<uint32_t> wide;
        // Unknown at the build, or told of since.
        std::vector<uint32_t> loose;
        // Each child's position, by its address.
        std::vector<std::pair<const GL_Object*, uint32_t>> positions;
        // Near's marks, a bit per position: an entry in several squares is
        // taken once, and reading the bits in order gives the list's order.
        std::vector<uint64_t> marks;
    };
    struct ListMemo {
        std::vector<Child> children;
        size_t live = 0;
        Grid grid;
        // A child is held twice, which positions by address cannot tell
        // apart: the list is walked.
        bool walked = false;
    };

    ListMemo& Fresh(const GL_List& list);
    // The position of a child that has not left, found by address alone (it
    // may be gone), at from or after; false when there is none.
    static bool PositionOf(const ListMemo& memo, const GL_Object* object, uint32_t& position, uint32_t from = 0);
    // Whether the list is big enough for a grid and can have one.
    static bool Gridded(const ListMemo& memo);
    static void Build(ListMemo& memo);
    static void MakeSquares(ListMemo& memo);
    // Drops the Gone entries once they are many; the grid is made anew.
    static void Compact(ListMemo& memo);
    void Gather(ListMemo& memo, const DirtyRect& area, uint32_t first, uint32_t end);

    std::unordered_map<const GL_List*, ListMemo> lists;
    const GL_Object* changing = nullptr;
    // Objects that left since the last reset.
    std::vector<const GL_Object*> gone;
    std::vector<Child*> near;
};
