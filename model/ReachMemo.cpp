/*
 * Keeps a compact array of entries for a list's children with the pixel bounds last worked out,
 * and gives those that may touch an area. Near is the main path: Fresh reuses or reads the
 * entries, Build and MakeSquares file a big list into a grid, and Gather collects candidates in
 * list order. Callers get pointers to the entries and fill in bounds there, which the next
 * MakeSquares files. Arrived, Left and Change keep entries and grid in step with the list.
 * Positions count Gone entries too, and hold until Compact drops those or the list is read anew.
 */
#include "model/ReachMemo.h"

#include <algorithm>
#include <climits>

#include "model/GL_List.h"

namespace {

// The grid's squares, in pixels: an object of a drawing at a usual zoom
// lies in a few of them, an area painted again spans a few.
constexpr int32_t kSquareShift = 6;
// A bound over more squares than this is asked every time instead.
constexpr int64_t kMostSquares = 64;
// Entries asked every time because they were told of since the grid was
// made, beyond a share of the list: then it is made anew.
constexpr size_t kMostLoose = 256;

// Reads the object itself, so it is for one that still exists: Arrived uses it, while Left and
// Change search by address alone.
const GL_Object* ParentOf(const GL_Object* object)
{
    return const_cast<GL_Object*>(object)->GetParent();
}

using Positions = std::vector<std::pair<const GL_Object*, uint32_t>>;

// Where object's position is, or would go, among positions by address.
Positions::const_iterator PlaceOf(const Positions& positions, const GL_Object* object)
{
    return std::lower_bound(positions.begin(), positions.end(), object,
                            [](const Positions::value_type& a, const GL_Object* b) {
                                // std::less gives a total order for pointers to unrelated objects,
                                // which the built-in < does not promise. Build sorts with the same
                                // order, as the binary search needs.
                                return std::less<const GL_Object*>()(a.first, b);
                            });
}

} // namespace

void ReachMemo::Reset(const GL_Object* object)
{
    lists.clear();
    gone.clear();
    changing = object;
}

void ReachMemo::Change(const GL_Object* object)
{
    if (object == changing)
        return;
    const GL_Object* former = changing;
    changing = object;
    // A former object that left has a Gone entry already. Without this test the search below would
    // miss it and end in clearing all the lists.
    if (!former || std::find(gone.begin(), gone.end(), former) != gone.end())
        return;
    for (auto& [list, memo] : lists) {
        uint32_t position;
        if (!PositionOf(memo, former, position))
            continue;
        memo.children[position].state = Child::State::Unknown;
        // The squares still file the entry under its old bound, so it goes among the loose ones,
        // which Gather takes whatever the area. A position may be there twice; the marks merge it.
        if (memo.grid.built)
            memo.grid.loose.push_back(position);
        return;
    }
    lists.clear(); // inside a group, or never read: nothing kept can be trusted
}

// With a grid this is a binary search, and since Build refuses duplicates there is one position to
// compare with from. Without one, the entries are scanned from there on. When false is returned,
// position is left unset.
bool ReachMemo::PositionOf(const ListMemo& memo, const GL_Object* object, uint32_t& position, uint32_t from)
{
    if (memo.grid.built) {
        const Positions& positions = memo.grid.positions;
        auto at = PlaceOf(positions, object);
        if (at == positions.end() || at->first != object || at->second < from)
            return false;
        position = at->second;
        return true;
    }
    for (size_t i = from; i < memo.children.size(); ++i) {
        if (memo.children[i].object == object && memo.children[i].state != Child::State::Gone) {
            position = uint32_t(i);
            return true;
        }
    }
    return false;
}

