#include "model/GL_Compound.h"

#include <algorithm>

#include "model/BaseSaver.h"
#include "model/GL_Filler.h"
#include "model/GL_ParentFiller.h"
#include "model/Geometry.h"
#include "model/SnapCandidate.h"
#include "model/SnapEngine.h"
#include "render/RenderBuffer.h"

namespace member_list {

void DeleteMembers(GL_List* list)
{
    if (!list)
        return;
    // Copied first: the list is emptied only once every member is gone.
    const GL_List::Children members = list->GetChildren();
    list->RemoveAll();
    for (GL_Object* member : members) {
        if (member->GetKind() & OBJKIND_LIST)
            DeleteMembers(static_cast<GL_List*>(member));
        member->DeleteFiller();
        delete member;
    }
}

void DeleteWithMembers(GL_Object* object)
{
    if (!object)
        return;
    if (object->GetKind() & OBJKIND_LIST)
        DeleteMembers(static_cast<GL_List*>(object));
    object->DeleteFiller();
    delete object;
}

namespace {

// The members whose own members a restore walks into: the containers of the
// drawing's objects. Other lists (a text with its tokens) copy themselves.
bool IsMemberList(GL_Object* o)
{
    const int32_t type = o->GetType();
    return (o->GetKind() & OBJKIND_LIST) && (type == OBJTYPE_COMPOUND || type == OBJTYPE_PATH);
}

} // namespace

bool SameShape(GL_List* from, GL_List* to)
{
    if (from->Count() != to->Count())
        return false;
    auto there = to->GetChildren().begin();
    for (GL_Object* member : from->GetChildren()) {
        GL_Object* counterpart = *there++;
        if (member->GetType() != counterpart->GetType() || IsMemberList(member) != IsMemberList(counterpart))
            return false;
        if (IsMemberList(member) &&
            !SameShape(static_cast<GL_List*>(member), static_cast<GL_List*>(counterpart)))
            return false;
    }
    return true;
}

void RestoreMembersInPlace(GL_List* from, GL_List* to)
{
    auto there = to->GetChildren().begin();
    for (GL_Object* member : from->GetChildren()) {
        GL_Object* counterpart = *there++;
        if (IsMemberList(member)) {
            RestoreMembersInPlace(static_cast<GL_List*>(member), static_cast<GL_List*>(counterpart));
            counterpart->UpdateBBox();
        } else {
            member->CopyShapeTo(counterpart);
        }
    }
}

BBox UnionOfMembers(const GL_List::Children& members)
{
    BBox u{20000000.0, 20000000.0, -20000000.0, -20000000.0};
    for (GL_Object* member : members) {
        const BBox& b = member->GetBox();
        u.x1 = std::min(u.x1, b.x1);
        u.y1 = std::min(u.y1, b.y1);
        u.x2 = std::max(u.x2, b.x2);
        u.y2 = std::max(u.y2, b.y2);
    }
    return u;
}

void MoveMembers(const GL_List::Children& members, const BBox& box, double x, double y)
{
    const double dx = x - (box.x1 + box.x2) / 2.0;
    const double dy = y - (box.y1 + box.y2) / 2.0;
    for (GL_Object* member : members) {
        const Point c = member->GetCentre();
        member->MoveCentreTo(c.x + dx, c.y + dy);
    }
}

void RotateMembers(const GL_List::Children& members, const BBox& box, double angle)
{
    const Point centre{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    for (GL_Object* member : members) {
        const Point turned = RotatePoint(member->GetCentre(), centre, angle);
        member->MoveCentreTo(turned.x, turned.y);
        member->Rotate(angle);
    }
}

int32_t AnyNeedsUniformScale(const GL_List::Children& members, int32_t mode)
{
    for (GL_Object* member : members) {
        if (member->NeedsUniformScale(mode) == 1)
            return 1;
    }
    return 0;
}

void KeepAsOwn(GL_Object* container, SnapCandidate* candidate)
{
    if (!candidate)
        return;
    if (candidate->kind & (SNAPKIND_LINE | SNAPKIND_POINT))
        candidate->owner = container;
    else
        candidate->kind = 0;
}

} // namespace member_list

// Empty, the group's box is inverted so that the first member's box
// replaces it.
GL_Compound::GL_Compound()
{
    UpdateBBox();
}

GL_Compound::~GL_Compound() = default;

// Only the members are copied: the copy is a plain group with the default
// style, which its members take on the way in.
GL_Object* GL_Compound::Clone()
{
    auto* copy = new GL_Compound();
    for (GL_Object* member : children)
        copy->Add(member->Duplicate());
    return copy;
}

void GL_Compound::CopyTo(GL_Object* dst)
{
    if (!dst || dst == this || !(dst->GetKind() & OBJKIND_LIST))
        return;
    auto* destination = static_cast<GL_List*>(dst);
    if (member_list::SameShape(this, destination)) {
        member_list::RestoreMembersInPlace(this, destination);
        destination->UpdateBBox();
        return;
    }
    member_list::DeleteMembers(destination);
    for (GL_Object* member : children)
        destination->Add(member->Duplicate());
}

int32_t GL_Compound::GetType()
{
    return OBJTYPE_COMPOUND;
}

void GL_Compound::MoveCentreTo(double x, double y)
{
    member_list::MoveMembers(children, GetBox(), x, y);
    UpdateBBox();
}

// The members' boxes are taken as they stand: every member keeps its own up
// to date after each change.
void GL_Compound::UpdateBBox()
{
    SetBox(member_list::UnionOfMembers(children));
}

int32_t GL_Compound::NeedsUniformScale(int32_t mode)
{
    return member_list::AnyNeedsUniformScale(children, mode);
}

void GL_Compound::ScaleX(double x0, double f)
{
    for (GL_Object* member : children)
        member->ScaleX(x0, f);
    UpdateBBox();
}

void GL_Compound::ScaleY(double y0, double f)
{
    for (GL_Object* member : children)
        member->ScaleY(y0, f);
    UpdateBBox();
}

void GL_Compound::Scale(Point& origin, double f)
{
    // A copy: a member could be handed the origin of our own box.
    Point o = origin;
    for (GL_Object* member : children)
        member->Scale(o, f);
    UpdateBBox();
}

// The group's own filler is not turned: it fills the group's box, which
// stays upright.
void GL_Compound::Rotate(double angle)
{
    member_list::RotateMembers(children, GetBox(), angle);
    UpdateBBox();
}

void GL_Compound::DrawContent(RenderBuffer* rb)
{
    if (!rb)
        return;
    if (!combined) {
        GL_List::DrawContent(rb);
        return;
    }
    rb->BeginCollect();
    GL_List::DrawContent(rb);
    rb->EndCollect();
    if (GL_Filler* f = GetFiller(1))
        f->Fill(rb);
    LineStyle s = style;
    rb->Stroke(&s);
}

void GL_Compound::Save(BaseSaver* saver)
{
    if (!saver)
        return;
    saver->BeginGroup(this);
    GL_List::Save(saver);
    saver->EndGroup(this);
}

void GL_Compound::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    if (!query || !engine)
        return;
    GL_Object* previousOwner = engine->GetCatchOwner();
    engine->SetCatchOwner(this);
    GL_List::Catch(query, engine, current);
    engine->SetCatchOwner(previousOwner);
    // Without members the box is inverted and its handles would sit around
    // the origin, where nothing is.
    if (!children.empty())
        GL_Object::Catch(query, engine, current);
}

void GL_Compound::FilterCatch(SnapCandidate* candidate)
{
    member_list::KeepAsOwn(this, candidate);
}

void GL_Compound::SetStyle(LineStyle& s)
{
    GL_Object::SetStyle(s);
}

void GL_Compound::SetFiller(GL_Filler* f)
{
    GL_Object::SetFiller(f);
}

void GL_Compound::SetCombined(int32_t flag)
{
    combined = static_cast<int16_t>(flag);
}

int32_t GL_Compound::CanCombine()
{
    return 1;
}

void GL_Compound::Add(GL_Object* member)
{
    if (!member)
        return;
    GL_List::Add(member);
    LineStyle groupStyle = style;
    member->SetStyle(groupStyle);
    if (filler)
        member->SetFiller(&sharedParentFiller);
    UpdateBBox();
}

void GL_Compound::Remove(GL_Object* member)
{
    const bool ours = member && member->GetParent() == this;
    GL_List::Remove(member);
    // A member that took the group's fill keeps its look with a fill of its
    // own: the marker means nothing outside the group.
    if (ours && member->GetFiller(0) == &sharedParentFiller)
        member->SetFiller(filler ? filler->Clone() : nullptr);
    UpdateBBox();
}
