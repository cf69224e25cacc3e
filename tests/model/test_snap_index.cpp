// A long list asks only the children near the pointer. That must never show:
// the engine must be handed exactly the candidates of a walk over every
// child, in the same order, however the drawing was changed since.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_Ellipse.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/SnapEngine.h"
#include "model/SnapIndex.h"
#include "model/SnapFilter.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Every candidate the engine is handed, in order, before any filter.
class OfferLog : public SnapFilter {
public:
    void FilterCandidate(SnapCandidate* c) override { offers.push_back(*c); }
    std::vector<SnapCandidate> offers;
};

// Restores the index switch whatever a test does.
struct IndexSwitch {
    ~IndexSwitch() { SnapIndex::SetEnabled(true); }
};

bool SameCandidate(const SnapCandidate& a, const SnapCandidate& b)
{
    return a.owner == b.owner && a.kind == b.kind && a.id == b.id && a.x == b.x && a.y == b.y &&
           a.distance == b.distance && a.angle == b.angle && a.flags == b.flags && a.state == b.state;
}

// Two engines over one drawing, one walking every child and one using the
// index, fed the same events; their catches must stay the same.
class Twins {
public:
    explicit Twins(GL_Object* root) : linear(root), indexed(root)
    {
        linear.SetFilter(&linearLog);
        indexed.SetFilter(&indexedLog);
    }

    // One snap each; false (and a failure) at the first difference.
    bool SnapBoth(double x, double y, double scale, uint32_t seconds)
    {
        SnapQuery a, b;
        a.x = b.x = x;
        a.y = b.y = y;
        a.scale = b.scale = scale;
        a.seconds = b.seconds = seconds;
        linearLog.offers.clear();
        indexedLog.offers.clear();
        SnapIndex::SetEnabled(false);
        const SnapCandidate caughtLinear = *linear.Snap(&a);
        SnapIndex::SetEnabled(true);
        const SnapCandidate caughtIndexed = *indexed.Snap(&b);
        ++snaps;
        offered += linearLog.offers.size();
        caught += caughtLinear.kind != 0;
        const bool same = SameOffers() && SameCandidate(caughtLinear, caughtIndexed) &&
                          linear.GetCount() == indexed.GetCount() && a.x == b.x && a.y == b.y;
        if (!same)
            ADD_FAILURE() << "snap " << snaps << " at (" << x << ", " << y << ") scale " << scale << ": "
                          << linearLog.offers.size() << " offers walking all, " << indexedLog.offers.size()
                          << " with the index";
        return same;
    }

    SnapEngine linear;
    SnapEngine indexed;
    size_t snaps = 0;
    size_t offered = 0;
    size_t caught = 0;

private:
    bool SameOffers() const
    {
        if (linearLog.offers.size() != indexedLog.offers.size())
            return false;
        for (size_t i = 0; i < linearLog.offers.size(); ++i)
            if (!SameCandidate(linearLog.offers[i], indexedLog.offers[i]))
                return false;
        return true;
    }

    OfferLog linearLog;
    OfferLog indexedLog;
};

// A seeded drawing of several thousand mixed objects in one layer: every
// shape class, groups (one large enough to be indexed itself, with a group
// inside), paths, and construction lines. The drawing owns everything.
class RandomDrawing {
public:
    RandomDrawing(uint32_t seed, int count) : rng(seed)
    {
        owned.emplace_back(project.GetActiveLayer());
        layer = static_cast<GL_Layer*>(project.GetActiveLayer());
        for (int i = 0; i < count; ++i)
            layer->Add(MakeShape(Uniform(0, kSide), Uniform(0, kSide)));
        layer->Add(MakeGroup(150, 1));
        for (int i = 0; i < 20; ++i)
            layer->Add(MakeGroup(3 + i % 4, i % 5 == 0 ? 1 : 0));
        for (int i = 0; i < 20; ++i)
            layer->Add(MakePath(Uniform(0, kSide), Uniform(0, kSide), i % 2));
        for (int i = 0; i < 3; ++i) {
            auto* guide = Own(new GL_HLine());
            guide->SetPoint(Uniform(0, kSide), Uniform(0, kSide));
            guide->SetAngle(Uniform(0, kPi));
            layer->AddConstructionLine(guide);
        }
    }

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A pointer near something: a handle of a random object's box, or a
    // point of its box's edge, moved by up to two snap radii.
    void NearSomething(double radius, double& x, double& y)
    {
        GL_Object* obj = everything[static_cast<size_t>(Pick(static_cast<int>(everything.size())))];
        const BBox b = obj->GetBox();
        const double fx = Pick(3) / 2.0, fy = Pick(4) == 0 ? Uniform(0, 1) : Pick(3) / 2.0;
        x = b.x1 + (b.x2 - b.x1) * fx + Uniform(-2, 2) * radius;
        y = b.y1 + (b.y2 - b.y1) * fy + Uniform(-2, 2) * radius;
    }

