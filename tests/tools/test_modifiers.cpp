/*
 * Checks the tools that move, size and rotate an existing object, by comparing its box or defining
 * values before and after one event. Each tool is given the grabbed point and, for sizing, the
 * point that stays in place; Input then works out the change from where the pointer is relative to
 * them. Moves and clicks both apply the change, and the return value tells whether the editing
 * goes on or is finished. Most checks run over a rectangle, an ellipse and a polygon that share
 * one box, so a single expected box serves all three.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "tools/MoveTool.h"
#include "tools/RotateTool.h"
#include "tools/SizeTool.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Three shapes of one box, (10, 10)-(30, 20), centre (20, 15).
std::unique_ptr<GL_Object> MakeRectangle()
{
    auto r = std::make_unique<GL_Rectangle>();
    r->SetCorner1(10, 10);
    r->SetCorner2(30, 20);
    return r;
}

std::unique_ptr<GL_Object> MakeEllipse()
{
    auto e = std::make_unique<GL_Ellipse>();
    // The vertical radius is passed before the horizontal one: 5 up and down, 10 to each side,
    // which gives the common box.
    e->SetGeometry({20, 15}, 5, 10, 0.0);
    return e;
}

std::unique_ptr<GL_Object> MakePolygon()
{
    auto p = std::make_unique<GL_Polygon>();
    // Uneven on purpose for the checks: the corners touch all four sides of the box, yet the
    // outline is not symmetrical about the box centre.
    for (Point q : {Point{10, 10}, Point{30, 12}, Point{25, 20}, Point{10, 18}})
        p->AddPoint(q.x, q.y);
    return p;
}

// Holds a factory and not an object, because every case alters its shape and needs a new one.
struct Shape {
    const char* name;
    std::function<std::unique_ptr<GL_Object>()> make;
};

const Shape kShapes[] = {{"rectangle", MakeRectangle}, {"ellipse", MakeEllipse}, {"polygon", MakePolygon}};

// Ellipse boxes are found along the outline, a little short of exact.
void ExpectBox(GL_Object* o, const BBox& b)
{
    const double eps = 5e-3;
    EXPECT_NEAR(o->GetBox().x1, b.x1, eps);
    EXPECT_NEAR(o->GetBox().y1, b.y1, eps);
    EXPECT_NEAR(o->GetBox().x2, b.x2, eps);
    EXPECT_NEAR(o->GetBox().y2, b.y2, eps);
}

enum class Kind { Move, Size, Rotate };

// Sizing scales each axis by (pointer - end) / (start - end). For the right edge dragged to x 50
// that is (50 - 10) / (30 - 10) = 2, so the width grows from 20 to 40; at x -10 it is -1 and the
// box is mirrored. Proportional sizing uses the larger factor for both axes: pointer (40, 30)
// gives 1.5 and 2, hence 2. Where start and end agree on an axis there is no factor, and that axis
// does not decide.
struct ModifierCase {
    const char* what;
    Kind kind;
    int32_t mode;  // SizeTool only
    Point start;   // where the object was grabbed
    Point end;     // the point that stays in place
    Point pointer;
    BBox box;      // the box afterwards
};

// Handle grabbed and fixed point as the edit tool chooses them for the box
// (10, 10)-(30, 20).
const ModifierCase kCases[] = {
    {"move: grabbed 3 mm right of the centre", Kind::Move, 0, {23, 15}, {0, 0}, {50, 50}, {37, 45, 57, 55}},
    {"x: right edge dragged to double width", Kind::Size, SIZEMODE_X, {30, 15}, {10, 15}, {50, 15}, {10, 10, 50, 20}},
    {"x: dragged past the fixed edge mirrors", Kind::Size, SIZEMODE_X, {30, 15}, {10, 15}, {-10, 99}, {-10, 10, 10, 20}},
    {"x: left edge dragged in", Kind::Size, SIZEMODE_X, {10, 15}, {30, 15}, {20, 15}, {20, 10, 30, 20}},
    {"y: bottom edge dragged down", Kind::Size, SIZEMODE_Y, {20, 20}, {20, 10}, {77, 30}, {10, 10, 30, 30}},
    {"y: top edge dragged up", Kind::Size, SIZEMODE_Y, {20, 10}, {20, 20}, {20, 0}, {10, 0, 30, 20}},
    {"free: each axis by its own factor", Kind::Size, SIZEMODE_FREE, {30, 20}, {10, 10}, {50, 25}, {10, 10, 50, 25}},
    {"proportional: the larger factor (y)", Kind::Size, SIZEMODE_PROPORTIONAL, {30, 20}, {10, 10}, {40, 30}, {10, 10, 50, 30}},
    {"proportional: the larger factor (x)", Kind::Size, SIZEMODE_PROPORTIONAL, {30, 20}, {10, 10}, {50, 20}, {10, 10, 50, 30}},
    {"proportional from the top left corner", Kind::Size, SIZEMODE_PROPORTIONAL, {10, 10}, {30, 20}, {-10, 5}, {-10, 0, 30, 20}},
    {"proportional with a flat y: x decides", Kind::Size, SIZEMODE_PROPORTIONAL, {30, 15}, {10, 15}, {50, 40}, {10, 5, 50, 25}},
    {"y with no height to scale: unchanged", Kind::Size, SIZEMODE_Y, {20, 15}, {20, 15}, {20, 40}, {10, 10, 30, 20}},
    {"free with a flat x: only y scales", Kind::Size, SIZEMODE_FREE, {10, 20}, {10, 10}, {40, 30}, {10, 10, 30, 30}},
};

std::unique_ptr<ModifyTool> MakeModifier(Kind kind, int32_t mode)
{
    std::unique_ptr<ModifyTool> tool;
    switch (kind) {
    case Kind::Move: tool = std::make_unique<MoveTool>(); break;
    case Kind::Size: tool = std::make_unique<SizeTool>(); break;
    case Kind::Rotate: tool = std::make_unique<RotateTool>(); break;
    }
    // Set on every kind, though only SizeTool's result depends on it.
    tool->SetMode(mode);
    return tool;
}

TEST(ModifierTest, EachModifierGivesTheExpectedBoxOnEveryShape)
{
    for (const Shape& shape : kShapes) {
        for (const ModifierCase& c : kCases) {
            SCOPED_TRACE(std::string(shape.name) + ": " + c.what);
            std::unique_ptr<GL_Object> object = shape.make();
            // The expected boxes hold only for this starting box, so a factory that drifts from it
            // fails here first.
            ExpectBox(object.get(), {10, 10, 30, 20});
            std::unique_ptr<ModifyTool> tool = MakeModifier(c.kind, c.mode);
            tool->SetStartPoint(c.start);
            tool->SetEndPoint(c.end);
            ToolEvent e = MoveTo(c.pointer.x, c.pointer.y);
            // The answer means that the event was handled. It is the same for the case whose box
            // stays as it was.
            EXPECT_EQ(tool->Input(&e, nullptr, object.get()), uint32_t(MODIFY_CHANGED));
            ExpectBox(object.get(), c.box);
        }
    }
}

TEST(ModifierTest, AClickFinishesAndOtherEventsChangeNothing)
{
    struct EventCase {
        ToolEvent event;
        uint32_t answer;
        bool changes;
    };
    const EventCase events[] = {
        {Click(40, 40), MODIFY_FINISHED, true},
        {MoveTo(40, 40), MODIFY_CHANGED, true},
        {Event(IDCMP_MOUSEBUTTONS, SELECTUP, 40, 40), 0, false},
        {Event(IDCMP_MOUSEBUTTONS, MENUDOWN, 40, 40), 0, false},
        {Event(IDCMP_INTUITICKS, 0, 40, 40), 0, false},
        {Event(IDCMP_RAWKEY, 0x20, 40, 40), 0, false},
    };
    for (Kind kind : {Kind::Move, Kind::Size, Kind::Rotate}) {
        for (const EventCase& c : events) {
            SCOPED_TRACE(int(kind) * 100 + int(c.event.eventClass));
            std::unique_ptr<GL_Object> object = MakeRectangle();
            std::unique_ptr<ModifyTool> tool = MakeModifier(kind, SIZEMODE_FREE);
            // With the pointer at (40, 40) this start point makes every kind change the box:
            // moving shifts it by (10, 20), sizing scales by 1.5 and 3, and rotating turns it by
            // about 25 degrees.
            tool->SetStartPoint({30, 20});
            tool->SetEndPoint({10, 10});
            ToolEvent e = c.event;
            EXPECT_EQ(tool->Input(&e, nullptr, object.get()), c.answer);
            BBox box = object->GetBox();
            // Compared exactly, since an ignored event must not touch the coordinates at all.
            bool changed = box.x1 != 10 || box.y1 != 10 || box.x2 != 30 || box.y2 != 20;
            EXPECT_EQ(changed, c.changes);
            // Without an object even a click answers 0 and not MODIFY_FINISHED.
            EXPECT_EQ(tool->Input(&e, nullptr, nullptr), 0u) << "no object";
        }
    }
}

// Shapes that may only be scaled alike on both axes keep their proportions
// whatever the size mode: they are scaled as Scale would scale them.
TEST(ModifierTest, ShapesThatNeedUniformScalingRefuseOneAxis)
{
    auto turnedRectangle = [] {
        auto r = MakeRectangle();
        // Once turned, the sides no longer run along the axes, so stretching one axis would skew
        // the corners out of square.
        r->Rotate(0.3);
        return r;
    };
    auto circle = [] {
        auto c = std::make_unique<GL_Circle>();
        c->SetP1(10, 10);
        c->SetP2(30, 30);
        return std::unique_ptr<GL_Object>(std::move(c));
    };
    auto tiltedEllipse = [] {
        auto e = std::make_unique<GL_Ellipse>();
        e->SetGeometry({20, 15}, 5, 10, 0.5);
        return std::unique_ptr<GL_Object>(std::move(e));
    };
    const Shape shapes[] = {{"turned rectangle", turnedRectangle}, {"circle", circle}, {"tilted ellipse", tiltedEllipse}};
    // The fixed point is the origin, so the factors are pointer over start. SIZEMODE_X takes 80 /
    // 40 = 2 and ignores y 99. In free mode the larger one wins: 60 / 40 = 1.5 against 90 / 30 = 3
    // gives 3, and 100 / 40 = 2.5 against 1 gives 2.5.
    struct Case {
        int32_t mode;
        Point start;
        Point pointer;
        double factor; // the uniform factor expected about the end point
    };
    const Point fixed{0, 0};
    const Case cases[] = {
        {SIZEMODE_X, {40, 30}, {80, 99}, 2.0},
        {SIZEMODE_Y, {40, 30}, {99, 45}, 1.5},
        {SIZEMODE_FREE, {40, 30}, {60, 90}, 3.0},
        {SIZEMODE_FREE, {40, 30}, {100, 30}, 2.5},
    };
    for (const Shape& shape : shapes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.name) + " mode " + std::to_string(c.mode));
            std::unique_ptr<GL_Object> object = shape.make();
            // Confirms that the shape really is of the restricted sort; otherwise the comparison
            // below would prove nothing.
            ASSERT_NE(object->NeedsUniformScale(RESIZE_AXES), 0);
            std::unique_ptr<GL_Object> expected = shape.make();
            Point origin = fixed;
            // The reference result comes from the model's own Scale, without the tool.
            expected->Scale(origin, c.factor);

            SizeTool tool;
            tool.SetMode(c.mode);
            tool.SetStartPoint(c.start);
            tool.SetEndPoint(fixed);
            ToolEvent e = MoveTo(c.pointer.x, c.pointer.y);
            tool.Input(&e, nullptr, object.get());
            ExpectBox(object.get(), expected->GetBox());
        }
    }
}

TEST(ModifierTest, MoveKeepsTheGrabbedPointUnderThePointer)
{
    std::unique_ptr<GL_Object> object = MakeRectangle();
    MoveTool tool;
    tool.SetStartPoint({23, 15});
    ToolEvent e = Click(50, 50);
    EXPECT_EQ(tool.Input(&e, nullptr, object.get()), uint32_t(MODIFY_FINISHED));
    // The grab was 3 to the right of the centre, so the centre ends 3 to the left of the pointer,
    // at 47. Centring on the pointer would give 50.
    EXPECT_DOUBLE_EQ(object->GetCentre().x, 47);
    EXPECT_DOUBLE_EQ(object->GetCentre().y, 50);
}

TEST(ModifierTest, RotateTurnsByThePointersAngleAboutTheCentre)
{
    std::unique_ptr<GL_Object> object = MakeRectangle();
    RotateTool tool;
    tool.SetStartPoint({40, 15}); // angle 0 from the centre (20, 15)
    ToolEvent e = MoveTo(20, 40);  // angle pi/2
    EXPECT_EQ(tool.Input(&e, nullptr, object.get()), uint32_t(MODIFY_CHANGED));
    // A quarter turn swaps the half sizes 10 and 5 about (20, 15), so the box becomes 10 wide and
    // 20 high.
    ExpectBox(object.get(), {15, 5, 25, 25});
    EXPECT_NEAR(static_cast<GL_Rectangle*>(object.get())->GetAngle(), kPi / 2, 1e-8);
}

// Turning by a and then by -a gives each shape back: its box and its own
// defining values.
TEST(ModifierTest, RotatingThereAndBackGivesTheShapeBack)
{
    const double eps = 1e-6; // the model's angle constants hold pi to nine places
    for (const Shape& shape : kShapes) {
        for (double a : {0.4, kPi / 2, 2.5, -1.2}) {
            SCOPED_TRACE(std::string(shape.name) + " by " + std::to_string(a));
            std::unique_ptr<GL_Object> object = shape.make();
            std::unique_ptr<GL_Object> original = shape.make();
            Point c = object->GetCentre();
            // Both points lie 10 from the centre, at angles 0 and a, so dragging from one to the
            // other turns the shape by exactly a.
            Point at0{c.x + 10, c.y};
            Point atA{c.x + 10 * std::cos(a), c.y + 10 * std::sin(a)};

            RotateTool tool;
            tool.SetStartPoint(at0);
            ToolEvent there = MoveTo(atA.x, atA.y);
            tool.Input(&there, nullptr, object.get());
            // The box centre of a turned polygon moves, so the way back turns
            // about the new centre and the shape is then put back in place.
            Point c2 = object->GetCentre();
            // The start has the same offset from the new centre as atA had from the old one, so
            // its angle is a again, and the click at angle 0 turns by -a.
            tool.SetStartPoint({c2.x + (atA.x - c.x), c2.y + (atA.y - c.y)});
            ToolEvent back = Click(c2.x + 10, c2.y);
            tool.Input(&back, nullptr, object.get());
            // Turning about the shifted centre restores the direction but not the place.
            object->MoveCentreTo(c.x, c.y);

            ExpectBox(object.get(), original->GetBox());
            if (auto* r = dynamic_cast<GL_Rectangle*>(object.get())) {
                // Folds whole turns away, so an angle that came back as about 2 pi counts as 0.
                EXPECT_NEAR(std::remainder(r->GetAngle(), 2 * kPi), 0.0, eps);
                EXPECT_NEAR(r->GetCorner1().x, 10, eps);
                EXPECT_NEAR(r->GetCorner1().y, 10, eps);
                EXPECT_NEAR(r->GetCorner2().x, 30, eps);
                EXPECT_NEAR(r->GetCorner2().y, 20, eps);
            } else if (auto* el = dynamic_cast<GL_Ellipse*>(object.get())) {
                // An ellipse looks the same after half a turn, so its tilt is compared modulo pi
                // and not 2 pi.
                EXPECT_NEAR(std::remainder(el->GetTilt(), kPi), 0.0, eps);
                EXPECT_NEAR(el->GetRadiusX(), 10, eps);
                EXPECT_NEAR(el->GetRadiusY(), 5, eps);
            } else {
                auto* p = static_cast<GL_Polygon*>(object.get());
                auto* q = static_cast<GL_Polygon*>(original.get());
                // Stops here on a mismatch, because the loop reads both polygons by the same
                // index.
                ASSERT_EQ(p->GetPointCount(), q->GetPointCount());
                for (int32_t i = 0; i < p->GetPointCount(); ++i) {
                    EXPECT_NEAR(p->GetPoint(i).x, q->GetPoint(i).x, eps);
                    EXPECT_NEAR(p->GetPoint(i).y, q->GetPoint(i).y, eps);
                }
            }
        }
    }
}

} // namespace
