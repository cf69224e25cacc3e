// Group.mui: holds children in rows, columns, a grid or pages, lays them out
// from their min/max sizes and weights, and passes the program's own
// attributes down to them.
#include "platform/GroupClass.h"

#include "platform/MuiInternal.h"

#include <algorithm>
#include <climits>

using namespace mui::internal;

namespace {

// Sizes are summed as int but stored in WORD fields. This limit keeps a clamped sum within 16
// bits, and Clamp also raises negative sums to 0.
constexpr int kMaxSize = 30000;

// What a child, or a whole row or column, asks for along one direction. Width and height go
// through the same code in this form.
struct Axis {
    int min = 0, def = 0, max = 0, weight = 100;
};

int Clamp(int v)
{
    return std::clamp(v, 0, kMaxSize);
}

// Sizes along one axis: everyone starts at the minimum and the rest of the
// space goes out by weight, up to each maximum.
std::vector<int> Distribute(int avail, const std::vector<Axis>& items)
{
    // With 100 pixels and two items of minimum 10 and weights 100 and 300, 80 are left over; they
    // split 20 to 60, giving 30 and 70. When the space is less than the minimums, the loop does
    // not run and the sizes together exceed avail.
    std::vector<int> sizes;
    int used = 0;
    for (const Axis& a : items) {
        sizes.push_back(a.min);
        used += a.min;
    }
    int extra = avail - used;
    while (extra > 0) {
        // The weights are added up anew each round, because items that reached their maximum drop
        // out. With 80 to share between equal weights, where the first can grow by only 10, round
        // one hands out 10 and 40 and round two gives the remaining 30 to the second.
        long totalWeight = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].weight > 0 && sizes[i] < items[i].max)
                totalWeight += items[i].weight;
        }
        // Everyone is full or weightless; the rest of the space stays unused.
        if (totalWeight == 0)
            break;
        int given = 0;
        for (size_t i = 0; i < items.size() && given < extra; ++i) {
            if (items[i].weight <= 0 || sizes[i] >= items[i].max)
                continue;
            int share = static_cast<int>(static_cast<long>(extra) * items[i].weight / totalWeight);
            // A small remainder can round every share down to 0, so each taker gets at least one
            // pixel. The line below then keeps it within the item's maximum and the space left:
            // one spare pixel between two equal items goes to the first.
            share = std::max(share, 1);
            share = std::min({share, items[i].max - sizes[i], extra - given});
            sizes[i] += share;
            given += share;
        }
        if (given == 0)
            break;
        extra -= given;
    }
    return sizes;
}

// Keeps the family order, which decides the position in a line or grid. AxisOf uses the area data
// without a check, so only objects that have it may be in the result.
std::vector<Object*> LayoutChildren(Object* group)
{
    std::vector<Object*> result;
    for (Object* c = FirstChild(group); c; c = NextSibling(c)) {
        if (TakesPartInLayout(c))
            result.push_back(c);
    }
    return result;
}

// The index counts every child, hidden ones included, just as ResolvePage does. Null when no child
// has that index.
Object* ActivePageChild(Object* group, GroupData* g)
{
    LONG index = 0;
    for (Object* c = FirstChild(group); c; c = NextSibling(c), ++index) {
        if (index == g->activePage)
            return c;
    }
    return nullptr;
}

// Decides which children GroupShow shows. Outside page mode only the child's own showMe counts; in
// page mode it must also be the active page.
bool ChildVisible(Object* group, GroupData* g, Object* child)
{
    AreaData* a = AreaOf(child);
    if (!a || !a->showMe)
        return false;
    return !g->pageMode || ActivePageChild(group, g) == child;
}

// Columns win when both are set. The other count is rounded up: 7 children in 3 columns need 3
// rows, and 7 children in 2 rows need 4 columns.
void GridShape(const GroupData* g, size_t count, int& cols, int& rows)
{
    if (g->columns > 0) {
        cols = g->columns;
        rows = static_cast<int>((count + cols - 1) / cols);
    } else {
        rows = std::max<LONG>(g->rows, 1);
        cols = static_cast<int>((count + rows - 1) / rows);
    }
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
}