    GL_Object* MakeShape(double x, double y)
    {
        const double w = Uniform(0.5, 25), h = Uniform(0.5, 25);
        switch (Pick(11)) {
        case 0: {
            auto* o = Own(new GL_Object());
            o->SetP1(x, y);
            o->SetP2(x + w, y + h);
            return o;
        }
        case 1: {
            auto* r = Own(new GL_Rectangle());
            r->SetCorner1(x, y);
            r->SetCorner2(x + w, y + h);
            if (Pick(3) == 0)
                r->Rotate(Uniform(-1, 1));
            return r;
        }
        case 2: return Points(Own(new GL_Polygon()), x, y, w, h, 3 + Pick(5), Pick(2));
        case 3: return Points(Own(new GL_Bezier()), x, y, w, h, 4, 0);
        case 4: return Points(Own(new GL_Spline()), x, y, w, h, 3 + Pick(4), Pick(2));
        case 5: {
            auto* r = Own(new GL_RegPoly());
            r->SetCentre(x + w / 2, y + h / 2);
            r->AddPoint(x, y);
            r->AddPoint(x + w, y + h / 3);
            r->SetSegments(3 + Pick(6));
            return r;
        }
        case 6: {
            auto* l = Own(new GL_Line());
            l->SetStart(x, y);
            l->SetEnd(x + Uniform(-w, w), y + Uniform(-h, h));
            return l;
        }
        case 7: {
            auto* c = Own(new GL_Circle());
            c->SetRadius(w / 2);
            c->MoveCentreTo(x, y);
            return c;
        }
        case 8: {
            auto* e = Own(new GL_Ellipse());
            e->SetGeometry({x, y}, h / 2, w / 2, Uniform(-kPi, kPi));
            return e;
        }
        case 9: {
            auto* a = Own(new GL_Arc());
            a->SetArcCentre(x, y);
            a->SetRadiusX(w / 2);
            a->SetRadiusY(h / 2);
            a->SetTilt(Uniform(-1, 1));
            a->SetStartAngle(Uniform(0, 2 * kPi));
            a->SetEndAngle(Uniform(0, 2 * kPi));
            a->SetDirection(1 + Pick(2));
            return a;
        }
        default: {
            // An arc without a direction keeps the box it was given.
            auto* a = Own(new GL_Arc());
            a->SetArcCentre(x, y);
            a->SetRadiusX(w / 2);
            a->SetRadiusY(h / 2);
            a->SetStartAngle(Uniform(0, 2 * kPi));
            a->SetEndAngle(Uniform(0, 2 * kPi));
            a->SetDirection(ARCDIR_NONE);
            a->SetP1(x, y);
            a->SetP2(x + 1, y + 1);
            return a;
        }
        }
    }

    GL_Compound* MakeGroup(int members, int nested)
    {
        auto* group = Own(new GL_Compound());
        const double x = Uniform(0, kSide), y = Uniform(0, kSide);
        for (int i = 0; i < members; ++i)
            AddMember(group, MakeShape(x + Uniform(0, 120), y + Uniform(0, 120)));
        if (nested)
            AddMember(group, MakeGroup(4, 0));
        return group;
    }

    GL_Path* MakePath(double x, double y, int closed)
    {
        auto* path = Own(new GL_Path());
        for (int i = 0; i < 3; ++i) {
            auto* line = Own(new GL_Line());
            line->SetStart(x + 10 * i, y + 3 * i);
            line->SetEnd(x + 10 * i + 8, y + 3 * i + Uniform(-4, 4));
            AddMember(path, line);
        }
        AddMember(path, Points(Own(new GL_Polygon()), x + 30, y, 10, 10, 3, 0));
        path->SetClosed(closed);
        return path;
    }

    // Members are changed through their own setters in the tests, so they
    // are kept apart from the layer's children as well.
    void AddMember(GL_List* container, GL_Object* member)
    {
        container->Add(member);
        members.push_back(member);
    }

