// Notifications, the application's broadcast and deferred methods.
#include "test_mui_support.h"

#include "platform/MuiHeadless.h"

#include <gtest/gtest.h>

#include <functional>

using namespace muitest;

namespace {

// Makes target record the value that source's attribute is set to. The 2 counts the method and its
// argument, and the trigger value is put in when the notification runs.
void NotifyRecord(Object* source, ULONG attr, IPTR value, Object* target)
{
    DoMethod(source, MUIM_Notify, attr, value, target, 2, METHOD_Record, MUIV_TriggerValue);
}

} // namespace

// Two sets to the same value must give two records, unlike the built-in value attributes in the
// next test.
TEST(MuiNotify, CustomAttributesNotifyEverySetEvenUnchanged)
{
    Object* source = NewRecorder();
    Object* target = NewRecorder();
    NotifyRecord(source, ATTR_Counter, MUIV_EveryTime, target);
    set(source, ATTR_Counter, 5);
    set(source, ATTR_Counter, 5);
    EXPECT_EQ(Recorder(target)->recordCount, 2);
    EXPECT_EQ(static_cast<LONG>(Recorder(target)->lastRecorded), 5);
    // The class handled the set before the notification ran.
    EXPECT_EQ(Recorder(source)->counter, 5);
    MUI_DisposeObject(source);
    MUI_DisposeObject(target);
}

// Each class is set twice to an equal value and must notify once. For strings and colours the
// second value sits at another address, so a comparison of pointers alone would notify twice.
TEST(MuiNotify, BuiltinValueClassesNotifyChangesOnly)
{
    static const char* entries[] = {"a", "b", "c", nullptr};
    static char sameText[] = "abc";   // equal text, other buffer
    static ULONG rgbA[3] = {0x10000000, 0x20000000, 0x30000000};
    static ULONG rgbB[3] = {0x10000000, 0x20000000, 0x30000000};   // equal contents, other array
    struct Case {
        const char* name;
        // A function and not an object, so each object is created when its case runs.
        std::function<Object*()> make;
        ULONG attr;
        IPTR first;
        // Equal to first in content, though not always the same pointer.
        IPTR same;
    };
    // The first value has to differ from the one a new object starts with, or the first set would
    // be no change either. That is why no case starts with 0.
    const Case cases[] = {
        {"numeric", [] { return MUI_NewObject(MUIC_Numeric, MUIA_Numeric_Max, 10, TAG_DONE); }, MUIA_Numeric_Value, 3, 3},
        {"slider", [] { return MUI_NewObject(MUIC_Slider, MUIA_Numeric_Max, 10, TAG_DONE); }, MUIA_Numeric_Value, 4, 4},
        {"cycle", [] { return MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, entries, TAG_DONE); }, MUIA_Cycle_Active, 2, 2},
        {"radio", [] { return MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, entries, TAG_DONE); }, MUIA_Radio_Active, 1, 1},
        {"string", [] { return MUI_NewObject(MUIC_String, TAG_DONE); }, MUIA_String_Contents,
         reinterpret_cast<IPTR>("abc"), reinterpret_cast<IPTR>(sameText)},
        {"checkmark", [] { return MUI_MakeObject(MUIO_Checkmark, "x"); }, MUIA_Selected, TRUE, TRUE},
        {"coloradjust", [] { return MUI_NewObject(MUIC_Coloradjust, TAG_DONE); }, MUIA_Coloradjust_RGB,
         reinterpret_cast<IPTR>(rgbA), reinterpret_cast<IPTR>(rgbB)},
        {"scroller", [] { return MUI_NewObject(MUIC_Scrollbar, MUIA_Prop_Entries, 100, MUIA_Prop_Visible, 10, TAG_DONE); },
         MUIA_Prop_First, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* obj = c.make();
        Object* target = NewRecorder();
        ASSERT_NE(obj, nullptr);
        DoMethod(obj, MUIM_Notify, c.attr, MUIV_EveryTime, target, 2, METHOD_Record, MUIV_TriggerValue);
        SetAttrs(obj, c.attr, c.first, TAG_DONE);
        SetAttrs(obj, c.attr, c.same, TAG_DONE);
        // The first set is a change and is recorded, the second is not.
        EXPECT_EQ(Recorder(target)->recordCount, 1);
        MUI_DisposeObject(obj);
        MUI_DisposeObject(target);
    }
}

