// Seeded random drawings of every kind of object, written and read back:
// the same tree comes back, and the text it writes is the text it was read
// from, however often it goes round.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "SvgTreeComparison.h"
#include "files/SvgReader.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Compound.h"
#include "model/GL_ConstructionLineList.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_Path.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/GL_TextToken.h"
#include "model/Geometry.h"

namespace {

// Builds random objects from a single seeded generator. Each draw moves the generator on, so
// adding, removing or reordering a draw changes everything made after it for the same seed. The
// shape methods return new, bare objects; Dressed adds style, fill and name, and Make puts a whole
// drawing together.
class RandomDrawing {
public:
    explicit RandomDrawing(unsigned seed) : rng(seed) {}

    // The high end is excluded here, while Integer can return both of its ends.
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); }
    int Integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    // Initialisers in braces are evaluated from left to right, so x is drawn before y with any
    // compiler. The range includes negative coordinates.
    Point AnyPoint() { return Point{Uniform(-50, 250), Uniform(-50, 300)}; }
    // All 32 bits are random, so the top byte gives every degree of opacity, including fully
    // transparent.
    uint32_t RandomColor() { return static_cast<uint32_t>(rng()); }

    LineStyle Style()
    {
        LineStyle style;
        style.width = Uniform(0.1, 3.0);
        style.join = Integer(0, 2);
        style.cap = Integer(0, 1);
        style.color = RandomColor();
        // Two, four or six lengths, or none. The number is even because the reader drops the last
        // of an odd list, and such a style could not come back whole.
        int dashes = Chance(0.3) ? 2 * Integer(1, 3) : 0;
        for (int i = 0; i < dashes; ++i)
            style.dashes[i] = Uniform(0.5, 4.0);
        // The zero ends the list; after six lengths it goes into the seventh place.
        style.dashes[dashes] = 0.0;
        return style;
    }

    GL_Filler* Filler()
    {
        // Two cases in six give no fill, two a solid colour, one a picture and one a gradient.
        switch (Integer(0, 5)) {
        case 0:
        case 1: return nullptr;
        case 2:
        case 3: return (new GL_Filler())->SetColor(RandomColor());
        case 4: {
            auto* picture = new GL_PictureFiller();
            picture->Load(SvgDataPath("pixel.png"));
            picture->SetAngle(Uniform(-1.0, 1.0));
            return picture;
        }
        default: {
            auto* gradient = new GL_GradientFiller();
            GradientVector v{Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), Uniform(0, 1)};
            gradient->SetVector(&v);
            // Inserted at index 1, between the two stops a new gradient starts with, and kept off
            // 0 and 1 by its offset.
            ColorStop middle{RandomColor(), Uniform(0.1, 0.9)};
            gradient->InsertStop(1, &middle);
            return gradient;
        }
        }
    }

    // A shape with its name, style and (for those that have one) fill.
    template <typename T>
    T* Dressed(T* object, bool fill = true)
    {
        LineStyle style = Style();
        object->SetStyle(style);
        // Lines pass false for fill and so get no filler.
        if (fill)
            object->SetFiller(Filler());
        // The name ends in characters that XML has to escape within an attribute, so each named
        // object also tests the escaping.
        if (Chance(0.5))
            object->SetName(("object " + std::to_string(Integer(0, 999)) + " <&\"").c_str());
        return object;
    }

    GL_Line* Line()
    {
        auto* line = new GL_Line();
        Point a = AnyPoint(), b = AnyPoint();
        line->SetStart(a.x, a.y);
        line->SetEnd(b.x, b.y);
        return line;
    }

    // Any angle, and often long and thin, where the rounding of the corners
    // turns the short side most.
    GL_Rectangle* Rectangle()
    {
        auto* rectangle = new GL_Rectangle();
        Point c1 = AnyPoint();
        double angle = Chance(0.2) ? 0.0 : Uniform(0.0, kTwoPi);
        double length = Uniform(50, 150), width = Uniform(1, 20);
        // Lets either side be the long one, since the angle belongs to the first side.
        if (Chance(0.5))
            std::swap(length, width);
        // The opposite corner lies length along the turned first side and width at right angles to
        // it. At a quarter turn with length 100 and width 10 that is c1 plus (-10, 100).
        Point c2{c1.x + length * std::cos(angle) - width * std::sin(angle),
                 c1.y + length * std::sin(angle) + width * std::cos(angle)};
        rectangle->SetAngle(angle);
        rectangle->SetCorner1(c1.x, c1.y);
        rectangle->SetCorner2(c2.x, c2.y);
        return rectangle;
    }

    template <typename T>
    T* PointList(T* list, int count)
    {
        // Works with any type that has AddPoint and adds to the points already there, which Bezier
        // and Path use to put a fixed start in front. Handing back the list allows creating and
        // filling in one expression.
        for (int i = 0; i < count; ++i) {
            Point p = AnyPoint();
            list->AddPoint(p.x, p.y);
        }
        return list;
    }

    GL_Polygon* Polygon(bool closed)
    {
        GL_Polygon* polygon = PointList(new GL_Polygon(), Integer(2, 8));
        polygon->SetClosed(closed ? 1 : 0);
        return polygon;
    }

    GL_RegPoly* RegPoly()
    {
        auto* regPoly = new GL_RegPoly();
        Point centre = AnyPoint();
        regPoly->SetCentre(centre.x, centre.y);
        // One to three points, as opposed to the number of segments, which is drawn separately.
        PointList(regPoly, Integer(1, 3));
        regPoly->SetSegments(Integer(3, 9));
        return regPoly;
    }

    // Makes four points: a start, which is the given one if there is one, and three random ones.
    // Path passes the end of the previous member so that the curve joins on.
    GL_Bezier* Bezier(const Point* from = nullptr)
    {
        auto* bezier = new GL_Bezier();
        Point start = from ? *from : AnyPoint();
        bezier->AddPoint(start.x, start.y);
        return PointList(bezier, 3);
    }

    GL_Spline* Spline(bool closed)
    {
        GL_Spline* spline = PointList(new GL_Spline(), Integer(2, 7));
        spline->SetClosed(closed ? 1 : 0);
        return spline;
    }

    GL_Circle* Circle()
    {
        auto* circle = new GL_Circle();
        Point centre = AnyPoint();
        circle->MoveCentreTo(centre.x, centre.y);
        circle->SetRadius(Uniform(0.5, 80));
        return circle;
    }

    GL_Ellipse* Ellipse()
    {
        auto* ellipse = new GL_Ellipse();
        // Half of the ellipses get a tilt of exactly 0, so that the upright case is tried as often
        // as a turned one.
        ellipse->SetGeometry(AnyPoint(), Uniform(0.5, 80), Uniform(0.5, 80), Chance(0.5) ? Uniform(-kPi, kPi) : 0.0);
        return ellipse;
    }

    // Every closure, direction and sweep, with many near 0, π and 2π where
    // a centre worked out from the rounded ends is least sure.
    GL_Arc* Arc(const Point* from = nullptr, int32_t closure = -1)
    {
        auto* arc = new GL_Arc();
        double rx = Uniform(1, 80);
        // Four arcs in ten are circular, with both radii exactly equal.
        double ry = Chance(0.4) ? rx : Uniform(1, 80);
        double tilt = Chance(0.5) ? Uniform(0, kTwoPi) : 0.0;
        double start = Uniform(0, kTwoPi);
        double sweep = 0.0;
        // Five equally likely kinds of sweep: anything, close to half a turn, a sliver, just short
        // of a whole turn, and exactly whole. The sweep is a size without sign; the direction
        // drawn below decides which way it runs.
        switch (Integer(0, 4)) {
        case 0: sweep = Uniform(0.001, kTwoPi - 0.001); break;
        case 1: sweep = kPi + Uniform(-0.05, 0.05); break;
        case 2: sweep = Uniform(0.001, 0.05); break;
        case 3: sweep = kTwoPi - Uniform(0.001, 0.05); break;
        default: sweep = kTwoPi; break;
        }
        const bool increasing = Chance(0.5);
        double end = increasing ? start + sweep : start - sweep;
        // An exact comparison is enough, as the last case assigns the constant itself and the
        // others stay below it. A whole turn is given fixed ends, 0 and two pi in the order of its
        // direction, so the difference between them is exactly two pi without rounding.
        if (sweep == kTwoPi) {
            start = increasing ? 0.0 : kTwoPi;
            end = increasing ? kTwoPi : 0.0;
        }
        arc->SetTilt(tilt);
        arc->SetRadiusX(rx);
        arc->SetRadiusY(ry);
        arc->SetStartAngle(start);
        arc->SetEndAngle(end);
        arc->SetDirection(increasing ? ARCDIR_INCREASING : ARCDIR_DECREASING);
        Point centre = AnyPoint();
        arc->SetArcCentre(centre.x, centre.y);
        // PointAt needs radii, tilt, angles and centre in place, so the arc is first set down
        // anywhere and then shifted. With the centre at (10, 10), the start at (15, 10) and the
        // path standing at (0, 0), the centre moves to (-5, 0) and the start falls on (0, 0).
        if (from) {
            // Moved so that it starts where the path stands.
            Point s = arc->PointAt(arc->GetStartAngle());
            arc->SetArcCentre(centre.x + from->x - s.x, centre.y + from->y - s.y);
        }
        // The default of -1 picks one of the three closures at random.
        arc->SetClosure(closure >= 0 ? closure : Integer(0, 2));
        return arc;
    }

    GL_TextToken* Text()
    {
        auto* token = new GL_TextToken();
        Point corner = AnyPoint();
        token->SetP1(corner.x, corner.y);
        // The text holds an ampersand and angle brackets, so the escaping of element content is
        // tested too.
        token->SetText(("text " + std::to_string(Integer(0, 99)) + " & <more>").c_str());
        token->SetFontSize(Uniform(2, 20));
        return token;
    }

    // Members that the path data keeps apart: each starts where the last
    // one ended, and no two runs of straight pieces meet.
    GL_Path* Path(bool closed)
    {
        auto* path = new GL_Path();
        Point at = AnyPoint();
        // Starting as true keeps a polygon from being the first member; the first one is a curve
        // or an arc.
        bool lastStraight = true;
        int members = Integer(2, 5);
        for (int i = 0; i < members; ++i) {
            GL_Object* member = nullptr;
            int kind = lastStraight ? Integer(0, 1) : Integer(0, 2);
            if (kind == 0) {
                member = Bezier(&at);
            } else if (kind == 1) {
                member = Arc(&at, ARCCLOSE_OPEN);
                // A whole turn ends where it started: the next member's
                // start would not tell it from a half.
                auto* arc = static_cast<GL_Arc*>(member);
                // A whole turn was stored either as equal angles or as exactly 0 and two pi, so
                // exact comparisons find it. Changing just the end angle leaves the start where
                // the path stands.
                if (arc->GetStartAngle() == arc->GetEndAngle() || std::fabs(arc->GetStartAngle() - arc->GetEndAngle()) == kTwoPi)
                    arc->SetEndAngle(arc->GetStartAngle() + 1.0);
            } else {
                auto* polygon = new GL_Polygon();
                // The current end becomes the polygon's first point, and two to four more follow.
                polygon->AddPoint(at.x, at.y);
                PointList(polygon, Integer(2, 4));
                member = polygon;
            }
            // Bars a polygon from the next round, since two of them in a row would read back as
            // one run of straight pieces.
            lastStraight = kind == 2;
            // Copied by value before the member is handed over; the next member starts here.
            at = *member->GetLastPoint();
            path->Add(member);
        }
        path->SetClosed(closed ? 1 : 0);
        return path;
    }

    GL_Compound* Group(int depth, bool combined)
    {
        auto* group = new GL_Compound();
        if (combined) {
            group->SetCombined(1);
            LineStyle style = Style();
            group->SetStyle(style);
        }
        if (Chance(0.5))
            group->SetFiller(Filler());
        int members = Integer(1, 3);
        for (int i = 0; i < members; ++i) {
            // While depth is above 1 the first member is another group, so a depth of 3 gives
            // three levels. Shape makes no groups, which ends the recursion.
            GL_Object* member = depth > 1 && i == 0 ? Group(depth - 1, Chance(0.3)) : Shape();
            group->Add(member);
            // The member's own style and fill, given after it joined.
            LineStyle style = Style();
            member->SetStyle(style);
            // Groups and lines are left out: a nested group has had its own chance of a fill, and
            // lines are made without one throughout.
            if (Chance(0.3) && member->GetType() != OBJTYPE_COMPOUND && member->GetType() != OBJTYPE_LINE)
                member->SetFiller((new GL_Filler())->SetColor(RandomColor()));
        }
        return group;
    }

    // Thirteen equal chances, two of which give an arc, so arcs come up twice as often as the
    // rest. Groups and texts are missing on purpose of Group, which calls this for its members and
    // relies on it not to recurse.
    GL_Object* Shape()
    {
        switch (Integer(0, 12)) {
        case 0: return Dressed(Line(), false);
        case 1: return Dressed(Rectangle());
        case 2: return Dressed(Polygon(true));
        case 3: return Dressed(Polygon(false));
        case 4: return Dressed(RegPoly());
        case 5: return Dressed(Bezier());
        case 6: return Dressed(Spline(false));
        case 7: return Dressed(Spline(true));
        case 8: return Dressed(Circle());
        case 9: return Dressed(Ellipse());
        case 10: return Dressed(Arc());
        case 11: return Dressed(Path(Chance(0.5)));
        default: return Dressed(Arc());
        }
    }

    void AddConstructionLines(GL_Layer* layer)
    {
        int count = Integer(0, 2);
        for (int i = 0; i < count; ++i) {
            // The slicer is held through a GL_HLine pointer once its own settings are made, so
            // point, angle and visibility are set below in the same way for both kinds.
            GL_HLine* line = nullptr;
            if (Chance(0.5)) {
                line = new GL_HLine();
            } else {
                auto* slicer = new GL_HSlicer();
                slicer->SetAngle2(Uniform(0, kTwoPi));
                slicer->SetCount(Integer(1, 20));
                slicer->SetDirection(Integer(1, 2));
                slicer->SetMode(Chance(0.5) ? 0x800000u : 0x1000000u);
                line = slicer;
            }
            Point p = AnyPoint();
            line->SetPoint(p.x, p.y);
            line->SetAngle(Uniform(0, kTwoPi));
            line->SetVisible(1);
            layer->AddConstructionLine(line);
        }
    }

    // Every kind of object at least once, then more at random, over layers.
    Drawing Make()
    {
        // The drawing comes with an active layer, which serves as the first; the loop below
        // creates layers from the second on.
        Drawing drawing = NewDrawing("random.svg");
        drawing->GetActiveLayer()->SetName("first");
        // Functions and not finished objects, so that each one is made, and draws its random
        // numbers, when the loop calls it. The order of the list is therefore part of what a seed
        // means. The two groups cover three levels without combining and two levels combined.
        const std::function<GL_Object*()> everyKind[] = {
            [&] { return Dressed(Line(), false); }, [&] { return Dressed(Rectangle()); },
            [&] { return Dressed(Polygon(true)); }, [&] { return Dressed(Polygon(false)); },
            [&] { return Dressed(RegPoly()); },     [&] { return Dressed(Bezier()); },
            [&] { return Dressed(Spline(false)); }, [&] { return Dressed(Spline(true)); },
            [&] { return Dressed(Circle()); },      [&] { return Dressed(Ellipse()); },
            [&] { return Dressed(Arc()); },         [&] { return Dressed(Path(false)); },
            [&] { return Dressed(Path(true)); },    [&] { return Dressed(Group(3, false)); },
            [&] { return Dressed(Group(2, true)); }, [&] { return Text(); },
        };
        int layers = Integer(1, 3);
        for (int l = 0; l < layers; ++l) {
            // The new layer must be the active one straight away, as its name, construction lines
            // and objects all go through the active layer.
            if (l > 0) {
                drawing->AddNewLayer();
                drawing->GetActiveLayer()->SetName(("layer " + std::to_string(l)).c_str());
            }
            AddConstructionLines(static_cast<GL_Layer*>(drawing->GetActiveLayer()));
            if (l == 0) {
                for (const auto& make : everyKind)
                    drawing->Add(make());
            }
            int more = Integer(0, 12);
            for (int i = 0; i < more; ++i)
                drawing->Add(Chance(0.1) ? static_cast<GL_Object*>(Text()) : Shape());
        }
        return drawing;
    }