    template <class T>
    T* Own(T* obj)
    {
        owned.emplace_back(obj);
        everything.push_back(obj);
        return obj;
    }

    static constexpr double kSide = 1000.0;

    std::mt19937 rng;
    // Deleted after the project, which only links them.
    std::vector<std::unique_ptr<GL_Object>> owned;
    std::vector<GL_Object*> everything;
    std::vector<GL_Object*> members;
    GL_Project project{"index.svg", kSide, kSide};
    GL_Layer* layer = nullptr;

private:
    template <class P>
    P* Points(P* shape, double x, double y, double w, double h, int n, int closed)
    {
        for (int i = 0; i < n; ++i)
            shape->AddPoint(x + Uniform(0, w), y + Uniform(0, h));
        shape->SetClosed(static_cast<int16_t>(closed));
        return shape;
    }
};

// A walk of the pointer: runs of moves near one object (so that catches
// are made, followed, handed over and locked) between jumps anywhere, at
// several zooms. Answers false at the first difference.
bool WalkBoth(RandomDrawing& d, Twins& twins, int steps)
{
    const double scales[] = {0.5, 2.0, 4.0, 16.0};
    uint32_t seconds = 100;
    double scale = 4.0, x = 0, y = 0;
    for (int step = 0; step < steps; ++step) {
        if (step % 8 == 0) {
            scale = scales[d.Pick(4)];
            d.NearSomething(5.0 / scale, x, y);
        } else if (d.Pick(5) == 0) {
            x = d.Uniform(-20, RandomDrawing::kSide + 20);
            y = d.Uniform(-20, RandomDrawing::kSide + 20);
        } else {
            // Small moves, up to two radii: a catch made follows its target.
            x += d.Uniform(-2, 2) * 5.0 / scale;
            y += d.Uniform(-2, 2) * 5.0 / scale;
        }
        seconds += d.Pick(3) == 0 ? 1 : 0;
        if (!twins.SnapBoth(x, y, scale, seconds))
            return false;
    }
    return true;
}

// Changes one object only through its own operations; the list learns of it
// only through the object's notifications.
void ChangeObject(RandomDrawing& d, GL_Object* obj)
{
    Point origin = obj->GetCentre();
    switch (d.Pick(6)) {
    case 0: obj->MoveCentreTo(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide)); return;
    case 1: obj->Scale(origin, d.Uniform(0.3, 3)); return;
    case 2: obj->ScaleX(origin.x, d.Uniform(0.3, 3)); return;
    case 3: obj->Rotate(d.Uniform(-kPi, kPi)); return;
    default: break;
    }
    // Edits of the defining data.
    const double x = d.Uniform(0, RandomDrawing::kSide), y = d.Uniform(0, RandomDrawing::kSide);
    if (auto* polygon = dynamic_cast<GL_Polygon*>(obj); polygon && polygon->GetPointCount() > 0)
        polygon->SetPoint(0, x, y);
    else if (auto* regpoly = dynamic_cast<GL_RegPoly*>(obj); regpoly && regpoly->GetPointCount() > 0)
        regpoly->SetPoint(0, x, y);
    else if (auto* line = dynamic_cast<GL_Line*>(obj))
        line->SetEnd(x, y);
    else if (auto* arc = dynamic_cast<GL_Arc*>(obj))
        d.Pick(2) ? arc->SetArcCentre(x, y) : arc->SetRadiusX(d.Uniform(1, 200));
    else if (auto* ellipse = dynamic_cast<GL_Ellipse*>(obj))
        ellipse->SetRadiusX(d.Uniform(1, 200));
    else if (auto* circle = dynamic_cast<GL_Circle*>(obj))
        circle->SetRadius(d.Uniform(1, 200));
    else if (auto* rectangle = dynamic_cast<GL_Rectangle*>(obj))
        rectangle->SetCorner2(x, y);
    else
        obj->SetP2(x, y);
}

// A pointer at the changed object's new place, where a stale index would
// ask nobody.
bool ChangeAndWalk(RandomDrawing& d, Twins& twins, const std::vector<GL_Object*>& pool, int changes)
{
    for (int i = 0; i < changes; ++i) {
        GL_Object* obj = pool[static_cast<size_t>(d.Pick(static_cast<int>(pool.size())))];
        ChangeObject(d, obj);
        const BBox b = obj->GetBox();
        if (!twins.SnapBoth(b.x1, b.y1, 4.0, 500) || !twins.SnapBoth((b.x1 + b.x2) / 2, b.y2, 4.0, 500))
            return false;
        if (i % 10 == 0 && !WalkBoth(d, twins, 20))
            return false;
    }
    return true;
}

