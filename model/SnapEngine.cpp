#include "model/SnapEngine.h"

#include <cmath>
#include <limits>
#include <utility>

#include "model/GL_Object.h"
#include "model/SnapFilter.h"
#include "model/SnapQuery.h"

#include "model/GL_Project.h"

int32_t editScopeSetting = EDITSCOPE_ACTIVELAYER;

SnapEngine::SnapEngine(GL_Object* rootObject) : root(rootObject)
{
}

void SnapEngine::AddCandidate(SnapCandidate* c)
{
    if (!c)
        return;
    c->engine = this;
    if (collecting) {
        AppendCollected(*c);
        return;
    }
    if (filter) {
        filter->FilterCandidate(c);
        if (c->kind == 0)
            return;
    }
    if (catchOwner) {
        catchOwner->FilterCatch(c);
        if (c->kind == 0)
            return;
    }
    // An object under construction never attracts the pointer.
    if (c->owner && c->owner->TestFlags(OBJFLAG_BUILDING))
        return;
    if (static_cast<uint32_t>(c->kind) & kindMask)
        return;
    AppendCandidate(*c);
}

// When the table is full the lowest-scoring entry gives way to a newcomer
// that scores higher, by the same weights the sort uses, so a dense drawing
// keeps the candidates the sort would have put first. Entries for the very
// point that is caught now are never pushed out.
// The scores of the entries are kept beside them: a dense drawing offers
// many more candidates than the table holds, and each newcomer is weighed
// against all of them. The entry that would give way is remembered until
// the table changes: most newcomers score too low to enter.
void SnapEngine::AppendCandidate(const SnapCandidate& c)
{
    const double rank = RankOf(&c);
    if (count < kMaxCandidates) {
        ranks[count] = rank;
        candidates[count++] = c;
        lowest = kLowestUnknown;
        return;
    }
    if (lowest == kLowestUnknown)
        lowest = LowestEntry();
    if (lowest == kMaxCandidates)
        return;
    bool better = (c.flags & CANDFLAG_SAME_POINT) || rank > ranks[lowest];
    if (better) {
        candidates[lowest] = c;
        ranks[lowest] = rank;
        lowest = kLowestUnknown;
    }
}

// The first of the lowest-scoring entries that may give way; kMaxCandidates
// when every entry is the caught point itself.
uint32_t SnapEngine::LowestEntry() const
{
    uint32_t victim = kMaxCandidates;
    for (uint32_t j = 0; j < count; ++j) {
        if (candidates[j].flags & CANDFLAG_SAME_POINT)
            continue;
        if (victim == kMaxCandidates || ranks[j] < ranks[victim])
            victim = j;
    }
    return victim;
}

// A full table keeps what NearestOfKind can answer: entries of the kind
// looked for, the nearest ones first.
void SnapEngine::AppendCollected(const SnapCandidate& c)
{
    if (collectedCount < kMaxCandidates) {
        collected[collectedCount++] = c;
        return;
    }
    if (c.kind != collectKind)
        return;
    uint32_t victim = kMaxCandidates;
    for (uint32_t j = 0; j < collectedCount; ++j) {
        if (collected[j].kind != collectKind) {
            victim = j;
            break;
        }
        if (std::fabs(collected[j].distance) > std::fabs(c.distance) &&
            (victim == kMaxCandidates ||
             std::fabs(collected[j].distance) > std::fabs(collected[victim].distance)))
            victim = j;
    }
    if (victim < kMaxCandidates)
        collected[victim] = c;
}

// By kind, for the kinds up to the grid's; a table, since the kinds of a
// crowd's candidates follow no pattern a branch could learn.
static constexpr double kKindWeights[SNAPKIND_GRID + 1] = {
    1.0, 1.0 /* line */, 1.5 /* point */, 1.0, 0.5 /* handle */, 1.0, 1.0, 1.0, 0.5 /* 8 */,
    1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.3 /* grid */,
};

double SnapEngine::Weight(const SnapCandidate* c) const
{
    if (c->kind == SNAPKIND_HANDLE && mode == 1)
        return 0.5 * 210.0;
    const uint32_t kind = static_cast<uint32_t>(c->kind);
    return kind <= SNAPKIND_GRID ? kKindWeights[kind] : 1.0;
}

// The relation flags raise the weight: the first that applies counts.
static double FlagFactor(uint32_t flags, uint32_t mode)
{
    if (flags & CANDFLAG_END_OF_CATCH)
        return 4.0;
    if (flags & CANDFLAG_SAME_LINE)
        return mode == 1 ? 10.0 : 112.0;
    if (flags & CANDFLAG_JOINS_CATCH)
        return 2.0;
    return 1.0;
}