// One child's sizes along an axis. A child without weight along it is
// never given more than its default there, so it must not promise more to
// its group either: otherwise a row of fixed-height widgets beside a
// horizontal spacer would claim, and get, all the height there is.
Axis AxisOf(Object* k, bool width)
{
    const MUI_MinMax& mm = AreaOf(k)->minmax;
    AreaData* a = AreaOf(k);
    Axis axis = width ? Axis{mm.MinWidth, mm.DefWidth, mm.MaxWidth, a->weightH}
                      : Axis{mm.MinHeight, mm.DefHeight, mm.MaxHeight, a->weightV};
    // A weightless child with minimum 20, default 24 and maximum 1000 reports 24 as its maximum.
    if (axis.weight <= 0)
        axis.max = std::max(axis.min, axis.def);
    return axis;
}

// A row or column must hold its most demanding child, so each value is the largest one met.
// Children that cannot grow that far are centred later by PlaceInCell.
void Widen(Axis& cell, const Axis& item)
{
    cell.min = std::max(cell.min, item.min);
    cell.def = std::max(cell.def, item.def);
    cell.max = std::max(cell.max, item.max);
    cell.weight = std::max(cell.weight, item.weight);
}

void GridAxes(const GroupData* g, const std::vector<Object*>& kids, std::vector<Axis>& colAxes, std::vector<Axis>& rowAxes)
{
    int cols = 1, rows = 1;
    GridShape(g, kids.size(), cols, rows);
    // The cells start from zero, weight included: the usual weight of 100 would outdo any smaller
    // weight of the children, and a column of weightless children would stretch.
    colAxes.assign(cols, Axis{0, 0, 0, 0});
    rowAxes.assign(rows, Axis{0, 0, 0, 0});
    for (size_t i = 0; i < kids.size(); ++i) {
        // Cells fill row by row in both grid forms. With 3 columns, the child at index 4 lands in
        // column 1 of row 1, counted from 0.
        Widen(colAxes[i % cols], AxisOf(kids[i], true));
        Widen(rowAxes[i / cols], AxisOf(kids[i], false));
    }
}

// Adds to the values already there instead of replacing them, since the superclass and the
// reserves have put their share in before. Two items of minimum 10 and 20 with spacing 4, on top
// of 6, make 40.
void AddAxisSum(const std::vector<Axis>& axes, int spacing, WORD& mn, WORD& df, WORD& mx)
{
    int smin = 0, sdef = 0, smax = 0;
    for (const Axis& a : axes) {
        smin += a.min;
        sdef += a.def;
        smax += a.max;
    }
    // There is one gap fewer than there are items, and none for an empty list.
    int gaps = axes.empty() ? 0 : spacing * static_cast<int>(axes.size() - 1);
    mn = static_cast<WORD>(Clamp(mn + smin + gaps));
    df = static_cast<WORD>(Clamp(df + sdef + gaps));
    mx = static_cast<WORD>(Clamp(mx + smax + gaps));
}

// Used across a line and for pages, where the children share the same space: the largest one
// decides and no spacing is added.
void AddAxisMax(const std::vector<Object*>& kids, bool width, WORD& mn, WORD& df, WORD& mx)
{
    Axis across{0, 0, 0, 0};
    for (Object* k : kids)
        Widen(across, AxisOf(k, width));
    mn = static_cast<WORD>(Clamp(mn + across.min));
    df = static_cast<WORD>(Clamp(df + across.def));
    mx = static_cast<WORD>(Clamp(mx + across.max));
}