TEST(SnapIndex, IndexedSnapsHandTheEngineWhatAWalkOfEveryChildDoes)
{
    IndexSwitch restore;
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        RandomDrawing d(seed, 3000);
        Twins twins(&d.project);
        ASSERT_TRUE(WalkBoth(d, twins, 2000));
        // The walk met real work: catches made and many candidates offered.
        EXPECT_GT(twins.caught, twins.snaps / 3);
        EXPECT_GT(twins.offered, twins.snaps);
    }
}

// Indexes made as a drawing is read, before any snap, on threads of their
// own: the snaps and the changes after them go as with indexes made by the
// first snap.
TEST(SnapIndex, IndexesMadeBeforeTheFirstSnapHandTheEngineWhatAWalkDoes)
{
    IndexSwitch restore;
    RandomDrawing d(5, 3000);
    d.project.PrepareSnapping();
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 500));
    std::vector<GL_Object*> pool(d.layer->GetChildren().begin(), d.layer->GetChildren().end());
    ASSERT_TRUE(ChangeAndWalk(d, twins, pool, 60));
    EXPECT_GT(twins.caught, twins.snaps / 3);
}

TEST(SnapIndex, ChangesThroughTheObjectsOwnOperationsAreSeen)
{
    IndexSwitch restore;
    RandomDrawing d(7, 3000);
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 200));
    std::vector<GL_Object*> topLevel(d.layer->GetChildren().begin(), d.layer->GetChildren().end());
    {
        SCOPED_TRACE("a few changed children, asked beside the index");
        ASSERT_TRUE(ChangeAndWalk(d, twins, topLevel, 100));
    }
    {
        SCOPED_TRACE("members of groups and paths, told through their containers");
        ASSERT_TRUE(ChangeAndWalk(d, twins, d.members, 150));
    }
    {
        SCOPED_TRACE("so many changes that the index is built anew");
        ASSERT_TRUE(ChangeAndWalk(d, twins, topLevel, 400));
    }
}

TEST(SnapIndex, AddedAndRemovedChildrenAreSeen)
{
    IndexSwitch restore;
    RandomDrawing d(11, 2000);
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 100));
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const auto& children = d.layer->GetChildren();
        GL_Object* gone = *std::next(children.begin(), d.Pick(static_cast<int>(children.size())));
        const BBox b = gone->GetBox();
        d.layer->Remove(gone);
        GL_Object* added = d.MakeShape(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
        if (round % 2)
            d.layer->Add(added);
        else
            d.layer->InsertBefore(added, children.front());
        // A member joins the large group far from the rest of it.
        auto* group = dynamic_cast<GL_Compound*>(d.members.front()->GetParent());
        ASSERT_NE(group, nullptr);
        GL_Object* joined = d.MakeShape(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
        group->Add(joined);
        ASSERT_TRUE(twins.SnapBoth(joined->GetBox().x2, joined->GetBox().y2, 4.0, 10));
        ASSERT_TRUE(twins.SnapBoth(b.x1, b.y1, 4.0, 10));
        ASSERT_TRUE(twins.SnapBoth(added->GetBox().x1, added->GetBox().y1, 4.0, 10));
        ASSERT_TRUE(WalkBoth(d, twins, 30));
    }
}

