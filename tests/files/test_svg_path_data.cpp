/*
 * Checks the way from SVG path text to drawing objects, stage by stage. Text is first cut into
 * segments of a command and its numbers; the segments then become polygons, Bezier curves and
 * arcs, with arc centres computed from the end points. The lower stages are tested by direct
 * calls, the whole chain through the PathObjects fixture. Path data is in user units and objects
 * are in drawing units, 3.54 to one, so 35.4 in a path is expected as 10.
 */
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/SvgPathData.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Polygon.h"
#include "model/Geometry.h"

namespace {

// A command of 0 stands for no command found. A null rest means that nothing is left to read.
struct SegmentCase {
    const char* text;
    char command;
    std::vector<double> numbers;
    const char* rest; // what the next segment starts with, or null
};

class SegmentReading : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentReading, ReadsCommandNumbersAndRest)
{
    const SegmentCase& c = GetParam();
    SvgPathSegment segment;
    // The returned pointer is where reading goes on, so a caller can loop until it gets null.
    const char* rest = NextSvgPathSegment(c.text, &segment);
    EXPECT_EQ(segment.command, c.command);
    // ASSERT, because the loop below indexes both lists by the expected size.
    ASSERT_EQ(segment.numbers.size(), c.numbers.size());
    for (size_t i = 0; i < c.numbers.size(); ++i)
        EXPECT_DOUBLE_EQ(segment.numbers[i], c.numbers[i]) << "number " << i;
    if (c.rest) {
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, c.rest);
    } else {
        EXPECT_EQ(rest, nullptr);
    }
}

// Blanks and commas both separate numbers, alone or together. Blanks at the end of the text must
// lead to null and not to a pointer to an empty rest, or a loop over the segments would see one
// too many.
INSTANTIATE_TEST_SUITE_P(
    Tokens, SegmentReading,
    ::testing::Values(
        SegmentCase{"M 0 0 L 35.4 0", 'M', {0, 0}, "L 35.4 0"},
        SegmentCase{"M -3.540 -7.080", 'M', {-3.54, -7.08}, nullptr},
        SegmentCase{" C   3.540, 0.000  7.080, 3.540,  7.080, 7.080  ", 'C', {3.54, 0, 7.08, 3.54, 7.08, 7.08}, nullptr},
        // Numbers beyond those a command needs are read and not used later.
        SegmentCase{"L 1 2 3 4 z", 'L', {1, 2, 3, 4}, "z"},
        SegmentCase{"M 1,2", 'M', {1, 2}, nullptr},
        SegmentCase{"M 1e3 .5", 'M', {1000, 0.5}, nullptr},
        SegmentCase{"z M 5 5", 'z', {}, "M 5 5"},
        // A letter that is no command ends the data.
        SegmentCase{"Q 1 2", 0, {}, nullptr},
        SegmentCase{"", 0, {}, nullptr},
        SegmentCase{"   ", 0, {}, nullptr},
        // A token that does not start as a number adds nothing.
        SegmentCase{"M # 4 5", 'M', {4, 5}, nullptr}));

TEST(SegmentReading, LongTokensAndHugeNumbersStayInBounds)
{
    // The 300 ones make about 1.11e299, which still fits in a double. 1e999 does not and becomes
    // infinite, and 1e-999 becomes 0. Infinite values are passed on here, so the stage that builds
    // objects has to sort them out.
    std::string text = "M " + std::string(300, '1') + " 2 " + "1e999 -1e999 1e-999";
    SvgPathSegment segment;
    EXPECT_EQ(NextSvgPathSegment(text.c_str(), &segment), nullptr);
    ASSERT_EQ(segment.numbers.size(), 5u);
    // Compared as a ratio, because an absolute tolerance means nothing for a number of this size.
    EXPECT_NEAR(segment.numbers[0] / 1.111111111e299, 1.0, 1e-9);
    EXPECT_EQ(segment.numbers[1], 2.0);
    EXPECT_TRUE(std::isinf(segment.numbers[2]) && segment.numbers[2] > 0);
    EXPECT_TRUE(std::isinf(segment.numbers[3]) && segment.numbers[3] < 0);
    EXPECT_EQ(segment.numbers[4], 0.0);
}

