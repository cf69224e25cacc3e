// Listtree.mcc: a tree of entries (lists that open and close, and plain
// entries), one of them active, shown row by row through a display hook.
#include "platform/MuiInternal.h"

#include <algorithm>
#include <cstring>
#include <functional>

using namespace mui::internal;

namespace {

// Height in pixels of a row and of the title line. TestPos, the visible row count and the minimum
// sizes are all reckoned with it, so they change together.
constexpr int kLineHeight = 16;

// An entry of the tree. Nodes are made with new, and others point at them through parent,
// children, active and shownRows, so a node must stay at its address until DeleteNode frees it.
struct TreeNode : MUIS_Listtree_TreeNode {
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> children;
    // Owns the text that tn_Name points into. Whoever assigns name must set tn_Name again, since
    // the string may have moved its buffer.
    std::string name;
    // The node's place among its parent's children, valid while it lies
    // below the parent's indexedBelow; numbered again on demand from there.
    size_t index = 0;
    // Speaks of this node's own children: those at places 0 to indexedBelow - 1 have a right
    // index, those from there on may not.
    size_t indexedBelow = 0;
};

struct TreeData {
    // Stands for the top level and is not itself shown. Outside the class it appears as null, and
    // it is the one node in the tree without a parent.
    TreeNode root{};
    // Null when no entry is active. RemoveNode clears it before it frees the node or a list around
    // it.
    TreeNode* active = nullptr;
    Hook* displayHook = nullptr;
    Hook* constructHook = nullptr;
    Hook* destructHook = nullptr;
    bool quiet = false;
    bool title = false;
    bool dragDropSort = false;
    LONG first = 0;
    // The marked row as MUIM_Listtree_SetDropMark gave it, -1 until then.
    LONG dropEntry = -1;
    LONG dropValues = 0;
    std::string format;
    // The rows shown, kept until the shape of the tree changes.
    std::vector<TreeNode*> shownRows;
    // While this is false, shownRows may hold pointers to freed nodes, so read the rows through
    // ShownRows.
    bool shownRowsValid = false;
    // The one change a watching backend has not taken yet (several: Everything).
    bool watched = false;
    // Its kind is None while nothing waits to be taken.
    mui::TreeChange change{};
    // Entries stepped over by the tree's own walks (for tests of its cost).
    ULONG visits = 0;
};

TreeData* TreeOf(Object* obj)
{
    return Data<TreeData>(ListtreeClass(), obj);
}

// Pointers go out as MUIS_Listtree_TreeNode, so the way back passes through that base before
// reaching TreeNode. A null pointer stays null.
TreeNode* AsNode(APTR p)
{
    return static_cast<TreeNode*>(static_cast<MUIS_Listtree_TreeNode*>(p));
}

// Rows shown: depth first, children only below open lists.
void VisibleRows(TreeNode* list, std::vector<TreeNode*>& rows)
{
    // The open flag is asked of each child but not of the list passed in, so the direct children
    // of a closed list are still given when a caller starts there.
    for (TreeNode* child : list->children) {
        rows.push_back(child);
        if ((child->tn_Flags & TNF_LIST) && (child->tn_Flags & TNF_OPEN))
            VisibleRows(child, rows);
    }
}

// Only asked when rows are counted by number (a click, a drag, a key in an
// attached string): an edit costs nothing here.
const std::vector<TreeNode*>& ShownRows(TreeData* d)
{
    if (!d->shownRowsValid) {
        d->shownRows.clear();
        VisibleRows(&d->root, d->shownRows);
        d->visits += static_cast<ULONG>(d->shownRows.size());
        d->shownRowsValid = true;
    }
    return d->shownRows;
}

// Must follow each change to children or to TNF_OPEN, or ShownRows would hand out old rows, even
// nodes already freed.
void ShapeChanged(TreeData* d)
{
    d->shownRowsValid = false;
}

// The node's place among its siblings. Appending and taking the last away
// keep every other number; a change further up numbers again from there,
// once, when a later place is asked.
size_t IndexOf(TreeData* d, TreeNode* node)
{
    TreeNode* parent = node->parent;
    if (!parent)
        return 0;
    auto& kids = parent->children;
    // The kept number is believed only if it lies in the numbered part and the node really stands
    // at that place.
    if (node->index < parent->indexedBelow && node->index < kids.size() && kids[node->index] == node)
        return node->index;
    // Numbering stops at the node asked for. With five children and indexedBelow 2, asking for the
    // one at place 3 numbers places 2 and 3 and leaves indexedBelow at 4.
    for (size_t i = parent->indexedBelow; i < kids.size(); ++i) {
        kids[i]->index = i;
        ++d->visits;
        if (kids[i] == node) {
            parent->indexedBelow = i + 1;
            return i;
        }
    }
    parent->indexedBelow = kids.size();
    return kids.size();   // not a child (cannot happen for a node in the tree)
}

// Only ever lowers the mark: with indexedBelow 10, a change at 4 makes it 4, while a change at 12
// leaves it at 10.
void PlacesChangedFrom(TreeNode* list, size_t position)
{
    list->indexedBelow = std::min(list->indexedBelow, position);
}

// An entry put at position with its index set: numbered places stay valid
// up to it, and past it when it went to the end.
void PlaceTaken(TreeNode* list, size_t position)
{
    // Call this after the node is in children, as the size tells whether it went to the end. With
    // three numbered children, an append at 3 raises the mark to 4, while an insert at 1 lowers it
    // to 1. If earlier places are not numbered yet, the mark cannot be raised past them.
    if (list->indexedBelow >= position && position + 1 == list->children.size())
        list->indexedBelow = position + 1;
    else
        PlacesChangedFrom(list, position);
}

// Callers outside know the top level as null, so the root node is not handed to them.
TreeNode* ParentAsSeen(TreeData* d, TreeNode* node)
{
    return node->parent == &d->root ? nullptr : node->parent;
}

// A backend that watches is told of single changes, so that it can show
// them row by row; two changes before it looks, or changes while the tree
// is quiet, make it show everything anew.
void Record(TreeData* d, const mui::TreeChange& change)
{
    if (!d->watched)
        return;
    // While quiet, even a first change is recorded as Everything, so the single notification at
    // the end of the quiet finds the right answer. Everything then stays until TakeTreeChange or
    // WatchTreeChanges resets it.
    if (d->quiet || d->change.kind != mui::TreeChange::None)
        d->change = mui::TreeChange{mui::TreeChange::Everything, nullptr, nullptr, 0};
    else
        d->change = change;
}

// Depth first like VisibleRows, but closed lists are entered too. With sameLevel only the direct
// children are given. The list itself is not among them.
void AllBelow(TreeNode* list, std::vector<TreeNode*>& out, bool sameLevel)
{
    for (TreeNode* child : list->children) {
        out.push_back(child);
        if (!sameLevel)
            AllBelow(child, out, false);
    }
}

// A node counts as inside itself, so removing the active entry is covered as well as removing a
// list around it. A null node is inside nothing.
bool IsInside(TreeNode* node, TreeNode* ancestor)
{
    for (TreeNode* n = node; n; n = n->parent) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// Turns a list argument into a node: null means the root, and the active constant means the active
// entry if it is a list, otherwise the list it lies in. With nothing active, that falls back to
// the root.
TreeNode* ListNodeArg(TreeData* d, APTR arg)
{
    IPTR v = reinterpret_cast<IPTR>(arg);
    if (v == 0)
        return &d->root;
    if (static_cast<LONG>(v) == MUIV_Listtree_Insert_ListNode_Active) {
        if (!d->active)
            return &d->root;
        return (d->active->tn_Flags & TNF_LIST) ? d->active : d->active->parent;
    }
    return AsNode(arg);
}

void Redraw(Object* obj, TreeData* d)
{
    if (!d->quiet)
        MUI_Redraw(obj, MADF_DRAWOBJECT);
}

// While the tree is quiet (a program filling it entry by entry) a backend
// hears of the entries once, when the quiet ends, not once per entry.
void EntriesChanged(Object* obj, TreeData* d)
{
    if (!d->quiet)
        Changed(obj, MUIA_List_Entries);
}

void SetActiveNode(Object* obj, TreeData* d, TreeNode* node)
{
    // Goes through the attribute instead of writing d->active, so that TreeTag sends the
    // notification and redraws.
    if (node != d->active)
        set(obj, MUIA_Listtree_Active, node);
}

// Makes the node, finds its place, links it, and only then brings the numbering, the kept rows and
// the waiting change up to date. The watcher is notified last, when all of these agree with the
// new tree.
IPTR Insert(Object* obj, TreeData* d, MUIP_Listtree_Insert* m)
{
    TreeNode* list = ListNodeArg(d, m->ListNode);
    if (!list)
        return 0;
    auto* node = new TreeNode();
    node->name = m->Name ? m->Name : "";
    node->tn_Name = node->name.data();
    node->tn_Flags = static_cast<UWORD>(m->Flags);
    // With a construct hook, the entry keeps what the hook returns, not the caller's pointer. The
    // destruct hook later gets that same value.
    node->tn_User = d->constructHook ? reinterpret_cast<APTR>(CallHookPkt(d->constructHook, nullptr, m->User)) : m->User;
    node->parent = list;
    auto& kids = list->children;
    IPTR prev = reinterpret_cast<IPTR>(m->PrevNode);
    // The end is the place unless a branch below finds another, so a null sibling, or one from
    // another list, also ends up there.
    size_t at = kids.size();
    // After the given sibling; one of another list puts the entry at the end.
    auto after = [&](TreeNode* sibling) {
        if (sibling && sibling->parent == list)
            at = IndexOf(d, sibling) + 1;
    };
    if (prev == static_cast<IPTR>(MUIV_Listtree_Insert_PrevNode_Head)) {
        at = 0;
    } else if (static_cast<LONG>(prev) == MUIV_Listtree_Insert_PrevNode_Active) {
        after(d->active);
    } else if (static_cast<LONG>(prev) == MUIV_Listtree_Insert_PrevNode_Sorted) {
        // Stops at the first greater name, so an entry with an equal name goes after those already
        // there: "b" put into "a", "b", "c" gets place 2. The comparison is by character code, so
        // "Z" comes before "a". The result is in order only if the siblings already were.
        auto it = std::find_if(kids.begin(), kids.end(), [&](TreeNode* k) { return k->name > node->name; });
        d->visits += static_cast<ULONG>(it - kids.begin());
        // Other values from -4 to 0 are not taken as node pointers and leave the entry at the end.
        at = static_cast<size_t>(it - kids.begin());
    } else if (static_cast<LONG>(prev) > 0 || static_cast<LONG>(prev) < -4) {
        after(AsNode(m->PrevNode));
    }
    kids.insert(kids.begin() + static_cast<std::ptrdiff_t>(at), node);
    // PlaceTaken relies on this index being set when it raises the mark over the new entry.
    node->index = at;
    PlaceTaken(list, at);
    ShapeChanged(d);
    Record(d, mui::TreeChange{mui::TreeChange::Inserted, node, ParentAsSeen(d, node), static_cast<LONG>(at)});
    EntriesChanged(obj, d);
    Redraw(obj, d);
    return reinterpret_cast<IPTR>(static_cast<MUIS_Listtree_TreeNode*>(node));
}

// Frees a whole subtree, children before their list, and calls the destruct hook once for each
// entry. It does not take the node out of its parent's children; the caller must see to that.
void DeleteNode(TreeData* d, TreeNode* node)
{
    for (TreeNode* child : node->children)
        DeleteNode(d, child);
    if (d->destructHook)
        CallHookPkt(d->destructHook, nullptr, node->tn_User);
    delete node;
}

// Takes an entry and all below it out of the tree and frees them. Null and the root are passed
// over, which lets Remove call it for an empty list or when nothing is active. It does not
// announce the removal itself; Remove does that afterwards.
void RemoveNode(Object* obj, TreeData* d, TreeNode* node)
{
    if (!node || node == &d->root || !node->parent)
        return;
    // Done while the node is still linked, as IsInside climbs the parent pointers and whoever
    // hears of the new active entry may look at the tree.
    if (d->active && IsInside(d->active, node))
        SetActiveNode(obj, d, nullptr);
    // A watching view lets go of the rows below an open list while they
    // are still there to be walked; the removal then takes one row.
    if (d->watched && !d->quiet && (node->tn_Flags & TNF_OPEN) && !node->children.empty()) {
        Record(d, mui::TreeChange{mui::TreeChange::Closed, node, nullptr, 0});
        // Notifies at once so that the watcher can take the Closed change now. If it is not taken,
        // the Removed change recorded below turns into Everything.
        Changed(obj, MUIA_List_Entries);
    }
    TreeNode* parent = node->parent;
    // The place must be found before the erase, as it is both the erase position and the number
    // reported to the watcher.
    size_t at = IndexOf(d, node);
    parent->children.erase(parent->children.begin() + static_cast<std::ptrdiff_t>(at));
    PlacesChangedFrom(parent, at);
    ShapeChanged(d);
    Record(d, mui::TreeChange{mui::TreeChange::Removed, nullptr, ParentAsSeen(d, node), static_cast<LONG>(at)});
    // Comes last, since the parent pointer is still read for the record just above and the kept
    // rows had to be marked old before their nodes go.
    DeleteNode(d, node);
}

IPTR Remove(Object* obj, TreeData* d, MUIP_Listtree_Remove* m)
{
    TreeNode* list = ListNodeArg(d, m->ListNode);
    LONG which = static_cast<LONG>(reinterpret_cast<IPTR>(m->TreeNode));
    if (which == MUIV_Listtree_Remove_TreeNode_All) {
        // From the last, so that no sibling moves up.
        std::vector<TreeNode*> kids = list->children;
        // Walks a copy because RemoveNode erases from list->children. Taken from the back, each
        // erase is at the end, so the numbers of the entries before it stay valid.
        for (auto k = kids.rbegin(); k != kids.rend(); ++k)
            RemoveNode(obj, d, *k);
        // Many single removals are shown as one renewal, even if the watcher took some of them on
        // the way.
        if (!kids.empty())
            Record(d, mui::TreeChange{mui::TreeChange::Everything, nullptr, nullptr, 0});
    } else if (which == MUIV_Listtree_Remove_TreeNode_Active) {
        RemoveNode(obj, d, d->active);
    } else if (which == MUIV_Listtree_Remove_TreeNode_Head) {
        RemoveNode(obj, d, list->children.empty() ? nullptr : list->children.front());
    } else if (which == MUIV_Listtree_Remove_TreeNode_Tail) {
        RemoveNode(obj, d, list->children.empty() ? nullptr : list->children.back());
    } else {
        RemoveNode(obj, d, AsNode(m->TreeNode));
    }
    EntriesChanged(obj, d);
    Redraw(obj, d);
    return 0;
}

// Finds an entry relative to a node or by number. Null comes back for whatever does not exist: a
// number past the end, the sibling before the first, or the parent of a top-level entry.
IPTR GetEntry(TreeData* d, MUIP_Listtree_GetEntry* m)
{
    IPTR nodeArg = reinterpret_cast<IPTR>(m->Node);
    TreeNode* node = nodeArg == 0 ? &d->root
                     : static_cast<LONG>(nodeArg) == MUIV_Listtree_GetEntry_ListNode_Active ? d->active
                                                                                             : AsNode(m->Node);
    LONG pos = static_cast<LONG>(m->Position);
    // Answered before the node is looked at, so it works whatever node was given.
    if (pos == MUIV_Listtree_GetEntry_Position_Active)
        return reinterpret_cast<IPTR>(static_cast<MUIS_Listtree_TreeNode*>(d->active));
    if (!node)
        return 0;
    auto result = [](TreeNode* n) { return reinterpret_cast<IPTR>(n ? static_cast<MUIS_Listtree_TreeNode*>(n) : nullptr); };
    if (pos == MUIV_Listtree_GetEntry_Position_Parent)
        return result(node->parent == &d->root ? nullptr : node->parent);
    if (pos == MUIV_Listtree_GetEntry_Position_Next || pos == MUIV_Listtree_GetEntry_Position_Previous) {
        // The root has no siblings.
        if (!node->parent)
            return 0;
        auto& sib = node->parent->children;
        size_t at = IndexOf(d, node);
        if (pos == MUIV_Listtree_GetEntry_Position_Next)
            return result(at + 1 < sib.size() ? sib[at + 1] : nullptr);
        return result(at > 0 && at < sib.size() ? sib[at - 1] : nullptr);
    }
    // One level by number: straight from the children, so that a walk over
    // a long list costs its length, not its square.
    if ((m->Flags & MUIV_Listtree_GetEntry_Flags_SameLevel) && !(m->Flags & MUIV_Listtree_GetEntry_Flags_Visible) &&
        pos >= 0)
        return result(pos < static_cast<LONG>(node->children.size()) ? node->children[pos] : nullptr);
    // The shown rows by number, as clicks and drags count them, are kept.
    if ((m->Flags & MUIV_Listtree_GetEntry_Flags_Visible) && node == &d->root && pos >= 0) {
        const std::vector<TreeNode*>& rows = ShownRows(d);
        return result(pos < static_cast<LONG>(rows.size()) ? rows[pos] : nullptr);
    }
    // The general way builds the list of entries for each call. Without flags, entries in closed
    // lists count too: for A holding A1 and A2, followed by B, position 2 is A2, while with
    // SameLevel position 1 is B. If both flags are set, Visible decides.
    std::vector<TreeNode*> entries;
    if (m->Flags & MUIV_Listtree_GetEntry_Flags_Visible)
        VisibleRows(node, entries);
    else
        AllBelow(node, entries, (m->Flags & MUIV_Listtree_GetEntry_Flags_SameLevel) != 0);
    if (pos == MUIV_Listtree_GetEntry_Position_Head)
        return result(entries.empty() ? nullptr : entries.front());
    if (pos == MUIV_Listtree_GetEntry_Position_Tail)
        return result(entries.empty() ? nullptr : entries.back());
    return result(pos >= 0 && pos < static_cast<LONG>(entries.size()) ? entries[pos] : nullptr);
}

// Collects the lists meant, then changes them one by one and notifies once at the end. Entries
// that are not lists are passed over.
IPTR OpenClose(Object* obj, TreeData* d, APTR listArg, APTR nodeArg, bool open)
{
    TreeNode* list = ListNodeArg(d, listArg);
    LONG which = static_cast<LONG>(reinterpret_cast<IPTR>(nodeArg));
    std::vector<TreeNode*> targets;
    if (which == MUIV_Listtree_Open_TreeNode_All)
        AllBelow(list, targets, false);
    else if (which == MUIV_Listtree_Open_TreeNode_Active)
        targets.push_back(d->active);
    else if (which == MUIV_Listtree_Open_TreeNode_Head)
        targets.push_back(list->children.empty() ? nullptr : list->children.front());
    else if (which == MUIV_Listtree_Open_TreeNode_Tail)
        targets.push_back(list->children.empty() ? nullptr : list->children.back());
    else
        targets.push_back(AsNode(nodeArg));
    bool changed = false;
    for (TreeNode* n : targets) {
        if (!n || !(n->tn_Flags & TNF_LIST))
            continue;
        if (open) {
            // An entry opens with the lists it lies in, so that it can be seen.
            TreeNode* outermost = nullptr;
            for (TreeNode* p = n; p && p != &d->root; p = p->parent) {
                if (!(p->tn_Flags & TNF_OPEN))
                    outermost = p;
                // The walk goes up to the top level even if n itself was already open, since a
                // list around it may be closed.
                p->tn_Flags |= TNF_OPEN;
            }
            // Set if at least one list on the way up was closed; otherwise nothing changed and
            // nothing is recorded.
            if (outermost) {
                changed = true;
                Record(d, mui::TreeChange{mui::TreeChange::Opened, n, nullptr, 0});
            }
        } else if (n->tn_Flags & TNF_OPEN) {
            // Only this list closes. Lists inside it keep their open flag, so they show their rows
            // again when it is reopened.
            n->tn_Flags &= static_cast<UWORD>(~TNF_OPEN);
            changed = true;
            Record(d, mui::TreeChange{mui::TreeChange::Closed, n, nullptr, 0});
        }
    }
    if (changed) {
        ShapeChanged(d);
        EntriesChanged(obj, d);
    }
    Redraw(obj, d);
    return 0;
}

// Finds the row under a point. Outside the inner box, on the title line or below the last row, the
// result keeps the "none" values set first, with a null node and entry -1.
IPTR TestPos(Object* obj, TreeData* d, MUIP_Listtree_TestPos* m)
{
    auto* res = static_cast<MUIS_Listtree_TestPos_Result*>(m->Result);
    if (!res)
        return 0;
    *res = MUIS_Listtree_TestPos_Result{nullptr, MUIV_Listtree_TestPos_Result_None, -1, 0};
    int x = static_cast<int>(static_cast<LONG>(m->X)), y = static_cast<int>(static_cast<LONG>(m->Y));
    if (x < _mleft(obj) || x > _mright(obj) || y < _mtop(obj) || y > _mbottom(obj))
        return 0;
    int top = _mtop(obj) + (d->title ? kLineHeight : 0);
    if (y < top)
        return 0;
    const std::vector<TreeNode*>& rows = ShownRows(d);
    // With top 100, y 137 and first 5, the point is 37 pixels down: 37 / 16 is 2, so this is row
    // 7. The remainder of 5 falls in the middle part and gives Onto.
    LONG row = (y - top) / kLineHeight + d->first;
    if (row >= static_cast<LONG>(rows.size()))
        return 0;
    int within = (y - top) % kLineHeight;
    res->tpr_TreeNode = rows[row];
    res->tpr_ListEntry = row;
    // In a row of 16 pixels, 0 to 3 is Above, 4 to 11 is Onto and 12 to 15 is Below.
    res->tpr_Flags = within < kLineHeight / 4 ? MUIV_Listtree_TestPos_Result_Above
                     : within >= kLineHeight * 3 / 4 ? MUIV_Listtree_TestPos_Result_Below
                                                     : MUIV_Listtree_TestPos_Result_Onto;
    return 0;
}

// Gives the first entry with exactly this name, depth first, also inside closed lists. Upper and
// lower case differ, and a null name finds nothing.
IPTR FindName(TreeData* d, MUIP_Listtree_FindName* m)
{
    TreeNode* list = ListNodeArg(d, m->ListNode);
    std::vector<TreeNode*> all;
    AllBelow(list, all, (m->Flags & MUIV_Listtree_GetEntry_Flags_SameLevel) != 0);
    for (TreeNode* n : all) {
        if (m->Name && n->name == m->Name)
            return reinterpret_cast<IPTR>(static_cast<MUIS_Listtree_TreeNode*>(n));
    }
    return 0;
}

// Takes one attribute, both at creation and on OM_SET, and tells the caller whether it changed.
// Attributes not handled here come back as NotMine.
TagResult TreeTag(Object* obj, TreeData* d, TagItem* tag)
{
    switch (tag->ti_Tag) {
    case MUIA_Listtree_Active: {
        TreeNode* node = tag->ti_Data ? AsNode(reinterpret_cast<APTR>(tag->ti_Data)) : nullptr;
        // Setting the same entry again ends here, without a notification or a redraw.
        if (node == d->active)
            return TagResult::Unchanged;
        d->active = node;
        Changed(obj, MUIA_Listtree_Active);
        Redraw(obj, d);
        return TagResult::Changed;
    }
    case MUIA_Listtree_Quiet:
    case MUIA_List_Quiet: {
        bool wasQuiet = d->quiet;
        // Must be set before the calls below, because Redraw does nothing while quiet is true.
        d->quiet = tag->ti_Data != 0;
        if (wasQuiet && !d->quiet)
            Changed(obj, MUIA_List_Entries);
        Redraw(obj, d);
        return TagResult::Changed;
    }
    case MUIA_List_First: {
        // Negative values become 0, which keeps the row number worked out in TestPos from going
        // below 0.
        LONG v = std::max<LONG>(0, static_cast<LONG>(tag->ti_Data));
        if (v == d->first)
            return TagResult::Unchanged;
        d->first = v;
        Redraw(obj, d);
        return TagResult::Changed;
    }
    case MUIA_Listtree_DisplayHook: d->displayHook = reinterpret_cast<Hook*>(tag->ti_Data); return TagResult::Changed;
    // Entries already in the tree keep their tn_User; only later inserts go through the new hook.
    case MUIA_Listtree_ConstructHook: d->constructHook = reinterpret_cast<Hook*>(tag->ti_Data); return TagResult::Changed;
    case MUIA_Listtree_DestructHook: d->destructHook = reinterpret_cast<Hook*>(tag->ti_Data); return TagResult::Changed;
    case MUIA_Listtree_Title:
    case MUIA_List_Title: d->title = tag->ti_Data != 0; return TagResult::Changed;
    case MUIA_Listtree_Format:
    case MUIA_List_Format: d->format = TextOf(tag->ti_Data); return TagResult::Changed;
    case MUIA_Listtree_DragDropSort: d->dragDropSort = tag->ti_Data != 0; return TagResult::Changed;
    default: return TagResult::NotMine;
    }
}

IPTR TreeGet(IClass* cl, Object* obj, opGet* msg)
{
    TreeData* d = Data<TreeData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    case MUIA_Listtree_Active: *store = reinterpret_cast<IPTR>(d->active ? static_cast<MUIS_Listtree_TreeNode*>(d->active) : nullptr); return TRUE;
    case MUIA_Listtree_Quiet:
    case MUIA_List_Quiet: *store = d->quiet; return TRUE;
    case MUIA_List_First: *store = static_cast<IPTR>(d->first); return TRUE;
    case MUIA_Listtree_Title:
    case MUIA_List_Title: *store = d->title; return TRUE;
    case MUIA_Listtree_Format:
    // Points into the object's own string, so it holds only until the format is set again or the
    // object is disposed of.
    case MUIA_List_Format: *store = reinterpret_cast<IPTR>(d->format.c_str()); return TRUE;
    // Whole rows that fit below the title: a height of 100 with a title leaves 84, which gives 5.
    // A box too low for the title gives 0, not a negative count.
    case MUIA_List_Visible: *store = static_cast<IPTR>(std::max(0, (static_cast<int>(obj->o_Area->mad_Box.Height) - (d->title ? kLineHeight : 0)) / kLineHeight)); return TRUE;
    case MUIA_List_Entries: {
        // Counts the rows shown, so entries inside closed lists are left out.
        const std::vector<TreeNode*>& rows = ShownRows(d);
        *store = rows.size();
        return TRUE;
    }
    case MUIA_Listtree_LineHeight:
    case MUIA_List_LineHeight: *store = kLineHeight; return TRUE;
    // Widened with its sign, so that -1 is still -1 for the reader.
    case MUIA_List_DropMark: *store = static_cast<IPTR>(static_cast<intptr_t>(d->dropEntry)); return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// A press of the select button makes the entry under the pointer active. A press on the title or
// below the last row leaves the active entry as it is.
IPTR TreeClick(Object* obj, TreeData* d, IntuiMessage* m)
{
    if (m->Class != IDCMP_MOUSEBUTTONS || m->Code != SELECTDOWN || AreaOf(obj)->disabled)
        return 0;
    MUIS_Listtree_TestPos_Result res{};
    MUIP_Listtree_TestPos test{MUIM_Listtree_TestPos, static_cast<IPTR>(m->MouseX), static_cast<IPTR>(m->MouseY), &res};
    TestPos(obj, d, &test);
    if (res.tpr_TreeNode)
        SetActiveNode(obj, d, AsNode(res.tpr_TreeNode));
    return 0;
}

IPTR TreeDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        opSet* m = reinterpret_cast<opSet*>(msg);
        // The default frame stands before the caller's tags, which are chained on by TAG_MORE and
        // so are read after it.
        TagItem defaults[] = {{MUIA_Frame, static_cast<IPTR>(MUIV_Frame_InputList)},
                              {TAG_MORE, reinterpret_cast<IPTR>(m->ops_AttrList)}};
        opSet withDefaults{OM_NEW, defaults, nullptr};
        Object* created = reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(&withDefaults)));
        if (!created)
            return 0;
        TreeData* d = Construct<TreeData>(cl, created);
        // The superclass has to make the object first, as TreeData lies in its instance data. The
        // root is marked as an open list before the tags are applied.
        d->root.tn_Flags = TNF_LIST | TNF_OPEN;
        TagItem* state = m->ops_AttrList;
        while (TagItem* tag = NextTagItem(&state))
            TreeTag(created, d, tag);
        MUI_RequestIDCMP(created, IDCMP_MOUSEBUTTONS);
        return reinterpret_cast<IPTR>(created);
    }
    case OM_DISPOSE: {
        TreeData* d = Data<TreeData>(cl, obj);
        // Uses DeleteNode directly, so that the destruct hook runs for each entry but nobody is
        // notified of an object about to go.
        for (TreeNode* child : d->root.children)
            DeleteNode(d, child);
        d->root.children.clear();
        // After the entries, which need the hook kept in TreeData, and before the superclass call
        // that disposes of the object holding it.
        Destroy<TreeData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    }
    case OM_SET: {
        TreeData* d = Data<TreeData>(cl, obj);
        return WalkSet(cl, obj, reinterpret_cast<opSet*>(msg), [&](TagItem* t) { return TreeTag(obj, d, t); });
    }
    case OM_GET: return TreeGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case MUIM_Listtree_Insert: return Insert(obj, Data<TreeData>(cl, obj), reinterpret_cast<MUIP_Listtree_Insert*>(msg));
    case MUIM_Listtree_Remove: return Remove(obj, Data<TreeData>(cl, obj), reinterpret_cast<MUIP_Listtree_Remove*>(msg));
    case MUIM_Listtree_GetEntry: return GetEntry(Data<TreeData>(cl, obj), reinterpret_cast<MUIP_Listtree_GetEntry*>(msg));
    case MUIM_Listtree_Open: {
        auto* m = reinterpret_cast<MUIP_Listtree_Open*>(msg);
        return OpenClose(obj, Data<TreeData>(cl, obj), m->ListNode, m->TreeNode, true);
    }
    case MUIM_Listtree_Close: {
        auto* m = reinterpret_cast<MUIP_Listtree_Close*>(msg);
        return OpenClose(obj, Data<TreeData>(cl, obj), m->ListNode, m->TreeNode, false);
    }
    case MUIM_Listtree_TestPos: return TestPos(obj, Data<TreeData>(cl, obj), reinterpret_cast<MUIP_Listtree_TestPos*>(msg));
    case MUIM_Listtree_FindName: return FindName(Data<TreeData>(cl, obj), reinterpret_cast<MUIP_Listtree_FindName*>(msg));
    case MUIM_Listtree_Rename: {
        auto* m = reinterpret_cast<MUIP_Listtree_Rename*>(msg);
        if (TreeNode* n = AsNode(m->TreeNode)) {
            n->name = m->NewName ? m->NewName : "";
            // The new text may lie in another buffer, so the public pointer is renewed.
            n->tn_Name = n->name.data();
        }
        return reinterpret_cast<IPTR>(m->TreeNode);
    }
    case MUIM_Listtree_GetNr: {
        TreeData* d = Data<TreeData>(cl, obj);
        const std::vector<TreeNode*>& rows = ShownRows(d);
        auto it = std::find(rows.begin(), rows.end(), AsNode(reinterpret_cast<MUIP_Listtree_GetNr*>(msg)->TreeNode));
        // An entry inside a closed list has no row and gives -1, as does a node not in the tree.
        return it == rows.end() ? static_cast<IPTR>(-1) : static_cast<IPTR>(it - rows.begin());
    }
    case MUIM_Listtree_SetDropMark: {
        auto* m = reinterpret_cast<MUIP_Listtree_SetDropMark*>(msg);
        TreeData* d = Data<TreeData>(cl, obj);
        d->dropEntry = static_cast<LONG>(m->Entry);
        d->dropValues = static_cast<LONG>(m->Values);
        Changed(obj, MUIA_List_DropMark);
        return 0;
    }
    case MUIM_HandleInput: return TreeClick(obj, Data<TreeData>(cl, obj), reinterpret_cast<MUIP_HandleInput*>(msg)->imsg);
    case MUIM_DragQuery:
        // Only a drag that began in this same tree is taken, and only while sorting by drag is on.
        return reinterpret_cast<MUIP_DragQuery*>(msg)->obj == obj && Data<TreeData>(cl, obj)->dragDropSort
                   ? MUIV_DragQuery_Accept
                   : MUIV_DragQuery_Refuse;
    case MUIM_AskMinMax: {
        DoSuperMethodA(cl, obj, msg);
        MUI_MinMax* mm = reinterpret_cast<MUIP_AskMinMax*>(msg)->MinMaxInfo;
        // Adds to what the superclass has just filled in. In height that is 2 rows (32 pixels) at
        // least and 8 rows (128) by default.
        mm->MinWidth += 80;
        mm->DefWidth += 160;
        mm->MaxWidth += MUI_MAXMAX;
        mm->MinHeight += kLineHeight * 2;
        mm->DefHeight += kLineHeight * 8;
        mm->MaxHeight += MUI_MAXMAX;
        return 0;
    }
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {

// The column texts of a shown row. A negative row asks for the title by passing a null node on,
// and a row past the end gives no texts at all.
std::vector<std::string> TreeRowTexts(Object* tree, LONG row)
{
    if (!internal::IsA(tree, internal::ListtreeClass()))
        return {};
    TreeNode* node = nullptr;
    if (row >= 0) {
        const std::vector<TreeNode*>& rows = ShownRows(TreeOf(tree));
        if (row >= static_cast<LONG>(rows.size()))
            return {};
        node = rows[row];
    }
    return TreeEntryTexts(tree, node ? static_cast<MUIS_Listtree_TreeNode*>(node) : nullptr);
}

namespace {

// Gives the data of any Listtree, whether or not its changes are being watched, and null for a
// null or different object. The functions below use it as their check on the tree they are given.
TreeData* WatchedTree(Object* tree)
{
    return tree && internal::IsA(tree, internal::ListtreeClass()) ? TreeOf(tree) : nullptr;
}

// The counterpart of ParentAsSeen: null from outside means the top level.
TreeNode* ListOrRoot(TreeData* d, APTR list)
{
    return list ? AsNode(list) : &d->root;
}

} // namespace

LONG TreeChildCount(Object* tree, APTR list)
{
    TreeData* d = WatchedTree(tree);
    return d ? static_cast<LONG>(ListOrRoot(d, list)->children.size()) : 0;
}

APTR TreeChildAt(Object* tree, APTR list, LONG index)
{
    TreeData* d = WatchedTree(tree);
    if (!d || index < 0)
        return nullptr;
    auto& kids = ListOrRoot(d, list)->children;
    return index < static_cast<LONG>(kids.size()) ? static_cast<MUIS_Listtree_TreeNode*>(kids[index]) : nullptr;
}

APTR TreeParentOf(Object* tree, APTR node)
{
    TreeData* d = WatchedTree(tree);
    return d && node ? static_cast<APTR>(ParentAsSeen(d, AsNode(node))) : nullptr;
}

// A result of 0 may mean the first place, but is also given for a null node or an object that is
// not a tree.
LONG TreeIndexOf(Object* tree, APTR node)
{
    TreeData* d = WatchedTree(tree);
    return d && node ? static_cast<LONG>(IndexOf(d, AsNode(node))) : 0;
}

std::vector<std::string> TreeEntryTexts(Object* tree, APTR node)
{
    std::vector<std::string> texts;
    TreeData* d = WatchedTree(tree);
    if (!d)
        return texts;
    // Room for 16 columns, all null at first, so a column the hook leaves alone becomes an empty
    // text.
    STRPTR columns[16] = {};
    if (d->displayHook)
        CallHookPkt(d->displayHook, columns, node);
    else if (node)
        columns[0] = AsNode(node)->tn_Name;
    // One column more than there are commas: two commas make three columns, and an empty format
    // makes one. Anything beyond 16 is cut off below.
    size_t count = 1 + std::count(d->format.begin(), d->format.end(), ',');
    for (size_t i = 0; i < std::min<size_t>(count, 16); ++i)
        texts.emplace_back(columns[i] ? columns[i] : "");
    return texts;
}

void WatchTreeChanges(Object* tree, bool watch)
{
    if (TreeData* d = WatchedTree(tree)) {
        d->watched = watch;
        // Starting or stopping drops what was waiting, so a new watcher begins with None and has
        // to read the present tree for itself.
        d->change = TreeChange{};
    }
}

// Hands over the waiting change and clears it, which makes room for the next single one. If it is
// not called between two changes, the second turns the record into Everything.
TreeChange TakeTreeChange(Object* tree)
{
    TreeData* d = WatchedTree(tree);
    if (!d)
        return TreeChange{};
    TreeChange change = d->change;
    d->change = TreeChange{};
    return change;
}

ULONG TreeEntriesVisited(Object* tree)
{
    TreeData* d = WatchedTree(tree);
    return d ? d->visits : 0;
}

namespace internal {

IClass* ListtreeClass()
{
    // Made on the first call and shared by all later ones. The instance size must be that of
    // TreeData, which OM_NEW constructs inside the object.
    static IClass* cl = MakeBuiltinClass(MUIC_Listtree, AreaClass(), sizeof(TreeData), TreeDispatcher);
    return cl;
}

} // namespace internal
} // namespace mui