// Children appended one after another are taken into the built index as
// loose ones, until so many came that it is built anew; a child appended
// while it is listed already, and an appended child moved later, are seen.
TEST(SnapIndex, AppendedChildrenAreSeenWithoutABuildEach)
{
    IndexSwitch restore;
    RandomDrawing d(12, 2000);
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 50));
    for (int round = 0; round < 320; ++round) {
        SCOPED_TRACE(round);
        GL_Object* added = d.MakeShape(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
        d.layer->Add(added);
        ASSERT_TRUE(twins.SnapBoth(added->GetBox().x1, added->GetBox().y1, 4.0, 10));
        if (round % 7 == 0) {
            added->MoveCentreTo(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
            ASSERT_TRUE(twins.SnapBoth(added->GetBox().x2, added->GetBox().y2, 4.0, 10));
        }
        if (round == 100) {
            d.layer->Add(d.layer->GetChildren().front()); // now listed twice
            const BBox b = d.layer->GetChildren().front()->GetBox();
            ASSERT_TRUE(twins.SnapBoth(b.x1, b.y1, 4.0, 10));
        }
        ASSERT_TRUE(WalkBoth(d, twins, 3));
    }
}

// Children taken out one after another leave the built index standing: it
// no longer asks them and counts the others up, until so many went that it
// is built anew; children appended meanwhile are seen too.
TEST(SnapIndex, ChildrenTakenOutAreSeenWithoutABuildEach)
{
    IndexSwitch restore;
    RandomDrawing d(13, 2000);
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 50));
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const auto& children = d.layer->GetChildren();
        GL_Object* gone = *std::next(children.begin(), d.Pick(static_cast<int>(children.size())));
        const BBox b = gone->GetBox();
        d.layer->Remove(gone);
        ASSERT_TRUE(twins.SnapBoth(b.x1, b.y1, 4.0, 10));
        ASSERT_TRUE(twins.SnapBoth((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, 4.0, 10));
        if (round % 25 == 0) {
            GL_Object* added = d.MakeShape(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
            d.layer->Add(added);
            ASSERT_TRUE(twins.SnapBoth(added->GetBox().x1, added->GetBox().y1, 4.0, 10));
        }
        ASSERT_TRUE(WalkBoth(d, twins, 3));
    }
}

// Many guides: the layer's construction lines ask only the lines near the
// pointer, and must hand the engine what asking all of them does, also after
// lines moved, turned, came and went, among slicers that are always asked.
TEST(SnapIndex, ManyGuidesOfferWhatAskingEveryOneOffers)
{
    IndexSwitch restore;
    RandomDrawing d(23, 200);
    std::vector<GL_HLine*> lines;
    for (int i = 0; i < 600; ++i) {
        auto* line = static_cast<GL_HLine*>(d.Own(i % 50 == 0 ? new GL_HSlicer() : new GL_HLine()));
        line->SetPoint(d.Uniform(0, RandomDrawing::kSide), d.Uniform(0, RandomDrawing::kSide));
        line->SetAngle(i % 3 == 0 ? 0.0 : i % 3 == 1 ? kPi / 2 : d.Uniform(0, kPi));
        if (auto* slicer = dynamic_cast<GL_HSlicer*>(line)) {
            slicer->SetCount(5);
            slicer->SetAngle2(line->GetAngle() + 1.0);
            slicer->SetMode(HSLICER_MODE_RANGE);
        }
        d.layer->AddConstructionLine(line);
        lines.push_back(line);
    }
    Twins twins(&d.project);
    ASSERT_TRUE(WalkBoth(d, twins, 600));
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        GL_HLine* moved = lines[size_t(d.Pick(int(lines.size())))];
        const double x = d.Uniform(0, RandomDrawing::kSide), y = d.Uniform(0, RandomDrawing::kSide);
        moved->SetPoint(x, y);
        moved->SetAngle(d.Uniform(0, kPi));
        ASSERT_TRUE(twins.SnapBoth(x + 0.3, y, 4.0, 10));
        GL_HLine* gone = lines[size_t(d.Pick(int(lines.size())))];
        d.layer->GetConstructionLines()->Remove(gone);
        auto* added = static_cast<GL_HLine*>(d.Own(new GL_HLine()));
        added->SetPoint(gone->GetPoint().x, gone->GetPoint().y);
        added->SetAngle(gone->GetAngle() + 0.5);
        d.layer->AddConstructionLine(added);
        ASSERT_TRUE(twins.SnapBoth(added->GetPoint().x, added->GetPoint().y, 4.0, 10));
        ASSERT_TRUE(WalkBoth(d, twins, 20));
    }
    EXPECT_GT(twins.caught, twins.snaps / 3);
}

// A catch once made follows its target beyond the radius that a new catch
// needs: a sloping line still offers its point two radii off.
TEST(SnapIndex, ACatchFollowsItsTargetFarFromThePointer)
{
    IndexSwitch restore;
    RandomDrawing d(5, 1000);
    auto* target = d.Own(new GL_Polygon());
    target->AddPoint(2000, 2000);
    target->AddPoint(2100, 2100);
    d.layer->Add(target);
    Twins twins(&d.project);
    const double radius = 5.0 / 4.0;
    const double off = radius / std::sqrt(2.0); // along the normal of the line
    const struct {
        double distance; // in radii off the line
        bool held;
    } steps[] = {{0.5, true}, {1.5, true}, {1.95, true}, {0.2, true}, {2.1, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.distance);
        ASSERT_TRUE(twins.SnapBoth(2020 + s.distance * off, 2020 - s.distance * off, 4.0, 1));
        EXPECT_EQ(twins.indexed.GetCurrent()->owner == target, s.held);
    }
}