// Weight over distance; a candidate right under the pointer scores infinite.
static double Score(double weight, double distance)
{
    if (distance <= 0.0)
        return std::numeric_limits<double>::infinity();
    return weight / distance;
}

double SnapEngine::RankOf(const SnapCandidate* c) const
{
    return Score(Weight(c) * FlagFactor(c->flags, mode), c->distance);
}

int32_t SnapEngine::CompareCandidates(const SnapCandidate* a, const SnapCandidate* b) const
{
    if (!a || !b)
        return 1;
    if (a->flags & CANDFLAG_SAME_POINT)
        return 1;
    return RankOf(b) > RankOf(a) ? 2 : 1;
}

// A bubble sort on purpose: the comparison is no strict weak ordering
// (same-point candidates never move back), which std::sort must not see.
// It compares as CompareCandidates does, with each score worked out once.
void SnapEngine::SortCandidates()
{
    if (count > 1) {
        for (uint32_t j = 0; j < count; ++j)
            ranks[j] = RankOf(&candidates[j]);
        SortByRanks();
    }
    if (filter)
        filter->ReorderCandidates(candidates, static_cast<int32_t>(count));
}

// The sort runs over the scores and positions alone; the candidates, much
// larger, are moved once at the end, each straight to its place.
void SnapEngine::SortByRanks()
{
    lowest = kLowestUnknown;
    uint8_t order[kMaxCandidates];
    bool pinned[kMaxCandidates];
    bool plain = true;
    for (uint32_t j = 0; j < count; ++j) {
        order[j] = static_cast<uint8_t>(j);
        pinned[j] = (candidates[j].flags & CANDFLAG_SAME_POINT) != 0;
        plain = plain && !pinned[j] && !std::isnan(ranks[j]);
    }
    const bool moved = plain ? InsertionSortRanks(order) : BubbleSortRanks(order, pinned);
    if (moved)
        PermuteCandidates(order);
}

// Without same-point entries and without scores that compare with nothing,
// the bubble sort's comparison is a strict weak ordering and its passes
// always run to the end: it sorts stably by descending score. An insertion
// sort gives that very order with far fewer comparisons.
bool SnapEngine::InsertionSortRanks(uint8_t* order)
{
    bool moved = false;
    for (uint32_t j = 1; j < count; ++j) {
        const double rank = ranks[j];
        const uint8_t position = order[j];
        uint32_t k = j;
        for (; k > 0 && rank > ranks[k - 1]; --k) {
            ranks[k] = ranks[k - 1];
            order[k] = order[k - 1];
        }
        if (k != j) {
            ranks[k] = rank;
            order[k] = position;
            moved = true;
        }
    }
    return moved;
}

// The sort the ranking is defined by: passes of neighbour swaps, at most one
// a candidate, until one swaps nothing; a same-point entry never moves back.
// The entry that moves along is carried from one comparison to the next.
bool SnapEngine::BubbleSortRanks(uint8_t* order, bool* pinned)
{
    bool moved = false;
    for (uint32_t pass = 0; pass < count; ++pass) {
        bool swapped = false;
        double carried = ranks[0];
        for (uint32_t j = 1; j < count; ++j) {
            const double next = ranks[j];
            if (!pinned[j - 1] && next > carried) {
                ranks[j - 1] = next;
                ranks[j] = carried;
                std::swap(order[j - 1], order[j]);
                std::swap(pinned[j - 1], pinned[j]);
                swapped = true;
            } else {
                carried = next;
            }
        }
        if (!swapped)
            break;
        moved = true;
    }
    return moved;
}

// Entry j becomes the entry that stood at order[j], following each cycle of
// the permutation with one spare copy.
void SnapEngine::PermuteCandidates(const uint8_t* order)
{
    bool placed[kMaxCandidates] = {};
    for (uint32_t start = 0; start < count; ++start) {
        if (placed[start] || order[start] == start)
            continue;
        const SnapCandidate spare = candidates[start];
        uint32_t j = start;
        for (;;) {
            placed[j] = true;
            const uint32_t from = order[j];
            if (from == start) {
                candidates[j] = spare;
                break;
            }
            candidates[j] = candidates[from];
            j = from;
        }
    }
}

void SnapEngine::MoveCandidate(uint32_t from, uint32_t to)
{
    if (!(to < from && from < count))
        return;
    lowest = kLowestUnknown;
    SnapCandidate moving = candidates[from];
    for (uint32_t i = from; i > to; --i)
        candidates[i] = candidates[i - 1];
    candidates[to] = moving;
}

