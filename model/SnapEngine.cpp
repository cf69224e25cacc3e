#include "model/SnapEngine.h"

#include <cmath>
#include <limits>
#include <utility>

#include "model/GL_Object.h"
#include "tools/BaseTool.h"
#include "tools/ToolEvent.h"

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
    if (tool) {
        tool->FilterCandidate(c);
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
// against all of them.
void SnapEngine::AppendCandidate(const SnapCandidate& c)
{
    const double rank = RankOf(&c);
    if (count < kMaxCandidates) {
        ranks[count] = rank;
        candidates[count++] = c;
        return;
    }
    uint32_t victim = kMaxCandidates;
    for (uint32_t j = 0; j < count; ++j) {
        if (candidates[j].flags & CANDFLAG_SAME_POINT)
            continue;
        if (victim == kMaxCandidates || ranks[j] < ranks[victim])
            victim = j;
    }
    if (victim == kMaxCandidates)
        return;
    bool better = (c.flags & CANDFLAG_SAME_POINT) || rank > ranks[victim];
    if (better) {
        candidates[victim] = c;
        ranks[victim] = rank;
    }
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

double SnapEngine::Weight(const SnapCandidate* c) const
{
    switch (c->kind) {
    case SNAPKIND_LINE: return 1.0;
    case SNAPKIND_POINT: return 1.5;
    case SNAPKIND_HANDLE: return mode == 1 ? 0.5 * 210.0 : 0.5;
    case 8: return 0.5;
    case SNAPKIND_GRID: return 0.3;
    default: return 1.0;
    }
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
        for (uint32_t pass = 0; pass < count; ++pass) {
            bool swapped = false;
            for (uint32_t j = 1; j < count; ++j) {
                if (!(candidates[j - 1].flags & CANDFLAG_SAME_POINT) && ranks[j] > ranks[j - 1]) {
                    std::swap(candidates[j - 1], candidates[j]);
                    std::swap(ranks[j - 1], ranks[j]);
                    swapped = true;
                }
            }
            if (!swapped)
                break;
        }
    }
    if (tool)
        tool->ReorderCandidates(candidates, static_cast<int32_t>(count));
}

void SnapEngine::MoveCandidate(uint32_t from, uint32_t to)
{
    if (!(to < from && from < count))
        return;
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

void SnapEngine::AskDrawing(ToolEvent* event)
{
    if ((mode & SNAPMODE_ACTIVELAYER) && editScopeSetting == EDITSCOPE_ACTIVELAYER) {
        // Only the active layer: the grid is not asked either.
        if (auto* project = dynamic_cast<GL_Project*>(root)) {
            if (GL_Object* layer = project->GetActiveLayer())
                layer->Catch(event, this, &current);
        }
        return;
    }
    if (root)
        root->Catch(event, this, &current);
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

SnapCandidate* SnapEngine::Snap(ToolEvent* event)
{
    if (!event)
        return &current;
    bool changed = false;
    int32_t found = 1;

    candidates[0].distance = kNoCandidateDistance;
    candidates[0].kind = 0;
    candidates[0].owner = nullptr;
    radius = kRadiusPixels / event->scale;
    count = 0;

    AskDrawing(event);
    SortCandidates();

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
                catchSeconds = event->seconds;
                changed = true;
            }
        } else if (current.owner == best.owner && current.id == best.id) {
            changed = FollowCatch(best, event->seconds);
        } else {
            TakeOverCatch(best, event->seconds);
            changed = true;
        }
    }

    if (current.kind != 0) {
        event->x = current.x;
        event->y = current.y;
    }
    if (notify)
        notify(notifyContext, event->display, changed ? &current : nullptr, count, found);
    return &current;
}

SnapCandidate* SnapEngine::NearestOfKind(ToolEvent* event, GL_Object* object, int32_t kind)
{
    candidates[0].kind = 0;
    collecting = 1;
    collectedCount = 0;
    collectKind = kind;
    if (object)
        object->Catch(event, this, nullptr);
    collecting = 0;

    SnapCandidate* nearest = nullptr;
    for (uint32_t i = 0; i < collectedCount; ++i) {
        SnapCandidate& c = collected[i];
        if (c.kind == kind && (!nearest || std::fabs(c.distance) < std::fabs(nearest->distance)))
            nearest = &c;
    }
    return nearest;
}