// Three listeners on one slider: one for every value, one for 7 alone and one that gets the
// negated value. The record counts add up from step to step, so the order of the sets matters.
TEST(MuiNotify, NoNotifyTriggerValuesAndKill)
{
    Object* slider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 10, TAG_DONE);
    Object* every = NewRecorder();
    Object* onSeven = NewRecorder();
    Object* negated = NewRecorder();
    NotifyRecord(slider, MUIA_Numeric_Value, MUIV_EveryTime, every);
    NotifyRecord(slider, MUIA_Numeric_Value, 7, onSeven);
    // The argument passed on is the logical negation of the new value: 0 for a non-zero value, 1
    // for 0.
    DoMethod(slider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, negated, 2, METHOD_Record, MUIV_NotTriggerValue);

    nnset(slider, MUIA_Numeric_Value, 3);
    EXPECT_EQ(XGET(slider, MUIA_Numeric_Value), 3u);
    // nnset changed the value to 3, as the check before shows, but told no listener.
    EXPECT_EQ(Recorder(every)->recordCount, 0);

    set(slider, MUIA_Numeric_Value, 7);
    EXPECT_EQ(Recorder(every)->lastRecorded, 7u);
    EXPECT_EQ(Recorder(onSeven)->recordCount, 1);
    // 7 is non-zero, so its negation is 0.
    EXPECT_EQ(Recorder(negated)->lastRecorded, 0u);

    set(slider, MUIA_Numeric_Value, 0);
    // The value changed to 0, which is not the 7 this listener waits for, so its count stays at 1.
    EXPECT_EQ(Recorder(onSeven)->recordCount, 1);
    // The negation of 0 is 1.
    EXPECT_EQ(Recorder(negated)->lastRecorded, 1u);

    // A value beyond the range is clamped, and listeners hear the clamped one.
    set(slider, MUIA_Numeric_Value, 50);
    EXPECT_EQ(Recorder(every)->lastRecorded, 10u);

    // Names the attribute only, without a target.
    DoMethod(slider, MUIM_KillNotify, MUIA_Numeric_Value);
    set(slider, MUIA_Numeric_Value, 2);
    // The three records are for 7, 0 and 10. Neither the silent 3 nor the 2 set after the kill
    // adds one.
    EXPECT_EQ(Recorder(every)->recordCount, 3);
    for (Object* o : {slider, every, onSeven, negated})
        MUI_DisposeObject(o);
}

// The notification calls MUIM_Set on the target, so the value is carried over from one object's
// attribute to a different attribute of another object.
TEST(MuiNotify, AnyAttributeIdCanBeWatchedAndMUIMSetCarriesTheValue)
{
    Object* text = MUI_NewObject(MUIC_Text, TAG_DONE);
    Object* target = NewRecorder();
    // An id the text class knows nothing of still notifies.
    DoMethod(text, MUIM_Notify, 0xfed59999, MUIV_EveryTime, target, 3, MUIM_Set, ATTR_Counter, MUIV_TriggerValue);
    set(text, 0xfed59999, 12);
    // The 12 set on the text object took the place of the trigger value and arrived as the
    // recorder's counter.
    EXPECT_EQ(Recorder(target)->counter, 12);
    MUI_DisposeObject(text);
    MUI_DisposeObject(target);
}

// One trigger on the child reaches four objects named by their relation to it. Each gets its own
// number, so a target resolved to the wrong object would show.
TEST(MuiNotify, TargetsResolvedThroughTheFamily)
{
    Object* child = NewRecorder();
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, child, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, group, TAG_DONE);
    // The chain has to be complete before the trigger: parent, window and application are looked
    // up from the child's place in it.
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    ASSERT_NE(app, nullptr);
    // The 3 counts the method, the attribute and the value. The notification waits for counter to
    // be set to 1.
    DoMethod(child, MUIM_Notify, ATTR_Counter, 1, MUIV_Notify_Self, 3, MUIM_Set, MUIA_UserData, 11);
    DoMethod(child, MUIM_Notify, ATTR_Counter, 1, MUIV_Notify_Parent, 3, MUIM_Set, MUIA_UserData, 22);
    DoMethod(child, MUIM_Notify, ATTR_Counter, 1, MUIV_Notify_Window, 3, MUIM_Set, MUIA_UserData, 33);
    DoMethod(child, MUIM_Notify, ATTR_Counter, 1, MUIV_Notify_Application, 3, MUIM_Set, MUIA_UserData, 44);
    set(child, ATTR_Counter, 1);
    EXPECT_EQ(XGET(child, MUIA_UserData), 11u);
    EXPECT_EQ(XGET(group, MUIA_UserData), 22u);
    EXPECT_EQ(XGET(window, MUIA_UserData), 33u);
    EXPECT_EQ(XGET(app, MUIA_UserData), 44u);
    MUI_DisposeObject(app);
}

