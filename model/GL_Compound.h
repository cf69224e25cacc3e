#pragma once

#include "model/GL_List.h"

// A group of drawing objects that moves, scales, rotates, saves and snaps as
// one object. A plain group renders each member with its own style and fill;
// a combined group collects the members' outlines into one shape that it
// fills and strokes with its own style and fill.
//
// Like every list it links its members but never deletes them. CopyTo into
// a group of the same shape (the edit tool's restore from its saved copy)
// restores the members in place; only into a group shaped otherwise does it
// delete the former members and add copies.
class GL_Compound : public GL_List {
public:
    GL_Compound();
    GL_Compound(const GL_Compound& other) = default;
    ~GL_Compound() override;

    GL_Object* Clone() override;
    void CopyTo(GL_Object* dst) override;
    int32_t GetType() override;
    void MoveCentreTo(double x, double y) override;
    void UpdateBBox() override;
    int32_t NeedsUniformScale(int32_t mode) override;
    void ScaleX(double x0, double f) override;
    void ScaleY(double y0, double f) override;
    void Scale(Point& origin, double f) override;
    void Rotate(double angle) override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void FilterCatch(SnapCandidate* candidate) override;
    void SetStyle(LineStyle& s) override;
    void SetFiller(GL_Filler* f) override;
    void SetCombined(int32_t flag) override;
    int32_t CanCombine() override;

    // The member takes the group's style and, when the group has a filler of
    // its own, the shared parent filler in place of its own.
    void Add(GL_Object* member) override;
    // The member keeps the style and filler it had in the group.
    void Remove(GL_Object* member) override;

    int32_t IsCombined() const { return combined; }

private:
    int16_t combined = 0;
};

// Helpers that groups and paths share: both hold members whose box, moves
// and turns they pass on.
namespace member_list {

// Deletes every member of list with its filler, and the members of members
// that are lists themselves, then empties the list.
void DeleteMembers(GL_List* list);
// Deletes object with its filler and, for a list, its members: for objects
// that have left the drawing and that nothing refers to any more.
void DeleteWithMembers(GL_Object* object);
// Whether to has members of the same kinds as from, in the same order,
// groups and paths among them shaped alike all the way down.
bool SameShape(GL_List* from, GL_List* to);
// Gives each member of to the geometry of its counterpart in from (which
// must have the same shape), keeping every member of to itself: whoever
// refers to a member (the object tree, the selection) still finds it.
void RestoreMembersInPlace(GL_List* from, GL_List* to);
// The union of the members' boxes; an empty list gives an inverted box
// that any union replaces.
BBox UnionOfMembers(const GL_List::Children& members);
// Each member keeps its place relative to the others: moved by the same
// offset that takes the centre of box to (x, y).
void MoveMembers(const GL_List::Children& members, const BBox& box, double x, double y);
// Each member's centre turns about the centre of box, then the member turns.
void RotateMembers(const GL_List::Children& members, const BBox& box, double angle);
// 1 as soon as a member answers exactly 1.
int32_t AnyNeedsUniformScale(const GL_List::Children& members, int32_t mode);
// Keeps a member's points and outlines as the container's own; drops the
// member's box handles so that only the container's are offered.
void KeepAsOwn(GL_Object* container, SnapCandidate* candidate);

} // namespace member_list
