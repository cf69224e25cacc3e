/*
 * Compares two drawing trees node by node and reports each difference as a test failure, so that a
 * drawing and its read-back copy can be held against each other. ExpectSameTree and
 * ExpectSameMembers call each other down the tree, while style, fill and geometry are checked at
 * the nodes that carry them. Children are paired by index, so order counts as well as content. A
 * failed ASSERT leaves only the function it stands in: the caller carries on with the next
 * sibling, and one run can report several unrelated differences. The text passed along grows into
 * a path that names the failing node.
 */
#include "SvgTreeComparison.h"

#include <cmath>

#include <gtest/gtest.h>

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
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_TextToken.h"
#include "model/Geometry.h"

namespace {

// Every point a file holds comes back this close (millimetres).
constexpr double kTolerance = 0.001;

// The tolerance holds for each axis separately, so a point may be off by about 0.0014 diagonally
// and still pass.
void ExpectNear(const Point& a, const Point& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
}

// A member without a fill of its own and one with the parent's take the
// group's alike, and the file says the same for both.
GL_Filler* OwnFill(GL_Filler* filler)
{
    return filler && filler->GetType() == FILLTYPE_PARENT ? nullptr : filler;
}

// Points are paired by index: the same outline starting at another corner, or running the other
// way, counts as different. The count is asserted first because the loop indexes both polygons
// with the count of a.
void ExpectSamePoints(GL_Polygon* a, GL_Polygon* b, const std::string& what)
{
    ASSERT_EQ(a->GetPointCount(), b->GetPointCount()) << what;
    EXPECT_EQ(a->IsClosed(), b->IsClosed()) << what;
    for (int i = 0; i < a->GetPointCount(); ++i)
        ExpectNear(a->GetPoint(i), b->GetPoint(i), what + " point " + std::to_string(i));
}

// Both objects must already have the same type, as ExpectSameTree asserts before calling: the
// switch looks at a alone and casts b to match. A type without a case adds no geometry check.
void ExpectSameGeometry(GL_Object* a, GL_Object* b, const std::string& what)
{
    switch (a->GetType()) {
    case OBJTYPE_LINE: {
        auto* la = static_cast<GL_Line*>(a);
        auto* lb = static_cast<GL_Line*>(b);
        ExpectNear(la->GetStart(), lb->GetStart(), what);
        ExpectNear(la->GetEnd(), lb->GetEnd(), what);
        break;
    }
    case OBJTYPE_RECTANGLE: {
        auto* ra = static_cast<GL_Rectangle*>(a);
        auto* rb = static_cast<GL_Rectangle*>(b);
        // Two opposite corners do not fix a turned rectangle, since many rectangles share one
        // diagonal. The derived corners settle which one it is.
        Point a3, a4, b3, b4;
        ra->DerivedCorners(a3, a4);
        rb->DerivedCorners(b3, b4);
        ExpectNear(ra->GetCorner1(), rb->GetCorner1(), what);
        ExpectNear(ra->GetCorner2(), rb->GetCorner2(), what);
        ExpectNear(a3, b3, what);
        ExpectNear(a4, b4, what);
        break;
    }
    case OBJTYPE_POLYGON:
    case OBJTYPE_BEZIER:
    case OBJTYPE_SPLINE:
        ExpectSamePoints(static_cast<GL_Polygon*>(a), static_cast<GL_Polygon*>(b), what);
        break;
    case OBJTYPE_REGPOLY: {
        auto* ra = static_cast<GL_RegPoly*>(a);
        auto* rb = static_cast<GL_RegPoly*>(b);
        EXPECT_EQ(ra->GetSegments(), rb->GetSegments()) << what;
        ExpectNear(ra->GetCentre(), rb->GetCentre(), what);
        ASSERT_EQ(ra->GetPointCount(), rb->GetPointCount()) << what;
        for (int i = 0; i < ra->GetPointCount(); ++i)
            ExpectNear(ra->GetPoint(i), rb->GetPoint(i), what);
        break;
    }
    case OBJTYPE_CIRCLE:
    case OBJTYPE_TEXTTOKEN:
        ExpectNear(a->GetP1(), b->GetP1(), what);
        ExpectNear(a->GetP2(), b->GetP2(), what);
        break;
    // An ellipse turned by half a turn is the same ellipse, so the tilts are compared modulo kPi:
    // tilts of 0 and kPi leave a remainder of 0 and pass. A thousandth of a degree is about
    // 1.75e-5 radians, just inside the 2e-5 allowed. Radii swapped together with a quarter turn do
    // not pass.
    case OBJTYPE_ELLIPSE: {
        auto* ea = static_cast<GL_Ellipse*>(a);
        auto* eb = static_cast<GL_Ellipse*>(b);
        ExpectNear(ea->GetCentre(), eb->GetCentre(), what);
        EXPECT_NEAR(ea->GetRadiusX(), eb->GetRadiusX(), kTolerance) << what;
        EXPECT_NEAR(ea->GetRadiusY(), eb->GetRadiusY(), kTolerance) << what;
        // The tilt is kept to a thousandth of a degree.
        EXPECT_NEAR(std::remainder(ea->GetTilt() - eb->GetTilt(), kPi), 0.0, 2e-5) << what;
        break;
    }
    case OBJTYPE_ARC: {
        auto* aa = static_cast<GL_Arc*>(a);
        auto* ab = static_cast<GL_Arc*>(b);
        // The same ends on the same ellipse still leave two possible sweeps; the direction tells
        // them apart.
        EXPECT_EQ(aa->GetDirection(), ab->GetDirection()) << what;
        EXPECT_EQ(aa->GetClosure(), ab->GetClosure()) << what;
        ExpectNear(aa->GetArcCentre(), ab->GetArcCentre(), what + " centre");
        EXPECT_NEAR(aa->GetRadiusX(), ab->GetRadiusX(), kTolerance) << what;
        EXPECT_NEAR(aa->GetRadiusY(), ab->GetRadiusY(), kTolerance) << what;
        ExpectNear(aa->GetStartPoint(), ab->GetStartPoint(), what + " start");
        ExpectNear(aa->GetEndPoint(), ab->GetEndPoint(), what + " end");
        ExpectNear(aa->GetP1(), ab->GetP1(), what + " box");
        ExpectNear(aa->GetP2(), ab->GetP2(), what + " box");
        break;
    }
    default:
        break;
    }
}

} // namespace