void ReachMemo::Arrived(const GL_Object* object)
{
    // An object put back, or a new one at an old address, must not count as gone, or a later
    // Change would skip it and keep its stale bound.
    gone.erase(std::remove(gone.begin(), gone.end(), object), gone.end());
    const GL_Object* holder = object ? ParentOf(object) : nullptr;
    auto at = holder ? lists.find(static_cast<const GL_List*>(holder)) : lists.end();
    if (at == lists.end())
        return;
    const auto& children = static_cast<const GL_List*>(holder)->GetChildren();
    ListMemo& memo = at->second;
    // Appended, as new objects are: one entry more; else the list is read anew.
    if (children.empty() || children.back() != object || children.size() != memo.live + 1) {
        lists.erase(at);
        return;
    }
    // Gone entries keep their places: with 100 entries of which 3 are Gone, live is 97, the list
    // now has 98 children, and the new entry's position is 100.
    const uint32_t position = uint32_t(memo.children.size());
    memo.children.push_back(Child{children.back(), DirtyRect{}, Child::State::Unknown, false});
    ++memo.live;
    Grid& grid = memo.grid;
    if (!grid.built)
        return;
    auto place = PlaceOf(grid.positions, object);
    if (place != grid.positions.end() && place->first == object) {
        memo.grid = Grid{};
        memo.walked = true;
        return;
    }
    grid.positions.insert(place, {object, position});
    grid.loose.push_back(position);
    // One word holds 64 marks, so the 65th entry needs a second word before Gather may mark it.
    if (grid.marks.size() * 64 < memo.children.size())
        grid.marks.push_back(0);
}

void ReachMemo::Left(const GL_Object* object)
{
    gone.push_back(object);
    // Its parent may be gone: every list is looked through.
    for (auto& [list, memo] : lists) {
        uint32_t position;
        if (!PositionOf(memo, object, position))
            continue;
        memo.children[position].state = Child::State::Gone;
        --memo.live;
        // Just the address is taken out, so PositionOf no longer finds it. The squares, wide and
        // loose may still name the position, and Gather passes over it by its Gone state.
        if (memo.grid.built)
            memo.grid.positions.erase(PlaceOf(memo.grid.positions, object));
        Compact(memo);
        return;
    }
}

void ReachMemo::Compact(ListMemo& memo)
{
    const size_t goneCount = memo.children.size() - memo.live;
    // With 4096 live entries or fewer, up to 1024 Gone ones stay; with 10000 live, up to 2500.
    // Dropping them moves later entries to new positions, so the whole grid goes too.
    if (goneCount <= std::max<size_t>(1024, memo.live / 4))
        return;
    memo.children.erase(std::remove_if(memo.children.begin(), memo.children.end(),
                                       [](const Child& child) { return child.state == Child::State::Gone; }),
                        memo.children.end());
    memo.grid = Grid{};
}

ReachMemo::ListMemo& ReachMemo::Fresh(const GL_List& list)
{
    // live is compared, not the number of entries, which includes Gone ones: 10 entries with 2
    // Gone match a list of 8.
    auto at = lists.find(&list);
    // A list changed in a way nobody told is read anew.
    if (at != lists.end() && at->second.live == list.GetChildren().size())
        return at->second;
    // An unordered_map keeps references to its elements valid when others are added, so a ListMemo
    // held for one list outlasts the reading of another.
    ListMemo& memo = lists[&list];
    memo = ListMemo{};
    // Room for the objects an edit adds: growing copies every entry.
    memo.children.reserve(list.GetChildren().size() + list.GetChildren().size() / 8 + 64);
    for (GL_Object* child : list.GetChildren())
        memo.children.push_back(Child{child, DirtyRect{}, Child::State::Unknown, false});
    memo.live = memo.children.size();
    return memo;
}

std::vector<ReachMemo::Child>& ReachMemo::ChildrenOf(const GL_List& list)
{
    return Fresh(list).children;
}

void ReachMemo::Build(ListMemo& memo)
{
    memo.grid = Grid{};
    Grid& grid = memo.grid;
    grid.positions.reserve(memo.children.capacity());
    for (size_t i = 0; i < memo.children.size(); ++i) {
        if (memo.children[i].state != Child::State::Gone)
            grid.positions.emplace_back(memo.children[i].object, uint32_t(i));
    }
    std::sort(grid.positions.begin(), grid.positions.end(),
              [](const Positions::value_type& a, const Positions::value_type& b) {
                  return std::less<const GL_Object*>()(a.first, b.first);
              });
    // After the sort a child held twice is in neighbouring pairs. walked then keeps Gridded false
    // until the list is read anew, so the sort is not repeated at each Near.
    for (size_t i = 1; i < grid.positions.size(); ++i) {
        if (grid.positions[i].first == grid.positions[i - 1].first) {
            memo.grid = Grid{};
            memo.walked = true;
            return;
        }
    }
    MakeSquares(memo);
    grid.marks.assign((memo.children.size() + 63) / 64, 0);
    grid.built = true;
}

