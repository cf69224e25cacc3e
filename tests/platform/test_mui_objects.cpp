// The object system: classes, instance data, dispatch, creation tags.
#include "test_mui_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace muitest;

namespace {

// A base class that logs every tag its OM_NEW sees, in order, and a subclass
// whose OM_NEW puts its own tags first.
std::vector<std::string>* gNewLog = nullptr;

// Only ATTR_Label tags are logged, and their data is read as a C string, so a label given to this
// class must point to text. Logging is off while gNewLog is null. Each message, OM_NEW included,
// then goes to the superclass unchanged.
IPTR LoggingBaseDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW && gNewLog) {
        // NextTagItem moves the pointer it is given, so the walk uses a local copy. The message
        // keeps its ops_AttrList at the start for the superclass call below.
        TagItem* state = reinterpret_cast<opSet*>(msg)->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state)) {
            if (tag->ti_Tag == ATTR_Label)
                gNewLog->push_back(reinterpret_cast<const char*>(tag->ti_Data));
        }
    }
    return DoSuperMethodA(cl, obj, msg);
}

struct SubData {
    LONG a;
    LONG b;
};

// OM_NEW is rebuilt here instead of being passed on: the superclass gets a new list with this
// class's label first and the caller's list chained behind it. TAG_MORE ends the first part, so no
// TAG_DONE follows it. Other methods go up untouched.
IPTR OwnTagsFirstDispatcher(IClass* cl, Object* obj, Msg msg)
{
    if (msg->MethodID == OM_NEW) {
        Object* created = DoSuperNew(cl, obj, ATTR_Label, "own", TAG_MORE, reinterpret_cast<opSet*>(msg)->ops_AttrList);
        // The instance data exists only once the superclass has made the object, so it is reached
        // through created and not through obj. A null result is passed back as 0.
        if (created)
            static_cast<SubData*>(INST_DATA(cl, created))->a = 42;
        return reinterpret_cast<IPTR>(created);
    }
    return DoSuperMethodA(cl, obj, msg);
}

} // namespace

TEST(MuiObjects, InstanceDataStartsZeroedAndUnknownMethodsReachTheSuperclass)
{
    Object* rec = NewRecorder();
    ASSERT_NE(rec, nullptr);
    RecorderData* d = Recorder(rec);
    EXPECT_EQ(d->counter, 0);
    EXPECT_EQ(d->recordCount, 0);
    EXPECT_EQ(d->log, nullptr);

    // Handled by the class itself ...
    DoMethod(rec, METHOD_Record, 17);
    EXPECT_EQ(d->recordCount, 1);
    EXPECT_EQ(d->lastRecorded, 17u);
    // ... and by its superclasses (Notify answers the user data search, Area the box).
    set(rec, MUIA_UserData, 99);
    // The search includes the object it starts at: a match answers that object's address, and no
    // match answers 0.
    EXPECT_EQ(DoMethod(rec, MUIM_FindUData, 99), reinterpret_cast<IPTR>(rec));
    EXPECT_EQ(DoMethod(rec, MUIM_FindUData, 98), 0u);
    EXPECT_EQ(XGET(rec, MUIA_ShowMe), static_cast<IPTR>(TRUE));
    MUI_DisposeObject(rec);
}

// Both classes use SubData, so only the class given to INST_DATA tells the two blocks apart. The
// 42 written by the subclass during OM_NEW must show up in its own block and leave the base's at
// 0.
TEST(MuiObjects, EachClassOfAChainHasItsOwnInstanceData)
{
    MUI_CustomClass* base = MUI_CreateCustomClass(nullptr, MUIC_Area, nullptr, sizeof(SubData), LoggingBaseDispatcher);
    MUI_CustomClass* sub = MUI_CreateCustomClass(nullptr, nullptr, base, sizeof(SubData), OwnTagsFirstDispatcher);
    ASSERT_TRUE(base && sub);
    Object* obj = NewObject(sub->mcc_Class, nullptr, TAG_DONE);
    ASSERT_NE(obj, nullptr);
    auto* baseData = static_cast<SubData*>(INST_DATA(base->mcc_Class, obj));
    auto* subData = static_cast<SubData*>(INST_DATA(sub->mcc_Class, obj));
    EXPECT_NE(static_cast<void*>(baseData), static_cast<void*>(subData));
    EXPECT_EQ(subData->a, 42);
    EXPECT_EQ(baseData->a, 0);
    // A class with objects or subclasses is not deleted.
    EXPECT_FALSE(MUI_DeleteCustomClass(base));
    // At this point the object still exists, so the subclass is refused as well. The order that
    // works is object, then subclass, then base.
    EXPECT_FALSE(MUI_DeleteCustomClass(sub));
    MUI_DisposeObject(obj);
    EXPECT_TRUE(MUI_DeleteCustomClass(sub));
    EXPECT_TRUE(MUI_DeleteCustomClass(base));
}

