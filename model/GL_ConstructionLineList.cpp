#include "model/GL_ConstructionLineList.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "model/GL_HLine.h"
#include "model/SnapEngine.h"
#include "model/SnapIndex.h"
#include "model/SnapQuery.h"

// Beyond this distance across a line (twice the snap radius, what a sloping
// line still catches) it offers nothing.
void GL_ConstructionLineList::Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current)
{
    if (!query || !engine)
        return;
    // Switched off with the index (tests compare both ways): ask them all.
    if (!SnapIndex::IsEnabled()) {
        for (GL_Object* child : children)
            child->Catch(query, engine, current);
        return;
    }
    if (!guidesValid || guides.size() != children.size())
        RebuildGuides();
    const double reach = 2.0 * engine->GetRadius() + 1e-6;
    const double qx = query->x, qy = query->y;
    for (const Guide& g : guides) {
        if (std::fabs(qx * g.dy - qy * g.dx - g.offset) > reach)
            continue;
        g.child->Catch(query, engine, current);
    }
}

// Slicers, fences and anything else catch by themselves, asked every time.
void GL_ConstructionLineList::RebuildGuides()
{
    guides.clear();
    guides.reserve(children.size());
    for (GL_Object* child : children) {
        if (typeid(*child) == typeid(GL_HLine)) {
            auto* line = static_cast<GL_HLine*>(child);
            const Point p = line->GetPoint();
            const Point d = line->GetDirection();
            // Not finite: the comparison fails and the line is asked.
            guides.push_back({d.x, d.y, p.x * d.y - p.y * d.x, child});
        } else {
            guides.push_back({0.0, 0.0, std::numeric_limits<double>::quiet_NaN(), child});
        }
    }
    guidesValid = true;
}

void GL_ConstructionLineList::ChildGeometryChanged(GL_Object* child)
{
    guidesValid = false;
    GL_List::ChildGeometryChanged(child);
}

void GL_ConstructionLineList::RemoveAll()
{
    guidesValid = false;
    GL_List::RemoveAll();
}

void GL_ConstructionLineList::Add(GL_Object* child)
{
    guidesValid = false;
    GL_List::Add(child);
}

void GL_ConstructionLineList::AddFront(GL_Object* child)
{
    guidesValid = false;
    GL_List::AddFront(child);
}

void GL_ConstructionLineList::Remove(GL_Object* obj)
{
    guidesValid = false;
    GL_List::Remove(obj);
}

void GL_ConstructionLineList::InsertBefore(GL_Object* obj, GL_Object* before)
{
    guidesValid = false;
    GL_List::InsertBefore(obj, before);
}
