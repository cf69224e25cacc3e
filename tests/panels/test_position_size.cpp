#include <cmath>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "model/GL_Line.h"
#include "model/GL_List.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "panels/PositionSizeGroup.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"

#include "panel_test_support.h"

namespace {

using namespace panel_test;


// (x1, y1) is the top left corner and (x2, y2) the bottom right one, with y growing downwards.
struct Box {
    double x1, y1, x2, y2;
};

// The values index the array in LockMark, so their order must match it. NO_LOCK comes first and
// stands for the null entry.
enum Lock { NO_LOCK, LOCK_TOPLEFT, LOCK_BOTTOMRIGHT, LOCK_CENTRE, LOCK_SIZE };

// Holds one page, one drawing and one rectangle per test. The rectangle is handed to the drawing,
// so TearDown deletes the drawing and not the rectangle.
class PositionSizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"PositionSizeGroup", CreatePositionSizeGroupClass}};
        CreateClassesFrom(table, 1);
        page = NewObject(FindClass("PositionSizeGroup"), nullptr, TAG_DONE);
        ASSERT_NE(page, nullptr);
        window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, page, TAG_DONE);
        app = NewObject(AppClass()->mcc_Class, nullptr, MUIA_Application_Window, window, TAG_DONE);
        ASSERT_NE(app, nullptr);
        set(window, MUIA_Window_Open, TRUE);
        canvas = NewObject(CanvasClass()->mcc_Class, nullptr, TAG_DONE);
        activeCanvas = canvas;

        project = new GL_Project("Test.svg", 210.0, 297.0);
        rect = new GL_Rectangle();
        PlaceRect();
        project->Add(rect);
        // Cleared last, after the rectangle is placed and added, so that the flag answers for the
        // test's own edits.
        project->SetModified(0);
    }
    void TearDown() override
    {
        activeCanvas = nullptr;
        // An assertion that fails in SetUp still leads here with some members null, which is why
        // they are checked. The class is deleted after its objects are gone.
        if (app)
            MUI_DisposeObject(app);
        if (canvas)
            MUI_DisposeObject(canvas);
        DeleteDrawing(project);
        DeleteClasses();
    }

    // The box (10, 20) - (30, 60), middle (20, 40), not turned.
    void PlaceRect()
    {
        // The angle is reset before the corners are set, because an earlier case may have turned
        // the rectangle. RecalcBounds comes last so that the bounds follow the new corners.
        rect->SetAngle(0.0);
        rect->SetCorner1(10, 20);
        rect->SetCorner2(30, 60);
        rect->RecalcBounds();
    }
    PositionSizeGroupData* Data() { return static_cast<PositionSizeGroupData*>(INST_DATA(FindClass("PositionSizeGroup"), page)); }
    Object* Field(int32_t number)
    {
        // The order must follow the PSFIELD_ numbers, which start at 1. Valid numbers are 1 to 8,
        // so a test of a field that does not exist has to pass its number straight to Apply
        // instead of coming through here.
        Object* fields[] = {Data()->leftField,    Data()->topField,     Data()->rightField, Data()->bottomField,
                            Data()->centreXField, Data()->centreYField, Data()->widthField, Data()->heightField};
        return fields[number - 1];
    }
    Object* LockMark(Lock lock)
    {
        // NO_LOCK has no checkmark and yields null, so callers have to test for it before they set
        // anything.
        Object* marks[] = {nullptr, Data()->lockTopLeft, Data()->lockBottomRight, Data()->lockCentre,
                           Data()->lockSize};
        return marks[lock];
    }
    std::string Text(Object* field) { return reinterpret_cast<const char*>(XGET(field, MUIA_String_Contents)); }
    std::vector<std::string> Texts()
    {
        // Collected in field order: left, top, right, bottom, centre x, centre y, width, height.
        std::vector<std::string> texts;
        for (int32_t n = PSFIELD_LEFT; n <= PSFIELD_HEIGHT; ++n)
            texts.push_back(Text(Field(n)));
        return texts;
    }
    // What the user does: type into a field and press Return.
    void Enter(int32_t field, const std::string& text)
    {
        // Typing passes the field's filter of accepted characters, and the value is applied when
        // Return is pressed. A direct call of Apply skips both steps.
        mui::UserTyped(Field(field), text);
        mui::UserAcknowledged(Field(field));
    }
    // Counts from the start of the test, so a test with several edits compares it with an earlier
    // reading.
    int Refreshes() { return static_cast<CanvasRecord*>(INST_DATA(CanvasClass()->mcc_Class, canvas))->refreshCount; }

    Object* app = nullptr;
    Object* window = nullptr;
    Object* page = nullptr;
    Object* canvas = nullptr;
    GL_Project* project = nullptr;
    GL_Rectangle* rect = nullptr;
};

