#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/BBox.h"

class GL_Object;

// A spatial index over the children of one list, so that a snap asks only
// the children near the pointer instead of all of them. It must be exact:
// every child left out would have offered nothing.
//
// Each child gets a reach box: the region its Catch can offer candidates
// in. Every candidate lies within twice the snap radius of the pointer, so a
// child whose reach box is farther than that from the pointer offers none.
// The reach follows from the box (and the outline data that the box is
// derived from) for the shape classes whose Catch is known here; any other
// class, and any child the list does not hear of (it is not the child's
// parent, or it sits in the list twice), is asked on every snap.
//
// The index is built lazily on the first snap after a change of children.
// A child whose geometry changes afterwards is only marked: it becomes
// "loose" and is asked on every snap until enough children are loose that
// building anew pays.
class SnapIndex {
public:
    // Lists with fewer children are walked: the walk costs less than the
    // bookkeeping.
    static constexpr size_t kMinChildren = 64;

    SnapIndex() = default;
    // A copy of a list starts without an index: the children it shares with
    // the original tell their own parent of their changes, not the copy.
    SnapIndex(const SnapIndex&) {}
    SnapIndex& operator=(const SnapIndex&)
    {
        Invalidate();
        return *this;
    }

    // Off: every list walks all of its children (tests compare both ways).
    static void SetEnabled(bool on);
    static bool IsEnabled();

    // The next Prepare builds anew.
    void Invalidate();
    // The geometry of child is about to change.
    void ChildChanged(const GL_Object* child);
    // child was appended to the children the index was built over: it is
    // taken in as loose, so that adding to a big list costs no build.
    void ChildAppended(const GL_Object* child);
    // child, held once, was taken out of the children: it is never asked
    // again, and the children after it move up, without a build.
    void ChildRemoved(const GL_Object* child);
    // Builds the index over children when it is out of date; holder is the
    // list whose children they are. False while many children keep
    // changing from one snap to the next (a large selection dragged along):
    // a build would not outlive the snap, so this snap walks them all.
    bool Prepare(const std::vector<GL_Object*>& children, const GL_Object* holder);
    // The positions in children, ascending and each once, that must be asked
    // for a pointer at (x, y) with the given snap radius; always-asked
    // children included, and the extra positions given. False when the
    // pointer or radius cannot be placed (not finite): walk them all.
    bool Query(double x, double y, double radius, const uint32_t* extra, size_t extraCount);
    const std::vector<uint32_t>& Hits() const { return hits; }
    // The position of a direct child in the children the index was built
    // over (and appended to since), found by address alone (the object is
    // never touched); Query takes such positions as extra.
    bool PositionOf(const GL_Object* child, uint32_t& position) const;
    // False only when the index is built and child is none of the children
    // it was built over (a copy of a child still names the list as parent).
    bool MayHold(const GL_Object* child) const
    {
        uint32_t position;
        return !built || PositionOf(child, position);
    }

    // Where obj's Catch can offer candidates, in mm; false when that is not
    // known from here (the object must always be asked).
    static bool ReachOf(GL_Object* obj, BBox& reach);

private:
    struct Cell {
        int64_t x;
        int64_t y;
    };

    void Build(const std::vector<GL_Object*>& children, const GL_Object* holder);
    void MakeLookup(const std::vector<GL_Object*>& children);
    void MakeGrid();
    void AddWide(uint32_t position);
    double CommonExtent() const;
    Cell CellOf(double x, double y) const;
    bool TooManyLoose() const;
    void MarkLoose(uint32_t position);
    void ToPositionsNow();

    bool built = false;
    size_t builtCount = 0;
    size_t looseCount = 0; // marked since the build
    size_t changesWhileDown = 0; // told since the last snap while no index was built
    const GL_Object* lastChanged = nullptr; // a dragged object is told again and again

    // Per child position.
    std::vector<BBox> reach;
    std::vector<uint8_t> loose; // 1 when asked on every snap until the next build
    std::vector<uint8_t> out;   // 1 when taken out since the build
    std::vector<uint32_t> removed; // the positions taken out, ascending
    std::vector<uint32_t> seen; // the stamp of the last query that looked at the child
    uint32_t stamp = 0;
    // Child addresses in address order, for the notifications.
    std::vector<std::pair<const GL_Object*, uint32_t>> lookup;

    std::vector<uint32_t> always; // unbounded or loose, in no particular order
    std::vector<uint32_t> wide;   // bounded but covering too many cells
    std::vector<BBox> wideReach;  // their reach, side by side: every snap reads them all
    std::vector<uint32_t> cellStart;
    std::vector<uint32_t> cellItems;
    BBox extent;
    int64_t columns = 0;
    int64_t rows = 0;
    double cellWidth = 1.0;
    double cellHeight = 1.0;

    std::vector<uint32_t> hits;
};
