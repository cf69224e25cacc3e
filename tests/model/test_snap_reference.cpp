// Snapping takes short cuts where drawings are crowded: the ranking sorts
// scores instead of candidates, and the box shapes skip points and sides
// that are out of reach before measuring them. None of that may show. Each
// test here compares the real path with a plain one written straight from
// the rules, candidate by candidate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "model/GL_List.h"
#include "model/GL_Rectangle.h"
#include "model/Geometry.h"
#include "model/SnapEngine.h"
#include "model/SnapFilter.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

SnapQuery EventAt(double x, double y, double scale, uint32_t seconds = 0)
{
    SnapQuery ev;
    ev.x = x;
    ev.y = y;
    ev.scale = scale;
    ev.seconds = seconds;
    return ev;
}

// Everything but the engine, which differs between twin engines.
bool SameCandidate(const SnapCandidate& a, const SnapCandidate& b)
{
    // NaN is unequal to itself, so without the second test an entry with a NaN distance could
    // never match its twin. Everything else is compared exactly, with no tolerance: a short cut
    // that rounds differently in the last bit counts as a difference.
    auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
    return a.owner == b.owner && a.kind == b.kind && a.id == b.id && same(a.x, b.x) && same(a.y, b.y) &&
           same(a.distance, b.distance) && same(a.angle, b.angle) && a.flags == b.flags && a.state == b.state;
}

// ------------------------------------------------------------ the ranking

double PlainWeight(const SnapCandidate& c, uint32_t mode)
{
    // Kinds without a case below, lines among them, weigh 1. Mode 1 lifts handles: at distance 1 a
    // handle then scores 105 and beats a point at 0.1, which scores 15, while in mode 0 it scores
    // 0.5.
    double w = 1.0;
    switch (c.kind) {
    case SNAPKIND_POINT: w = 1.5; break;
    case SNAPKIND_HANDLE: w = mode == 1 ? 105.0 : 0.5; break;
    case 8: w = 0.5; break;
    case SNAPKIND_GRID: w = 0.3; break;
    default: break;
    }
    // The first matching flag decides and the factors are never combined, so the order of these
    // tests matters. A line with both CANDFLAG_JOINS_CATCH and CANDFLAG_SAME_LINE weighs 112 in
    // mode 0, not 2 and not 224.
    if (c.flags & CANDFLAG_END_OF_CATCH)
        return w * 4;
    if (c.flags & CANDFLAG_SAME_LINE)
        return w * (mode == 1 ? 10 : 112);
    if (c.flags & CANDFLAG_JOINS_CATCH)
        return w * 2;
    return w;
}

// 2 when b must come before a.
int PlainCompare(const SnapCandidate& a, const SnapCandidate& b, uint32_t mode)
{
    // An entry at the caught point never gives way to the neighbour behind it, whatever that
    // scores. The flag of b is not looked at, so such an entry can still overtake a lower one in
    // front of it. The relation is one-sided, and a general sort cannot take it as its ordering.
    if (a.flags & CANDFLAG_SAME_POINT)
        return 1;
    const double inf = std::numeric_limits<double>::infinity();
    // A distance of 0 scores infinity without dividing. Two such entries tie, and a NaN distance
    // on either side makes the comparison below false, so in both cases the pair stays as it is.
    const double sa = a.distance == 0.0 ? inf : PlainWeight(a, mode) / a.distance;
    const double sb = b.distance == 0.0 ? inf : PlainWeight(b, mode) / b.distance;
    // Strictly greater, so equal scores keep the order they came in, which makes the order of the
    // offers part of the result.
    return sb > sa ? 2 : 1;
}

