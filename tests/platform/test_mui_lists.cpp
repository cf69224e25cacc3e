// List and tree operations.
#include "test_mui_support.h"

#include "platform/MuiHeadless.h"

#include <gtest/gtest.h>

namespace {

// Asks for rows 0, 1, 2 and so on until GetEntry leaves a null pointer; four rows take five calls.
// The entries must be C strings, as each is copied into the result.
std::vector<std::string> Entries(Object* list)
{
    std::vector<std::string> out;
    for (LONG i = 0;; ++i) {
        // Reset for each row, so that a call that stores nothing past the end also ends the loop.
        APTR entry = nullptr;
        DoMethod(list, MUIM_List_GetEntry, i, &entry);
        if (!entry)
            return out;
        out.emplace_back(static_cast<const char*>(entry));
    }
}

// Display hook for a list of strings with two columns. A null entry asks for the title row. The
// second column is "3" for the title too, which is why the test expects {"Name", "3"} there.
IPTR TwoColumns(Hook*, APTR array, APTR entry)
{
    auto** columns = static_cast<STRPTR*>(array);
    // Static because the caller reads these pointers after the hook has returned; local arrays
    // would be gone by then.
    static char title[] = "Name", size[] = "3";
    columns[0] = entry ? static_cast<STRPTR>(entry) : title;
    columns[1] = size;
    return 0;
}

} // namespace

TEST(MuiList, InsertRemoveAndActiveFollowTheRows)
{
    // The string hooks make the list copy each entry on insertion and free its copy on removal, so
    // callers keep ownership of what they pass in.
    Object* list = MUI_NewObject(MUIC_List, MUIA_List_ConstructHook, MUIV_List_ConstructHook_String,
                                 MUIA_List_DestructHook, MUIV_List_DestructHook_String, TAG_DONE);
    ASSERT_NE(list, nullptr);
    char text[] = "b";
    DoMethod(list, MUIM_List_InsertSingle, text, MUIV_List_Insert_Bottom);
    text[0] = 'x';   // the list keeps its own copy
    const char* more[] = {"c", "d", nullptr};
    // A count of -1 means the array runs up to its null pointer, so "c" and "d" are added.
    DoMethod(list, MUIM_List_Insert, more, -1, MUIV_List_Insert_Bottom);
    DoMethod(list, MUIM_List_InsertSingle, "a", MUIV_List_Insert_Top);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(XGET(list, MUIA_List_Entries), 4u);
    // Inserting rows does not make one active by itself.
    EXPECT_EQ(static_cast<LONG>(XGET(list, MUIA_List_Active)), MUIV_List_Active_Off);

    Object* rec = muitest::NewRecorder();
    DoMethod(list, MUIM_Notify, MUIA_List_Active, MUIV_EveryTime, rec, 2, muitest::METHOD_Record, MUIV_TriggerValue);
    set(list, MUIA_List_Active, 2);
    set(list, MUIA_List_Active, 2);
    // Setting row 2 a second time changes nothing, so there is one notification for two calls,
    // even with MUIV_EveryTime.
    EXPECT_EQ(muitest::Recorder(rec)->recordCount, 1);
    APTR active = nullptr;
    DoMethod(list, MUIM_List_GetEntry, MUIV_List_GetEntry_Active, &active);
    EXPECT_STREQ(static_cast<const char*>(active), "c");

    // Rows above the active one go: it stays on the same entry.
    DoMethod(list, MUIM_List_Remove, MUIV_List_Remove_First);
    // Row 2 was "c"; with "a" gone the same entry is row 1, so the index moves although the active
    // entry does not.
    EXPECT_EQ(XGET(list, MUIA_List_Active), 1u);
    DoMethod(list, MUIM_List_InsertSingle, "z", MUIV_List_Insert_Active);
    // The new row goes in front of the active one: "z" takes row 1 and "c" moves down to row 2.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"b", "z", "c", "d"}));
    // The active row removed: the next one becomes active.
    set(list, MUIA_List_Active, MUIV_List_Active_Bottom);
    DoMethod(list, MUIM_List_Remove, MUIV_List_Remove_Active);
    // The bottom row, 3, was active and had no row after it. Three rows remain, so the active
    // index falls back to the new last row, 2.
    EXPECT_EQ(XGET(list, MUIA_List_Active), 2u);
    set(list, MUIA_List_Active, MUIV_List_Active_Up);
    EXPECT_EQ(XGET(list, MUIA_List_Active), 1u);
    set(list, MUIA_List_Active, 17);   // no such row
    EXPECT_EQ(static_cast<LONG>(XGET(list, MUIA_List_Active)), MUIV_List_Active_Off);

    DoMethod(list, MUIM_List_Clear);
    EXPECT_EQ(XGET(list, MUIA_List_Entries), 0u);
    // The storage pointer may be null. On an empty list the method then returns 0 instead of
    // writing through it.
    EXPECT_EQ(DoMethod(list, MUIM_List_GetEntry, 0, nullptr), 0u);
    MUI_DisposeObject(list);
    MUI_DisposeObject(rec);
}

