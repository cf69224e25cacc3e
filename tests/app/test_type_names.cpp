/*
 * Checks the text that GetTypeName gives for a type id, first on real model objects and then on a
 * stub that reports a chosen id. The fixture registers the catalog text lookup before each test
 * and clears the hook afterwards. Ids without a name of their own share one fallback text.
 */
#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Object.h"
#include "model/GL_SelList.h"
#include "model/ModelHooks.h"
#include "model/ObjectTypes.h"

namespace {

// An object that claims whatever type it is given, to reach every type id.
class TypedObject : public GL_Object {
public:
    explicit TypedObject(int32_t type) : type(type) {}
    // GetTypeName picks its text by what this override returns, so TypedObject(OBJTYPE_ARC)
    // answers "Arc" without being an arc.
    int32_t GetType() override { return type; }

private:
    int32_t type;
};

class TypeNames : public ::testing::Test {
protected:
    void SetUp() override { RegisterCatalogTextLookup(); }
    // The hook isn't tied to an object of the test and would otherwise stay set for tests that run
    // later.
    void TearDown() override { SetTextLookupHook(nullptr); }
};

TEST_F(TypeNames, RealObjectsAnswerTheirBuiltinTypeName)
{
    GL_Ellipse ellipse;
    GL_SelList selection;
    EXPECT_EQ(OBJTYPE_ELLIPSE, ellipse.GetType());
    EXPECT_STREQ("Ellipse", ellipse.GetTypeName());
    EXPECT_EQ(OBJTYPE_SELECTION, selection.GetType());
    // A selection has its own type id but no name, so it gets the fallback.
    EXPECT_STREQ("Unknown type", selection.GetTypeName());
}

TEST_F(TypeNames, EveryTypeIdAnswersItsText)
{
    struct Case {
        int32_t type;
        const char* text;
    };
    // The fallback covers OBJTYPE_NONE, two ids without a name, and -1.
    const Case cases[] = {
        {OBJTYPE_NONE, "Unknown type"},
        {OBJTYPE_PROJECT, "Project"},
        {OBJTYPE_LAYER, "Layer"},
        {OBJTYPE_NET, "Net"},
        {OBJTYPE_COMPOUND, "Compound"},
        {OBJTYPE_PATH, "Path"},
        {OBJTYPE_RECTANGLE, "Rectangle"},
        {OBJTYPE_CIRCLE, "Circle"},
        {OBJTYPE_ELLIPSE, "Ellipse"},
        {OBJTYPE_ARC, "Arc"},
        {OBJTYPE_POLYGON, "Polygon"},
        {OBJTYPE_REGPOLY, "sym. Polygon"},
        {OBJTYPE_BEZIER, "Bezier curve"},
        {OBJTYPE_SPLINE, "Spline curve"},
        {OBJTYPE_LINE, "Line"},
        {OBJTYPE_CONSTRUCTION, "Construct Line"},
        {OBJTYPE_TEXTTOKEN, "Unknown type"},
        {OBJTYPE_SELECTION, "Unknown type"},
        {-1, "Unknown type"},
    };
    for (const Case& c : cases) {
        TypedObject object(c.type);
        EXPECT_STREQ(c.text, object.GetTypeName()) << "type " << c.type;
    }
}

} // namespace