void PlainBubbleSort(std::vector<SnapCandidate>& list, uint32_t mode)
{
    // Because the comparison is no true ordering, the result depends on which neighbours meet and
    // when. Each pass therefore runs left to right over the whole list, without leaving out the
    // tail, until one makes no swap or n passes are done.
    const size_t n = list.size();
    for (size_t pass = 0; n > 1 && pass < n; ++pass) {
        bool swapped = false;
        for (size_t j = 1; j < n; ++j) {
            if (PlainCompare(list[j - 1], list[j], mode) == 2) {
                std::swap(list[j - 1], list[j]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// What a full table keeps: the first of its lowest-scoring entries that is
// not the caught point gives way to a newcomer that scores higher or is the
// caught point, each newcomer weighed against the table as it then stands.
std::vector<SnapCandidate> PlainKeepBest(const std::vector<SnapCandidate>& offers, uint32_t mode)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto score = [&](const SnapCandidate& c) { return c.distance == 0.0 ? inf : PlainWeight(c, mode) / c.distance; };
    std::vector<SnapCandidate> table;
    for (const SnapCandidate& c : offers) {
        if (table.size() < SnapEngine::kMaxCandidates) {
            table.push_back(c);
            continue;
        }
        // table.size() stands for "no victim". It stays that way when every entry is flagged as
        // the caught point, and the newcomer is then dropped even if it carries the flag itself.
        size_t victim = table.size();
        for (size_t j = 0; j < table.size(); ++j) {
            if (table[j].flags & CANDFLAG_SAME_POINT)
                continue;
            // Strictly less keeps the earliest of equal scores. A NaN score on the first eligible
            // entry also stays the victim, because nothing compares less than it, while a NaN
            // further back is never chosen.
            if (victim == table.size() || score(table[j]) < score(table[victim]))
                victim = j;
        }
        // A tie leaves the table alone, and against a NaN victim only a newcomer at the caught
        // point gets in. It takes the victim's slot instead of going to the end, so these
        // replacements settle the order from which the sort starts.
        if (victim < table.size() && ((c.flags & CANDFLAG_SAME_POINT) || score(c) > score(table[victim])))
            table[victim] = c;
    }
    return table;
}

// Hands the engine a fixed list, in order.
class Crowd : public GL_Object {
public:
    void Catch(const SnapQuery*, SnapEngine* engine, SnapCandidate*) override
    {
        // The loop variable is a copy, so whatever the engine writes through the pointer leaves
        // the list as it was for working out the expected table.
        for (SnapCandidate c : offers)
            engine->AddCandidate(&c);
    }
    std::vector<SnapCandidate> offers;
};

// Tables with many ties, same-point entries now and then (which make the
// comparison no ordering at all), distances of 0 and, rarely, not a number.
std::vector<SnapCandidate> RandomTable(std::mt19937& rng, Crowd* owner)
{
    const int32_t kinds[] = {SNAPKIND_LINE, SNAPKIND_POINT, SNAPKIND_HANDLE, 8, SNAPKIND_GRID, 32};
    const uint32_t flags[] = {0, 0, 0, CANDFLAG_JOINS_CATCH, CANDFLAG_END_OF_CATCH, CANDFLAG_SAME_LINE,
                              CANDFLAG_JOINS_CATCH | CANDFLAG_SAME_LINE, CANDFLAG_OPEN_START};
    const double distances[] = {0.0, 0.1, 0.2, 0.25, 0.5, 0.5, 1.0, 1.25, 2.0};
    std::uniform_int_distribution<int> pick(0, 999);
    // Now and then more than the table holds.
    const size_t n = static_cast<size_t>(pick(rng) % 4 == 0 ? pick(rng) % 60 : pick(rng) % (SnapEngine::kMaxCandidates + 1));
    std::vector<SnapCandidate> table(n);
    for (size_t i = 0; i < n; ++i) {
        SnapCandidate& c = table[i];
        c.owner = owner;
        // Ids number the offers from 1, so after keeping and sorting an id still tells which offer
        // an entry was, even among entries with equal scores.
        c.id = static_cast<int32_t>(i + 1);
        c.kind = kinds[pick(rng) % 6];
        c.flags = flags[pick(rng) % 8];
        if (pick(rng) % 12 == 0)
            c.flags |= CANDFLAG_SAME_POINT;
        // Values 0 to 8 pick from the short list, 39 gives NaN and the rest give 0.05 to 1.049 in
        // steps of 0.001. About one distance in forty is thus NaN, and the short list supplies the
        // infinite scores.
        const int d = pick(rng) % 40;
        c.distance = d < 9 ? distances[d] : d == 39 ? std::nan("") : 0.05 + 0.001 * pick(rng);
    }
    return table;
}

// The drawing mode asks the root only when the edit scope is the drawing.
struct WholeDrawingScope {
    // The setting outlives a single test, so the destructor puts the old value back even when an
    // ASSERT leaves the test early.
    WholeDrawingScope() : saved(editScopeSetting) { editScopeSetting = EDITSCOPE_DRAWING; }
    ~WholeDrawingScope() { editScopeSetting = saved; }
    int32_t saved;
};

// Each round hands the engine one random list and works out the same list with PlainKeepBest, then
// PlainBubbleSort. Keeping has to come before sorting, since the entries that survive depend on
// the order of the offers.
TEST(SnapRanking, KeepsAndSortsEveryTableAsTheBubbleSortOfTheComparisonDoes)
{
    WholeDrawingScope scope;
    // The fixed seed repeats the same sequence on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(17);
    Crowd crowd;
    SnapEngine engine(&crowd);
    int withSamePoint = 0, overflowing = 0;
    for (int round = 0; round < 4000; ++round) {
        const uint32_t mode = round % 3 == 0 ? 1 : 0;
        engine.SetMode(mode);
        crowd.offers = RandomTable(rng, &crowd);
        std::vector<SnapCandidate> expected = PlainKeepBest(crowd.offers, mode);
        overflowing += crowd.offers.size() > SnapEngine::kMaxCandidates;
        for (SnapCandidate& c : expected)
            c.engine = &engine;
        PlainBubbleSort(expected, mode);
        SnapQuery ev = EventAt(0, 0, 4.0);
        engine.Snap(&ev);
        ASSERT_EQ(engine.GetCount(), expected.size()) << "round " << round;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_TRUE(SameCandidate(engine.GetCandidates()[i], expected[i]))
                << "round " << round << ", entry " << i << ": id " << engine.GetCandidates()[i].id << ", expected "
                << expected[i].id;
        for (const SnapCandidate& c : expected)
            withSamePoint += (c.flags & CANDFLAG_SAME_POINT) != 0;
        // The sort the tools may call again gives the same order.
        engine.SortCandidates();
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(engine.GetCandidates()[i].id, expected[i].id) << "round " << round << " sorted again";
    }
    // These totals keep the test from passing for want of hard cases: if a change to RandomTable
    // made pinned entries or overflowing lists rare, it would fail here.
    EXPECT_GT(withSamePoint, 100);
    EXPECT_GT(overflowing, 300);
}

// The second row traced: the scores are 1, 2 (pinned), infinite and 15. In the first pass the 2,
// the infinite and the 15 each move ahead of the 1, giving ids 2, 3, 4, 1. In the second pass the
// infinite entry meets the pinned one and stays behind it, so nothing moves any more.
TEST(SnapRanking, ASamePointEntryHoldsBackOnlyWhatComesRightAfterIt)
{
    // Scores: line 0.5 → 2, point 0.1 → 15, handle 0.0 → infinite, grid 0.3 → 1.
    struct Row {
        const char* what;
        std::vector<int32_t> kinds;
        std::vector<uint32_t> flags;
        std::vector<int32_t> order; // ids, best first
    } rows[] = {
        {"pinned first stays first", {SNAPKIND_LINE, SNAPKIND_POINT, SNAPKIND_HANDLE},
         {CANDFLAG_SAME_POINT, 0, 0}, {1, 3, 2}},
        {"a pinned entry moves forward, and nothing behind it passes it",
         {SNAPKIND_GRID, SNAPKIND_LINE, SNAPKIND_HANDLE, SNAPKIND_POINT}, {0, CANDFLAG_SAME_POINT, 0, 0},
         {2, 3, 4, 1}},
        {"a better entry still passes a pinned one from behind",
         {SNAPKIND_LINE, SNAPKIND_GRID, SNAPKIND_POINT}, {0, 0, CANDFLAG_SAME_POINT}, {3, 1, 2}},
    };
    // Indexed by the kind's number, so it leans on the values of the SNAPKIND constants: the last
    // entry, 0.3 for the grid, sits at index 16. A row with a larger kind would read past the end.
    const double distance[] = {0, 0.5, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                               0.3};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Crowd crowd;
        for (size_t i = 0; i < r.kinds.size(); ++i) {
            SnapCandidate c;
            c.owner = &crowd;
            c.kind = r.kinds[i];
            c.distance = distance[r.kinds[i]];
            c.flags = r.flags[i];
            c.id = static_cast<int32_t>(i + 1);
            crowd.offers.push_back(c);
        }
        SnapEngine engine(&crowd);
        SnapQuery ev = EventAt(0, 0, 4.0);
        engine.Snap(&ev);
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < engine.GetCount(); ++i)
            ids.push_back(engine.GetCandidates()[i].id);
        EXPECT_EQ(ids, r.order);
    }
}

// ------------------------------------------------------------ box shapes

// Every candidate the engine is handed, before any filter.
class OfferLog : public SnapFilter {
public:
    // Stores a copy, so later changes to the candidate do not reach the log. The log only grows; a
    // caller clears it before each query it wants to look at alone.
    void FilterCandidate(SnapCandidate* c) override { offers.push_back(*c); }
    std::vector<SnapCandidate> offers;
};

void Offer(std::vector<SnapCandidate>& out, GL_Object* owner, Point at, double distance, int32_t kind, int32_t id,
           uint32_t flags, double angle = 0.0)
{
    // Fields that are not passed in, such as the state, keep the defaults of SnapCandidate, and
    // SameCandidate compares the state as well.
    SnapCandidate c;
    c.owner = owner;
    c.x = at.x;
    c.y = at.y;
    c.distance = distance;
    c.kind = kind;
    c.id = id;
    c.flags = flags;
    c.angle = angle;
    out.push_back(c);
}

// The nine box handles, measured one by one.
void PlainHandles(GL_Object* obj, const Point& p, double r, std::vector<SnapCandidate>& out)
{
    const BBox& b = obj->GetBox();
    const double mx = (b.x1 + b.x2) / 2.0, my = (b.y1 + b.y2) / 2.0;
    // The order of this table is part of the expected result, because offers are compared by
    // position. When a box has no width or height several handles coincide, and each is still
    // offered under its own id.
    const struct {
        Point at;
        int32_t id;
    } handles[] = {
        {{b.x1, b.y1}, HANDLE_TOP_LEFT},     {{b.x2, b.y1}, HANDLE_TOP_RIGHT}, {{b.x2, b.y2}, HANDLE_BOTTOM_RIGHT},
        {{b.x1, b.y2}, HANDLE_BOTTOM_LEFT},  {{b.x1, my}, HANDLE_MID_LEFT},    {{b.x2, my}, HANDLE_MID_RIGHT},
        {{mx, b.y2}, HANDLE_BOTTOM_MID},     {{mx, b.y1}, HANDLE_TOP_MID},     {{mx, my}, HANDLE_MID},
    };
    for (const auto& h : handles) {
        // A negative distance means out of reach, so 0, the pointer right on the handle, has to
        // count as a hit.
        const double d = PointDistanceWithin(p, h.at, r);
        if (d >= 0.0)
            Offer(out, obj, h.at, d, SNAPKIND_HANDLE, h.id, 0);
    }
}

// A rectangle's corners and sides of its box, then the handles; each
// measured, flags from the current catch.
void PlainRectangle(GL_Rectangle* rect, const Point& p, double r, const SnapCandidate* cur,
                    std::vector<SnapCandidate>& out)
{
    const BBox& b = rect->GetBox();
    // Slot 0 is a filler that makes corner k sit at index k, the same number as its id. Side k
    // runs from corner k to the next one, with side 4 closing back to corner 1.
    const Point pts[5] = {{}, {b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    const bool mine = cur && cur->owner == rect;
    auto next = [](int32_t k) { return k == 4 ? 1 : k + 1; };
    for (int32_t k = 1; k <= 4; ++k) {
        const double d = PointDistanceWithin(p, pts[k], r);
        if (d < 0.0)
            continue;
        // A corner ends two sides, the one with its own number and the one before it. With side 4
        // caught, corner 4 matches by id and corner 1 by next(4) == 1.
        uint32_t flags = 0;
        if (mine && cur->kind == SNAPKIND_POINT && cur->id == k)
            flags = CANDFLAG_SAME_POINT;
        else if (mine && cur->kind == SNAPKIND_LINE && (cur->id == k || next(cur->id) == k))
            flags = CANDFLAG_END_OF_CATCH;
        Offer(out, rect, pts[k], d, SNAPKIND_POINT, k, flags);
    }
    for (int32_t k = 1; k <= 4; ++k) {
        const Point a = pts[k], e = pts[next(k)];
        Point foot;
        const double d = SegmentDistanceWithin(p, a, e, foot, r);
        if (d < 0.0)
            continue;
        // Neighbouring sides have numbers an odd step apart: side 1 joins 2 and 4, with
        // differences 1 and 3, but not the opposite side 3. A caught corner joins the side it
        // starts and the side it ends, so corner 1 marks sides 1 and 4.
        uint32_t flags = 0;
        if (mine && cur->kind == SNAPKIND_LINE && cur->id == k)
            flags = CANDFLAG_SAME_LINE;
        else if (mine && cur->kind == SNAPKIND_LINE && std::abs(cur->id - k) % 2 == 1)
            flags = CANDFLAG_JOINS_CATCH;
        else if (mine && cur->kind == SNAPKIND_POINT && (cur->id == k || cur->id == next(k)))
            flags = CANDFLAG_JOINS_CATCH;
        // The angle is that of the vector from the side's end back to its start. Swapping the two
        // would turn it by half a turn and fail the exact comparison.
        Offer(out, rect, foot, d, SNAPKIND_LINE, k, flags, VectorAngle(a.x - e.x, a.y - e.y));
    }
    // Handles come last and carry no flags, even when one of them is the current catch.
    PlainHandles(rect, p, r, out);
}

std::unique_ptr<GL_Rectangle> MakeRectangle(Point c1, Point c2, double angle)
{
    auto rect = std::make_unique<GL_Rectangle>();
    rect->SetAngle(angle);
    rect->SetCorner1(c1.x, c1.y);
    rect->SetCorner2(c2.x, c2.y);
    return rect;
}

// Pointers on, just inside and just outside the reach of every box point
// and side, and between them.
std::vector<Point> PointersAround(const BBox& b, double r)
{
    const double mx = (b.x1 + b.x2) / 2.0, my = (b.y1 + b.y2) / 2.0;
    const Point anchors[] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}, {b.x1, my},
                             {b.x2, my},   {mx, b.y2},   {mx, b.y1},   {mx, my},     {b.x1 + 0.3 * (b.x2 - b.x1), b.y1}};
    // The factors 1 - 1e-15 and 1 + 1e-15 lie a few rounding steps either side of the radius,
    // where < and <= part ways. With 0.7071 * r in both directions the distance is about 0.99999 *
    // r, just in reach although it lies on the diagonal.
    const double offsets[] = {0.0,  r,    -r,   r * (1 - 1e-15), -r * (1 - 1e-15), r * (1 + 1e-15),
                              0.5 * r, -0.5 * r, 0.7071 * r, 1.5 * r, -1.99 * r, 2.5 * r};
    std::vector<Point> pointers;
    for (const Point& a : anchors)
        for (double dx : offsets)
            for (double dy : {0.0, r, -0.5 * r, 0.7071 * r, dx})
                pointers.push_back({a.x + dx, a.y + dy});
    return pointers;
}

// The catches a shape's flags are worked out from: none, the shape's own
// points, sides and handles in every state, and another object's point.
std::vector<SnapCandidate> CatchesOf(GL_Object* obj, GL_Object* other)
{
    std::vector<SnapCandidate> catches(1); // kind 0: nothing caught
    const int32_t states[] = {SNAPSTATE_NEW, SNAPSTATE_CATCH, SNAPSTATE_LOCKED};
    // The counter runs on from the points to the sides, so both kinds are met in all three states.
    // PlainRectangle never reads the state, and so the real flags may not depend on it either.
    int n = 0;
    for (int32_t kind : {SNAPKIND_POINT, SNAPKIND_LINE}) {
        for (int32_t id = 1; id <= 4; ++id) {
            SnapCandidate c;
            c.owner = obj;
            c.kind = kind;
            c.id = id;
            c.state = states[n++ % 3];
            catches.push_back(c);
        }
    }
    SnapCandidate handle;
    handle.owner = obj;
    handle.kind = SNAPKIND_HANDLE;
    handle.id = HANDLE_TOP_RIGHT;
    handle.state = SNAPSTATE_LOCKED;
    catches.push_back(handle);
    // Its id is also the number of one of the shape's own corners, so nothing but the owner check
    // keeps that corner from being flagged as the caught point.
    SnapCandidate foreign;
    foreign.owner = other;
    foreign.kind = SNAPKIND_POINT;
    foreign.id = 2;
    foreign.state = SNAPSTATE_CATCH;
    catches.push_back(foreign);
    return catches;
}

// Calls the rectangle's Catch directly and reads what reaches the filter, so neither the ranking
// nor the table limit can hide a difference. Each scale runs 11 catches against 600 pointers.
TEST(SnapBoxShapes, RectanglesOfferWhatMeasuringEveryPointAndSideOffers)
{
    struct Row {
        const char* what;
        Point c1, c2;
        double angle;
    } rows[] = {
        {"upright", {10, 10}, {22, 15}, 0.0},
        {"corners given the other way round", {22, 15}, {10, 10}, 0.0},
        {"turned a little", {10, 10}, {22, 15}, kPi / 9},
        {"turned square", {0, 0}, {10, 0}, kPi / 4},
        {"turned by more than a half turn", {-5, 3}, {4, -8}, 4.0},
        {"no width", {5, 5}, {5, 12}, 0.0},
        {"no height", {5, 5}, {12, 5}, 0.0},
        {"a point", {5, 5}, {5, 5}, 0.0},
        {"smaller than the radius", {5, 5}, {5.4, 5.3}, 0.0},
    };
    GL_List empty;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto rect = MakeRectangle(row.c1, row.c2, row.angle);
        auto other = MakeRectangle({0, 0}, {1, 1}, 0.0);
        for (double scale : {4.0, 0.5, 16.0}) {
            SnapEngine engine(&empty);
            OfferLog log;
            engine.SetFilter(&log);
            // The radius is read back after a snap at this scale, so the plain measuring and the
            // pointer positions use the very reach that the engine uses.
            SnapQuery setRadius = EventAt(0, 0, scale);
            engine.Snap(&setRadius);
            const double r = engine.GetRadius();
            size_t offered = 0;
            for (const SnapCandidate& cur : CatchesOf(rect.get(), other.get())) {
                for (const Point& p : PointersAround(rect->GetBox(), r)) {
                    std::vector<SnapCandidate> expected;
                    PlainRectangle(rect.get(), p, r, &cur, expected);
                    log.offers.clear();
                    SnapQuery ev = EventAt(p.x, p.y, scale);
                    // Catch takes a pointer it may write through, so it gets a copy and the catch
                    // under test stays the same for the next pointer.
                    SnapCandidate current = cur;
                    rect->Catch(&ev, &engine, &current);
                    ASSERT_EQ(log.offers.size(), expected.size())
                        << "scale " << scale << " pointer (" << p.x << ", " << p.y << ") catch kind " << cur.kind
                        << " id " << cur.id;
                    for (size_t i = 0; i < expected.size(); ++i)
                        ASSERT_TRUE(SameCandidate(log.offers[i], expected[i]))
                            << "scale " << scale << " pointer (" << p.x << ", " << p.y << ") entry " << i;
                    offered += expected.size();
                }
            }
            EXPECT_GT(offered, 1000u) << "scale " << scale;
        }
    }
}

// The plain catches of a crowd of rectangles, in drawing order.
class PlainCrowd : public GL_Object {
public:
    void Catch(const SnapQuery* event, SnapEngine* engine, SnapCandidate* current) override
    {
        // Offers are gathered from all rectangles before the first is added, so each is measured
        // against the same current catch.
        std::vector<SnapCandidate> offers;
        for (GL_Rectangle* rect : rects)
            PlainRectangle(rect, Point{event->x, event->y}, engine->GetRadius(), current, offers);
        for (SnapCandidate& c : offers)
            engine->AddCandidate(&c);
    }
    std::vector<GL_Rectangle*> rects;
};

// Overlapping rectangles, upright and turned, enough to be indexed: two
// engines fed the same walk, one asking the drawing, one measuring every
// point; their candidate lists and catches must stay the same through made,
// followed, handed over and locked catches.
TEST(SnapBoxShapes, ACrowdOfOverlappingRectanglesIsCaughtAsMeasuringEverythingCatchesIt)
{
    // Both engines carry their catch from one move to the next, so the walk tests the whole
    // history and not single snaps. A difference in one move would colour those after it, which is
    // why the first one ends the test.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> place(0.0, 30.0), size(1.0, 12.0);
    GL_List drawing;
    PlainCrowd plain;
    std::vector<std::unique_ptr<GL_Rectangle>> owned;
    for (int i = 0; i < 120; ++i) {
        const double x = place(rng), y = place(rng);
        const double angle = i % 3 == 0 ? place(rng) / 10.0 : 0.0;
        owned.push_back(MakeRectangle({x, y}, {x + size(rng), y + size(rng)}, angle));
        // Both lists must be filled in the same order: it decides ties in the ranking and which
        // entry gives way in a full table.
        drawing.Add(owned.back().get());
        plain.rects.push_back(owned.back().get());
    }
    SnapEngine real(&drawing), reference(&plain);
    uint32_t seconds = 100;
    double x = 10, y = 10;
    size_t caught = 0, crowded = 0, full = 0;
    std::uniform_real_distribution<double> step(-0.6, 0.6);
    for (int move = 0; move < 3000; ++move) {
        // The scale changes every 250 moves and the pointer jumps every 100. In between it drifts
        // by at most 0.6 in x and y, so that catches can be followed as well as lost.
        const double scale = move % 500 < 250 ? 4.0 : 1.0;
        if (move % 100 == 0) {
            x = place(rng);
            y = place(rng);
        } else {
            x += step(rng);
            y += step(rng);
        }
        seconds += move % 7 == 0 ? 1 : 0;
        // Each engine gets an event of its own, since the coordinates are compared after the snap
        // and one engine must not see what the other wrote.
        SnapQuery a = EventAt(x, y, scale, seconds), b = a;
        const SnapCandidate gotReal = *real.Snap(&a);
        const SnapCandidate gotReference = *reference.Snap(&b);
        ASSERT_EQ(real.GetCount(), reference.GetCount()) << "move " << move;
        for (uint32_t i = 0; i < real.GetCount(); ++i)
            ASSERT_TRUE(SameCandidate(real.GetCandidates()[i], reference.GetCandidates()[i]))
                << "move " << move << ", entry " << i;
        ASSERT_TRUE(SameCandidate(gotReal, gotReference)) << "move " << move;
        ASSERT_TRUE(SameCandidate(real.GetPrevious(), reference.GetPrevious())) << "move " << move;
        ASSERT_EQ(real.GetCatchSeconds(), reference.GetCatchSeconds()) << "move " << move;
        ASSERT_TRUE(a.x == b.x && a.y == b.y) << "move " << move;
        caught += gotReal.kind != 0 && gotReal.state == SNAPSTATE_LOCKED;
        crowded += real.GetCount() >= 8;
        full += real.GetCount() == SnapEngine::kMaxCandidates;
    }
    // The walk met locked catches, crowds and full tables.
    EXPECT_GT(caught, 100u);
    EXPECT_GT(crowded, 100u);
    EXPECT_GT(full, 10u);
}

} // namespace