// A path joins its members' stored end points, wherever they lie: an arc
// without a direction keeps the end point it was given, off its outline.
TEST(SnapIndex, APathIsCaughtAlongItsJoinsToMembersEndPoints)
{
    IndexSwitch restore;
    RandomDrawing d(13, 500);
    auto* path = d.Own(new GL_Path());
    auto* line = d.Own(new GL_Line());
    line->SetStart(3000, 3000);
    line->SetEnd(3010, 3000);
    auto* arc = d.Own(new GL_Arc());
    arc->SetDirection(ARCDIR_NONE);
    arc->SetArcCentre(3100, 3100);
    arc->SetRadiusX(5);
    arc->SetRadiusY(5);
    arc->SetStartPoint(3010, 3200);
    path->Add(line);
    path->Add(arc);
    d.layer->Add(path);
    Twins twins(&d.project);
    ASSERT_TRUE(twins.SnapBoth(3010.3, 3150, 4.0, 1));
    EXPECT_EQ(twins.indexed.GetCurrent()->owner, path);
    EXPECT_EQ(twins.indexed.GetCurrent()->kind, SNAPKIND_LINE);
}

TEST(SnapIndex, NearestOfKindStillSeesEveryChild)
{
    IndexSwitch restore;
    RandomDrawing d(9, 2000);
    SnapEngine engine(&d.project);
    for (int i = 0; i < 200; ++i) {
        double x, y;
        d.NearSomething(5.0 / 4.0, x, y);
        SnapQuery a, b;
        a.x = b.x = x;
        a.y = b.y = y;
        engine.Snap(&a); // sets the radius NearestOfKind uses
        for (int32_t kind : {SNAPKIND_POINT, SNAPKIND_LINE, SNAPKIND_HANDLE}) {
            SnapIndex::SetEnabled(false);
            const SnapCandidate* walked = engine.NearestOfKind(&b, d.layer, kind);
            const SnapCandidate linear = walked ? *walked : SnapCandidate{};
            SnapIndex::SetEnabled(true);
            const SnapCandidate* found = engine.NearestOfKind(&b, d.layer, kind);
            ASSERT_EQ(walked == nullptr, found == nullptr);
            if (found) {
                ASSERT_TRUE(SameCandidate(linear, *found));
            }
        }
    }
}

// A list that lets a test's own index hear what its children tell it.
class ListTellingIndex : public GL_List {
public:
    void ChildGeometryChanged(GL_Object* child) override
    {
        index.ChildChanged(child);
        GL_List::ChildGeometryChanged(child);
    }
    SnapIndex index;
};

// The index itself: what it answers for a pointer, and which children it
// always asks.
class IndexOverBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 400; ++i) {
            auto* o = Add(new GL_Object());
            o->SetP1((i % 20) * 10.0, (i / 20) * 10.0);
            o->SetP2((i % 20) * 10.0 + 4, (i / 20) * 10.0 + 4);
        }
        // The boxes were set after the objects joined the list, so many
        // changes came in: the first snap walks them, the next builds.
        EXPECT_FALSE(Prepare());
    }
    template <class T>
    T* Add(T* obj)
    {
        owned.emplace_back(obj);
        list.Add(obj);
        return obj;
    }
    bool Prepare()
    {
        std::vector<GL_Object*> all(list.GetChildren().begin(), list.GetChildren().end());
        return list.index.Prepare(all, &list);
    }
    std::vector<uint32_t> Ask(double x, double y, double radius = 1.0)
    {
        EXPECT_TRUE(Prepare());
        EXPECT_TRUE(list.index.Query(x, y, radius, nullptr, 0));
        return list.index.Hits();
    }
    std::vector<std::unique_ptr<GL_Object>> owned;
    ListTellingIndex list;
};

// A class the index does not know may catch anywhere.
class Stranger : public GL_Object {};

