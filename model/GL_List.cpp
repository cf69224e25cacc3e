#include "model/GL_List.h"

#include <algorithm>
#include <iterator>

#include "model/BaseSaver.h"
#include "model/GL_ParentFiller.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "model/SnapQuery.h"

// The children belong to whoever made them; the list only links them.
GL_List::~GL_List() = default;

void GL_List::DeleteFiller()
{
    GL_Object::DeleteFiller();
    for (GL_Object* child : children)
        child->DeleteFiller();
}

int32_t GL_List::GetKind()
{
    return OBJKIND_LIST;
}

int32_t GL_List::GetType()
{
    return OBJTYPE_NONE;
}

void GL_List::DrawContent(RenderBuffer* rb)
{
    for (GL_Object* child : children)
        child->Render(rb);
}

void GL_List::Save(BaseSaver* saver)
{
    if (!saver)
        return;
    for (GL_Object* child : children) {
        LineStyle childStyle = child->GetStyle();
        saver->SetStyle(childStyle);
        child->Save(saver);
    }
}

const std::vector<GL_Object*>& GL_List::ChildArray()
{
    // The count check catches a change that forgot to say so.
    if (!childCopy.valid || childCopy.array.size() != children.size()) {
        childCopy.array.clear();
        childCopy.nodes.clear();
        childCopy.array.reserve(children.size());
        childCopy.nodes.reserve(children.size());
        for (auto node = children.begin(); node != children.end(); ++node) {
            childCopy.array.push_back(*node);
            childCopy.nodes.push_back(node);
        }
        childCopy.valid = true;
    }
    return childCopy.array;
}

void GL_List::CatchAll(const std::vector<GL_Object*>& all, const SnapQuery* query, SnapEngine* engine,
                       SnapCandidate* current)
{
    // How far ahead an object is fetched: enough for its memory to arrive
    // while the objects in between are asked.
    constexpr size_t kFetchAhead = 16;
    const size_t count = all.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count)
            __builtin_prefetch(all[i + kFetchAhead]);
        all[i]->Catch(query, engine, current);
    }
}

// The current catch's owner is only compared by address: it may be gone.
// The catch owner is a live container, asked right now by an ancestor.
size_t GL_List::CatchHolders(SnapEngine* engine, SnapCandidate* current, uint32_t (&positions)[2])
{
    size_t n = 0;
    if (current && current->owner && snapIndex.PositionOf(current->owner, positions[n]))
        ++n;
    GL_Object* holder = engine->GetCatchOwner();
    // A bounded climb: parent chains are short, and a cycle must not hang.
    for (int hops = 0; holder && hops < 64; ++hops) {
        GL_Object* up = holder->GetParent();
        if (up == this) {
            if (snapIndex.PositionOf(holder, positions[n]))
                ++n;
            break;
        }
        holder = up;
    }
    return n;
}

void GL_List::PrepareSnapIndex()
{
    const std::vector<GL_Object*>& all = ChildArray();
    if (all.size() >= SnapIndex::kMinChildren && SnapIndex::IsEnabled())
        snapIndex.Prepare(all, this);
}

void GL_List::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    const std::vector<GL_Object*>& all = ChildArray();
    // Collecting for NearestOfKind must see every object.
    if (!query || !engine || engine->IsCollecting() || all.size() < SnapIndex::kMinChildren ||
        !SnapIndex::IsEnabled()) {
        CatchAll(all, query, engine, current);
        return;
    }
    if (!snapIndex.Prepare(all, this)) {
        CatchAll(all, query, engine, current);
        return;
    }
    uint32_t holders[2];
    const size_t holderCount = CatchHolders(engine, current, holders);
    if (!snapIndex.Query(query->x, query->y, engine->GetRadius(), holders, holderCount)) {
        CatchAll(all, query, engine, current);
        return;
    }
    // The hits lie scattered over the drawing's memory: each is fetched
    // while the ones before it are asked, as CatchAll does.
    constexpr size_t kFetchAhead = 8;
    const std::vector<uint32_t>& hits = snapIndex.Hits();
    for (size_t k = 0; k < hits.size(); ++k) {
        if (k + kFetchAhead < hits.size())
            __builtin_prefetch(all[hits[k + kFetchAhead]]);
        all[hits[k]]->Catch(query, engine, current);
    }
}

void GL_List::ChildGeometryChanged(GL_Object* child)
{
    snapIndex.ChildChanged(child);
    NotifyGeometryChange();
}

// Emptying only shrinks what this list reaches, which an index above may
// keep believing: nobody need be told, and lists are emptied on their way
// out, when whatever held them may be gone.
void GL_List::RemoveAll()
{
    children.clear();
    ForgetChildren();
}

void GL_List::Add(GL_Object* child)
{
    if (!child)
        return;
    child->SetParent(this);
    children.push_back(child);
    if (childCopy.valid) {
        // Appending keeps the array and the index: a big list takes a new
        // child at the cost of the child.
        childCopy.array.push_back(child);
        childCopy.nodes.push_back(std::prev(children.end()));
        snapIndex.ChildAppended(child);
        NotifyGeometryChange();
    } else {
        ChildrenChanged();
    }
    MarkModified();
}