IPTR GroupAskMinMax(IClass* cl, Object* obj, MUIP_AskMinMax* msg)
{
    // The superclass goes first, because everything below adds to the sizes it leaves in
    // MinMaxInfo.
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    GroupData* g = Data<GroupData>(cl, obj);
    MUI_MinMax* mm = msg->MinMaxInfo;
    std::vector<Object*> kids;
    for (Object* c = FirstChild(obj); c; c = NextSibling(c)) {
        if (!AreaOf(c))
            continue;
        // Measuring comes before any use of AxisOf, which reads the stored sizes. Area children
        // that take no part in the layout are measured too.
        MeasureObject(c);
        if (TakesPartInLayout(c))
            kids.push_back(c);
    }
    // GroupLayoutChildren takes the same reserves off the box again; the two places must agree.
    const int aboveBelow = g->topReserve + g->bottomReserve;
    mm->MinHeight += aboveBelow;
    mm->DefHeight += aboveBelow;
    mm->MaxHeight += aboveBelow;
    mm->MinWidth += g->rightReserve;
    mm->DefWidth += g->rightReserve;
    mm->MaxWidth += g->rightReserve;
    // The children of a virtual group scroll, so their sizes do not force its own: it asks for a
    // small minimum and a moderate default. The exception is fitsWidth, where the widest child
    // sets the minimum and default width.
    if (g->isVirtual) {
        if (g->fitsWidth) {
            AddAxisMax(kids, true, mm->MinWidth, mm->DefWidth, mm->MaxWidth);
        } else {
            mm->MinWidth += 20;
            mm->DefWidth += 100;
        }
        mm->MinHeight += 20;
        mm->DefHeight += 100;
        // Replaces the sums above, so the group may grow even when its children may not.
        mm->MaxWidth = MUI_MAXMAX;
        mm->MaxHeight = MUI_MAXMAX;
        return 0;
    }
    // An empty group may stretch both ways and so works as a spacer. The clamp matters because the
    // superclass's share is added to a value that is already large.
    if (kids.empty()) {
        mm->MaxWidth = static_cast<WORD>(Clamp(mm->MaxWidth + MUI_MAXMAX));
        mm->MaxHeight = static_cast<WORD>(Clamp(mm->MaxHeight + MUI_MAXMAX));
        return 0;
    }
    // The order of these cases must match GroupLayoutChildren: virtual, pages, grid, line. Since
    // the largest page sets the size, turning a page needs no new measuring.
    if (g->pageMode) {
        AddAxisMax(kids, true, mm->MinWidth, mm->DefWidth, mm->MaxWidth);
        AddAxisMax(kids, false, mm->MinHeight, mm->DefHeight, mm->MaxHeight);
    } else if (g->columns > 0 || g->rows > 0) {
        std::vector<Axis> cols, rows;
        GridAxes(g, kids, cols, rows);
        AddAxisSum(cols, g->hspacing, mm->MinWidth, mm->DefWidth, mm->MaxWidth);
        AddAxisSum(rows, g->vspacing, mm->MinHeight, mm->DefHeight, mm->MaxHeight);
    } else {
        std::vector<Axis> along;
        for (Object* k : kids)
            along.push_back(AxisOf(k, g->horiz));
        // Along the line the sizes add up with their gaps; across it the largest child decides.
        if (g->horiz) {
            AddAxisSum(along, g->hspacing, mm->MinWidth, mm->DefWidth, mm->MaxWidth);
            AddAxisMax(kids, false, mm->MinHeight, mm->DefHeight, mm->MaxHeight);
        } else {
            AddAxisSum(along, g->vspacing, mm->MinHeight, mm->DefHeight, mm->MaxHeight);
            AddAxisMax(kids, true, mm->MinWidth, mm->DefWidth, mm->MaxWidth);
        }
    }
    return 0;
}

// Places a child inside a cell: as large as it may be, centred.
void PlaceInCell(Object* child, int x, int y, int w, int h)
{
    const MUI_MinMax& mm = AreaOf(child)->minmax;
    // A child limited to 60 in a cell of 100 gets 60 and starts 20 pixels in. In a cell below its
    // minimum it keeps the minimum, starts at the cell's edge and runs over the far side. The
    // clamp requires that the minimum not exceed the maximum.
    int cw = std::clamp(w, static_cast<int>(mm.MinWidth), static_cast<int>(mm.MaxWidth));
    int ch = std::clamp(h, static_cast<int>(mm.MinHeight), static_cast<int>(mm.MaxHeight));
    cw = std::min(cw, std::max(w, static_cast<int>(mm.MinWidth)));
    ch = std::min(ch, std::max(h, static_cast<int>(mm.MinHeight)));
    IBox box{static_cast<WORD>(x + std::max(0, (w - cw) / 2)), static_cast<WORD>(y + std::max(0, (h - ch) / 2)),
             static_cast<WORD>(cw), static_cast<WORD>(ch)};
    LayoutObject(child, box);
}