TEST(MuiList, RowsAreShownThroughTheDisplayMethod)
{
    // The list is given the hook's address, so the hook has to outlive it; the list is disposed of
    // before this function returns.
    Hook display{nullptr, TwoColumns, nullptr, nullptr};
    // The comma in the format separates two columns, matching the two strings that TwoColumns
    // fills in.
    Object* list = MUI_NewObject(MUIC_List, MUIA_List_Format, "BAR,", MUIA_List_Title, TRUE, MUIA_List_DisplayHook,
                                 &display, TAG_DONE);
    DoMethod(list, MUIM_List_InsertSingle, "row", MUIV_List_Insert_Bottom);
    EXPECT_EQ(mui::RowTexts(list, 0), (std::vector<std::string>{"row", "3"}));
    // Row -1 stands for the title, which reaches the hook as a null entry. A row past the end
    // gives no texts at all.
    EXPECT_EQ(mui::RowTexts(list, -1), (std::vector<std::string>{"Name", "3"}));
    EXPECT_TRUE(mui::RowTexts(list, 1).empty());
    Object* image = MUI_NewObject(MUIC_Bitmap, MUIA_Bitmap_Width, 200, MUIA_Bitmap_Height, 13, TAG_DONE);
    // The handle is the list's own reference to the image, not the image itself. Deleting the
    // handle leaves the bitmap object alive, so it is disposed of separately below.
    APTR handle = reinterpret_cast<APTR>(DoMethod(list, MUIM_List_CreateImage, image, 0));
    EXPECT_EQ(mui::ListImageObject(handle), image);
    DoMethod(list, MUIM_List_DeleteImage, handle);
    MUI_DisposeObject(image);
    MUI_DisposeObject(list);
}

namespace {

// Adds name under list, or at the root when list is null. prev is either the node to follow, null
// for the head, or one of the special values cast to a pointer. The name is also passed as the
// node's user data.
MUIS_Listtree_TreeNode* Insert(Object* tree, const char* name, APTR list, APTR prev, UWORD flags)
{
    return reinterpret_cast<MUIS_Listtree_TreeNode*>(
        DoMethod(tree, MUIM_Listtree_Insert, name, const_cast<char*>(name), list, prev, flags));
}

// Collects names by asking for positions 0, 1, 2 and so on below from until no node comes back.
// The flags decide what is counted: everything depth first, one level, or the shown rows.
std::vector<std::string> Walk(Object* tree, APTR from, ULONG flags)
{
    std::vector<std::string> names;
    for (LONG i = 0;; ++i) {
        auto* node = reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(tree, MUIM_Listtree_GetEntry, from, i, flags));
        if (!node)
            return names;
        names.emplace_back(node->tn_Name);
    }
}

} // namespace