private:
    // The single source of chance; its state carries over from one object to the next.
    std::mt19937 rng;
};

// A failed load is reported with EXPECT and the drawing is returned all the same, because ASSERT
// cannot be used in a function that returns a value. No base folder is given, so picture names in
// the text must be complete.
Drawing ReadText(const std::string& text)
{
    Drawing read = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(text.data(), text.size(), read.get(), nullptr);
    EXPECT_TRUE(result.ok) << result.message;
    return read;
}

class RandomDrawings : public ::testing::TestWithParam<unsigned> {};

// Compares in both ways: the trees, which show what was lost, and the texts, which show the
// slightest change in a number.
TEST_P(RandomDrawings, ComeBackWholeAndWriteTheSameText)
{
    RandomDrawing random(GetParam());
    Drawing original = random.Make();
    const std::string written = WriteSvgText(original.get());
    // Writing must leave the drawing as it was; a writer that settled or rounded the model while
    // saving would show up here.
    EXPECT_EQ(WriteSvgText(original.get()), written) << "a second save writes the same";

    Drawing read = ReadText(written);
    // Fatal, since the loop reads both drawings up to the original's number of layers.
    ASSERT_EQ(read->Count(), original->Count());
    for (size_t l = 0; l < original->Count(); ++l) {
        auto* a = static_cast<GL_Layer*>(original->GetChild(static_cast<int32_t>(l)));
        auto* b = static_cast<GL_Layer*>(read->GetChild(static_cast<int32_t>(l)));
        std::string where = "layer " + std::to_string(l);
        EXPECT_STREQ(a->GetName(), b->GetName()) << where;
        ExpectSameConstruction(a, b, where);
        ExpectSameMembers(a, b, where);
    }
    const std::string rewritten = WriteSvgText(read.get());
    EXPECT_EQ(rewritten, written)
        << "write, read and write give the same text";
    EXPECT_EQ(WriteSvgText(ReadText(rewritten).get()), rewritten) << "and from then on, the very same";
}