// Expects at least one child, which GroupLayoutChildren ensures by returning early.
void LayoutLine(GroupData* g, const std::vector<Object*>& kids, int x, int y, int w, int h)
{
    std::vector<Axis> along;
    for (Object* k : kids)
        along.push_back(AxisOf(k, g->horiz));
    int spacing = g->horiz ? g->hspacing : g->vspacing;
    int gaps = spacing * static_cast<int>(kids.size() - 1);
    // The gaps come off before the space is shared and return as steps of pos. Two equal children
    // with room to grow, in a width of 100 with spacing 4, share 96: each gets 48 and the second
    // starts at x + 52.
    std::vector<int> sizes = Distribute((g->horiz ? w : h) - gaps, along);
    int pos = g->horiz ? x : y;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (g->horiz)
            PlaceInCell(kids[i], pos, y, sizes[i], h);
        else
            PlaceInCell(kids[i], x, pos, w, sizes[i]);
        pos += sizes[i] + spacing;
    }
}

void LayoutGrid(GroupData* g, const std::vector<Object*>& kids, int x, int y, int w, int h)
{
    std::vector<Axis> cols, rows;
    // The same axes as in GroupAskMinMax, so a group given at least its minimum has room for every
    // row and column.
    GridAxes(g, kids, cols, rows);
    std::vector<int> widths = Distribute(w - g->hspacing * static_cast<int>(cols.size() - 1), cols);
    std::vector<int> heights = Distribute(h - g->vspacing * static_cast<int>(rows.size() - 1), rows);
    std::vector<int> xs(cols.size()), ys(rows.size());
    // Running sums turn sizes into start positions: widths 30 and 50 with spacing 4 from x = 10
    // start at 10 and 44.
    for (size_t c = 0, px = x; c < cols.size(); ++c) {
        xs[c] = static_cast<int>(px);
        px += widths[c] + g->hspacing;
    }
    for (size_t r = 0, py = y; r < rows.size(); ++r) {
        ys[r] = static_cast<int>(py);
        py += heights[r] + g->vspacing;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        size_t c = i % cols.size(), r = i / cols.size();
        PlaceInCell(kids[i], xs[c], ys[r], widths[c], heights[r]);
    }
}

// Children scroll under the group at their default height; across they fill
// at least what is visible, as far as they may grow, so that rows of
// buttons and sliders are not left at their narrowest in a wide group. A
// group never scrolled sideways gives them just the visible width.
void LayoutVirtual(GroupData* g, const std::vector<Object*>& kids, int x, int y, int visibleWidth)
{
    // The scroll offset moves the children the opposite way: with y at 20 and virtTop at 50 the
    // first child starts at -30.
    int pos = y - g->virtTop;
    for (Object* k : kids) {
        const MUI_MinMax& mm = AreaOf(k)->minmax;
        // Without fitsWidth the default width is the floor, so a child of default 200 stays 200 in
        // a view of 150 and can be scrolled to; one of default 80 and maximum 300 is widened to
        // 150. With fitsWidth only the minimum can push a child past the view. The inner max keeps
        // the clamp's bounds in order.
        int width = g->fitsWidth ? std::clamp<int>(visibleWidth, mm.MinWidth, std::max(mm.MinWidth, mm.MaxWidth))
                                 : std::max<int>(mm.DefWidth, std::min<int>(visibleWidth, mm.MaxWidth));
        IBox box{static_cast<WORD>(x - g->virtLeft), static_cast<WORD>(pos), static_cast<WORD>(width), mm.DefHeight};
        LayoutObject(k, box);
        pos += mm.DefHeight + g->vspacing;
    }
}

// Each child leaves the family before it is disposed of, so the group holds no link to an object
// that is going away.
IPTR DisposeChildren(Object* obj)
{
    for (Object* child : Children(obj)) {
        FamilyUnlink(child);
        DisposeObject(child);
    }
    return 0;
}