TEST(MuiObjects, NewBuildsFromTheHandlersTagsFollowedByTheCallers)
{
    MUI_CustomClass* base = MUI_CreateCustomClass(nullptr, MUIC_Notify, nullptr, 0, LoggingBaseDispatcher);
    MUI_CustomClass* sub = MUI_CreateCustomClass(nullptr, nullptr, base, sizeof(SubData), OwnTagsFirstDispatcher);
    std::vector<std::string> log;
    // The global points at a local vector only while the object is being made. It is cleared
    // before the ASSERT, which may leave the test early and would otherwise leave a dangling
    // pointer for later tests.
    gNewLog = &log;
    // Two TAG_MORE links are followed here: the handler's list leads to the caller's arguments,
    // and those lead to this array. The base therefore sees "own", "caller", "chained" in a single
    // walk.
    TagItem more[] = {{ATTR_Label, reinterpret_cast<IPTR>("chained")}, {TAG_DONE, 0}};
    Object* obj = NewObject(sub->mcc_Class, nullptr, ATTR_Label, "caller", TAG_MORE, more);
    gNewLog = nullptr;
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"own", "caller", "chained"}));
    MUI_DisposeObject(obj);
    MUI_DeleteCustomClass(sub);
    MUI_DeleteCustomClass(base);
}

TEST(MuiObjects, TagListWalks)
{
    const Tag a = TAG_USER + 1, b = TAG_USER + 2, c = TAG_USER + 3, e = TAG_USER + 5;
    // The entry after TAG_DONE is bait: a walk that ran past the end would report a second time
    // with the value 99.
    TagItem tail[] = {{e, 50}, {TAG_DONE, 0}, {a, 99}};
    // The walk gives a, passes over TAG_IGNORE, lets TAG_SKIP with 1 drop b, gives c, and goes on
    // in tail through TAG_MORE to find e. Lookups by tag follow the same rules, so e is found with
    // 50 while b falls back to its default of 7.
    TagItem list[] = {{a, 10}, {TAG_IGNORE, 0}, {TAG_SKIP, 1}, {b, 20}, {c, 30}, {TAG_MORE, reinterpret_cast<IPTR>(tail)}};
    std::vector<Tag> seen;
    TagItem* state = list;
    while (TagItem* tag = NextTagItem(&state))
        seen.push_back(tag->ti_Tag);
    EXPECT_EQ(seen, (std::vector<Tag>{a, c, e}));
    EXPECT_EQ(GetTagData(e, 0, list), 50u);
    EXPECT_EQ(GetTagData(b, 7, list), 7u);   // skipped by TAG_SKIP
    EXPECT_EQ(FindTagItem(TAG_USER + 4, list), nullptr);
    EXPECT_EQ(NextTagItem(nullptr), nullptr);
}

// Message arguments must keep a full pointer as well as a small negative number. For -3 the result
// is cast back to LONG, so the check does not depend on any higher bits of the IPTR.
TEST(MuiObjects, ArgumentsTravelPointerWide)
{
    std::vector<std::string> log;
    Object* rec = NewRecorder(&log);
    double value = 2.5;
    DoMethod(rec, METHOD_Record, &value);
    EXPECT_EQ(reinterpret_cast<double*>(Recorder(rec)->lastRecorded), &value);
    DoMethod(rec, METHOD_Record, -3);
    EXPECT_EQ(static_cast<LONG>(Recorder(rec)->lastRecorded), -3);
    MUI_DisposeObject(rec);
}