TEST(MuiListtree, InsertWalkOpenAndRemove)
{
    Object* tree = MUI_NewObject(MUIC_Listtree, TAG_DONE);
    ASSERT_NE(tree, nullptr);
    // The special value is an integer constant in a pointer argument. Going through intptr_t
    // widens it with its sign to the size of a pointer before the cast.
    auto* project = Insert(tree, "project", nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), 0);
    auto* layer1 = Insert(tree, "layer1", nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), TNF_LIST);
    auto* layer2 = Insert(tree, "layer2", nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), TNF_LIST | TNF_OPEN);
    auto* rect = Insert(tree, "rect", layer1, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), 0);
    Insert(tree, "line", layer1, rect, 0);   // after rect
    // layer1 held rect and then line; a null prev puts this one before both, giving first, rect,
    // line.
    Insert(tree, "first", layer1, nullptr, 0); // at the head
    Insert(tree, "circle", layer2, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), 0);
    ASSERT_TRUE(project && layer1 && layer2 && rect);
    EXPECT_EQ(rect->tn_User, static_cast<APTR>(const_cast<char*>("rect")));

    // Positions from the root count every entry, depth first, open or not.
    EXPECT_EQ(Walk(tree, nullptr, 0),
              (std::vector<std::string>{"project", "layer1", "first", "rect", "line", "layer2", "circle"}));
    EXPECT_EQ(Walk(tree, nullptr, MUIV_Listtree_GetEntry_Flags_SameLevel),
              (std::vector<std::string>{"project", "layer1", "layer2"}));
    // Shown rows leave out the closed layer's entries until it opens.
    EXPECT_EQ(Walk(tree, nullptr, MUIV_Listtree_GetEntry_Flags_Visible),
              (std::vector<std::string>{"project", "layer1", "layer2", "circle"}));
    DoMethod(tree, MUIM_Listtree_Open, nullptr, layer1, 0);
    // With layer1 open the rows are project 0, layer1 1, first 2 and rect 3.
    EXPECT_EQ(DoMethod(tree, MUIM_Listtree_GetNr, rect, 0), 3u);
    EXPECT_EQ(mui::TreeRowTexts(tree, 3), (std::vector<std::string>{"rect"}));

    // The search starts at the root and still finds "line", so it goes down into the lists and
    // does not stop at the top level.
    auto* found = reinterpret_cast<MUIS_Listtree_TreeNode*>(DoMethod(tree, MUIM_Listtree_FindName, nullptr, "line", 0));
    ASSERT_NE(found, nullptr);
    auto* parent = reinterpret_cast<MUIS_Listtree_TreeNode*>(
        DoMethod(tree, MUIM_Listtree_GetEntry, found, MUIV_Listtree_GetEntry_Position_Parent, 0));
    EXPECT_EQ(parent, layer1);

    Object* rec = muitest::NewRecorder();
    DoMethod(tree, MUIM_Notify, MUIA_Listtree_Active, MUIV_EveryTime, rec, 2, muitest::METHOD_Record, MUIV_TriggerValue);
    set(tree, MUIA_Listtree_Active, rect);
    EXPECT_EQ(reinterpret_cast<MUIS_Listtree_TreeNode*>(
                  DoMethod(tree, MUIM_Listtree_GetEntry, nullptr, MUIV_Listtree_GetEntry_Position_Active, 0)),
              rect);
    // Removing a list takes its entries with it; the active one among them goes off.
    DoMethod(tree, MUIM_Listtree_Remove, nullptr, layer1, 0);
    EXPECT_EQ(XGET(tree, MUIA_Listtree_Active), 0u);
    // Two records: one when rect became active, and one when removing its parent switched the
    // active entry off.
    EXPECT_EQ(muitest::Recorder(rec)->recordCount, 2);
    // rect, found and layer1 have left the tree with this removal, so they must not be passed to
    // it or read again.
    EXPECT_EQ(Walk(tree, nullptr, 0), (std::vector<std::string>{"project", "layer2", "circle"}));
    DoMethod(tree, MUIM_Listtree_Remove, nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Remove_TreeNode_All)), 0);
    EXPECT_TRUE(Walk(tree, nullptr, 0).empty());
    MUI_DisposeObject(tree);
    MUI_DisposeObject(rec);
}

