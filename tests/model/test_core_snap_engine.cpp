/*
 * Pins down how the engine gathers, ranks and holds snap candidates. A Snap call with a query sets
 * the radius from the query's scale, lets objects offer candidates, filters and sorts them, and
 * then starts, follows, hands over or drops the current catch. Objects with scripted offers take
 * the place of real geometry, so distances, flags and identifiers are chosen by the test and not
 * measured. The catch lives on between Snap calls on one engine, so the order of calls matters in
 * the ageing and hand-over tests. A catch also rewrites the query's coordinates, which is why some
 * tests set the query up again before the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "model/SnapQuery.h"

using namespace coretest;

namespace {

// The default scale of 4 gives a snap radius of 5 / 4 = 1.25, so a candidate at distance 0.1 can
// start a catch and one at 2.0 cannot.
SnapQuery EventAt(double x, double y, uint32_t seconds = 0, double scale = 4.0)
{
    SnapQuery ev;
    ev.x = x;
    ev.y = y;
    ev.seconds = seconds;
    ev.scale = scale;
    return ev;
}

struct Notice {
    SnapCandidate* changed;
    uint32_t count;
    int32_t found;
};

// The context is the vector given to SetNotify, handed back untyped, so it must be a
// std::vector<Notice> and outlive the Snap calls. The candidate pointer is kept as it came, which
// is good for comparing addresses only.
void RecordNotice(void* context, SnapCandidate* changed, uint32_t count, int32_t found)
{
    static_cast<std::vector<Notice>*>(context)->push_back({changed, count, found});
}

// Hands the engine a fixed list of candidates, as a dense drawing would.
class Crowd : public GL_Object {
public:
    void Catch(const SnapQuery*, SnapEngine* engine, SnapCandidate*) override
    {
        // Taken by value so that stamping the owner leaves the offers as the test wrote them. The
        // address passed on is good for one pass of the loop, so the engine has to copy what it
        // keeps. The query is ignored: distances stay as given wherever the pointer is.
        for (SnapCandidate c : offers) {
            c.owner = this;
            engine->AddCandidate(&c);
        }
    }
    std::vector<SnapCandidate> offers;
};

} // namespace

TEST(SnapEngine, RadiusIsFivePixelsInMillimetres)
{
    GL_List root;
    SnapEngine engine(&root);
    EXPECT_EQ(engine.GetRadius(), 0.0);
    struct Row {
        double scale, radius;
    } rows[] = {{4.0, 1.25}, {8.0, 0.625}, {1.0, 5.0}, {0.5, 10.0}};
    for (const Row& r : rows) {
        SnapQuery ev = EventAt(0, 0, 0, r.scale);
        engine.Snap(&ev);
        EXPECT_DOUBLE_EQ(engine.GetRadius(), r.radius);
    }
}

TEST(SnapEngine, CompareCandidates)
{
    GL_List root;
    SnapEngine engine(&root);
    // A score is the kind's weight, times at most one flag factor, divided by the distance. The
    // weights at work are 1.5 for a point, 1 for a line, 0.5 for a handle and 0.3 for a grid. So
    // the handle at 0.2 scores 2.5 and beats the line at 0.5 with 2, while the grid at 0.2 scores
    // 1.5 and loses. A tie answers 1, which keeps equal candidates in their order when sorting.
    struct Row {
        const char* what;
        uint32_t mode;
        SnapCandidate a, b;
        int32_t answer; // 2: b comes before a
    } rows[] = {
        {"point beats line at same distance", 0, Candidate(SNAPKIND_LINE, 1), Candidate(SNAPKIND_POINT, 1), 2},
        {"line stays behind point", 0, Candidate(SNAPKIND_POINT, 1), Candidate(SNAPKIND_LINE, 1), 1},
        {"handle 0.2 beats line 0.5", 0, Candidate(SNAPKIND_LINE, 0.5), Candidate(SNAPKIND_HANDLE, 0.2), 2},
        {"grid 0.1 beats line 0.5", 0, Candidate(SNAPKIND_LINE, 0.5), Candidate(SNAPKIND_GRID, 0.1), 2},
        {"grid 0.2 loses to line 0.5", 0, Candidate(SNAPKIND_LINE, 0.5), Candidate(SNAPKIND_GRID, 0.2), 1},
        {"equal scores keep their order", 0, Candidate(SNAPKIND_LINE, 1), Candidate(SNAPKIND_LINE, 1), 1},
        {"distance zero is infinite", 0, Candidate(SNAPKIND_POINT, 0.01), Candidate(SNAPKIND_GRID, 0.0), 2},
        {"two zero distances tie", 0, Candidate(SNAPKIND_GRID, 0.0), Candidate(SNAPKIND_POINT, 0.0), 1},
        {"kind 8 weighs 0.5", 0, Candidate(SNAPKIND_LINE, 1.0), Candidate(8, 0.4), 2},
        {"unknown kind weighs 1", 0, Candidate(SNAPKIND_LINE, 1.0), Candidate(32, 0.99), 2},
        {"handles weigh 105 in mode 1", 1, Candidate(SNAPKIND_POINT, 0.1), Candidate(SNAPKIND_HANDLE, 1.0), 2},
        {"mode 3 is not mode 1", 3, Candidate(SNAPKIND_POINT, 0.1), Candidate(SNAPKIND_HANDLE, 1.0), 1},
        {"same point stays first", 0, Candidate(SNAPKIND_GRID, 5, CANDFLAG_SAME_POINT),
         Candidate(SNAPKIND_POINT, 0.0), 1},
        {"b's same point is not examined", 0, Candidate(SNAPKIND_POINT, 0.5),
         Candidate(SNAPKIND_LINE, 1, CANDFLAG_SAME_POINT), 1},
        {"end of catch x4", 0, Candidate(SNAPKIND_POINT, 1), Candidate(SNAPKIND_LINE, 2.5, CANDFLAG_END_OF_CATCH), 2},
        {"same line x112", 0, Candidate(SNAPKIND_POINT, 0.02), Candidate(SNAPKIND_LINE, 1, CANDFLAG_SAME_LINE), 2},
        {"same line x10 in mode 1", 1, Candidate(SNAPKIND_POINT, 0.1), Candidate(SNAPKIND_LINE, 1, CANDFLAG_SAME_LINE), 1},
        {"joins x2", 0, Candidate(SNAPKIND_POINT, 1), Candidate(SNAPKIND_LINE, 0.6, CANDFLAG_JOINS_CATCH), 2},
        {"only the first flag counts", 0, Candidate(SNAPKIND_LINE, 1, CANDFLAG_SAME_LINE),
         Candidate(SNAPKIND_LINE, 1, CANDFLAG_END_OF_CATCH | CANDFLAG_SAME_LINE), 1},
        {"open-end flags weigh nothing", 0, Candidate(SNAPKIND_LINE, 1), Candidate(SNAPKIND_LINE, 1, CANDFLAG_OPEN_END), 1},
    };
    for (const Row& r : rows) {
        // The handle weight of 105 depends on the mode being exactly 1: there a handle at 1.0
        // scores 105 against 1.5 / 0.1 = 15 for the point, but in mode 3 it is back at 0.5 and
        // loses. Mode 1 also lowers the same-line factor from 112 to 10, so that line loses to the
        // same 15.
        engine.SetMode(r.mode);
        // The flag rows sit close to the break-even point: an end-of-catch line at 2.5 scores 4 /
        // 2.5 = 1.6 against the point's 1.5, and a same-line one scores 112 against 1.5 / 0.02 =
        // 75. The same-point flag is looked at on the first argument only, where it holds the
        // place even against an infinite score.
        EXPECT_EQ(engine.CompareCandidates(&r.a, &r.b), r.answer) << r.what;
    }
}

TEST(SnapEngine, SortPutsTheBestFirstAndKeepsTiesInOrder)
{
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_LINE, 0.5, 0, 1), Candidate(SNAPKIND_GRID, 0.2, 0, 2),
                    Candidate(SNAPKIND_POINT, 0.5, 0, 3), Candidate(SNAPKIND_HANDLE, 0.2, 0, 4),
                    Candidate(SNAPKIND_LINE, 0.5, 0, 5)};
    SnapEngine engine(&crowd);
    RecordingTool tool;
    engine.SetFilter(&tool);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    ASSERT_EQ(engine.GetCount(), 5u);
    // scores: point 3.0, handle 2.5, line 2.0, line 2.0, grid 1.5
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < engine.GetCount(); ++i)
        ids.push_back(engine.GetCandidates()[i].id);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 4, 1, 5, 2}));
    // The tool is asked to reorder once for the whole list, not once for each of the five
    // candidates.
    EXPECT_EQ(tool.reorderCalls, 1);
    EXPECT_EQ(tool.sortedFirstKind, SNAPKIND_POINT); // reordering sees the sorted list
}

TEST(SnapEngine, SamePointCandidateInFirstPlaceStaysFirst)
{
    Crowd crowd;
    // The handle at distance zero scores infinitely high and the point 1.5 / 0.01 = 150, yet
    // neither may pass the same-point line, whose plain score is 1. Behind it the usual order
    // holds, so the handle comes second.
    crowd.offers = {Candidate(SNAPKIND_LINE, 1.0, CANDFLAG_SAME_POINT, 1), Candidate(SNAPKIND_POINT, 0.01, 0, 2),
                    Candidate(SNAPKIND_HANDLE, 0.0, 0, 3)};
    SnapEngine engine(&crowd);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCandidates()[0].id, 1);
    EXPECT_EQ(engine.GetCandidates()[1].id, 3);
}

TEST(SnapEngine, FiltersRunInOrderToolOwnerBuildingMask)
{
    std::vector<std::string> log;
    FilteringOwner owner(log);
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_LINE, 0.1, 0, 1), Candidate(SNAPKIND_POINT, 0.1, 0, 2),
                    Candidate(SNAPKIND_GRID, 0.1, 0, 3), Candidate(SNAPKIND_HANDLE, 0.1, 0, 4)};
    SnapEngine engine(&crowd);
    RecordingTool tool;
    tool.logTarget = &log;
    tool.vetoKind = SNAPKIND_LINE;    // the tool drops lines: the owner never sees them
    owner.vetoKind = SNAPKIND_POINT;  // the catch owner drops points
    engine.SetFilter(&tool);
    engine.SetCatchOwner(&owner);
    engine.SetKindMask(SNAPKIND_GRID);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    // The line ends at the tool and leaves one entry; the point, grid and handle each leave a tool
    // and an owner entry. The owner then drops the point and the mask drops the grid. That the
    // grid still has an owner entry shows the mask being applied after both filters.
    EXPECT_EQ(log, (std::vector<std::string>{"tool", "tool", "owner", "tool", "owner", "tool", "owner"}));
    ASSERT_EQ(engine.GetCount(), 1u);
    EXPECT_EQ(engine.GetCandidates()[0].kind, SNAPKIND_HANDLE);
    EXPECT_EQ(engine.GetCandidates()[0].engine, &engine);

    // An object under construction attracts nothing, whatever its kinds.
    crowd.SetFlags(OBJFLAG_BUILDING);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 0u);
    // With no candidate left the current catch is emptied as well; kind 0 is how the engine says
    // that nothing is caught.
    EXPECT_EQ(engine.GetCurrent()->kind, 0);
}

TEST(SnapEngine, KindMaskDropsSharedBits)
{
    // A set bit drops its kind, so the mask names what is unwanted. Bit 8 belongs to none of the
    // four kinds offered and removes nothing, line and point together remove two, and 0xff covers
    // all four.
    struct Row {
        uint32_t mask;
        uint32_t kept;
    } rows[] = {{0, 4}, {8, 4}, {SNAPKIND_GRID, 3}, {SNAPKIND_LINE | SNAPKIND_POINT, 2}, {0xff, 0}};
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_LINE, 0.1), Candidate(SNAPKIND_POINT, 0.1), Candidate(SNAPKIND_GRID, 0.1),
                    Candidate(SNAPKIND_HANDLE, 0.1)};
    for (const Row& r : rows) {
        SnapEngine engine(&crowd);
        engine.SetKindMask(r.mask);
        SnapQuery ev = EventAt(0, 0);
        engine.Snap(&ev);
        EXPECT_EQ(engine.GetCount(), r.kept) << r.mask;
    }
}

TEST(SnapEngine, CatchAgesNewCatchLockedOnWholeSeconds)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_POINT, 3, 4, 0.1, 7);
    SnapEngine engine(&shape);
    // The age is the query's second minus the second in which the catch began: 100 - 100 = 0 is
    // new, 1 and 2 are a plain catch, 103 - 100 = 3 locks. Following the target must leave the
    // starting second alone, or the catch could not reach the locked state here.
    struct Step {
        uint32_t seconds;
        int32_t state;
    } steps[] = {{100, SNAPSTATE_NEW},   {100, SNAPSTATE_NEW},   {101, SNAPSTATE_CATCH},
                 {102, SNAPSTATE_CATCH}, {103, SNAPSTATE_LOCKED}, {104, SNAPSTATE_LOCKED}};
    for (const Step& s : steps) {
        SnapQuery ev = EventAt(3.05, 4.05, s.seconds);
        SnapCandidate* caught = engine.Snap(&ev);
        EXPECT_EQ(caught, engine.GetCurrent());
        EXPECT_EQ(caught->state, s.state) << s.seconds;
        EXPECT_EQ(caught->owner, &shape);
        EXPECT_EQ(caught->id, 7);
        EXPECT_EQ(ev.x, 3.0); // the tools see the caught point
        EXPECT_EQ(ev.y, 4.0);
    }
    EXPECT_EQ(engine.GetCatchSeconds(), 100u);
}

TEST(SnapEngine, LockNeedsMoreThanTwoWholeSecondsEvenAcrossAWrap)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_POINT, 0, 0, 0.1);
    SnapEngine engine(&shape);
    SnapQuery ev = EventAt(0, 0, 0xffffffffu);
    engine.Snap(&ev);
    // In 32-bit unsigned arithmetic 1 - 0xffffffff is 2, which is not yet more than two; the next
    // second gives 3 and locks. Subtracting in a wider type would give a huge negative age
    // instead.
    ev.seconds = 1; // two seconds later, across the wrap
    EXPECT_EQ(engine.Snap(&ev)->state, SNAPSTATE_CATCH);
    ev.seconds = 2;
    EXPECT_EQ(engine.Snap(&ev)->state, SNAPSTATE_LOCKED);
}

TEST(SnapEngine, FollowingTheSameTargetTakesItsPointButKeepsItsKind)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_LINE, 1, 1, 0.1, 2, CANDFLAG_JOINS_CATCH);
    SnapEngine engine(&shape);
    SnapQuery ev = EventAt(1, 1, 10);
    engine.Snap(&ev);
    // Offer replaces the earlier offer. The same owner and identifier make this the same target
    // although the kind differs, so the catch takes over position and angle but keeps the kind and
    // flags it began with.
    shape.Offer(SNAPKIND_POINT, 1.5, 1, 0.1, 2);
    shape.offers[0].angle = 0.75;
    ev = EventAt(1.5, 1, 10);
    SnapCandidate* c = engine.Snap(&ev);
    EXPECT_EQ(c->x, 1.5);
    EXPECT_EQ(c->angle, 0.75);
    EXPECT_EQ(c->kind, SNAPKIND_LINE);
    EXPECT_EQ(c->flags, static_cast<uint32_t>(CANDFLAG_JOINS_CATCH));
}

TEST(SnapEngine, HandOverKeepsTheStateOnlyForAJoiningCandidate)
{
    for (bool joins : {true, false}) {
        ScriptedShape shape;
        shape.Offer(SNAPKIND_LINE, 0, 0, 0.1, 1);
        SnapEngine engine(&shape);
        SnapQuery ev = EventAt(0, 0, 100);
        engine.Snap(&ev);
        ev.seconds = 103;
        ASSERT_EQ(engine.Snap(&ev)->state, SNAPSTATE_LOCKED);

        // Identifier 2 makes this another target. With the joining flag the hand-over keeps the
        // locked state and the starting second 100; without it the catch begins again as new at
        // 104. Either way the previous candidate is brought up to date before Snap returns, so it
        // already names the new target.
        shape.Offer(SNAPKIND_POINT, 5, 5, 0.1, 2, joins ? uint32_t{CANDFLAG_JOINS_CATCH} : 0u);
        ev.seconds = 104;
        SnapCandidate* c = engine.Snap(&ev);
        EXPECT_EQ(c->id, 2);
        EXPECT_EQ(c->state, static_cast<int32_t>(joins ? SNAPSTATE_LOCKED : SNAPSTATE_NEW)) << joins;
        EXPECT_EQ(engine.GetCatchSeconds(), joins ? 100u : 104u);
        EXPECT_EQ(engine.GetPrevious().id, 2);
    }
}

TEST(SnapEngine, OnlyANewCatchMustLieWithinTheRadius)
{
    ScriptedShape shape;
    SnapEngine engine(&shape);
    SnapQuery ev = EventAt(0, 0, 1); // radius 1.25 mm
    shape.Offer(SNAPKIND_LINE, 0, 0, 2.0, 1); // sloping lines come up to twice the radius
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCurrent()->kind, 0);
    EXPECT_EQ(ev.x, 0.0);

    shape.Offer(SNAPKIND_LINE, 0.5, 0, 0.5, 1);
    engine.Snap(&ev);
    ASSERT_EQ(engine.GetCurrent()->kind, SNAPKIND_LINE);

    shape.Offer(SNAPKIND_LINE, 2.4, 0, 2.4, 1); // same target, far out: followed
    ev = EventAt(0, 0, 1);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCurrent()->x, 2.4);
    // An existing catch lifts the radius limit for other targets too: 2.4 is taken here, while 2.0
    // was refused above when there was no catch to hand over.
    shape.Offer(SNAPKIND_POINT, 2.4, 1, 2.4, 9); // another target, far out: handed over
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCurrent()->id, 9);
}

TEST(SnapEngine, NothingNearDropsTheCatchAndLeavesTheEvent)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_POINT, 1, 1, 0.1);
    SnapEngine engine(&shape);
    SnapQuery ev = EventAt(1, 1);
    engine.Snap(&ev);
    shape.offers.clear();
    ev = EventAt(7, 8);
    SnapCandidate* c = engine.Snap(&ev);
    // The returned pointer stays usable when nothing is near: the catch is emptied and not
    // replaced by null.
    EXPECT_EQ(c->kind, 0);
    EXPECT_EQ(c->owner, nullptr);
    EXPECT_EQ(ev.x, 7.0);
    EXPECT_EQ(ev.y, 8.0);
    // The first slot gets this distance even when the list is empty, so code that reads slot 0
    // without looking at the count does not find a candidate left over from the last Snap.
    EXPECT_EQ(engine.GetCandidates()[0].distance, SnapEngine::kNoCandidateDistance);
}

TEST(SnapEngine, ShapesSeeTheCurrentCatchAndMayGetNull)
{
    ScriptedShape shape;
    SnapEngine engine(&shape);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    EXPECT_EQ(shape.lastCurrent, engine.GetCurrent());
    // A search by kind stands apart from the current catch, so shapes are passed null as the
    // current candidate and must check it before use.
    engine.NearestOfKind(&ev, &shape, SNAPKIND_POINT);
    EXPECT_EQ(shape.lastCurrent, nullptr);
    // The box handles of the root accept a null current as well.
    GL_Object plain;
    plain.Catch(&ev, &engine, nullptr);
    EXPECT_EQ(engine.Snap(nullptr), engine.GetCurrent());
}

TEST(SnapEngine, NotifiesTheCanvasOfChangesOnlyButCountsOnEveryEvent)
{
    ScriptedShape shape;
    SnapEngine engine(&shape);
    std::vector<Notice> notices;
    engine.SetNotify(&RecordNotice, &notices);

    // A change is a new catch, a new state, a moved point or a drop. Going from second 10 to 11
    // ages the held catch from new to catch, while a repeat within the same second reports null.
    // On a drop the pointer is still the current candidate, by then emptied, so null means "no
    // change" and not "nothing caught".
    struct Step {
        bool offer;
        double x;
        uint32_t seconds;
        bool changed;
        int32_t found;
    } steps[] = {
        {false, 0, 10, false, 0}, // nothing, nothing before
        {true, 1, 10, true, 1},   // new catch
        {true, 1, 10, false, 1},  // same, same second
        {true, 1, 11, true, 1},   // becomes CATCH
        {true, 1, 11, false, 1},
        {true, 2, 11, true, 1},   // point moved
        {false, 0, 11, true, 0},  // dropped
        {false, 0, 12, false, 0},
    };
    for (const Step& s : steps) {
        if (s.offer)
            shape.Offer(SNAPKIND_POINT, s.x, 0, 0.1);
        else
            shape.offers.clear();
        SnapQuery ev = EventAt(s.x, 0, s.seconds);
        notices.clear();
        engine.Snap(&ev);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].changed, s.changed ? engine.GetCurrent() : nullptr) << s.x << " " << s.seconds;
        EXPECT_EQ(notices[0].count, s.offer ? 1u : 0u);
        EXPECT_EQ(notices[0].found, s.found);
    }
}

TEST(SnapEngine, CandidateFarOutIsFoundButNotCaught)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_LINE, 0, 0, 2.0);
    SnapEngine engine(&shape);
    std::vector<Notice> notices;
    engine.SetNotify(&RecordNotice, &notices);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    ASSERT_EQ(notices.size(), 1u);
    // The radius decides about catching and not about finding: at 2.0 against 1.25 the candidate
    // is reported, but no catch starts and so nothing has changed.
    EXPECT_EQ(notices[0].found, 1);
    EXPECT_EQ(notices[0].changed, nullptr);
    EXPECT_EQ(engine.GetCurrent()->kind, 0);
}

TEST(SnapEngine, MoreCandidatesThanTheTableKeepTheBest)
{
    Crowd crowd;
    // 30 lines, the nearest offered last, plus a same-point entry offered first.
    crowd.offers.push_back(Candidate(SNAPKIND_GRID, 9.0, CANDFLAG_SAME_POINT, 100));
    for (int i = 0; i < 30; ++i)
        crowd.offers.push_back(Candidate(SNAPKIND_LINE, 3.0 - i * 0.1, 0, i));
    SnapEngine engine(&crowd);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    ASSERT_EQ(engine.GetCount(), SnapEngine::kMaxCandidates);
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < engine.GetCount(); ++i)
        ids.push_back(engine.GetCandidates()[i].id);
    // By score this entry would be the first to go: 0.3 / 9 is about 0.03, well under the 1 / 3 of
    // the farthest line.
    EXPECT_EQ(ids[0], 100); // the same-point entry is never pushed out
    // then the 19 nearest lines, nearest first
    for (int k = 1; k < 20; ++k)
        EXPECT_EQ(ids[k], 30 - k) << k;
    EXPECT_EQ(engine.GetCurrent()->kind, 0); // the best lies beyond the radius: no new catch
}

TEST(SnapEngine, MoveCandidate)
{
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_POINT, 1, 0, 'P'), Candidate(SNAPKIND_POINT, 1, 0, 'Q'),
                    Candidate(SNAPKIND_POINT, 1, 0, 'R')};
    // Only a move towards the front is carried out, and the entries passed over shift back by one:
    // taking 2 to 0 turns PQR into RPQ. A source past the end, equal to the target or in front of
    // it leaves the list alone.
    struct Row {
        size_t n;
        uint32_t from, to;
        std::string result;
    } rows[] = {{3, 2, 0, "RPQ"}, {2, 1, 0, "QP"}, {2, 0, 1, "PQ"}, {3, 3, 0, "PQR"}, {3, 1, 1, "PQR"},
                {3, 2, 1, "PRQ"}};
    for (const Row& r : rows) {
        Crowd c;
        c.offers.assign(crowd.offers.begin(), crowd.offers.begin() + r.n);
        SnapEngine engine(&c);
        SnapQuery ev = EventAt(0, 0);
        engine.Snap(&ev);
        engine.MoveCandidate(r.from, r.to);
        std::string order;
        for (uint32_t i = 0; i < engine.GetCount(); ++i)
            order += static_cast<char>(engine.GetCandidates()[i].id);
        EXPECT_EQ(order, r.result) << r.from << "->" << r.to;
    }
}

TEST(SnapEngine, BringToFrontKeepsBothGroupsInOrder)
{
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_LINE, 1, 0, 'l'), Candidate(SNAPKIND_HANDLE, 1, 0, '1'),
                    Candidate(SNAPKIND_POINT, 1, 0, 'p'), Candidate(SNAPKIND_HANDLE, 1, 0, '2')};
    // Equal scores would be sorted by weight; a tool that reorders nothing
    // and one shared distance per kind keep the arrival order testable.
    for (auto& c : crowd.offers)
        c.distance = c.kind == SNAPKIND_POINT ? 1.5 : (c.kind == SNAPKIND_HANDLE ? 0.5 : 1.0);
    SnapEngine engine(&crowd);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    auto order = [&] {
        std::string s;
        for (uint32_t i = 0; i < engine.GetCount(); ++i)
            s += static_cast<char>(engine.GetCandidates()[i].id);
        return s;
    };
    // Weight over distance is 1 for each entry, from 1.5 / 1.5, 0.5 / 0.5 and 1.0 / 1.0, so
    // sorting leaves the arrival order.
    ASSERT_EQ(order(), "l1p2"); // all scores equal
    engine.BringKindToFront(SNAPKIND_HANDLE);
    EXPECT_EQ(order(), "12lp");

    ScriptedShape other;
    // GetCandidates gives the live table, so owners can be changed in place. Slot 3 holds p and
    // slot 1 holds 2 at this point; both move to the front in the order they have now, 2 before p.
    engine.GetCandidates()[3].owner = &other;
    engine.GetCandidates()[1].owner = &other;
    engine.BringOwnerToFront(&other);
    EXPECT_EQ(order(), "2p1l");
}

TEST(SnapEngine, NearestOfKindBypassesTheFilters)
{
    Crowd crowd;
    crowd.offers = {Candidate(SNAPKIND_POINT, 0.9, 0, 1), Candidate(SNAPKIND_LINE, 0.1, 0, 2),
                    Candidate(SNAPKIND_POINT, 0.3, 0, 3), Candidate(SNAPKIND_POINT, 0.3, 0, 4)};
    crowd.SetFlags(OBJFLAG_BUILDING);
    SnapEngine engine(&crowd);
    RecordingTool tool;
    tool.vetoKind = SNAPKIND_POINT;
    engine.SetFilter(&tool);
    engine.SetKindMask(SNAPKIND_POINT);
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 0u);

    tool.seen.clear();
    SnapCandidate* p = engine.NearestOfKind(&ev, &crowd, SNAPKIND_POINT);
    ASSERT_NE(p, nullptr);
    // Identifiers 3 and 4 tie at 0.3 and the earlier offer wins. The line at 0.1 is nearer but of
    // the wrong kind; it still counts among the four collected.
    EXPECT_EQ(p->id, 3); // the first of the nearest
    EXPECT_EQ(p->engine, &engine);
    EXPECT_TRUE(tool.seen.empty());
    EXPECT_EQ(engine.GetCollectedCount(), 4u);
    EXPECT_EQ(engine.NearestOfKind(&ev, &crowd, SNAPKIND_HANDLE), nullptr);
    EXPECT_EQ(engine.NearestOfKind(&ev, nullptr, SNAPKIND_POINT), nullptr);

    // Collection ends with the call: the next snap filters again.
    crowd.ClearFlags(OBJFLAG_BUILDING);
    engine.SetKindMask(0);
    // -1 equals none of the kinds offered, so the tool lets everything pass from here on.
    tool.vetoKind = -1;
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 4u);
}

TEST(SnapEngine, NearestOfKindInADenseObjectStillFindsItsKind)
{
    Crowd crowd;
    // The lines fill the table before a point is offered, and at 1 / 0.01 = 100 each of them
    // outscores the better point with 1.5 / 0.2 = 7.5. Keeping the best by score alone would lose
    // both points, so the wanted kind has to survive a full table.
    for (int i = 0; i < 25; ++i)
        crowd.offers.push_back(Candidate(SNAPKIND_LINE, 0.01, 0, i));
    crowd.offers.push_back(Candidate(SNAPKIND_POINT, 0.5, 0, 77));
    crowd.offers.push_back(Candidate(SNAPKIND_POINT, 0.2, 0, 78));
    SnapEngine engine(&crowd);
    SnapQuery ev = EventAt(0, 0);
    SnapCandidate* p = engine.NearestOfKind(&ev, &crowd, SNAPKIND_POINT);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, 78);
    EXPECT_EQ(engine.GetCollectedCount(), SnapEngine::kMaxCandidates);
}

TEST(SnapEngine, ActiveLayerModeConsultsTheEditScope)
{
    ScriptedShape shape;
    shape.Offer(SNAPKIND_POINT, 0, 0, 0.1);
    SnapEngine engine(&shape);
    engine.SetMode(SNAPMODE_ACTIVELAYER);
    // The edit scope is a global that outlives the test, so it is saved and put back. The checks
    // in between are EXPECT, which carries on after a failure, so the restoring line is still
    // reached.
    int32_t saved = editScopeSetting;
    editScopeSetting = EDITSCOPE_DRAWING;
    SnapQuery ev = EventAt(0, 0);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 1u); // the whole drawing is asked

    editScopeSetting = EDITSCOPE_ACTIVELAYER;
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 0u); // a root that is no project has no active layer
    engine.SetMode(0);
    engine.Snap(&ev);
    EXPECT_EQ(engine.GetCount(), 1u); // without the mode bit the scope is ignored
    editScopeSetting = saved;
}

TEST(SnapEngine, ActiveLayerScopeAsksOnlyTheProjectsActiveLayer)
{
    auto* project = new GL_Project("scope.svg", 210, 297);
    // Fetched before the other layers are added, because adding one changes the active layer; the
    // pointer is needed for the clean-up at the end.
    GL_Object* defaultLayer = project->GetActiveLayer();
    GL_Layer first, second;
    project->Add(&first);
    project->Add(&second); // appended and made active
    ScriptedShape inFirst, inSecond;
    inFirst.Offer(SNAPKIND_POINT, 0, 0, 0.1, 1);
    // The shape on the inactive layer is the nearer one, 0.1 against 0.2, so when it is missing
    // from the list the scope is the reason and not a better rival.
    inSecond.Offer(SNAPKIND_POINT, 0, 0, 0.2, 2);
    first.Add(&inFirst);
    second.Add(&inSecond);
    ASSERT_EQ(project->GetActiveLayer(), &second);

    SnapEngine engine(project);
    int32_t saved = editScopeSetting;
    struct Row {
        uint32_t mode;
        int32_t scope;
        bool firstAsked;
    } rows[] = {{SNAPMODE_ACTIVELAYER, EDITSCOPE_ACTIVELAYER, false},
                {SNAPMODE_ACTIVELAYER, EDITSCOPE_DRAWING, true},
                {0, EDITSCOPE_ACTIVELAYER, true}};
    for (const Row& r : rows) {
        engine.SetMode(r.mode);
        editScopeSetting = r.scope;
        SnapQuery ev = EventAt(0, 0);
        engine.Snap(&ev);
        bool sawFirst = false, sawSecond = false, sawOther = false;
        for (uint32_t i = 0; i < engine.GetCount(); ++i) {
            GL_Object* owner = engine.GetCandidates()[i].owner;
            sawFirst |= owner == &inFirst;
            sawSecond |= owner == &inSecond;
            sawOther |= owner != &inFirst && owner != &inSecond;
        }
        EXPECT_TRUE(sawSecond) << r.mode << " " << r.scope;
        EXPECT_EQ(sawFirst, r.firstAsked) << r.mode << " " << r.scope;
        if (!r.firstAsked) {
            EXPECT_FALSE(sawOther); // neither the grid
        }
    }
    editScopeSetting = saved;
    // The project goes while the layers and shapes on the stack still exist. The default layer is
    // deleted separately, unless it is one of the two stack layers, which must not be passed to
    // delete.
    delete project;
    if (defaultLayer != &first && defaultLayer != &second)
        delete defaultLayer;
}