void ExpectSameStyle(const LineStyle& a, const LineStyle& b, const std::string& what)
{
    EXPECT_NEAR(a.width, b.width, kTolerance) << what;
    EXPECT_EQ(a.join, b.join) << what;
    EXPECT_EQ(a.cap, b.cap) << what;
    EXPECT_EQ(a.color, b.color) << what;
    // A dash is stored as a multiple of the line width, so the products compare real lengths: a
    // dash of 4 at width 0.25 is 1 mm. At that width the stored multiple may differ by 0.004
    // before the check fails.
    for (int i = 0; i <= LineStyle::kMaxDashes; ++i) {
        EXPECT_NEAR(a.dashes[i] * a.width, b.dashes[i] * b.width, kTolerance) << what << " dash " << i;
        // Zero ends the list, and entries after it are not compared. The exact check catches lists
        // of unequal length even on a very thin line, where a dash of 1 at width 0.0005 would pass
        // as equal to 0 by length.
        if (a.dashes[i] == 0.0 || b.dashes[i] == 0.0) {
            EXPECT_EQ(a.dashes[i], b.dashes[i]) << what << " dash " << i;
            break;
        }
    }
}

void ExpectSameFill(GL_Filler* a, GL_Filler* b, const std::string& what)
{
    // From here on null stands for both "no fill" and "the parent's fill", so these two match each
    // other.
    a = OwnFill(a);
    b = OwnFill(b);
    // Either both are null or neither is, which is why testing a alone is enough below.
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (!a)
        return;
    // The casts below rely on this. A fill type without a branch is compared by its type only.
    ASSERT_EQ(a->GetType(), b->GetType()) << what;
    if (a->GetType() == FILLTYPE_SOLID) {
        EXPECT_EQ(a->GetColor(), b->GetColor()) << what;
    } else if (a->GetType() == FILLTYPE_PICTURE) {
        auto* pa = static_cast<GL_PictureFiller*>(a);
        auto* pb = static_cast<GL_PictureFiller*>(b);
        EXPECT_STREQ(pa->GetFileName(), pb->GetFileName()) << what;
        EXPECT_NEAR(pa->GetAngle(), pb->GetAngle(), 1e-6) << what;
    } else if (a->GetType() == FILLTYPE_GRADIENT) {
        auto* ga = static_cast<GL_GradientFiller*>(a);
        auto* gb = static_cast<GL_GradientFiller*>(b);
        EXPECT_NEAR(ga->GetVector().x1, gb->GetVector().x1, 1e-6) << what;
        EXPECT_NEAR(ga->GetVector().y1, gb->GetVector().y1, 1e-6) << what;
        EXPECT_NEAR(ga->GetVector().x2, gb->GetVector().x2, 1e-6) << what;
        EXPECT_NEAR(ga->GetVector().y2, gb->GetVector().y2, 1e-6) << what;
        // Stops are compared in order, and equal counts keep the index valid for both gradients.
        ASSERT_EQ(ga->GetStopCount(), gb->GetStopCount()) << what;
        for (int i = 0; i < ga->GetStopCount(); ++i) {
            EXPECT_EQ(ga->GetStop(i).colour, gb->GetStop(i).colour) << what;
            EXPECT_NEAR(ga->GetStop(i).offset, gb->GetStop(i).offset, 1e-6) << what;
        }
    }
}