void ExpectBox(GL_Object* obj, const Box& box, const std::string& what)
{
    // The tolerance absorbs the rounding of moving and scaling. Expected values are whole numbers,
    // so a real error is far larger.
    EXPECT_NEAR(obj->GetP1().x, box.x1, 1e-9) << what;
    EXPECT_NEAR(obj->GetP1().y, box.y1, 1e-9) << what;
    EXPECT_NEAR(obj->GetP2().x, box.x2, 1e-9) << what;
    EXPECT_NEAR(obj->GetP2().y, box.y2, 1e-9) << what;
}

TEST_F(PositionSizeTest, ShowsTheBoxOfTheObjectWithoutApplyingIt)
{
    set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
    // The last four are derived from the corners: the middle (10 + 30) / 2 = 20 and (20 + 60) / 2
    // = 40, the width 30 - 10 = 20 and the height 60 - 20 = 40.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"10.00", "20.00", "30.00", "60.00", "20.00", "40.00", "20.00",
                                                 "40.00"}));
    EXPECT_EQ(Refreshes(), 0);
    EXPECT_FALSE(project->IsModified());
    ExpectBox(rect, {10, 20, 30, 60}, "shown only");
}

TEST_F(PositionSizeTest, TypedValuesMoveOrScaleTheBoxAsTheLocksSay)
{
    // The box starts at (10, 20) - (30, 60), middle (20, 40).
    struct Case {
        Lock lock;
        int32_t field;
        const char* text;
        // Without a lock an edge scales against the opposite edge, the middle moves the box, and
        // width and height scale about the middle. With the size locked an edge moves the box:
        // right 40 shifts it by 10 to 20..40. With the centre locked, left 15 puts the right edge
        // at 25, as far from 20 on the other side. With the top left locked, centre x 30 keeps
        // left at 10 and puts right at 50.
        Box expected;
    } cases[] = {
        {NO_LOCK, PSFIELD_LEFT, "0", {0, 20, 30, 60}},
        {NO_LOCK, PSFIELD_TOP, "0", {10, 0, 30, 60}},
        {NO_LOCK, PSFIELD_RIGHT, "50", {10, 20, 50, 60}},
        {NO_LOCK, PSFIELD_BOTTOM, "100", {10, 20, 30, 100}},
        {NO_LOCK, PSFIELD_CENTREX, "25", {15, 20, 35, 60}},
        {NO_LOCK, PSFIELD_CENTREY, "50", {10, 30, 30, 70}},
        {NO_LOCK, PSFIELD_WIDTH, "40", {0, 20, 40, 60}},
        {NO_LOCK, PSFIELD_HEIGHT, "20", {10, 30, 30, 50}},
        {LOCK_SIZE, PSFIELD_RIGHT, "40", {20, 20, 40, 60}},
        {LOCK_SIZE, PSFIELD_LEFT, "0", {0, 20, 20, 60}},
        {LOCK_SIZE, PSFIELD_TOP, "0", {10, 0, 30, 40}},
        {LOCK_SIZE, PSFIELD_BOTTOM, "70", {10, 30, 30, 70}},
        {LOCK_CENTRE, PSFIELD_WIDTH, "40", {0, 20, 40, 60}},
        {LOCK_CENTRE, PSFIELD_LEFT, "15", {15, 20, 25, 60}},
        {LOCK_CENTRE, PSFIELD_BOTTOM, "80", {10, 0, 30, 80}},
        {LOCK_CENTRE, PSFIELD_CENTREX, "30", {20, 20, 40, 60}},
        {LOCK_TOPLEFT, PSFIELD_CENTREX, "30", {10, 20, 50, 60}},
        {LOCK_TOPLEFT, PSFIELD_HEIGHT, "10", {10, 20, 30, 30}},
        {LOCK_TOPLEFT, PSFIELD_RIGHT, "40", {10, 20, 40, 60}},
        {LOCK_BOTTOMRIGHT, PSFIELD_CENTREY, "50", {10, 40, 30, 60}},
        {LOCK_BOTTOMRIGHT, PSFIELD_WIDTH, "10", {20, 20, 30, 60}},
        {LOCK_BOTTOMRIGHT, PSFIELD_LEFT, "20", {20, 20, 30, 60}},
        // A comma ends the number.
        {NO_LOCK, PSFIELD_WIDTH, "10,5", {15, 20, 25, 60}},
    };
    for (const Case& c : cases) {
        std::string what = std::string("field ") + std::to_string(c.field) + " lock " + std::to_string(c.lock) +
                           " text " + c.text;
        // Each case starts from the same box, since the previous one moved or scaled it.
        PlaceRect();
        project->SetModified(0);
        // There is no mark to set for NO_LOCK, so the size lock is switched off instead. The other
        // locks are already off, as each case clears its own at the end.
        if (c.lock != NO_LOCK)
            set(LockMark(c.lock), MUIA_Selected, TRUE);
        else
            set(Data()->lockSize, MUIA_Selected, FALSE);
        set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
        int before = Refreshes();
        // A locked row takes no typing, but a value can still be applied.
        DoMethod(page, MUIM_PositionSizeGroup_Apply, c.field, c.text);
        ExpectBox(rect, c.expected, what);
        EXPECT_TRUE(project->IsModified()) << what;
        // One edit means exactly one refresh, even when it changes both edges of the box.
        EXPECT_EQ(Refreshes(), before + 1) << what;
        char left[32];
        std::snprintf(left, sizeof left, "%.2f", c.expected.x1);
        // The left field is read whichever field was edited. Width 40, for example, moves the left
        // edge to 0, and the page has to show "0.00" without being given the object again.
        EXPECT_EQ(Text(Field(PSFIELD_LEFT)), left) << what;
        if (c.lock != NO_LOCK)
            set(LockMark(c.lock), MUIA_Selected, FALSE);
    }
}

