/*
 * Builds GL_Path objects from straight lines and checks how they take in their segments, draw,
 * snap, clone and transform. The helpers make a path whose smart pointer also disposes of its
 * segments, reduce its drawing to a few counts, and gather the snap candidates at a position. Most
 * expected values follow from two small shapes: a pair of lines with a gap and three sides of a
 * square. Table-driven tests build a fresh path for each case, so no case sees another's changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"
#include "model/SnapQuery.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns a raw pointer that the caller must dispose of. Once the line is added to a path held by
// a PathPtr, the deleter takes over that duty, so such a line must not be deleted by hand as well.
GL_Line* MakeLine(double x1, double y1, double x2, double y2)
{
    auto* line = new GL_Line();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

// A path owns nothing; the test owns the path and its segments.
struct PathDeleter {
    void operator()(GL_Path* p) const
    {
        // Members and filler are reached through the path, so both go before the path itself is
        // deleted.
        member_list::DeleteMembers(p);
        p->DeleteFiller();
        delete p;
    }
};
using PathPtr = std::unique_ptr<GL_Path, PathDeleter>;

PathPtr PathOf(std::initializer_list<GL_Object*> segments, bool closed = false)
{
    PathPtr path(new GL_Path());
    // Segments are added in list order, which fixes the first and last point and where connectors
    // run.
    for (GL_Object* s : segments)
        path->Add(s);
    path->SetClosed(closed ? 1 : 0);
    return path;
}

// Two lines that do not touch: the outline needs a connector (10,0)-(20,0).
PathPtr Gapped()
{
    return PathOf({MakeLine(0, 0, 10, 0), MakeLine(20, 0, 20, 10)});
}

// Three sides of a square; closing it draws the fourth, (0,10)-(0,0).
PathPtr ThreeSides(bool closed)
{
    return PathOf({MakeLine(0, 0, 10, 0), MakeLine(10, 0, 10, 10), MakeLine(10, 10, 0, 10)}, closed);
}

// Tallies of the path commands. A close command is an entry of its own in the storage, so it
// raises vertices by one as well as setting closed.
struct Outline {
    unsigned vertices = 0;
    unsigned moves = 0;
    bool closed = false;
};

// What the path adds to the renderer's path, held there by an outer collect
// so that the path's own stroke cannot use it up.
Outline OutlineOf(GL_Path& path)
{
    RenderBuffer rb(40, 40);
    rb.BeginCollect();
    path.DrawContent(&rb);
    Outline o;
    // This is a reference to the buffer's own storage, not a copy, so the counting is finished
    // before EndCollect is called.
    const agg::path_storage& p = rb.GetPath();
    o.vertices = p.total_vertices();
    for (unsigned i = 0; i < o.vertices; ++i) {
        double x, y;
        const unsigned cmd = p.vertex(i, &x, &y);
        if (agg::is_move_to(cmd))
            ++o.moves;
        if (agg::is_close(cmd))
            o.closed = true;
    }
    rb.EndCollect();
    return o;
}

// Offers a single object to the snap engine at (x, y) and returns what it proposed. Catch is
// called directly on the object, without a project.
std::vector<SnapCandidate> CatchAt(GL_Object& obj, double x, double y)
{
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = 4.0;
    // Snap runs before the position is filled in; x and y are set afterwards, for the direct Catch
    // call.
    engine.Snap(&event);
    event.x = x;
    event.y = y;
    obj.Catch(&event, &engine, nullptr);
    EXPECT_EQ(engine.GetCatchOwner(), nullptr) << "the catch owner is given back";
    // The candidates are copied out because the engine is a local and ends with this function.
    // Their owner pointers still refer to the caller's objects.
    return {engine.GetCandidates(), engine.GetCandidates() + engine.GetCount()};
}

// Returns the first candidate of the kind, or null if there is none. The result points into the
// vector, so callers keep that vector in a named variable for as long as they use the pointer.
const SnapCandidate* Find(const std::vector<SnapCandidate>& all, int32_t kind)
{
    for (const SnapCandidate& c : all)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

void ExpectPoint(Point actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-6) << what;
    EXPECT_NEAR(actual.y, y, 1e-6) << what;
}

} // namespace

TEST(PathSegments, AddedSegmentsBecomeMembersWithEmptyNames)
{
    GL_Line* line = MakeLine(0, 0, 10, 0);
    // Named before it is added, so the empty name checked below shows that joining a path clears
    // it.
    line->SetName("edge");
    PathPtr path = PathOf({line});
    EXPECT_EQ(path->GetType(), OBJTYPE_PATH);
    EXPECT_EQ(line->GetParent(), path.get());
    EXPECT_EQ(line->TestFlags(OBJFLAG_PATHMEMBER), 1);
    EXPECT_STREQ(line->GetName(), "");
    EXPECT_EQ(path->GetAttributeLock(0), ATTRLOCK_PATH);
    EXPECT_EQ(path->GetAttributeLock(1), ATTRLOCK_PATH);
    EXPECT_EQ(line->GetAttributeLock(1), ATTRLOCK_CONTAINER);
}

TEST(PathSegments, CollectedSegmentsStayInTheirLayerUntilAdopted)
{
    GL_Project project("test.svg", 210.0, 297.0);
    // Declared after the project, so the layer is destroyed before the project. The path further
    // down is declared later still and goes first, together with its remaining segments.
    std::unique_ptr<GL_Object> layerOwner(project.GetActiveLayer());
    GL_List* layer = project.GetActiveLayer();
    GL_Line* first = MakeLine(0, 0, 10, 0);
    GL_Line* second = MakeLine(20, 0, 20, 10);
    GL_Line* dropped = MakeLine(40, 0, 50, 0);
    for (GL_Line* l : {first, second, dropped})
        layer->Add(l);
    // Resets the flag after the layer has been filled, so the check below concerns just the adds
    // to the collecting path.
    project.SetModified(0);

    PathPtr path(new GL_Path());
    // Has to come before the adds: in this mode a segment is listed by the path but keeps its
    // layer as parent.
    path->SetCollecting(1);
    for (GL_Line* l : {first, second, dropped})
        path->Add(l);
    EXPECT_EQ(first->GetParent(), layer);
    EXPECT_EQ(first->TestFlags(OBJFLAG_PATHMEMBER), 0);
    EXPECT_EQ(project.IsModified(), 0);
    ExpectPoint(path->GetPreviewEnd(), 50, 0, "the rubber line starts at the last end");

    // Taking a collected segment out of the path leaves it in its layer.
    path->Remove(dropped);
    EXPECT_EQ(path->Count(), 2u);
    EXPECT_EQ(layer->Contains(dropped, 0), 1);
    EXPECT_EQ(dropped->GetParent(), layer);

    // The lines leave the layer before the path adopts them, so that the layer no longer lists
    // objects the path's deleter will dispose of.
    for (GL_Line* l : {first, second, dropped})
        layer->Remove(l);
    // By now this line is in neither the path nor the layer, so nothing else would delete it.
    delete dropped;
    path->AdoptSegments();
    path->SetCollecting(0);
    for (GL_Line* l : {first, second}) {
        EXPECT_EQ(l->GetParent(), path.get());
        EXPECT_EQ(l->TestFlags(OBJFLAG_PATHMEMBER), 1);
    }
}

TEST(PathDrawing, SegmentsMakeOneOutline)
{
    struct Case {
        const char* name;
        std::function<PathPtr()> make;
        bool collecting;
        // Two segments give 1 + 2 * 2 = 5 and three give 1 + 3 * 2 = 7. Touching lines also count
        // 5, since their connector is still emitted with no length. Closing adds one command, the
        // rubber line one vertex, and an empty path adds nothing, not even a start.
        unsigned vertices;
        bool closed;
    } cases[] = {
        // Start, then per segment the connector and the segment's own end.
        {"two lines with a gap", Gapped, false, 5, false},
        {"touching lines", [] { return PathOf({MakeLine(0, 0, 10, 0), MakeLine(10, 0, 10, 10)}); }, false, 5,
         false},
        {"closed three sides", [] { return ThreeSides(true); }, false, 7 + 1, true},
        {"open three sides", [] { return ThreeSides(false); }, false, 7, false},
        {"collecting adds the rubber line", Gapped, true, 6, false},
        {"empty path", [] { return PathOf({}); }, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPtr path = c.make();
        path->SetCollecting(c.collecting ? 1 : 0);
        // Set in every case, so the cases that are not collecting also show that the preview end
        // is then left out of the outline.
        path->SetPreviewEnd(30, 30);
        Outline o = OutlineOf(*path);
        EXPECT_EQ(o.vertices, c.vertices);
        EXPECT_EQ(o.moves, c.vertices ? 1u : 0u) << "one sub-path";
        EXPECT_EQ(o.closed, c.closed);
    }
}

TEST(PathDrawing, OnlyThePathsOwnStyleAndFillAreUsed)
{
    struct Case {
        const char* name;
        bool ownFill;
        std::vector<int> inside;
    } cases[] = {
        {"own fill", true, {0, 255, 0}},
        {"parent's fill is not taken", false, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPtr path = ThreeSides(true);
        LineStyle red;
        red.color = 0xFFFF0000;
        // The segments are red and the path blue; blue pixels on the outline therefore prove that
        // the segments' own style is ignored.
        for (GL_Object* s : path->GetChildren())
            s->SetStyle(red);
        LineStyle blue;
        blue.color = 0xFF0000FF;
        path->SetStyle(blue);
        GL_List holder;
        holder.SetFiller((new GL_Filler())->SetColor(0xFFFF00FF));
        path->SetParent(&holder);
        if (c.ownFill)
            path->SetFiller((new GL_Filler())->SetColor(0xFF00FF00));
        RenderBuffer rb(80, 80);
        path->Render(&rb);
        const auto at = [&](double x, double y) {
            // A row starts at y times the stride and a pixel takes four bytes. Byte 0 is skipped,
            // and bytes 1 to 3 are compared as red, green and blue.
            const uint8_t* p = rb.GetPixels() + rb.ToPixelY(y) * rb.GetStride() + rb.ToPixelX(x) * 4;
            return std::vector<int>{p[1], p[2], p[3]};
        };
        const auto near = [](std::vector<int> got, std::vector<int> want) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(got[i], want[i], 2) << "channel " << i;
        };
        near(at(5, 5), c.inside);
        near(at(5, 0), {0, 0, 255});  // a segment, in the path's style
        near(at(0, 5), {0, 0, 255});  // the closing line
        // The holder is declared after the path and so is destroyed first; detaching here keeps
        // the path from pointing at a dead parent.
        path->SetParent(nullptr);
        // The holder's filler is removed by hand, while the path's own filler is left to
        // PathDeleter.
        holder.DeleteFiller();
    }
}

TEST(PathSnapping, ConnectorsAndClosingLineAreThePathsOwnLines)
{
    struct Case {
        const char* name;
        std::function<PathPtr()> make;
        double x, y;
        // A connector carries the 1-based number of the segment it leads to, so the one before the
        // second segment is 2. The closing line comes after the last segment: 3 + 1 = 4.
        int32_t lineId; // 0: no line candidate
    } cases[] = {
        {"connector before the second segment", Gapped, 15.0, 0.3, 2},
        {"closing line of three segments", [] { return ThreeSides(true); }, 0.3, 3.0, 4},
        {"open path offers no closing line", [] { return ThreeSides(false); }, 0.3, 3.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPtr path = c.make();
        std::vector<SnapCandidate> all = CatchAt(*path, c.x, c.y);
        const SnapCandidate* line = Find(all, SNAPKIND_LINE);
        if (c.lineId == 0) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->id, c.lineId);
        EXPECT_EQ(line->owner, path.get());
    }
}

TEST(PathSnapping, SegmentPointsBelongToThePathAndKeepTheirOpenEndFlags)
{
    PathPtr path = Gapped();
    // Just beside (10, 0), the end of the first line, where the gap begins and the end is
    // therefore open.
    std::vector<SnapCandidate> all = CatchAt(*path, 10.0, 0.2);
    const SnapCandidate* point = Find(all, SNAPKIND_POINT);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->owner, path.get());
    EXPECT_TRUE(point->flags & CANDFLAG_OPEN_END);
    // The segments' box handles are dropped; only the path's are offered.
    const std::vector<SnapCandidate> atCentre = CatchAt(*path, 10.0, 5.0);
    // This loop would also pass on an empty list; the handle required below makes sure there was
    // something to check. The position is the centre of the path's box, (0, 0) to (20, 10).
    for (const SnapCandidate& c : atCentre)
        EXPECT_EQ(c.owner, path.get());
    const SnapCandidate* handle = Find(atCentre, SNAPKIND_HANDLE);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->id, HANDLE_MID);
}

TEST(PathSegments, EmptyPathHasNoEndsAndAnInvertedBox)
{
    PathPtr path = PathOf({});
    EXPECT_EQ(path->GetFirstPoint(), nullptr);
    EXPECT_EQ(path->GetLastPoint(), nullptr);
    // With the lower limit far above the upper one, a minimum and maximum taken with any ordinary
    // box yields that box unchanged.
    EXPECT_EQ(path->GetBox().x1, 20000000.0);
    EXPECT_EQ(path->GetBox().y2, -20000000.0);
    EXPECT_TRUE(CatchAt(*path, 0, 0).empty());
}

TEST(PathSegments, CloneOfAClosedPathIsAnOpenPathOfNewSegments)
{
    PathPtr source = ThreeSides(true);
    PathPtr copy(static_cast<GL_Path*>(source->Clone()));
    EXPECT_EQ(copy->IsClosed(), 0);
    ASSERT_EQ(copy->Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->GetChild(i), source->GetChild(i));
        EXPECT_EQ(copy->GetChild(i)->GetParent(), copy.get());
        EXPECT_EQ(copy->GetChild(i)->TestFlags(OBJFLAG_PATHMEMBER), 1);
    }
    ExpectPoint(*copy->GetLastPoint(), 0, 10, "same geometry");
    // The box centre moves from (5, 5) to (50, 50), a shift of 45 both ways, so the copy's first
    // point goes from (0, 0) to (45, 45). That is the value expected in the source after copying
    // back.
    copy->MoveCentreTo(50, 50);
    ExpectPoint(*source->GetFirstPoint(), 0, 0, "source unchanged");

    // Copying back replaces the destination's segments.
    copy->CopyTo(source.get());
    // Three, not six: the segments the source had before are gone rather than added to.
    ASSERT_EQ(source->Count(), 3u);
    ExpectPoint(*source->GetFirstPoint(), 45, 45, "copied back");
}

TEST(PathSegments, TransformsActOnEverySegment)
{
    struct Case {
        const char* name;
        std::function<void(GL_Path&)> apply;
        // Expected ends, starting from (0, 0) and (20, 10). Moving the centre from (10, 5) to (15,
        // 15) adds (5, 10), giving (5, 10) and (25, 20). The quarter turn maps an offset (dx, dy)
        // from the centre to (-dy, dx), so the last point's (10, 5) becomes (-5, 10), which is (5,
        // 15).
        Point first, last;
    } cases[] = {
        {"move centre", [](GL_Path& p) { p.MoveCentreTo(15, 15); }, {5, 10}, {25, 20}},
        {"scale", [](GL_Path& p) { Point o{0, 0}; p.Scale(o, 2); }, {0, 0}, {40, 20}},
        // About the centre (10, 5): the gap's start (0,0) goes to (15, -5).
        {"rotate quarter", [](GL_Path& p) { p.Rotate(kPi / 2); }, {15, -5}, {5, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathPtr path = Gapped();
        c.apply(*path);
        ExpectPoint(*path->GetFirstPoint(), c.first.x, c.first.y, "first point");
        ExpectPoint(*path->GetLastPoint(), c.last.x, c.last.y, "last point");
    }
}