// Range leaves out its end, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomDrawings, ::testing::Range(1u, 41u));

// A change too small to matter in one cycle adds up over many. The texts numbered 3 to 100 are
// each made from the one before, so 98 more cycles follow the second save.
TEST(RandomDrawingsOverManySaves, TheHundredthSaveWritesWhatTheSecondDid)
{
    for (unsigned seed : {101u, 102u, 103u}) {
        SCOPED_TRACE(seed);
        RandomDrawing random(seed);
        Drawing original = random.Make();
        const std::string first = WriteSvgText(original.get());
        const std::string second = WriteSvgText(ReadText(first).get());
        ASSERT_EQ(second, first);
        std::string text = second;
        for (int save = 3; save <= 100; ++save) {
            Drawing read = ReadText(text);
            text = WriteSvgText(read.get());
            ASSERT_EQ(text, second) << "save " << save;
        }
    }
}

// ---- the shapes that drifted ---------------------------------------------------

// The file as an older version wrote it, without the exact numbers beside
// the rounded ones.
std::string WithoutStoredNumbers(std::string text)
{
    // Each match begins at the blank before the attribute and ends with its closing quote, so the
    // tag stays well formed: <path pq:arcs="1 2" d="..."> becomes <path d="...">. The search goes
    // on from the same position, because the rest of the text has moved up to it.
    for (const char* attribute : {" pq:arcs=\"", " pq:corners=\""}) {
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at)) {
            // Starts behind the pattern, which includes the opening quote, and so finds the
            // closing one.
            size_t end = text.find('"', at + std::strlen(attribute));
            text.erase(at, end + 1 - at);
        }
    }
    return text;
}