TEST_F(PositionSizeTest, ReturnInAFieldAppliesWhatWasTyped)
{
    set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
    // The field receives "5". The left edge goes from 10 to 5 while the right one stays at 30, so
    // the width becomes 25.
    Enter(PSFIELD_LEFT, "-5x");  // the minus sign and the letter never reach the field
    ExpectBox(rect, {5, 20, 30, 60}, "left 5 scales about the right edge");
    EXPECT_EQ(Text(Field(PSFIELD_LEFT)), "5.00");
    EXPECT_EQ(Text(Field(PSFIELD_WIDTH)), "25.00");
    // One refresh for the whole entry shows that the typing itself applied nothing before Return.
    EXPECT_EQ(Refreshes(), 1);
}

TEST_F(PositionSizeTest, InputThatCannotApplyChangesNothing)
{
    // A vertical line has width 0, so no factor can bring it to width 5 or move its left edge
    // against its right one. The drawing takes the line over when it is added.
    GL_Line* vertical = new GL_Line();
    vertical->SetStart(5, 10);
    vertical->SetEnd(5, 40);
    project->Add(vertical);
    project->SetModified(0);
    struct Case {
        GL_Object* object;
        int32_t field;
        const char* text;
    } cases[] = {
        {vertical, PSFIELD_WIDTH, "5"},   // no extent to scale
        {vertical, PSFIELD_LEFT, "0"},
        {rect, PSFIELD_WIDTH, ""},        // no number
        {rect, PSFIELD_LEFT, ".,"},
        {rect, PSFIELD_WIDTH, "inf"},     // not finite
        {rect, PSFIELD_CENTREX, "nan"},
        {rect, 0, "10"},                  // no such field
        {rect, 9, "10"},
    };
    for (const Case& c : cases) {
        std::string what = std::to_string(c.field) + " '" + c.text + "'";
        // Read from the object itself because the cases use two different ones.
        Box before = {c.object->GetP1().x, c.object->GetP1().y, c.object->GetP2().x, c.object->GetP2().y};
        set(page, MUIA_PositionSizeGroup_Object, c.object);
        DoMethod(page, MUIM_PositionSizeGroup_Apply, c.field, c.text);
        ExpectBox(c.object, before, what);
        EXPECT_FALSE(project->IsModified()) << what;
        // The count is compared with 0 and not with an earlier reading, because no case in this
        // table may refresh the canvas.
        EXPECT_EQ(Refreshes(), 0) << what;
    }
}

TEST_F(PositionSizeTest, ANullObjectEmptiesThePageAndIsNeverEdited)
{
    set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
    set(page, MUIA_ObjectWindow_Object, static_cast<GL_Object*>(nullptr));
    // The page must let go of the rectangle, not just clear its fields. Otherwise the Apply below
    // would still move it.
    EXPECT_EQ(Data()->object, nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>(8, ""));
    DoMethod(page, MUIM_PositionSizeGroup_Apply, PSFIELD_LEFT, "0");
    ExpectBox(rect, {10, 20, 30, 60}, "after a null object");
    EXPECT_EQ(Refreshes(), 0);
    // The object window's own attribute shows an object as well.
    set(page, MUIA_ObjectWindow_Object, static_cast<GL_Object*>(rect));
    EXPECT_EQ(Text(Field(PSFIELD_RIGHT)), "30.00");
}