TEST(MuiListtree, TestPosFindsTheRowUnderAPointOfTheOpenWindow)
{
    mui::headless::Reset();
    Object* tree = MUI_NewObject(MUIC_Listtree, MUIA_Listtree_Title, TRUE, TAG_DONE);
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_RootObject, tree, TAG_DONE);
    Object* app = MUI_NewObject(MUIC_Application, MUIA_Application_Window, window, TAG_DONE);
    auto* a = Insert(tree, "a", nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), 0);
    auto* b = Insert(tree, "b", nullptr, reinterpret_cast<APTR>(static_cast<intptr_t>(MUIV_Listtree_Insert_PrevNode_Tail)), 0);
    set(window, MUIA_Window_Open, TRUE);
    // Read after opening, so that the row height belongs to the laid-out window whose coordinates
    // are used below.
    LONG row = static_cast<LONG>(XGET(tree, MUIA_Listtree_LineHeight));
    MUIS_Listtree_TestPos_Result res{};
    // Below the title row: the first entry, then the second.
    DoMethod(tree, MUIM_Listtree_TestPos, _mleft(tree) + 5, _mtop(tree) + row + row / 2, &res);
    EXPECT_EQ(res.tpr_TreeNode, a);
    EXPECT_EQ(res.tpr_Flags, MUIV_Listtree_TestPos_Result_Onto);
    // Two rows plus one pixel is just inside the top edge of "b", so the position counts as above
    // that entry.
    DoMethod(tree, MUIM_Listtree_TestPos, _mleft(tree) + 5, _mtop(tree) + 2 * row + 1, &res);
    EXPECT_EQ(res.tpr_TreeNode, b);
    EXPECT_EQ(res.tpr_Flags, MUIV_Listtree_TestPos_Result_Above);
    DoMethod(tree, MUIM_Listtree_TestPos, _mleft(tree) + 5, _mtop(tree) + 5 * row, &res);
    // Five rows down is past the title and both entries. res still held "b" from the last call, so
    // the method has to clear the node itself.
    EXPECT_EQ(res.tpr_TreeNode, nullptr);
    // A click on a row makes it the active entry.
    mui::headless::MouseButton(window, _mleft(tree) + 5, _mtop(tree) + 2 * row + 4, SELECTDOWN);
    EXPECT_EQ(reinterpret_cast<MUIS_Listtree_TreeNode*>(XGET(tree, MUIA_Listtree_Active)), b);
    MUI_DisposeObject(app);
}

// Edits of a long list of siblings cost what they change: inserting after
// the last entry, taking the last away, stepping from an entry to the next
// and making entries active step over no other entry; inserting in the
// middle numbers the entries after it once, when a later one is asked.
TEST(MuiListtree, EditsOfALongListStepOverNoOtherEntry)
{
    constexpr int kEntries = 20000;
    Object* tree = MUI_NewObject(MUIC_Listtree, TAG_DONE);
    auto tail = reinterpret_cast<APTR>(MUIV_Listtree_Insert_PrevNode_Tail);
    APTR layer = reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "layer", nullptr, nullptr, tail,
                                                 TNF_LIST | TNF_OPEN));
    std::vector<APTR> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back(reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "e", nullptr, layer, tail, 0)));
    auto next = [&](APTR n) {
        return reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_GetEntry, n, MUIV_Listtree_GetEntry_Position_Next, 0));
    };
    // Asked before the counter is first read, so that any numbering left over from the inserts is
    // done by then and not charged to the loop.
    ASSERT_EQ(next(entries[0]), entries[1]);
    const ULONG before = mui::TreeEntriesVisited(tree);
    for (int i = 0; i < 100; ++i) {
        // Goes in after the last entry and is removed again in the same round, so entries.back()
        // is the tail once more when the next round starts.
        APTR added = reinterpret_cast<APTR>(DoMethod(tree, MUIM_Listtree_Insert, "new", nullptr, layer, entries.back(), 0));
        EXPECT_EQ(next(entries.back()), added);
        set(tree, MUIA_Listtree_Active, added);
        DoMethod(tree, MUIM_Listtree_Remove, layer, added, 0);
        EXPECT_EQ(next(entries[i]), entries[i + 1]);
    }
    // The limit allows fewer than ten visits per round on average over 100 rounds. A single walk
    // over the siblings would cost about 20000 and fail at once.
    EXPECT_LT(mui::TreeEntriesVisited(tree) - before, 1000u) << "over " << kEntries << " siblings";

    APTR middle = reinterpret_cast<APTR>(
        DoMethod(tree, MUIM_Listtree_Insert, "middle", nullptr, layer, entries[kEntries / 2], 0));
    EXPECT_EQ(next(entries[kEntries / 2]), middle);
    EXPECT_EQ(next(middle), entries[kEntries / 2 + 1]);
    // Read after the two steps around the new entry, so that just the questions about the far end
    // of the list are measured.
    const ULONG renumbered = mui::TreeEntriesVisited(tree);
    EXPECT_EQ(next(entries[kEntries - 2]), entries[kEntries - 1]);
    EXPECT_EQ(next(entries[kEntries - 3]), entries[kEntries - 2]);
    // 9999 entries follow the insertion point and the limit is 20000 / 2 + 10 = 10010. One pass
    // over them fits; a second pass for the second question would bring it to nearly 20000.
    EXPECT_LE(mui::TreeEntriesVisited(tree) - renumbered, static_cast<ULONG>(kEntries / 2 + 10)) << "numbered once";
    MUI_DisposeObject(tree);
}