TEST(SegmentReading, CutCountsEverySegmentAndReusesTheList)
{
    std::vector<SvgPathSegment> segments;
    // The returned count says how many entries belong to this path. Callers go by it and not by
    // the size of the list, which is kept from call to call.
    EXPECT_EQ(CutSvgPathData("M 0 0  A 5 5 90 0 1 10 0  z ", segments), 3u);
    EXPECT_EQ(segments[0].command, 'M');
    EXPECT_EQ(segments[1].command, 'A');
    EXPECT_EQ(segments[1].numbers.size(), 7u);
    EXPECT_EQ(segments[2].command, 'z');
    // A second, shorter path uses the same list.
    EXPECT_EQ(CutSvgPathData("M 1 1 Q", segments), 2u);
    // A letter that is no command still takes up an entry, with command 0, and so is part of the
    // count.
    EXPECT_EQ(segments[1].command, 0);
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "L 1 1 ";
    EXPECT_EQ(CutSvgPathData(many.c_str(), segments), 250u);
}

TEST(ScanNumber, ReadsAsPercentLfDoesWhateverTheLocale)
{
    double v = 0;
    EXPECT_TRUE(ParseSvgNumber("  +2.5", v));
    EXPECT_EQ(v, 2.5);
    // Reading stops at the first character that does not fit, so a unit behind the number does no
    // harm.
    EXPECT_TRUE(ParseSvgNumber("-0.125px", v));
    EXPECT_EQ(v, -0.125);
    // The word nan counts as a number here, so success does not mean that the value is finite;
    // callers have to test that themselves.
    EXPECT_TRUE(ParseSvgNumber("nan", v));
    EXPECT_TRUE(std::isnan(v));
    EXPECT_FALSE(ParseSvgNumber("abc", v));
    EXPECT_FALSE(ParseSvgNumber("--1", v));
    EXPECT_FALSE(ParseSvgNumber(nullptr, v));
    long n = 0;
    EXPECT_TRUE(ParseSvgInteger(" 12x", n));
    EXPECT_EQ(n, 12);
    EXPECT_TRUE(ParseSvgInteger("99999999999999999999999", n));
    // A value too large stops at LONG_MAX and still counts as read, so callers have to apply their
    // own limits.
    EXPECT_EQ(n, LONG_MAX);
    EXPECT_FALSE(ParseSvgInteger("x", n));
}

// ---- the centre of an arc ---------------------------------------------------

TEST(ArcCentre, FollowsTheEndpointConversion)
{
    SvgArcCentre form;
    // A quarter circle from (10, 0) to (0, 10), small and with the sweep.
    ASSERT_EQ(ComputeSvgArcCenter(10, 10, 0, 0, 1, 0, 10, 10, 0, form), SVGARC_ELLIPSE);
    EXPECT_NEAR(form.centre.x, 0.0, 1e-9);
    EXPECT_NEAR(form.centre.y, 0.0, 1e-9);
    // The large arc of the same end points lies about the other centre.
    ASSERT_EQ(ComputeSvgArcCenter(10, 10, 0, 1, 1, 0, 10, 10, 0, form), SVGARC_ELLIPSE);
    EXPECT_NEAR(form.centre.x, 10.0, 1e-9);
    EXPECT_NEAR(form.centre.y, 10.0, 1e-9);
}

TEST(ArcCentre, DegenerateArcsAreNamedNeverNaN)
{
    SvgArcCentre form;
    // One zero radius of the two is enough to make a line, but coinciding end points mean nothing
    // is drawn, whatever the radii.
    EXPECT_EQ(ComputeSvgArcCenter(0, 5, 0, 0, 1, 10, 0, 0, 0, form), SVGARC_LINE);
    EXPECT_EQ(ComputeSvgArcCenter(5, 0, 0, 0, 1, 10, 0, 0, 0, form), SVGARC_LINE);
    EXPECT_EQ(ComputeSvgArcCenter(5, 5, 0, 0, 1, 3, 3, 3, 3, form), SVGARC_NONE);
    // Radii too small: scaled up until the end points fit, centre between them.
    ASSERT_EQ(ComputeSvgArcCenter(1, 1, 0, 0, 1, 10, 0, 0, 0, form), SVGARC_ELLIPSE);
    // The end points lie 10 apart, so a circle through both needs a radius of at least 5. Radii of
    // 1 grow to just that, which leaves the midpoint as the centre.
    EXPECT_NEAR(form.centre.x, 5.0, 1e-9);
    EXPECT_NEAR(form.centre.y, 0.0, 1e-9);
    EXPECT_NEAR(form.rx, 5.0, 1e-9);
    EXPECT_NEAR(form.ry, 5.0, 1e-9);
    // Negative radii count by their size.
    ASSERT_EQ(ComputeSvgArcCenter(-10, -10, 0, 0, 1, 0, 10, 10, 0, form), SVGARC_ELLIPSE);
    EXPECT_NEAR(form.centre.x, 0.0, 1e-9);
    // The end points lie 2e308 apart, more than a double can hold. The answer has to be a line and
    // not a centre computed from infinities.
    EXPECT_EQ(ComputeSvgArcCenter(1e308, 1e308, 0, 0, 1, 1e308, 0, -1e308, 0, form), SVGARC_LINE);
}