// Brings a child that joins or leaves a group on an open window in line.
void DetachChild(Object* obj, Object* child)
{
    AreaData* a = AreaOf(child);
    // Undoes things in the reverse order of their making: hide, clean up, make the window forget
    // the child, and only then unlink. The flags tell which steps the child went through, so one
    // that was never set up gets neither method.
    if (a && (a->area.mad_Flags & MADF_SHOWN))
        DoMethod(child, MUIM_Hide);
    if (a && (a->area.mad_Flags & MADF_SETUP))
        DoMethod(child, MUIM_Cleanup);
    WindowForgetObject(MUI_WindowOf(obj), child);
    FamilyUnlink(child);
}

// Does nothing while the group is not set up, so a tree can be built or changed without a window.
void MembersChanged(Object* obj)
{
    AreaData* a = AreaOf(obj);
    if (a && (a->area.mad_Flags & MADF_SETUP))
        WindowRelayout(MUI_WindowOf(obj));
}

// The pages of a page group (a register's too) share its size and box; a
// group of another kind is laid out again.
void PageChanged(Object* obj)
{
    AreaData* a = AreaOf(obj);
    // Null when obj is not a group; it then takes the full relayout below.
    GroupData* g = GroupOf(obj);
    if (!a || !(a->area.mad_Flags & MADF_SETUP))
        return;
    if (g && g->pageMode)
        WindowPageChanged(MUI_WindowOf(obj), obj);
    else
        WindowRelayout(MUI_WindowOf(obj));
}

// Goes through the tags twice. The children are collected before the object exists, so that they
// can be disposed of if it cannot be made; the attributes wait until there is instance data to
// hold them. A group that fails thus consumes the children passed to it.
IPTR GroupNew(IClass* cl, Object* obj, opSet* msg)
{
    std::vector<Object*> kids;
    bool failed = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        if (tag->ti_Tag != MUIA_Group_Child)
            continue;
        // A null child means that creating it inline failed, and the superclass is then not even
        // asked.
        if (tag->ti_Data)
            kids.push_back(reinterpret_cast<Object*>(tag->ti_Data));
        else
            failed = true;
    }
    Object* created = failed ? nullptr : reinterpret_cast<Object*>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!created) {
        // A child that could not be made makes the group fail; its siblings go with it.
        for (Object* k : kids)
            DisposeObject(k);
        return 0;
    }
    // The instance data must be constructed before any attribute is stored; OM_DISPOSE destroys it
    // again.
    GroupData* g = Construct<GroupData>(cl, created);
    state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_Group_Horiz: g->horiz = tag->ti_Data != 0; break;
        case MUIA_Group_Columns: g->columns = static_cast<LONG>(tag->ti_Data); break;
        case MUIA_Group_Rows: g->rows = static_cast<LONG>(tag->ti_Data); break;
        case MUIA_Group_PageMode: g->pageMode = tag->ti_Data != 0; break;
        case MUIA_Group_ActivePage: g->activePage = static_cast<LONG>(tag->ti_Data); break;
        case MUIA_Group_SameSize: g->sameSize = tag->ti_Data != 0; break;
        case MUIA_Group_SameWidth: g->sameWidth = tag->ti_Data != 0; break;
        case MUIA_Group_SameHeight: g->sameHeight = tag->ti_Data != 0; break;
        // Tags apply in order, so a general spacing replaces a horizontal or vertical one given
        // before it, and a later single one refines it.
        case MUIA_Group_Spacing: g->hspacing = g->vspacing = static_cast<LONG>(tag->ti_Data); break;
        case MUIA_Group_HorizSpacing: g->hspacing = static_cast<LONG>(tag->ti_Data); break;
        case MUIA_Group_VertSpacing: g->vspacing = static_cast<LONG>(tag->ti_Data); break;
        default: break;
        }
    }
    // Tag order becomes the order on screen. Plain linking is enough here, as a new group is in no
    // window yet.
    for (Object* k : kids)
        FamilyAppend(created, k);
    return reinterpret_cast<IPTR>(created);
}

