/*
 * Checks a project's grid from three sides: the spacing a view scale yields, the marks that get
 * painted, and the points offered for snapping. Drawing stores the spacing in the grid and
 * catching later works with that stored value, so a test that wants a spacing other than the
 * initial 10 mm has to draw first. Painted marks are compared byte for byte with a plain loop over
 * the page, and snap candidates with a reference walk that produces the same points, ids and
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/GL_Net.h"
#include "model/GL_Project.h"
#include "model/Geometry.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

// The grid walk as written down for the grid: every point, x outer and y
// inner, counting ids from 2, over at most 99 x 99 points.
std::vector<SnapCandidate> ReferenceGridCandidates(double spacing, double pageWidth, double pageHeight,
                                                   Point pointer, double radius)
{
    std::vector<SnapCandidate> out;
    // The strict comparison in the loops turns this bound into the 99-step limit. With spacing 1
    // on a page 420 wide, w is 100 and the last x is 99; a page of 300 with spacing 10 likewise
    // stops at 290, leaving the page edge without a point.
    double w = std::min(pageWidth, 100 * spacing);
    double h = std::min(pageHeight, 100 * spacing);
    int32_t n = 1;
    for (double x = spacing; x < w; x += spacing) {
        for (double y = spacing; y < h; y += spacing) {
            // Counted before the distance test, so points out of reach use up ids too and an id
            // depends only on the place in the grid.
            ++n;
            double d = PointDistanceWithin(pointer, Point{x, y}, radius);
            if (d < 0)
                continue;
            SnapCandidate c;
            c.x = x;
            c.y = y;
            c.distance = d;
            c.kind = SNAPKIND_GRID;
            c.id = n;
            out.push_back(c);
        }
    }
    return out;
}

// Sets the grid's spacing the way the program does: by drawing it.
void DrawGridAt(GL_Project& project, double scale)
{
    RenderBuffer rb(16, 16);
    rb.SetScale(scale);
    project.GetGrid()->DrawContent(&rb);
}

} // namespace

TEST(Grid, SpacingFollowsTheViewScale)
{
    // The spacing steps so that marks stay a readable distance apart on screen: spacing times
    // scale gives 25, 50, 40, 20, 40, 25 and 40 pixels for these rows.
    const struct {
        double scale, spacing;
    } cases[] = {{1.0, 25.0}, {2.0, 25.0}, {4.0, 10.0}, {8.0, 2.5}, {40.0, 1.0}, {0.1, 250.0}, {400.0, 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_DOUBLE_EQ(GL_Net::SpacingForScale(c.scale), c.spacing);
        GL_Project project("p", 210, 297);
        DrawGridAt(project, c.scale);
        EXPECT_DOUBLE_EQ(project.GetGrid()->GetSpacing(), c.spacing);
    }
}

TEST(Grid, UnsoundScaleDrawsNothingAndKeepsTheSpacing)
{
    for (double bad : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GL_Net::SpacingForScale(bad), 0.0);
        GL_Project project("p", 210, 297);
        RenderBuffer rb(100, 100);
        rb.SetScale(bad);
        project.GetGrid()->DrawContent(&rb);
        // Each pass uses a new project, so 10 is the spacing the grid starts with, left untouched
        // by the refused draw.
        EXPECT_EQ(project.GetGrid()->GetSpacing(), 10.0);
        EXPECT_EQ(CountBlackPixels(rb), 0);
    }
}

TEST(Grid, MarksCoverTheInsideOfThePageOnly)
{
    GL_Project project("p", 50, 30); // custom page, 5 x 3 spacings at scale 4
    RenderBuffer rb(400, 400);
    project.GetGrid()->DrawContent(&rb);
    // Points (10, 20, 30, 40) x (10, 20): eight marks of nine pixels each.
    EXPECT_EQ(CountBlackPixels(rb), 8 * 9);
    // The buffer keeps its initial 4 pixels per mm, so grid point (10, 10) lands on pixel (40,
    // 40). PixelAt puts the buffer's first byte on top, which makes this opaque black.
    EXPECT_EQ(PixelAt(rb, 40, 40), 0xff000000u);
    EXPECT_EQ(PixelAt(rb, 160, 80), 0xff000000u);
    EXPECT_EQ(PixelAt(rb, 200, 40), 0xffffffffu); // x = 50 is the page edge
    EXPECT_EQ(PixelAt(rb, 40, 120), 0xffffffffu); // y = 30 likewise
}

// However the view is scrolled and zoomed, the marks are those of the full
// walk over the page.
TEST(Grid, VisibleMarksMatchTheFullWalk)
{
    const struct {
        double scale, offsetX, offsetY;
    } views[] = {{4.0, 0, 0}, {4.0, 333, 517}, {8.0, 1000, 40}, {1.0, -50, -50}, {40.0, 3000, 9000},
                 {2.0, 171, 0}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.scale * 1000 + v.offsetX);
        GL_Project project("p", 210, 297);
        RenderBuffer drawn(300, 250), reference(300, 250);
        drawn.SetView(v.offsetX, v.offsetY, v.scale);
        reference.SetView(v.offsetX, v.offsetY, v.scale);
        project.GetGrid()->DrawContent(&drawn);
        // Read after DrawContent, which has just set it for this view. The loops below have no
        // 99-step limit: at scale 40 the view starts at y = 225 mm with spacing 1, and marks are
        // still expected there, so the limit applies to snapping and not to drawing.
        double s = project.GetGrid()->GetSpacing();
        for (double x = s; x < 210; x += s) {
            for (double y = s; y < 297; y += s) {
                Point p{x, y};
                reference.DrawCross(&p);
            }
        }
        ASSERT_EQ(0, std::memcmp(drawn.GetPixels(), reference.GetPixels(),
                                 static_cast<size_t>(drawn.GetStride()) * drawn.GetHeight()));
    }
}

// A deep zoom into the largest page visits only what is seen; the walk ends.
TEST(Grid, DeepZoomIntoAHugePageEnds)
{
    GL_Project project("p", PageFormat::kMaxSide, PageFormat::kMaxSide);
    RenderBuffer rb(64, 64);
    // The offset is in pixels: 1e9 / 2e4 is 50000 mm, halfway across the page. As 1e9 is a
    // multiple of 50, grid points fall on pixels 0 and 50 of each axis, and the nine pixels
    // counted below are the one whole mark at (50, 50).
    rb.SetView(1e9, 1e9, 2e4); // spacing 0.0025 mm: 4e7 marks across the page
    project.GetGrid()->DrawContent(&rb);
    EXPECT_DOUBLE_EQ(project.GetGrid()->GetSpacing(), 0.0025);
    EXPECT_EQ(CountBlackPixels(rb), 9); // marks are 50 px apart: one is seen
}

TEST(Grid, SnapsToTheNearestPointWithItsWalkId)
{
    GL_Project project("p", 210, 297);
    auto found = CatchAt(*project.GetGrid(), 10.2, 20.1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, SNAPKIND_GRID);
    EXPECT_EQ(found[0].owner, project.GetGrid());
    EXPECT_EQ(found[0].x, 10);
    EXPECT_EQ(found[0].y, 20);
    EXPECT_NEAR(found[0].distance, 0.2236, 1e-4);
    EXPECT_EQ(found[0].id, 3); // (10, 10) is 2, (10, 20) is 3
    EXPECT_EQ(found[0].flags, 0u);
    // The nearest points are about 7.07 mm away, far outside the 1.25 mm radius.
    EXPECT_TRUE(CatchAt(*project.GetGrid(), 15, 15).empty());
}

TEST(Grid, SnapCandidatesMatchTheFullWalk)
{
    // drawScale fixes the spacing and eventScale the radius, 5 pixels turned into mm. In the fine
    // grid row the spacing and radius are both 2.5, which reaches (52.5, 77.5), (55, 77.5) and
    // (52.5, 75). In the first limited row (100, 50) is only 1.1 away but is the 100th step, so
    // four points remain instead of five.
    const struct {
        const char* what;
        double pageWidth, pageHeight, drawScale, eventScale;
        Point pointer;
        size_t count;
    } cases[] = {
        {"default view", 210, 297, 4, 4, {100.4, 200.9}, 1},
        {"last column", 210, 297, 4, 4, {200.5, 290.2}, 1},
        {"page edge has no point", 210, 297, 4, 4, {210, 297}, 0},
        {"outside the page", 210, 297, 4, 4, {-1, -1}, 0},
        {"fine grid, wide radius", 210, 297, 8, 2, {52.6, 77.4}, 3},
        {"grid limited to 99 steps", 420, 297, 40, 4, {98.9, 50}, 4},
        {"beyond the 99th step", 420, 297, 40, 4, {100.3, 50}, 0},
        {"wide radius over the limit edge", 420, 297, 40, 2, {99.2, 99.0}, 8},
        {"page a multiple of the spacing", 300, 300, 4, 4, {290.4, 10}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_Project project("p", c.pageWidth, c.pageHeight);
        DrawGridAt(project, c.drawScale);
        GL_Net* grid = project.GetGrid();
        auto found = CatchAt(*grid, c.pointer.x, c.pointer.y, nullptr, c.eventScale);
        auto expected = ReferenceGridCandidates(grid->GetSpacing(), project.GetPageWidth(),
                                                project.GetPageHeight(), c.pointer, 5.0 / c.eventScale);
        ASSERT_EQ(found.size(), expected.size());
        // The count worked out by hand keeps a row from passing merely because both walks came
        // back empty.
        EXPECT_EQ(found.size(), c.count);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].id, expected[i].id);
            EXPECT_DOUBLE_EQ(found[i].x, expected[i].x);
            EXPECT_DOUBLE_EQ(found[i].y, expected[i].y);
            EXPECT_DOUBLE_EQ(found[i].distance, expected[i].distance);
        }
    }
}

TEST(Grid, ProjectOffersTheGridBeforeItsLayers)
{
    GL_Project project("p", 210, 297);
    GL_Object handleOwner;
    // Both corners coincide with a grid point, so the object's handles and the grid compete at the
    // same spot and only the order of asking decides which comes first.
    handleOwner.SetP1(10, 20);
    handleOwner.SetP2(10, 20);
    static_cast<GL_List*>(project.GetChild(0))->Add(&handleOwner);
    auto found = CatchAt(project, 10, 20);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].kind, SNAPKIND_GRID);
    EXPECT_EQ(found.back().owner, &handleOwner);
}