TEST_F(PositionSizeTest, TheApplicationHandsChangedObjectsOn)
{
    set(app, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
    // The attribute was set on the application and never on the page, so the object can only have
    // come through the application.
    EXPECT_EQ(Data()->object, rect);
    EXPECT_EQ(Text(Field(PSFIELD_BOTTOM)), "60.00");
}

TEST_F(PositionSizeTest, OneLockAtATimeAndALockedRowTakesNoInput)
{
    const Lock locks[] = {LOCK_TOPLEFT, LOCK_BOTTOMRIGHT, LOCK_CENTRE, LOCK_SIZE};
    // Rows are in the same order as the locks above, so that equal indices belong together. The
    // loops compare them by index.
    const int32_t rowFields[][2] = {{PSFIELD_LEFT, PSFIELD_TOP},
                                    {PSFIELD_RIGHT, PSFIELD_BOTTOM},
                                    {PSFIELD_CENTREX, PSFIELD_CENTREY},
                                    {PSFIELD_WIDTH, PSFIELD_HEIGHT}};
    set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
    // The mark set in one pass is not cleared by the test. Setting the next one has to switch it
    // off, and the inner loop checks that for all four rows.
    for (int on = 0; on < 4; ++on) {
        set(LockMark(locks[on]), MUIA_Selected, TRUE);
        for (int row = 0; row < 4; ++row) {
            bool locked = row == on;
            EXPECT_EQ(XGET(LockMark(locks[row]), MUIA_Selected) != 0, locked) << on << " " << row;
            for (int32_t field : rowFields[row]) {
                // The characters a field accepts are what closes a row, so both fields of each row
                // are checked for them.
                std::string accepted = reinterpret_cast<const char*>(XGET(Field(field), MUIA_String_Accept));
                EXPECT_EQ(accepted, locked ? "" : PositionSizeGroup::kNumberChars) << on << " " << field;
            }
        }
    }
    // The size lock: typing into Width changes nothing.
    Enter(PSFIELD_WIDTH, "99");
    ExpectBox(rect, {10, 20, 30, 60}, "width locked");
    // The attribute set on the page moves the checkmark too.
    set(page, MUIA_PositionSizeGroup_LockCentre, TRUE);
    // The loop ended with the size lock on. Setting the centre lock on the page has to tick one
    // mark and clear the other.
    EXPECT_TRUE(XGET(Data()->lockCentre, MUIA_Selected));
    EXPECT_FALSE(XGET(Data()->lockSize, MUIA_Selected));
    set(Data()->lockCentre, MUIA_Selected, FALSE);
    // Switching a lock off must give its row the number characters back, or the fields would stay
    // closed.
    EXPECT_STREQ(reinterpret_cast<const char*>(XGET(Field(PSFIELD_CENTREX), MUIA_String_Accept)),
                 PositionSizeGroup::kNumberChars);
}

TEST_F(PositionSizeTest, ARotatedRectangleScalesUniformly)
{
    struct Case {
        double angle;
        int32_t field;
        // Expected growth in each direction when one side is doubled. At angle 0 the other side
        // keeps its length. When turned, both grow alike, since stretching a turned rectangle
        // along one axis would skew it.
        double factorX, factorY;
    } cases[] = {
        {0.0, PSFIELD_WIDTH, 2.0, 1.0},
        {0.0, PSFIELD_HEIGHT, 1.0, 2.0},
        {0.5, PSFIELD_WIDTH, 2.0, 2.0},
        {0.5, PSFIELD_HEIGHT, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        PlaceRect();
        // PlaceRect has just set the angle to 0, so the turns do not add up over the cases.
        if (c.angle != 0.0)
            rect->Rotate(c.angle);
        // Measured after the turn, because the box around the turned rectangle is not the 20 x 40
        // it had before.
        double width = rect->GetP2().x - rect->GetP1().x;
        double height = rect->GetP2().y - rect->GetP1().y;
        set(page, MUIA_PositionSizeGroup_Object, static_cast<GL_Object*>(rect));
        char text[32];
        // The text carries six decimals, so the doubled size is slightly rounded for a turned box.
        // That is why the tolerance below is 1e-4 and not the 1e-9 of ExpectBox.
        std::snprintf(text, sizeof text, "%f", (c.field == PSFIELD_WIDTH ? width : height) * 2.0);
        DoMethod(page, MUIM_PositionSizeGroup_Apply, c.field, text);
        std::string what = "angle " + std::to_string(c.angle) + " field " + std::to_string(c.field);
        EXPECT_NEAR(rect->GetP2().x - rect->GetP1().x, width * c.factorX, 1e-4) << what;
        EXPECT_NEAR(rect->GetP2().y - rect->GetP1().y, height * c.factorY, 1e-4) << what;
    }
}

} // namespace