// Turns a request into a valid page index. With 3 pages and page 2 active, Prev gives 1, Next
// stays at 2, Advance wraps to 0, and a plain 7 becomes 2. The early return for no children also
// keeps the modulo from dividing by 0.
LONG ResolvePage(Object* obj, GroupData* g, LONG value)
{
    LONG count = static_cast<LONG>(Children(obj).size());
    if (count == 0)
        return 0;
    switch (value) {
    case MUIV_Group_ActivePage_First: return 0;
    case MUIV_Group_ActivePage_Last: return count - 1;
    case MUIV_Group_ActivePage_Prev: return std::max<LONG>(g->activePage - 1, 0);
    case MUIV_Group_ActivePage_Next: return std::min<LONG>(g->activePage + 1, count - 1);
    case MUIV_Group_ActivePage_Advance: return (g->activePage + 1) % count;
    default: return std::clamp<LONG>(value, 0, count - 1);
    }
}

IPTR GroupSet(IClass* cl, Object* obj, opSet* msg)
{
    GroupData* g = Data<GroupData>(cl, obj);
    // Attributes whose value stays the same are noted here for SetSuperWithout at the end.
    std::vector<Tag> unchanged;
    bool relayout = false, pageChanged = false;
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_Group_ActivePage: {
            LONG page = ResolvePage(obj, g, static_cast<LONG>(tag->ti_Data));
            // Compares the resolved page, so Next on the last page counts as no change.
            if (page == g->activePage) {
                unchanged.push_back(tag->ti_Tag);
            } else {
                g->activePage = page;
                pageChanged = true;
                Changed(obj, MUIA_Group_ActivePage);
            }
            break;
        }
        case MUIA_Group_Horiz: g->horiz = tag->ti_Data != 0; relayout = true; break;
        case MUIA_Group_Columns: g->columns = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        case MUIA_Group_Rows: g->rows = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        case MUIA_Group_Spacing: g->hspacing = g->vspacing = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        case MUIA_Group_HorizSpacing: g->hspacing = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        case MUIA_Group_VertSpacing: g->vspacing = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        // Scrolling is a relayout too, because the offsets only take effect when LayoutVirtual
        // places the children.
        case MUIA_Virtgroup_Left: g->virtLeft = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        case MUIA_Virtgroup_Top: g->virtTop = static_cast<LONG>(tag->ti_Data); relayout = true; break;
        default: break;
        }
    }
    // Every child gets the whole list, including the tags handled above. This is how an attribute
    // set on the group reaches the objects deep inside it.
    for (Object* child : Children(obj))
        ForwardSet(child, msg->ops_AttrList);
    // One pass is enough: a full relayout covers a page change made in the same call.
    if (relayout)
        MembersChanged(obj);
    else if (pageChanged)
        PageChanged(obj);
    return SetSuperWithout(cl, obj, msg, unchanged);
}

IPTR GroupGet(IClass* cl, Object* obj, opGet* msg)
{
    GroupData* g = Data<GroupData>(cl, obj);
    IPTR* store = msg->opg_Storage;
    switch (msg->opg_AttrID) {
    // Hands out the address of the group's own list, not a copy; it belongs to the object, and the
    // caller must not free it.
    case MUIA_Group_ChildList: *store = reinterpret_cast<IPTR>(&obj->o_Runtime->children); return TRUE;
    case MUIA_Group_ActivePage: *store = static_cast<IPTR>(g->activePage); return TRUE;
    case MUIA_Group_Horiz: *store = g->horiz; return TRUE;
    case MUIA_Group_Columns: *store = static_cast<IPTR>(g->columns); return TRUE;
    case MUIA_Group_Rows: *store = static_cast<IPTR>(g->rows); return TRUE;
    case MUIA_Group_PageMode: *store = g->pageMode; return TRUE;
    case MUIA_Virtgroup_Left: *store = static_cast<IPTR>(g->virtLeft); return TRUE;
    case MUIA_Virtgroup_Top: *store = static_cast<IPTR>(g->virtTop); return TRUE;
    default: return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    }
}