TEST_F(IndexOverBoxes, AsksTheNearChildrenAndThoseItCannotPlace)
{
    GL_Object orphanHolder;
    auto* stranger = Add(new Stranger());
    stranger->SetP1(500, 500);
    stranger->SetP2(501, 501);
    auto* guide = Add(new GL_HLine());
    auto* adopted = Add(new GL_Object());
    adopted->SetP1(700, 700);
    adopted->SetP2(701, 701);
    adopted->SetParent(&orphanHolder); // listed here, but another's child
    const uint32_t strangerAt = 400, guideAt = 401, adoptedAt = 402;
    (void)guide;
    const struct {
        const char* where;
        double x, y, radius;
        std::vector<uint32_t> hits;
    } cases[] = {
        {"on a box", 12, 12, 1.0, {21, strangerAt, guideAt, adoptedAt}},
        {"between four boxes, within reach of all", 7, 7, 1.5, {0, 1, 20, 21, strangerAt, guideAt, adoptedAt}},
        {"between four boxes, out of reach", 7, 7, 1.0, {strangerAt, guideAt, adoptedAt}},
        {"in empty space", 1500, 1500, 1.0, {strangerAt, guideAt, adoptedAt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(Ask(c.x, c.y, c.radius), c.hits);
    }
    const uint32_t extra[] = {7};
    EXPECT_TRUE(list.index.Query(1500, 1500, 1.0, extra, 1));
    EXPECT_EQ(list.index.Hits(), (std::vector<uint32_t>{7, strangerAt, guideAt, adoptedAt}));
    EXPECT_FALSE(list.index.Query(NAN, 0, 1.0, nullptr, 0));
    EXPECT_FALSE(list.index.Query(0, 0, INFINITY, nullptr, 0));
}

TEST_F(IndexOverBoxes, ChildrenAtTheEndsOfTheNumberRangeAreFound)
{
    auto* left = Add(new GL_Object());
    left->SetP1(-1e308, 0);
    left->SetP2(-1e308, 1);
    auto* right = Add(new GL_Object());
    right->SetP1(1e308, 0);
    right->SetP2(1e308, 1);
    EXPECT_EQ(Ask(-1e308, 0.5), std::vector<uint32_t>{400});
    EXPECT_EQ(Ask(1e308, 0.5), std::vector<uint32_t>{401});
    EXPECT_EQ(Ask(12, 12), std::vector<uint32_t>{21});
}

TEST_F(IndexOverBoxes, AChangedChildIsAskedUntilTheIndexIsBuiltAnew)
{
    Ask(0, 0);
    GL_Object* moved = owned[5].get();
    moved->SetP1(1000, 1000); // its box is half old, half new: only a rebuild can place it
    EXPECT_EQ(Ask(1500, 1500), std::vector<uint32_t>{5});
    EXPECT_EQ(Ask(52, 2), (std::vector<uint32_t>{5}));
    moved->SetP2(1001, 1001);
    moved->SetP1(1000.5, 1000.5);
    EXPECT_EQ(Ask(1500, 1500), std::vector<uint32_t>{5});
    // Enough changes that asking them all costs more than building anew.
    for (size_t i = 0; i < 100; ++i)
        owned[i]->MoveCentreTo(owned[i]->GetCentre().x + 0.5, owned[i]->GetCentre().y);
    EXPECT_EQ(Ask(1500, 1500), std::vector<uint32_t>{});
    EXPECT_EQ(Ask(1000.7, 1000.7), std::vector<uint32_t>{5});
}

// Moving most children on every snap (a large selection dragged along)
// would build the index for every snap anew; it waits until they rest.
TEST_F(IndexOverBoxes, ManyChildrenChangingOnEverySnapAreWalkedUntilTheyRest)
{
    auto moveAll = [&] {
        for (auto& o : owned)
            o->MoveCentreTo(o->GetCentre().x + 1, o->GetCentre().y);
    };
    const struct {
        const char* step;
        bool moved;
        bool indexed;
    } steps[] = {
        {"built", false, true},    {"all moved", true, false}, {"moved again", true, false},
        {"at rest", false, true},  {"used", false, true},      {"one moved", false, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        if (s.moved)
            moveAll();
        if (std::string(s.step) == "one moved")
            owned[3]->MoveCentreTo(900, 900);
        EXPECT_EQ(Prepare(), s.indexed);
    }
    EXPECT_EQ(Ask(900, 900), std::vector<uint32_t>{3});
}

} // namespace