void SnapEngine::BringOwnerToFront(GL_Object* owner)
{
    uint32_t front = 0;
    for (uint32_t j = 0; j < count; ++j) {
        if (candidates[j].owner == owner)
            MoveCandidate(j, front++);
    }
}

void SnapEngine::BringKindToFront(int32_t kind)
{
    uint32_t front = 0;
    for (uint32_t j = 0; j < count; ++j) {
        if (candidates[j].kind == kind)
            MoveCandidate(j, front++);
    }
}

void SnapEngine::AskDrawing(const SnapQuery* query)
{
    if ((mode & SNAPMODE_ACTIVELAYER) && editScopeSetting == EDITSCOPE_ACTIVELAYER) {
        // Only the active layer: the grid is not asked either.
        if (auto* project = dynamic_cast<GL_Project*>(root)) {
            if (GL_Object* layer = project->GetActiveLayer())
                layer->Catch(query, this, &current);
        }
        return;
    }
    if (root)
        root->Catch(query, this, &current);
}

// The catch is still the same target: follow its point and age its state.
bool SnapEngine::FollowCatch(const SnapCandidate& best, uint32_t seconds)
{
    bool changed = false;
    if (current.x != best.x || current.y != best.y) {
        current.x = best.x;
        current.y = best.y;
        current.angle = best.angle;
        changed = true;
    }
    // Unsigned on purpose: the time stamps may wrap.
    uint32_t held = seconds - catchSeconds;
    if (held > 2) {
        changed |= current.state != SNAPSTATE_LOCKED;
        current.state = SNAPSTATE_LOCKED;
    } else if (seconds != catchSeconds) {
        changed |= current.state != SNAPSTATE_CATCH;
        current.state = SNAPSTATE_CATCH;
    }
    return changed;
}

// Another target becomes the catch; one that adjoins the old catch keeps its
// age, so walking along a figure does not restart the lock.
void SnapEngine::TakeOverCatch(const SnapCandidate& best, uint32_t seconds)
{
    previous = best;
    if (best.flags & CANDFLAG_JOINS_CATCH) {
        previous.state = current.state;
    } else {
        previous.state = SNAPSTATE_NEW;
        catchSeconds = seconds;
    }
    current = previous;
}

SnapCandidate* SnapEngine::Snap(SnapQuery* query)
{
    if (!query)
        return &current;
    bool changed = false;
    int32_t found = 1;

    candidates[0].distance = kNoCandidateDistance;
    candidates[0].kind = 0;
    candidates[0].owner = nullptr;
    radius = kRadiusPixels / query->scale;
    count = 0;
    lowest = kLowestUnknown;

    AskDrawing(query);
    // The scores were worked out as the candidates came in.
    if (count > 1)
        SortByRanks();
    if (filter)
        filter->ReorderCandidates(candidates, static_cast<int32_t>(count));

    if (count == 0) {
        changed = current.kind != 0;
        current.kind = 0;
        current.owner = nullptr;
        found = 0;
    } else {
        const SnapCandidate& best = candidates[0];
        if (current.kind == 0) {
            // Only a new catch must lie within the radius; a catch once made
            // follows its target farther out.
            if (best.distance < radius) {
                previous = best;
                current = previous;
                current.state = SNAPSTATE_NEW;
                catchSeconds = query->seconds;
                changed = true;
            }
        } else if (current.owner == best.owner && current.id == best.id) {
            changed = FollowCatch(best, query->seconds);
        } else {
            TakeOverCatch(best, query->seconds);
            changed = true;
        }
    }

    if (current.kind != 0) {
        query->x = current.x;
        query->y = current.y;
    }
    if (notify)
        notify(notifyContext, changed ? &current : nullptr, count, found);
    return &current;
}

SnapCandidate* SnapEngine::NearestOfKind(const SnapQuery* query, GL_Object* object, int32_t kind)
{
    candidates[0].kind = 0;
    collecting = 1;
    collectedCount = 0;
    collectKind = kind;
    if (object)
        object->Catch(query, this, nullptr);
    collecting = 0;

    SnapCandidate* nearest = nullptr;
    for (uint32_t i = 0; i < collectedCount; ++i) {
        SnapCandidate& c = collected[i];
        if (c.kind == kind && (!nearest || std::fabs(c.distance) < std::fabs(nearest->distance)))
            nearest = &c;
    }
    return nearest;
}

void SnapEngine::Forget(GL_Object* gone)
{
    for (SnapCandidate* held : {&current, &previous}) {
        if (held->owner && held->owner->IsWithin(gone))
            *held = SnapCandidate{};
    }
}