// All or nothing: either the group and all its area children are set up, or none of them stays so.
IPTR GroupSetup(IClass* cl, Object* obj, MUIP_Setup* msg)
{
    if (!DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)))
        return FALSE;
    // Remembers which children succeeded. If the third fails, the first two are cleaned up, the
    // third loses its render information, and the superclass's setup is undone last.
    std::vector<Object*> done;
    for (Object* child : Children(obj)) {
        AreaData* a = AreaOf(child);
        if (!a)
            continue;
        // Children may read their render information before their superclass's setup.
        a->area.mad_RenderInfo = msg->RenderInfo;
        if (!DoMethodA(child, reinterpret_cast<Msg>(msg))) {
            for (Object* d : done)
                DoMethod(d, MUIM_Cleanup);
            a->area.mad_RenderInfo = nullptr;
            // Goes straight to the superclass, since the children have been dealt with above.
            DoSuperMethod(cl, obj, MUIM_Cleanup);
            return FALSE;
        }
        done.push_back(child);
    }
    return TRUE;
}

// The children go before the group itself, the reverse of GroupSetup. The flag passes over those
// that were never set up.
IPTR GroupCleanup(IClass* cl, Object* obj, Msg msg)
{
    for (Object* child : Children(obj)) {
        AreaData* a = AreaOf(child);
        if (a && (a->area.mad_Flags & MADF_SETUP))
            DoMethod(child, MUIM_Cleanup);
    }
    return DoSuperMethodA(cl, obj, msg);
}

IPTR GroupShow(IClass* cl, Object* obj, Msg msg)
{
    // The group is shown before its children. Pages other than the active one get no MUIM_Show.
    DoSuperMethodA(cl, obj, msg);
    GroupData* g = Data<GroupData>(cl, obj);
    for (Object* child : Children(obj)) {
        AreaData* a = AreaOf(child);
        if (a && (a->area.mad_Flags & MADF_SETUP) && ChildVisible(obj, g, child))
            DoMethod(child, MUIM_Show);
    }
    return TRUE;
}

IPTR GroupHide(IClass* cl, Object* obj, Msg msg)
{
    for (Object* child : Children(obj)) {
        AreaData* a = AreaOf(child);
        // Asks what is really shown, not what should be: the active page may have changed since,
        // and ChildVisible would then miss the old one.
        if (a && (a->area.mad_Flags & MADF_SHOWN))
            DoMethod(child, MUIM_Hide);
    }
    return DoSuperMethodA(cl, obj, msg);
}

IPTR GroupDraw(IClass* cl, Object* obj, MUIP_Draw* msg)
{
    // The superclass paints first, so that the children end up on top.
    DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
    // A partial update concerns the group alone; only a full draw goes on to the children.
    if (!(msg->flags & MADF_DRAWOBJECT))
        return 0;
    for (Object* child : Children(obj)) {
        AreaData* a = AreaOf(child);
        if (a && (a->area.mad_Flags & MADF_SHOWN))
            DoMethod(child, MUIM_Draw, MADF_DRAWOBJECT);
    }
    return 0;
}

// The position is chosen in this order: head, after pred, at the end.
IPTR GroupAddMember(Object* obj, Object* child, Object* pred, bool head)
{
    if (!child)
        return 0;
    // A child has one parent at a time, so it leaves its old one first. This also allows moving a
    // child within the same group.
    if (child->o_Runtime->parent)
        DetachChild(child->o_Runtime->parent, child);
    if (head)
        FamilyPrepend(obj, child);
    else if (pred)
        FamilyInsertAfter(obj, child, pred);
    else
        FamilyAppend(obj, child);
    MembersChanged(obj);
    return TRUE;
}

// Refuses objects that are not direct children. The removed child is not disposed of; that is left
// to the caller.
IPTR GroupRemMember(Object* obj, Object* child)
{
    if (!child || child->o_Runtime->parent != obj)
        return 0;
    DetachChild(obj, child);
    MembersChanged(obj);
    return TRUE;
}

// Searches the group first and then each child in order, stopping at the first answer other than
// 0. Child groups do the same, so the search goes depth first.
IPTR GroupFindUData(IClass* cl, Object* obj, Msg msg)
{
    if (IPTR found = DoSuperMethodA(cl, obj, msg))
        return found;
    for (Object* child : Children(obj)) {
        if (IPTR found = DoMethodA(child, msg))
            return found;
    }
    return 0;
}

// Unlike the search above this does not stop early: the group and every child get the message, and
// the answers are combined with OR.
IPTR GroupForEach(IClass* cl, Object* obj, Msg msg)
{
    IPTR result = DoSuperMethodA(cl, obj, msg);
    for (Object* child : Children(obj))
        result |= DoMethodA(child, msg);
    return result;
}