// ---- segments into objects ----------------------------------------------------

class PathObjects : public ::testing::Test {
protected:
    // The fixture owns the objects built last, and nothing else deletes them.
    ~PathObjects() override
    {
        for (GL_Object* object : objects)
            delete object;
    }

    // Can be called several times in one test. It deletes the objects of the call before but
    // leaves their pointers in the list, so BuildSvgPathObjects has to start the list afresh; the
    // counts in the tests below depend on that. A pointer kept from an earlier call is no longer
    // valid.
    void Build(const char* data)
    {
        for (GL_Object* object : objects)
            delete object;
        size_t count = CutSvgPathData(data, segments);
        BuildSvgPathObjects(segments, count, objects, closed);
    }

    // Gives null when there is not exactly one object or it is no arc, so tests have to check the
    // result before using it.
    GL_Arc* OnlyArc()
    {
        EXPECT_EQ(objects.size(), 1u);
        if (objects.size() != 1 || objects[0]->GetType() != OBJTYPE_ARC)
            return nullptr;
        return static_cast<GL_Arc*>(objects[0]);
    }

    std::vector<SvgPathSegment> segments;
    std::vector<GL_Object*> objects;
    bool closed = false;
};

TEST_F(PathObjects, RunsOfLinesBecomePolygons)
{
    Build("M 0 0 L 35.4 0 L 35.4 35.4");
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->GetType(), OBJTYPE_POLYGON);
    auto* polygon = static_cast<GL_Polygon*>(objects[0]);
    ASSERT_EQ(polygon->GetPointCount(), 3);
    EXPECT_NEAR(polygon->GetPoint(1).x, 10.0, 1e-12);
    EXPECT_NEAR(polygon->GetPoint(2).y, 10.0, 1e-12);
    EXPECT_EQ(polygon->IsClosed(), 0);

    Build("M 0 0 L 35.4 0");
    EXPECT_TRUE(objects.empty()) << "a single line segment makes no object";

    // The second M ends the first run and starts another, hence two polygons. The z at the end is
    // reported through closed.
    Build("M 0 0 L 1 0 L 1 1 M 5 5 L 6 5 L 6 6 z");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(closed);
}

TEST_F(PathObjects, CubicSegmentsBecomeBezierCurves)
{
    Build("M 0 0 C 3.54 0 7.08 3.54 7.08 7.08");
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->GetType(), OBJTYPE_BEZIER);
    auto* bezier = static_cast<GL_Bezier*>(objects[0]);
    // The start from M, two control points and the end point make four. The end at 7.08 is 2
    // drawing units.
    ASSERT_EQ(bezier->GetPointCount(), 4);
    EXPECT_NEAR(bezier->GetPoint(3).x, 2.0, 1e-12);
    EXPECT_NEAR(bezier->GetPoint(3).y, 2.0, 1e-12);
}

TEST_F(PathObjects, CommandsWithTooFewOrBadNumbersAreSkipped)
{
    Build("M 0 0 C 1 2");
    EXPECT_TRUE(objects.empty());
    Build("M 0 0 A 1 2 3");
    EXPECT_TRUE(objects.empty());
    // The n of nan is a letter but no command, so reading stops there and the lines behind it are
    // lost too.
    Build("M 0 0 L nan 0 L 3.54 3.54 L 7 7");
    EXPECT_TRUE(objects.empty()) << "a word where a number belongs ends the data";
    // Numbers that overflow cost just their own command. The M is skipped, so the run starts at
    // the origin; the second L is skipped as well. What is left is (0, 0), (1, 0), (1, 1).
    Build("M 1e999 0 L 3.54 0 L 3.54 -1e999 L 3.54 3.54");
    ASSERT_EQ(objects.size(), 1u);
    auto* polygon = static_cast<GL_Polygon*>(objects[0]);
    ASSERT_EQ(polygon->GetPointCount(), 3);
    EXPECT_EQ(polygon->GetPoint(0).x, 0.0);
    EXPECT_NEAR(polygon->GetPoint(2).y, 1.0, 1e-12);
}

// The arc is the same quarter circle about the origin in all four cases. They differ in what
// follows it, which decides the closure.
struct ArcCase {
    const char* data;
    int closure;
};