TEST(MuiObjects, CreationFailsCleanly)
{
    EXPECT_EQ(MUI_NewObject("NoSuch.mui", TAG_DONE), nullptr);
    EXPECT_EQ(MUI_CreateCustomClass(nullptr, "NoSuch.mui", nullptr, 4, LoggingBaseDispatcher), nullptr);
    // A group with a child that could not be made fails, and disposes of the others.
    Object* fine = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "x", TAG_DONE);
    // The failed group has taken over fine, so the test neither uses nor disposes of it after this
    // call.
    EXPECT_EQ(MUI_NewObject(MUIC_Group, MUIA_Group_Child, fine, MUIA_Group_Child, nullptr, TAG_DONE), nullptr);
    // A window whose root failed fails too.
    EXPECT_EQ(MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, nullptr, TAG_DONE), nullptr);
}

// The child list holds direct children only, so b is missing from it, while the user data search
// goes down into inner and finds b there. Disposing of the outermost group at the end covers the
// whole tree.
TEST(MuiObjects, GroupChildrenAreWalkedInOrderAndFoundByUserData)
{
    Object* a = MUI_NewObject(MUIC_Text, MUIA_UserData, 201, TAG_DONE);
    Object* b = MUI_NewObject(MUIC_String, MUIA_UserData, 202, TAG_DONE);
    Object* inner = MUI_NewObject(MUIC_Group, MUIA_Group_Child, b, TAG_DONE);
    Object* group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, a, MUIA_Group_Child, inner, TAG_DONE);
    ASSERT_NE(group, nullptr);
    auto* list = reinterpret_cast<MUI_ChildList*>(XGET(group, MUIA_Group_ChildList));
    std::vector<Object*> children;
    // NextObject advances this variable, so it must be a copy of the list head and not the list's
    // own field.
    Object* cstate = list->lh_Head;
    while (Object* child = NextObject(&cstate))
        children.push_back(child);
    EXPECT_EQ(children, (std::vector<Object*>{a, inner}));
    EXPECT_EQ(reinterpret_cast<Object*>(DoMethod(group, MUIM_FindUData, 202)), b);
    EXPECT_EQ(DoMethod(group, MUIM_FindUData, 203), 0u);
    EXPECT_EQ(MUI_ParentOf(b), inner);

    // Removing a child detaches it without disposing of it: a has no parent but can be added
    // again. It goes back in at the tail, which makes inner the head, and is then covered by the
    // disposal of group.
    DoMethod(group, MUIM_Family_Remove, a);
    EXPECT_EQ(MUI_ParentOf(a), nullptr);
    DoMethod(group, MUIM_Family_AddTail, a);
    EXPECT_EQ(reinterpret_cast<MUI_ChildList*>(XGET(group, MUIA_Group_ChildList))->lh_Head, inner);
    MUI_DisposeObject(group);
}

namespace {

// The about window shows the version as readers read it: without the
// marker that version tools look for.
TEST(MuiAbout, TheVersionShowsWithoutItsMarker)
{
    // The about box is made before the application that carries the version, so its text can only
    // be complete after the two are joined. The test opens the window first and then reads the
    // text. The box belongs to the application from then on, and only app is disposed of.
    Object* about = MUI_NewObject(MUIC_Aboutbox, MUIA_Aboutbox_Credits, "Thanks", TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Title, "Thing",
                                MUIA_Application_Version, "$VER: Thing 2.1 (1.1.2027)", MUIA_Application_Window,
                                about, TAG_DONE);
    ASSERT_NE(app, nullptr);
    set(about, MUIA_Window_Open, TRUE);
    Object* text = reinterpret_cast<Object*>(XGET(about, MUIA_Window_RootObject));
    ASSERT_NE(text, nullptr);
    const std::string shown = reinterpret_cast<const char*>(XGET(text, MUIA_Text_Contents));
    EXPECT_NE(shown.find("Thing 2.1 (1.1.2027)"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("$VER"), std::string::npos) << shown;
    MUI_DisposeObject(app);
}

} // namespace