// One object per drawing, written and read back: the first save is the
// second and the hundredth, and the shape comes back whole.
struct HardCase {
    // Also becomes the name of the test once its blanks are replaced, so no two cases may share
    // it.
    const char* name;
    // Takes the generator by reference, so that repeated calls go on in its sequence and give a
    // different shape each time.
    std::function<GL_Object*(RandomDrawing&)> make;
    int count;
};

const HardCase kHardCases[] = {
    {"long thin turned rectangle",
     [](RandomDrawing& r) {
         auto* rectangle = new GL_Rectangle();
         Point c1 = r.AnyPoint();
         // With a length of at least 50 and a width of at most 20 the first side is here at least
         // two and a half times the second, unlike in Rectangle, where the sides may be swapped.
         double angle = r.Uniform(0, kTwoPi), length = r.Uniform(50, 150), width = r.Uniform(1, 20);
         rectangle->SetAngle(angle);
         rectangle->SetCorner1(c1.x, c1.y);
         rectangle->SetCorner2(c1.x + length * std::cos(angle) - width * std::sin(angle),
                               c1.y + length * std::sin(angle) + width * std::cos(angle));
         return rectangle;
     },
     200},
    {"half an ellipse",
     [](RandomDrawing& r) {
         GL_Arc* arc = r.Arc(nullptr, ARCCLOSE_OPEN);
         // The end lies half a turn from the start, on the side the direction runs to. Both ends
         // are then opposite each other through the centre, and rounding can push their distance
         // past what the radii reach.
         arc->SetEndAngle(arc->GetStartAngle() + (arc->GetDirection() == ARCDIR_INCREASING ? kPi : -kPi));
         return arc;
     },
     100},
    {"whole turn from angle 0",
     [](RandomDrawing& r) {
         GL_Arc* arc = r.Arc(nullptr, r.Integer(0, 2));
         // Arc may have chosen any sweep or direction, so all three values are set to make the
         // turn whole; closure, radii and tilt stay random.
         arc->SetStartAngle(0.0);
         arc->SetEndAngle(kTwoPi);
         arc->SetDirection(ARCDIR_INCREASING);
         return arc;
     },
     200},
    {"pie near half a turn",
     [](RandomDrawing& r) {
         GL_Arc* arc = r.Arc(nullptr, ARCCLOSE_PIE);
         // Up to 0.05 radians short of half a turn or beyond it, where a small error in the ends
         // could put the centre on the wrong side of the line between them.
         arc->SetEndAngle(arc->GetStartAngle() + kPi + r.Uniform(-0.05, 0.05));
         return arc;
     },
     200},
};