// Labels nest with each level: the second member of a first member reads like "where/0 (type
// N)/1".
void ExpectSameMembers(GL_List* a, GL_List* b, const std::string& where)
{
    ASSERT_EQ(a->Count(), b->Count()) << where;
    for (size_t i = 0; i < a->Count(); ++i) {
        ExpectSameTree(a->GetChild(static_cast<int32_t>(i)), b->GetChild(static_cast<int32_t>(i)),
                       where + "/" + std::to_string(i));
    }
}

void ExpectSameTree(GL_Object* a, GL_Object* b, const std::string& where)
{
    // Everything after this casts b according to the type of a, so a mismatch has to end the
    // comparison of this node and its members.
    ASSERT_EQ(a->GetType(), b->GetType()) << where;
    std::string what = where + " (type " + std::to_string(a->GetType()) + ")";
    EXPECT_STREQ(a->GetName(), b->GetName()) << what;
    switch (a->GetType()) {
    // A group has no geometry check of its own; its place and size are covered by its members.
    case OBJTYPE_COMPOUND: {
        auto* ga = static_cast<GL_Compound*>(a);
        auto* gb = static_cast<GL_Compound*>(b);
        EXPECT_EQ(ga->IsCombined(), gb->IsCombined()) << what;
        // Only a combined group is drawn with its own style.
        if (ga->IsCombined())
            ExpectSameStyle(ga->GetStyle(), gb->GetStyle(), what);
        ExpectSameFill(ga->GetFiller(0), gb->GetFiller(0), what);
        ExpectSameMembers(ga, gb, what);
        return;
    }
    case OBJTYPE_PATH: {
        auto* pa = static_cast<GL_Path*>(a);
        auto* pb = static_cast<GL_Path*>(b);
        // Any non-zero value means closed, so both sides are reduced to true or false before they
        // are compared.
        EXPECT_EQ(pa->IsClosed() != 0, pb->IsClosed() != 0) << what;
        ExpectSameStyle(pa->GetStyle(), pb->GetStyle(), what);
        ExpectSameFill(pa->GetFiller(0), pb->GetFiller(0), what);
        ExpectSameMembers(pa, pb, what);
        return;
    }
    case OBJTYPE_TEXTTOKEN: {
        auto* ta = static_cast<GL_TextToken*>(a);
        auto* tb = static_cast<GL_TextToken*>(b);
        EXPECT_STREQ(ta->GetText(), tb->GetText()) << what;
        // The font size gets a wider margin than the points. Text returns from here, so its style,
        // fill and second corner are not compared.
        EXPECT_NEAR(ta->GetFontSize(), tb->GetFontSize(), 0.05) << what;
        ExpectNear(ta->GetP1(), tb->GetP1(), what);
        return;
    }
    default:
        break;
    }
    // Members of a path are drawn with the path's style and keep none.
    if (!a->TestFlags(OBJFLAG_PATHMEMBER)) {
        ExpectSameStyle(a->GetStyle(), b->GetStyle(), what);
        ExpectSameFill(a->GetFiller(0), b->GetFiller(0), what);
    }
    ExpectSameGeometry(a, b, what);
}

// Construction lines are held by the layer in a list of their own, which this function walks
// separately from the object tree.
void ExpectSameConstruction(GL_Layer* a, GL_Layer* b, const std::string& where)
{
    GL_ConstructionLineList* la = a->GetConstructionLines();
    GL_ConstructionLineList* lb = b->GetConstructionLines();
    ASSERT_EQ(la->Count(), lb->Count()) << where;
    for (size_t i = 0; i < la->Count(); ++i) {
        auto* ha = static_cast<GL_HLine*>(la->GetChild(static_cast<int32_t>(i)));
        auto* hb = static_cast<GL_HLine*>(lb->GetChild(static_cast<int32_t>(i)));
        std::string what = where + " construction " + std::to_string(i);
        // A slicer is told from a plain line by the cast, which gives null for the latter. Once
        // both are known to be of one kind, testing sa covers sb too.
        auto* sa = dynamic_cast<GL_HSlicer*>(ha);
        auto* sb = dynamic_cast<GL_HSlicer*>(hb);
        ASSERT_EQ(sa == nullptr, sb == nullptr) << what;
        ExpectNear(ha->GetPoint(), hb->GetPoint(), what);
        // Angles are compared as they stand, without the wrap used for an ellipse's tilt: the same
        // line given half a turn further on fails.
        EXPECT_NEAR(ha->GetAngle(), hb->GetAngle(), 2e-5) << what;
        if (sa) {
            EXPECT_NEAR(sa->GetAngle2(), sb->GetAngle2(), 2e-5) << what;
            EXPECT_EQ(sa->GetCount(), sb->GetCount()) << what;
            EXPECT_EQ(sa->GetDirection(), sb->GetDirection()) << what;
            EXPECT_EQ(sa->GetMode(), sb->GetMode()) << what;
        }
    }
}