// Members sit at different depths and in two windows, so the set has to go down through nested
// groups and into both windows.
TEST(MuiNotify, TheApplicationPassesItsOwnAttributesDownToEveryMember)
{
    // Two groups below its window's root object's parent, while shallow is a direct child of the
    // root.
    Object* deep = NewRecorder();
    Object* shallow = NewRecorder();
    Object* inner = MUI_NewObject(MUIC_Group, MUIA_Group_Child, deep, TAG_DONE);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, inner, MUIA_Group_Child, shallow, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, root, TAG_DONE);
    Object* other = NewRecorder();
    Object* window2 = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, other, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, MUIA_Application_Window, window2, TAG_DONE);
    ASSERT_NE(app, nullptr);

    set(app, ATTR_Counter, 7);
    EXPECT_EQ(Recorder(deep)->counter, 7);
    EXPECT_EQ(Recorder(shallow)->counter, 7);
    EXPECT_EQ(Recorder(other)->counter, 7);

    // Without notifications it still arrives, silently.
    Object* listener = NewRecorder();
    // The listener belongs to no window, so the set does not reach it directly, and it must be
    // disposed of separately at the end.
    NotifyRecord(deep, ATTR_Counter, MUIV_EveryTime, listener);
    nnset(app, ATTR_Counter, 8);
    EXPECT_EQ(Recorder(deep)->counter, 8);
    // The new counter arrived in deep, but its notification did not run, so the no-notify request
    // travels down with the value.
    EXPECT_EQ(Recorder(listener)->recordCount, 0);

    // The disabled state travels down; an object's own state does not.
    set(app, MUIA_Disabled, TRUE);
    // Only the application was disabled, yet asking the member itself gives TRUE.
    EXPECT_EQ(XGET(deep, MUIA_Disabled), static_cast<IPTR>(TRUE));
    set(root, MUIA_Selected, TRUE);
    // The attribute was set on the group and stays there.
    EXPECT_EQ(XGET(deep, MUIA_Selected), static_cast<IPTR>(FALSE));
    MUI_DisposeObject(app);
    MUI_DisposeObject(listener);
}

// The log shows both what ran and in which round. Pushing only queues a call, and NewInput runs
// the queue.
TEST(MuiNotify, PushedMethodsRunInOrderInTheNextInputRound)
{
    std::vector<std::string> log;
    Object* rec = NewRecorder(&log);
    Object* app = MUI_NewObject(MUIC_Application, TAG_DONE);
    for (int i = 1; i <= 3; ++i)
        DoMethod(app, MUIM_Application_PushMethod, rec, 2, METHOD_Record, i);
    // Nothing runs at the time of the push.
    EXPECT_TRUE(log.empty());
    ULONG signals = 0;
    // The result is a return ID, and running pushed methods does not produce one.
    EXPECT_EQ(DoMethod(app, MUIM_Application_NewInput, &signals), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"record 1", "record 2", "record 3"}));

    // A method pushed by a pushed method waits for the round after.
    DoMethod(rec, MUIM_Notify, ATTR_Counter, MUIV_EveryTime, app, 5, MUIM_Application_PushMethod, rec, 2, METHOD_Record, 9);
    // This sets counter to 1 in the next round. The notification added above then pushes a record
    // of 9 while that round is still running.
    DoMethod(app, MUIM_Application_PushMethod, rec, 3, MUIM_Set, ATTR_Counter, 1);
    log.clear();
    DoMethod(app, MUIM_Application_NewInput, &signals);
    // The record of 9 is missing here because it was queued during the round, which keeps to the
    // calls that were waiting when it began.
    EXPECT_EQ(log, (std::vector<std::string>{"counter 1"}));
    EXPECT_EQ(signals, 0u);   // more is waiting: ask again at once
    DoMethod(app, MUIM_Application_NewInput, &signals);
    EXPECT_EQ(log.back(), "record 9");

    // An ID is queued for the program's own loop and comes back as the result of the next
    // NewInput.
    DoMethod(app, MUIM_Application_ReturnID, MUIV_Application_ReturnID_Quit);
    EXPECT_EQ(static_cast<LONG>(DoMethod(app, MUIM_Application_NewInput, &signals)), MUIV_Application_ReturnID_Quit);
    // The quit ID is handed out once, and the following round returns 0 again.
    EXPECT_EQ(DoMethod(app, MUIM_Application_NewInput, &signals), 0u);

    // A target disposed of before its round is skipped.
    DoMethod(app, MUIM_Application_PushMethod, rec, 2, METHOD_Record, 5);
    // The call pushed just before still names this object, so running it would use freed memory.
    MUI_DisposeObject(rec);
    DoMethod(app, MUIM_Application_NewInput, &signals);
    MUI_DisposeObject(app);
}