class HardShapes : public ::testing::TestWithParam<HardCase> {};

TEST_P(HardShapes, SettleAtTheFirstSaveAndComeBackWhole)
{
    // A fixed seed makes the shapes of each case the same in every run; i in the trace then tells
    // which one failed.
    RandomDrawing random(7);
    for (int i = 0; i < GetParam().count; ++i) {
        SCOPED_TRACE(i);
        Drawing original = NewDrawing();
        GL_Object* object = GetParam().make(random);
        original->Add(object);
        const std::string first = WriteSvgText(original.get());
        Drawing read = ReadText(first);
        // The whole shape is compared once, after the first reading. The loop below needs just the
        // text, since equal text is read into the same shape.
        ExpectSameMembers(static_cast<GL_List*>(original->GetChild(0)), static_cast<GL_List*>(read->GetChild(0)),
                          GetParam().name);
        std::string text = WriteSvgText(read.get());
        ASSERT_EQ(text, first);
        for (int save = 3; save <= 100; ++save) {
            text = WriteSvgText(ReadText(text).get());
            ASSERT_EQ(text, first) << "save " << save;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drifted, HardShapes, ::testing::ValuesIn(kHardCases),
                         [](const ::testing::TestParamInfo<HardCase>& info) {
                             std::string name = info.param.name;
                             // Googletest accepts only letters, digits and underscores in these
                             // names, so "half an ellipse" becomes half_an_ellipse. The cast is
                             // needed because isalnum is undefined for negative values of char.
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Files without the exact numbers still give whole turns and pies back,
// however badly their rounded ends fix the centre.
TEST(OlderFiles, WholeTurnsAndPiesComeBackAsSuch)
{
    RandomDrawing random(11);
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        // Even rounds test whole turns with any closure, odd ones pies near half a turn, 250 of
        // each.
        const bool wholeTurn = i % 2 == 0;
        GL_Arc* arc = random.Arc(nullptr, wholeTurn ? random.Integer(0, 2) : ARCCLOSE_PIE);
        if (wholeTurn) {
            arc->SetStartAngle(0.0);
            arc->SetEndAngle(kTwoPi);
            arc->SetDirection(ARCDIR_INCREASING);
        } else {
            arc->SetEndAngle(arc->GetStartAngle() + kPi + random.Uniform(-0.05, 0.05));
        }
        Drawing original = NewDrawing();
        original->Add(arc);
        // With the exact numbers cut out, the reader has to work out centre and angles from the
        // rounded path data alone.
        Drawing read = ReadText(WithoutStoredNumbers(WriteSvgText(original.get())));
        ASSERT_EQ(static_cast<GL_List*>(read->GetChild(0))->Count(), 1u);
        auto* back = static_cast<GL_Arc*>(static_cast<GL_List*>(read->GetChild(0))->GetChild(0));
        ASSERT_EQ(back->GetType(), OBJTYPE_ARC);
        EXPECT_EQ(back->GetClosure(), arc->GetClosure());
        // The permitted error grows with the larger radius: for a radius of 80 it is 0.08.
        const double size = std::max(arc->GetRadiusX(), arc->GetRadiusY());
        // The centre only as well as the rounding lets it be known.
        EXPECT_NEAR(back->GetArcCentre().x, arc->GetArcCentre().x, 1e-3 * size);
        EXPECT_NEAR(back->GetArcCentre().y, arc->GetArcCentre().y, 1e-3 * size);
        if (wholeTurn) {
            // A whole turn taken for a part of one would have a smaller box in at least one
            // direction, which the closure and centre alone would not reveal.
            EXPECT_NEAR(back->GetBox().x2 - back->GetBox().x1, arc->GetBox().x2 - arc->GetBox().x1, 1e-3 * size);
            EXPECT_NEAR(back->GetBox().y2 - back->GetBox().y1, arc->GetBox().y2 - arc->GetBox().y1, 1e-3 * size);
        }
    }
}

// The chord of 70.8 is twice the radius of 35.4, so the arc is exactly half and the large-arc flag
// makes no difference to its shape. The written flag must be 0 for all four inputs, while the
// sweep flag, the character at index 2, has to be kept as it decides the side.
TEST(OlderFiles, AHalfCircleIsWrittenAsHalfWhicheverLargeArcFlagItCameWith)
{
    for (const char* flags : {"0 1", "1 1", "0 0", "1 0"}) {
        SCOPED_TRACE(flags);
        const std::string arc = std::string("A 35.400 35.400 90.000 ") + flags + " 70.800 0.000";
        const std::string text = "<svg><path d=\"M 0.000 0.000  " + arc + "\"/></svg>";
        const std::string written = WriteSvgText(ReadText(text).get());
        EXPECT_NE(written.find(std::string("A 35.400 35.400 90.000 0 ") + flags[2] + " 70.800 0.000"),
                  std::string::npos)
            << written;
    }
}

// Two half arcs of radius 10 go from (50, 40) to (50, 60) and back, without a closing z. They must
// be joined into one arc object, centred at 50 / 3.54 in both directions and 20 / 3.54 = 5.65 wide
// and high.
TEST(OlderFiles, AWholeCircleFromAnotherProgramIsOne)
{
    const std::string text = "<svg><path d=\"M 50 40 A 10 10 0 0 1 50 60 A 10 10 0 0 1 50 40\"/></svg>";
    Drawing read = ReadText(text);
    ASSERT_EQ(static_cast<GL_List*>(read->GetChild(0))->Count(), 1u);
    auto* arc = static_cast<GL_Arc*>(static_cast<GL_List*>(read->GetChild(0))->GetChild(0));
    ASSERT_EQ(arc->GetType(), OBJTYPE_ARC);
    const double r = 10 / 3.54;
    EXPECT_NEAR(arc->GetArcCentre().x, 50 / 3.54, 1e-9);
    EXPECT_NEAR(arc->GetArcCentre().y, 50 / 3.54, 1e-9);
    EXPECT_NEAR(arc->GetBox().x2 - arc->GetBox().x1, 2 * r, 0.01);
    EXPECT_NEAR(arc->GetBox().y2 - arc->GetBox().y1, 2 * r, 0.01);
}

} // namespace
