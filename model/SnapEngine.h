#pragma once

#include <cstdint>

#include "core/Point.h"
#include "model/SnapCandidate.h"

class GL_Object;
class SnapFilter;
struct SnapQuery;

// Bits of the engine's mode word.
enum SnapMode : uint32_t {
    SNAPMODE_ACTIVELAYER = 0x1, // ask only the active layer when the edit scope says so
};

// Values of editScopeSetting.
enum EditScope : int32_t {
    EDITSCOPE_ACTIVELAYER = 0, // "Only active layer"
    EDITSCOPE_DRAWING = 1,     // "Whole drawing"
};

// The edit scope the settings window keeps; the engine reads it only in
// SNAPMODE_ACTIVELAYER.
extern int32_t editScopeSetting;

// How the engine tells its canvas what a snap found, once per Snap: changed
// is the current catch when it changed in this snap (the snap indicator must
// be redrawn), else null; count and found are for the status display. The
// canvas registers itself as context.
using SnapNotifyFn = void (*)(void* context, SnapCandidate* changed, uint32_t count, int32_t found);

// The snapping engine of one canvas: collects the candidates that the
// drawing offers near the pointer, lets its filter (the current tool) veto
// and reorder them, weights and sorts them and keeps the current catch,
// whose point replaces the pointer position the tools see. A catch held
// long enough is locked.
//
// The candidate tables are fixed; a snap that is offered more candidates
// than they hold keeps the best ones by the sort's own weights (the
// lowest-scoring entry gives way to a newcomer that scores higher; entries
// flagged CANDFLAG_SAME_POINT are never pushed out), so nothing is ever
// written past them and Snap allocates nothing. NearestOfKind's table keeps
// the nearest entries of the kind it looks for.
class SnapEngine {
public:
    static constexpr uint32_t kMaxCandidates = 20;
    static constexpr double kNoCandidateDistance = 10000.0;
    static constexpr double kRadiusPixels = 5.0;

    explicit SnapEngine(GL_Object* root);

    double GetRadius() const { return radius; }
    void SetKindMask(uint32_t mask) { kindMask = mask; }
    void SetFilter(SnapFilter* f) { filter = f; }
    void SetMode(uint32_t m) { mode = m; }
    void SetCatchOwner(GL_Object* owner) { catchOwner = owner; }
    GL_Object* GetCatchOwner() const { return catchOwner; }
    // True while NearestOfKind collects: every object must be asked.
    bool IsCollecting() const { return collecting != 0; }
    void SetNotify(SnapNotifyFn fn, void* context)
    {
        notify = fn;
        notifyContext = context;
    }

    // The only way a GL_Object::Catch hands in a candidate.
    void AddCandidate(SnapCandidate* c);
    // Hands in a candidate of owner's: the point at, of that kind and id,
    // distance away from the pointer, with the direction of the line it lies
    // on (0 for a point) and its relation flags.
    void Offer(GL_Object* owner, int32_t kind, int32_t id, const Point& at, double distance, double angle = 0.0,
               uint32_t flags = 0)
    {
        SnapCandidate c;
        c.owner = owner;
        c.x = at.x;
        c.y = at.y;
        c.distance = distance;
        c.angle = angle;
        c.kind = kind;
        c.id = id;
        c.flags = flags;
        AddCandidate(&c);
    }
    // One snap for the query; answers the current catch (kind 0: none) and
    // puts its point into the query's x and y.
    SnapCandidate* Snap(SnapQuery* query);
    // The nearest candidate of that kind that object offers, unfiltered;
    // valid until the next call. Null when it offers none.
    SnapCandidate* NearestOfKind(const SnapQuery* query, GL_Object* object, int32_t kind);

    // 2 when b must come before a, else 1. Not a strict ordering: candidates
    // with CANDFLAG_SAME_POINT stay before anything they are compared with.
    int32_t CompareCandidates(const SnapCandidate* a, const SnapCandidate* b) const;
    void SortCandidates();
    void MoveCandidate(uint32_t from, uint32_t to);
    void BringOwnerToFront(GL_Object* owner);
    void BringKindToFront(int32_t kind);

    SnapCandidate* GetCurrent() { return &current; }
    // The object has left the drawing: a catch on it, or on anything inside
    // it, is dropped.
    void Forget(GL_Object* gone);
    const SnapCandidate& GetPrevious() const { return previous; }
    // Whoever may change the entries voids what the engine remembers of them.
    SnapCandidate* GetCandidates()
    {
        lowest = kLowestUnknown;
        return candidates;
    }
    uint32_t GetCount() const { return count; }
    uint32_t GetCollectedCount() const { return collectedCount; }
    uint32_t GetMode() const { return mode; }
    uint32_t GetKindMask() const { return kindMask; }
    uint32_t GetCatchSeconds() const { return catchSeconds; }
    GL_Object* GetRoot() const { return root; }

private:
    double Weight(const SnapCandidate* c) const;
    // Weight, raised by the relation flags, over distance.
    double RankOf(const SnapCandidate* c) const;
    void AppendCandidate(const SnapCandidate& c);
    uint32_t LowestEntry() const;
    void SortByRanks();
    bool InsertionSortRanks(uint8_t* order);
    bool BubbleSortRanks(uint8_t* order, bool* pinned);
    void PermuteCandidates(const uint8_t* order);
    void AppendCollected(const SnapCandidate& c);
    void AskDrawing(const SnapQuery* query);
    bool FollowCatch(const SnapCandidate& best, uint32_t seconds);
    void TakeOverCatch(const SnapCandidate& best, uint32_t seconds);

    int16_t collecting = 0;
    uint32_t catchSeconds = 0;
    GL_Object* root = nullptr;
    GL_Object* catchOwner = nullptr;
    SnapFilter* filter = nullptr;
    SnapCandidate current;
    SnapCandidate previous;
    SnapCandidate candidates[kMaxCandidates];
    SnapCandidate collected[kMaxCandidates];
    double ranks[kMaxCandidates] = {}; // RankOf of each entry of candidates
    // The entry of a full table that gives way to a better newcomer, while
    // the table is unchanged; kLowestUnknown when it must be looked for.
    static constexpr uint32_t kLowestUnknown = kMaxCandidates + 1;
    uint32_t lowest = kLowestUnknown;
    double radius = 0.0;
    uint32_t mode = 0;
    uint32_t count = 0;
    uint32_t collectedCount = 0;
    uint32_t kindMask = 0;
    int32_t collectKind = 0; // the kind NearestOfKind looks for
    SnapNotifyFn notify = nullptr;
    void* notifyContext = nullptr;
};
