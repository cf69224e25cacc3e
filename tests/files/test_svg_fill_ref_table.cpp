/*
 * Checks how the table matches objects to fillers by id and who owns each filler afterwards.
 * Define and Refer queue definitions and references in either order, and Resolve then hands out
 * the fillers and empties the table. Each test ends in TearDown, where a shared count of living
 * fillers must be back at zero.
 */
#include <set>

#include <gtest/gtest.h>

#include "files/SvgFillRefTable.h"
#include "model/GL_Filler.h"
#include "model/GL_Object.h"

namespace {

// A filler that counts how many of its kind are alive, so that the tests see
// every filler deleted once and only once.
class CountedFiller : public GL_Filler {
public:
    explicit CountedFiller(uint32_t colour) { SetColor(colour); ++alive; }
    // Copies have to be counted too, because the destructor counts down for them as well;
    // otherwise alive would fall below zero.
    CountedFiller(const CountedFiller& other) : GL_Filler(other) { ++alive; }
    ~CountedFiller() override { --alive; }
    GL_Filler* Clone() override { return new CountedFiller(*this); }
    static int alive;
};

int CountedFiller::alive = 0;

class FillTable : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so a filler still held by the table at this
    // point shows up in the count.
    void TearDown() override
    {
        for (GL_Object& object : objects)
            object.DeleteFiller();
        EXPECT_EQ(CountedFiller::alive, 0) << "every filler is deleted exactly once";
    }

    void Define(const char* id, uint32_t colour)
    {
        table.AddFillDef(SvgFillDef{new CountedFiller(colour), SVGFILLDEF_FILL, id});
    }

    // The table gets the object's address, so object must be 0 to 3. The table is declared after
    // the objects and therefore destroyed before them.
    void Refer(int object, const char* id) { table.AddObjectRef(SvgObjectRef{&objects[object], id}); }

    GL_Object objects[4];
    SvgFillRefTable table;
};

TEST_F(FillTable, EachReferenceGetsTheFillerOfItsId)
{
    Refer(0, "fill_1");
    Define("fill_0", 0xff0000ffu);
    Define("fill_1", 0xff00ff00u);
    Refer(1, "fill_0"); // a reference after its definition counts the same
    table.Resolve();
    ASSERT_NE(objects[0].GetFiller(0), nullptr);
    EXPECT_EQ(objects[0].GetFiller(0)->GetColor(), 0xff00ff00u);
    ASSERT_NE(objects[1].GetFiller(0), nullptr);
    EXPECT_EQ(objects[1].GetFiller(0)->GetColor(), 0xff0000ffu);
    EXPECT_EQ(table.GetObjectRefCount(), 0u);
    EXPECT_EQ(table.GetFillDefCount(), 0u);
}

TEST_F(FillTable, TheLastDefinitionOfAnIdWins)
{
    Define("a", 0xff111111u);
    Define("a", 0xff222222u);
    Refer(0, "a");
    Refer(1, "a");
    table.Resolve();
    EXPECT_EQ(objects[0].GetFiller(0)->GetColor(), 0xff222222u);
    EXPECT_EQ(objects[1].GetFiller(0)->GetColor(), 0xff222222u);
}

TEST_F(FillTable, ObjectsSharingADefinitionEachOwnAFiller)
{
    Define("shared", 0xff123456u);
    for (int i = 0; i < 3; ++i)
        Refer(i, "shared");
    table.Resolve();
    std::set<GL_Filler*> distinct;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(objects[i].GetFiller(0), nullptr);
        EXPECT_EQ(objects[i].GetFiller(0)->GetColor(), 0xff123456u);
        distinct.insert(objects[i].GetFiller(0));
    }
    // The set drops equal pointers, so one filler shared by the three objects would give 1 here.
    EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(FillTable, UnmatchedReferencesKeepTheirFillAndUnusedDefinitionsAreReleased)
{
    objects[0].SetFiller(new CountedFiller(0xffabcdefu));
    Refer(0, "missing");
    Define("unused", 0xff000000u);
    // The id string dies at the end of this statement, long before Resolve, so the table must keep
    // its own copy. The 149 character id below is a prefix of this one and must not match.
    Define(std::string(150, 'x').c_str(), 0xff0000aau);
    Refer(1, std::string(150, 'x').c_str());
    Refer(2, std::string(149, 'x').c_str());
    table.Resolve();
    EXPECT_EQ(objects[0].GetFiller(0)->GetColor(), 0xffabcdefu);
    ASSERT_NE(objects[1].GetFiller(0), nullptr) << "long ids are compared whole";
    EXPECT_EQ(objects[2].GetFiller(0), nullptr);
    // Three fillers were defined or set; the two left are the one object 0 had before and the one
    // object 1 received.
    EXPECT_EQ(CountedFiller::alive, 2);
}

TEST_F(FillTable, ResetForgetsTheLastLoad)
{
    Define("fill_0", 0xff0000ffu);
    Refer(0, "fill_0");
    table.Reset();
    // Made after Reset, this reference would find fill_0 if the definition had survived.
    Refer(1, "fill_0");
    table.Resolve();
    EXPECT_EQ(objects[0].GetFiller(0), nullptr);
    EXPECT_EQ(objects[1].GetFiller(0), nullptr);
}

} // namespace
