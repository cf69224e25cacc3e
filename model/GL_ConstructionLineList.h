#pragma once

#include <vector>

#include "model/GL_List.h"

// The second list of a layer, holding its construction lines. Its parent is
// the layer, so the lines find their layer and project through it, but the
// layer's own membership questions never see it. It is a class of its own so
// that it can be told apart from the lists of the drawing: new objects must
// never go into it.
//
// A snap asks every guide on every move, and a drawing may hold many: the
// list keeps the point and direction of each plain line side by side and
// asks only the lines that pass near the pointer, which hand the engine the
// very same candidates in the same order as asking them all.
class GL_ConstructionLineList : public GL_List {
public:
    GL_ConstructionLineList() = default;
    GL_ConstructionLineList(const GL_ConstructionLineList&) = delete;

    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    void ChildGeometryChanged(GL_Object* child) override;
    void RemoveAll() override;
    void Add(GL_Object* child) override;
    void AddFront(GL_Object* child) override;
    void Remove(GL_Object* obj) override;
    void InsertBefore(GL_Object* obj, GL_Object* before) override;

private:
    // A plain line as the distance test needs it: the pointer q lies
    // |q.x dy - q.y dx - offset| across it. A child that is no plain line
    // gets an offset that is not a number, so that no distance rules it
    // out: it is asked always.
    struct Guide {
        double dx, dy, offset;
        GL_Object* child;
    };
    void RebuildGuides();

    std::vector<Guide> guides;
    bool guidesValid = false;
};