// The squares cover the bounds of all entries filed, and are no more than
// the entries: a bound far away makes them bigger, not more. Entries not
// worked out yet are loose.
void ReachMemo::MakeSquares(ListMemo& memo)
{
    // Near also calls this on a grid already built, so positions and marks are left alone: the
    // entries keep their places, and only the filing of bounds changes.
    Grid& grid = memo.grid;
    grid.squareStart.clear();
    grid.squareItems.clear();
    grid.wide.clear();
    grid.loose.clear();
    grid.columns = grid.rows = 0;
    constexpr int64_t kMostPixels = kMostSquares << (2 * kSquareShift);
    std::vector<uint32_t> filed;
    filed.reserve(memo.live);
    DirtyRect extent{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (size_t i = 0; i < memo.children.size(); ++i) {
        const Child& child = memo.children[i];
        if (child.state == Child::State::Gone)
            continue;
        if (child.state == Child::State::Unknown) {
            grid.loose.push_back(uint32_t(i));
            continue;
        }
        const DirtyRect& r = child.bound;
        if (r.x1 >= r.x2 || r.y1 >= r.y2)
            continue; // reaches nothing: no area finds it
        // The limit is 64 squares of 64 by 64 pixels, or 262144: a bound of 512 by 512 is still
        // filed, one of 513 by 512 is wide. The product is taken in 64 bits because a loose bound
        // can be 2^30 pixels a side.
        if (int64_t(r.x2 - r.x1) * (r.y2 - r.y1) > kMostPixels) {
            grid.wide.push_back(uint32_t(i));
            continue;
        }
        filed.push_back(uint32_t(i));
        extent = DirtyRect{std::min(extent.x1, r.x1), std::min(extent.y1, r.y1), std::max(extent.x2, r.x2),
                           std::max(extent.y2, r.y2)};
    }
    // columns stays 0 here, which tells Gather that there are no squares to read.
    if (filed.empty())
        return;
    const int64_t most = std::max<int64_t>(4096, int64_t(filed.size()));
    // The side doubles until the squares are few enough: an extent of 6400 by 6400 pixels from 0
    // gives 100 by 100 squares at shift 6, over 4096, then 50 by 50 at shift 7. x2 and y2 lie just
    // outside the bound, hence the - 1.
    for (grid.shift = kSquareShift;; ++grid.shift) {
        grid.column0 = extent.x1 >> grid.shift;
        grid.row0 = extent.y1 >> grid.shift;
        grid.columns = ((extent.x2 - 1) >> grid.shift) - grid.column0 + 1;
        grid.rows = ((extent.y2 - 1) >> grid.shift) - grid.row0 + 1;
        if (int64_t(grid.columns) * grid.rows <= most)
            break;
    }
    // Each square's positions in a row, in the list's order: counted, then
    // placed.
    const auto forEachSquare = [&grid](const DirtyRect& r, auto&& visit) {
        const int32_t c1 = (r.x1 >> grid.shift) - grid.column0, c2 = ((r.x2 - 1) >> grid.shift) - grid.column0;
        const int32_t r1 = (r.y1 >> grid.shift) - grid.row0, r2 = ((r.y2 - 1) >> grid.shift) - grid.row0;
        for (int32_t row = r1; row <= r2; ++row) {
            for (int32_t column = c1; column <= c2; ++column)
                visit(size_t(row) * size_t(grid.columns) + size_t(column));
        }
    };
    // Counts go one place further on, so that the running sums become starts: counts 2, 0, 3 are
    // stored as 0, 2, 0, 3 and sum to 0, 2, 2, 5. Square k then owns the items from squareStart[k]
    // up to squareStart[k + 1].
    grid.squareStart.assign(size_t(grid.columns) * size_t(grid.rows) + 1, 0);
    for (uint32_t position : filed)
        forEachSquare(memo.children[position].bound, [&grid](size_t square) { ++grid.squareStart[square + 1]; });
    for (size_t k = 1; k < grid.squareStart.size(); ++k)
        grid.squareStart[k] += grid.squareStart[k - 1];
    grid.squareItems.resize(grid.squareStart.back());
    std::vector<uint32_t> next(grid.squareStart.begin(), grid.squareStart.end() - 1);
    for (uint32_t position : filed) {
        forEachSquare(memo.children[position].bound,
                      [&](size_t square) { grid.squareItems[next[square]++] = position; });
    }
}

// Appends candidates to near, not exact hits: an entry that shares a square with the area is given
// even if its bound misses it, so the caller still compares bounds.
void ReachMemo::Gather(ListMemo& memo, const DirtyRect& area, uint32_t first, uint32_t end)
{
    Grid& grid = memo.grid;
    if (first >= end)
        return;
    const auto take = [&grid](uint32_t position) { grid.marks[position >> 6] |= uint64_t(1) << (position & 63); };
    if (grid.columns > 0 && area.x1 < area.x2 && area.y1 < area.y2) {
        // Clamping to the grid leaves the loops empty for an area beside it: with 10 columns from
        // 0 at shift 6, x from 1000 to 1100 gives c1 = 15 and c2 = 9.
        const int32_t c1 = std::max((area.x1 >> grid.shift) - grid.column0, 0);
        const int32_t r1 = std::max((area.y1 >> grid.shift) - grid.row0, 0);
        const int32_t c2 = std::min(((area.x2 - 1) >> grid.shift) - grid.column0, grid.columns - 1);
        const int32_t r2 = std::min(((area.y2 - 1) >> grid.shift) - grid.row0, grid.rows - 1);
        for (int32_t r = r1; r <= r2; ++r) {
            for (int32_t c = c1; c <= c2; ++c) {
                const size_t square = size_t(r) * size_t(grid.columns) + size_t(c);
                for (uint32_t k = grid.squareStart[square]; k < grid.squareStart[square + 1]; ++k)
                    take(grid.squareItems[k]);
            }
        }
    }
    for (uint32_t position : grid.wide)
        take(position);
    for (uint32_t position : grid.loose)
        take(position);
    uint32_t position;
    // The changing object may have moved since its bound was filed, so it is taken wherever that
    // bound lies.
    if (changing && PositionOf(memo, changing, position))
        take(position);
    // Every word is read and cleared, the ones outside [first, end) too, so
    // that the marks start clear next time.
    for (size_t word = 0; word < grid.marks.size(); ++word) {
        uint64_t bits = grid.marks[word];
        grid.marks[word] = 0;
        while (bits) {
            // The lowest set bit comes first and the next line clears it, so positions rise. The
            // loop's test keeps zero from __builtin_ctzll, whose result is undefined for it.
            const uint32_t at = uint32_t(word * 64) + uint32_t(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (at >= first && at < end && memo.children[at].state != Child::State::Gone)
                near.push_back(&memo.children[at]);
        }
    }
}

bool ReachMemo::Gridded(const ListMemo& memo)
{
    return memo.children.size() >= kGridChildren && !memo.walked;
}

// Looks the list up without adding it, so calls for different lists leave the map unchanged and
// write to their own memo alone. A list not read before gets no grid.
void ReachMemo::MakeGrid(const GL_List& list)
{
    auto at = lists.find(&list);
    if (at != lists.end() && Gridded(at->second))
        Build(at->second);
}

const std::vector<ReachMemo::Child*>& ReachMemo::Near(const GL_List& list, const DirtyRect& area,
                                                       const GL_Object* stop, const GL_Object* start)
{
    near.clear();
    // Comes before the searches for start and stop: Fresh may replace the entries, and a built
    // grid turns those searches into binary ones.
    ListMemo& memo = Fresh(list);
    if (Gridded(memo) && !memo.grid.built)
        Build(memo);
    // Many entries told of since: the squares are made anew with their bounds.
    else if (memo.grid.built && memo.grid.loose.size() > kMostLoose + memo.live / 32)
        MakeSquares(memo);
    uint32_t first = 0, end = uint32_t(memo.children.size());
    uint32_t position;
    if (start) {
        if (!PositionOf(memo, start, position))
            return near;
        first = position + 1;
    }
    // The search begins at first, so a stop that lies before start is not found and end stays at
    // the list's end.
    if (stop && PositionOf(memo, stop, position, first))
        end = position;
    // A small or walked list gives its entries in the range whatever the area.
    if (!memo.grid.built) {
        for (uint32_t i = first; i < end; ++i) {
            if (memo.children[i].state != Child::State::Gone)
                near.push_back(&memo.children[i]);
        }
        return near;
    }
    Gather(memo, area, first, end);
    return near;
}