class ArcClosures : public PathObjects, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcClosures, ReadBackAsWritten)
{
    Build(GetParam().data);
    GL_Arc* arc = OnlyArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetClosure(), GetParam().closure);
    EXPECT_NEAR(arc->GetArcCentre().x, 0.0, 1e-9);
    EXPECT_NEAR(arc->GetArcCentre().y, 0.0, 1e-9);
}

// Nothing but a stray quote after the arc leaves it open, z alone closes it with a chord, and a
// line to the centre followed by z makes a pie.
INSTANTIATE_TEST_SUITE_P(
    Closures, ArcClosures,
    ::testing::Values(ArcCase{"M 35.400 0.000  A 35.400 35.400 90.000 0 1 0.000 35.400   \" ", ARCCLOSE_OPEN},
                      ArcCase{"M 35.400 0.000  A 35.400 35.400 90.000 0 1 0.000 35.400  z ", ARCCLOSE_CHORD},
                      ArcCase{"M 35.400 0.000  A 35.400 35.400 90.000 0 1 0.000 35.400  L 0.000 0.000 z ",
                              ARCCLOSE_PIE},
                      // The line to the centre misses it by 0.02 user units.
                      ArcCase{"M 35.400 0.000  A 35.400 35.400 90.000 0 1 0.000 35.400  L 0.020 0.000 z ",
                              ARCCLOSE_OPEN}));

TEST_F(PathObjects, ArcGeometryFollowsTheFlags)
{
    // For a circle the rotation of 90 changes nothing, so the tilt is expected as 0 and the angles
    // run from 0 to a quarter turn. The sweep flag 1 gives the increasing direction.
    Build("M 35.4 0 A 35.4 35.4 90 0 1 0 35.4");
    GL_Arc* arc = OnlyArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetDirection(), ARCDIR_INCREASING);
    EXPECT_NEAR(arc->GetRadiusX(), 10.0, 1e-9);
    EXPECT_NEAR(arc->GetTilt(), 0.0, 1e-9);
    EXPECT_NEAR(arc->GetStartAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), kHalfPi, 1e-6);

    // Same end points with both flags turned round: the arc goes the long way, three quarters of a
    // turn, about the same centre in the other direction.
    Build("M 35.4 0 A 35.4 35.4 90 1 0 0 35.4");
    arc = OnlyArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetDirection(), ARCDIR_DECREASING);
    EXPECT_NEAR(arc->GetArcCentre().x, 0.0, 1e-9);
}

TEST_F(PathObjects, DegenerateArcsFollowSvg)
{
    // A zero radius is a straight line: here the second of a run.
    Build("M 0 0 A 0 0 0 0 1 35.4 0 L 35.4 35.4");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetType(), OBJTYPE_POLYGON);
    EXPECT_EQ(static_cast<GL_Polygon*>(objects[0])->GetPointCount(), 3);

    Build("M 10 10 A 5 5 0 1 1 10 10");
    EXPECT_TRUE(objects.empty()) << "coinciding end points draw nothing";

    // Radii too small for their end points: the arc takes the enlarged ones.
    Build("M 0 0 A 3.54 3.54 90 0 1 35.4 0");
    // The end points are 10 drawing units apart and the radius is 1, so it grows to 5. The end
    // points must stay where the path put them.
    GL_Arc* arc = OnlyArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetArcCentre().x, 5.0, 1e-9);
    EXPECT_NEAR(arc->GetRadiusX(), 5.0, 1e-9);
    EXPECT_NEAR(arc->GetStartPoint().x, 0.0, 1e-9);
    EXPECT_NEAR(arc->GetEndPoint().x, 10.0, 1e-9);
}

TEST_F(PathObjects, AFullTurnWrittenAsTwoHalvesIsOneWholeArc)
{
    // SVG draws nothing for an arc that ends where it starts, so a full turn has to be written as
    // two halves. They must be joined again before the closure is decided, or the line to the
    // centre would belong to the second half alone.
    Build("M 35.4 0  A 35.4 35.4 90 0 1 -35.4 0  A 35.4 35.4 90 0 1 35.4 0  L 0 0 z ");
    GL_Arc* arc = OnlyArc();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetClosure(), ARCCLOSE_PIE);
    EXPECT_NEAR(arc->GetArcCentre().x, 0.0, 1e-9);
    // The arc covers the whole circle: its box reaches all four sides.
    EXPECT_NEAR(arc->GetBox().x1, -10.0, 0.02);
    EXPECT_NEAR(arc->GetBox().x2, 10.0, 0.02);
    EXPECT_NEAR(arc->GetBox().y1, -10.0, 0.02);
    EXPECT_NEAR(arc->GetBox().y2, 10.0, 0.02);
}

} // namespace
