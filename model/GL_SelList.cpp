/*
 * Gathers picked objects by pointer and recomputes the whole box after every Add or Remove, even
 * for null.
 */
#include "model/GL_SelList.h"

#include <algorithm>

int32_t GL_SelList::GetKind()
{
    return OBJKIND_LIST;
}

int32_t GL_SelList::GetType()
{
    return OBJTYPE_SELECTION;
}

void GL_SelList::UpdateBBox()
{
    BBox& box = EditBox();
    // Starting inverted lets the first member set all four sides: a low x of 10 beats 20000000. p1
    // is taken as the low corner, p2 as the high one.
    box = {kEmptyLow, kEmptyLow, kEmptyHigh, kEmptyHigh};
    for (GL_Object* member : children) {
        Point p1 = member->GetP1();
        Point p2 = member->GetP2();
        box.x1 = std::min(box.x1, p1.x);
        box.y1 = std::min(box.y1, p1.y);
        box.x2 = std::max(box.x2, p2.x);
        box.y2 = std::max(box.y2, p2.y);
    }
}

void GL_SelList::Add(GL_Object* obj)
{
    if (obj) {
        children.push_back(obj);
        ChildrenChanged();
    }
    UpdateBBox();
}

void GL_SelList::Remove(GL_Object* obj)
{
    if (obj) {
        children.remove(obj);
        ChildrenChanged();
    }
    UpdateBBox();
}