IPTR GroupDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return GroupNew(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // The order matters: the children go while the group is still whole, then the instance
        // data is destroyed, and the superclass comes last because the object's memory is released
        // there.
        DisposeChildren(obj);
        Destroy<GroupData>(cl, obj);
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return GroupSet(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_GET: return GroupGet(cl, obj, reinterpret_cast<opGet*>(msg));
    case OM_ADDMEMBER:
    case MUIM_Family_AddTail: return GroupAddMember(obj, reinterpret_cast<opMember*>(msg)->opam_Object, nullptr, false);
    case MUIM_Family_AddHead: return GroupAddMember(obj, reinterpret_cast<opMember*>(msg)->opam_Object, nullptr, true);
    case MUIM_Family_Insert: {
        auto* m = reinterpret_cast<MUIP_Family_Insert*>(msg);
        // An insert without a predecessor means the front of the list, not its end.
        return GroupAddMember(obj, m->obj, m->pred, m->pred == nullptr);
    }
    case OM_REMMEMBER:
    case MUIM_Family_Remove: return GroupRemMember(obj, reinterpret_cast<opMember*>(msg)->opam_Object);
    case MUIM_Group_InitChange: WindowBeginChange(MUI_WindowOf(obj)); return 0;
    case MUIM_Group_ExitChange: WindowEndChange(MUI_WindowOf(obj)); return 0;
    case MUIM_Setup: return GroupSetup(cl, obj, reinterpret_cast<MUIP_Setup*>(msg));
    case MUIM_Cleanup: return GroupCleanup(cl, obj, msg);
    case MUIM_Show: return GroupShow(cl, obj, msg);
    case MUIM_Hide: return GroupHide(cl, obj, msg);
    case MUIM_Draw: return GroupDraw(cl, obj, reinterpret_cast<MUIP_Draw*>(msg));
    case MUIM_AskMinMax: return GroupAskMinMax(cl, obj, reinterpret_cast<MUIP_AskMinMax*>(msg));
    case MUIM_FindUData: return GroupFindUData(cl, obj, msg);
    case MUIM_GetUData: return GroupFindUData(cl, obj, msg);
    case MUIM_SetUData:
    case MUIM_SetUDataOnce:
    case MUIM_Export:
    case MUIM_Import: return GroupForEach(cl, obj, msg);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

} // namespace

namespace mui {
namespace internal {

// The class is made once, on the first call, which also makes the area class it builds on.
IClass* GroupClass()
{
    static IClass* cl = MakeBuiltinClass(MUIC_Group, AreaClass(), sizeof(GroupData), GroupDispatcher);
    return cl;
}

// The class check also admits subclasses of Group, and the data is taken at GroupClass's own place
// in the object. Other objects give null, so callers can use this as a test.
GroupData* GroupOf(Object* obj)
{
    return IsA(obj, GroupClass()) ? Data<GroupData>(GroupClass(), obj) : nullptr;
}

void GroupLayoutChildren(Object* group)
{
    GroupData* g = GroupOf(group);
    if (!g)
        return;
    // The reserved strips are kept free of children. With an inner height of 200, 20 reserved at
    // the top and 10 at the bottom, the children get 170 pixels starting 20 down.
    int x = _mleft(group), y = _mtop(group) + g->topReserve;
    int w = _mwidth(group) - g->rightReserve, h = _mheight(group) - g->topReserve - g->bottomReserve;
    std::vector<Object*> kids = LayoutChildren(group);
    if (kids.empty())
        return;
    if (g->isVirtual) {
        LayoutVirtual(g, kids, x, y, w);
    } else if (g->pageMode) {
        // All pages get the same cell, hidden ones too, so a page is already in place when it is
        // turned to.
        for (Object* k : kids)
            PlaceInCell(k, x, y, w, h);
    } else if (g->columns > 0 || g->rows > 0) {
        LayoutGrid(g, kids, x, y, w, h);
    } else {
        LayoutLine(g, kids, x, y, w, h);
    }
}

} // namespace internal
} // namespace mui