void GL_List::AddFront(GL_Object* child)
{
    if (!child)
        return;
    child->SetParent(this);
    children.push_front(child);
    ChildrenChanged();
    MarkModified();
}

void GL_List::Remove(GL_Object* obj)
{
    if (!obj)
        return;
    GL_Object* holder = obj->GetParent();
    if (!holder)
        return;
    if (holder == this) {
        RemoveChild(obj);
    } else if (holder->GetKind() & OBJKIND_LIST) {
        static_cast<GL_List*>(holder)->Remove(obj);
    }
    MarkModified();
}

// The contiguous copy finds a child that is there once, and its node,
// without walking the list's nodes, and stays valid; a child held more than
// once goes at all of its places.
void GL_List::RemoveChild(GL_Object* obj)
{
    // Made once (one walk, as removing would take), then kept.
    ChildArray();
    std::vector<GL_Object*>& array = childCopy.array;
    const auto first = std::find(array.begin(), array.end(), obj);
    if (first != array.end() && std::find(first + 1, array.end(), obj) == array.end()) {
        const size_t at = size_t(first - array.begin());
        children.erase(childCopy.nodes[at]);
        childCopy.nodes.erase(childCopy.nodes.begin() + long(at));
        array.erase(first);
        snapIndex.ChildRemoved(obj);
        NotifyGeometryChange();
        return;
    }
    children.remove(obj);
    ChildrenChanged();
}

void GL_List::InsertBefore(GL_Object* obj, GL_Object* before)
{
    if (!obj)
        return;
    if (!before) {
        children.push_front(obj);
    } else {
        auto at = std::find(children.begin(), children.end(), before);
        children.insert(at, obj); // at the end when before is no child
    }
    ChildrenChanged();
    obj->SetParent(this);
    MarkModified();
}

int32_t GL_List::Contains(GL_Object* obj, int32_t recursive)
{
    // Asked for every object an edit touches (is it still in the drawing?):
    // the contiguous copy answers without visiting every list node.
    const std::vector<GL_Object*>& array = ChildArray();
    if (std::find(array.begin(), array.end(), obj) != array.end())
        return 1;
    if (!recursive)
        return 0;
    for (GL_Object* child : children) {
        if ((child->GetKind() & OBJKIND_LIST) && static_cast<GL_List*>(child)->Contains(obj, 1))
            return 1;
    }
    return 0;
}

GL_Object* GL_List::GetChild(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return nullptr;
    auto it = children.begin();
    std::advance(it, index);
    return *it;
}

int32_t GL_List::RenderBelow(RenderBuffer* rb, GL_Object* stop)
{
    for (GL_Object* child : children) {
        if (child == stop)
            break;
        child->Render(rb);
    }
    return 1;
}

int32_t GL_List::RenderAbove(RenderBuffer* rb, GL_Object* obj)
{
    // The child that holds obj: obj itself or its ancestor right below us.
    GL_Object* holder = obj;
    GL_Object* p = obj ? obj->GetParent() : nullptr;
    while (p && p != this) {
        holder = p;
        p = p->GetParent();
    }
    if (!obj || !p)
        return 1;
    bool above = false;
    for (GL_Object* child : children) {
        if (above)
            child->Render(rb);
        else if (child == holder)
            above = true;
    }
    return 1;
}

int32_t GL_List::IsEmpty()
{
    return children.empty() ? 1 : 0;
}

// The list that really holds child, when it is another list than this one.
static GL_List* OtherHolder(GL_List* self, GL_Object* child, bool& orphan)
{
    orphan = false;
    if (!child)
        return nullptr;
    GL_Object* holder = child->GetParent();
    if (!holder) {
        orphan = true;
        return nullptr;
    }
    if (holder != self && (holder->GetKind() & OBJKIND_LIST))
        return static_cast<GL_List*>(holder);
    return nullptr;
}

GL_Object* GL_List::GetNextChild(GL_Object* child)
{
    bool orphan = false;
    if (GL_List* other = OtherHolder(this, child, orphan))
        return other->GetNextChild(child);
    if (orphan || children.empty())
        return nullptr;
    if (!child)
        return children.front();
    // The contiguous copy: one array read instead of every list node.
    const std::vector<GL_Object*>& array = ChildArray();
    const auto it = std::find(array.begin(), array.end(), child);
    return it == array.end() || it + 1 == array.end() ? nullptr : *(it + 1);
}

GL_Object* GL_List::GetPreviousChild(GL_Object* child)
{
    bool orphan = false;
    if (GL_List* other = OtherHolder(this, child, orphan))
        return other->GetPreviousChild(child);
    if (orphan || children.empty())
        return nullptr;
    if (!child)
        return children.back();
    const std::vector<GL_Object*>& array = ChildArray();
    const auto it = std::find(array.begin(), array.end(), child);
    return it == array.end() || it == array.begin() ? nullptr : *(it - 1);
}
