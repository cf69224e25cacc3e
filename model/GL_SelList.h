#pragma once

#include "model/GL_List.h"

// The objects a tool has picked, gathered without taking them out of the
// drawing: the list refers to its members only. It never becomes their
// parent and never marks a project modified. Its box is the union of the
// members' boxes (line widths not included).
class GL_SelList : public GL_List {
public:
    GL_SelList() = default;

    int32_t GetKind() override;
    int32_t GetType() override;
    void UpdateBBox() override;
    void Add(GL_Object* obj) override;
    void Remove(GL_Object* obj) override;

    // The box of an empty selection: inverted, so that any member widens it.
    static constexpr double kEmptyLow = 20000000.0;
    static constexpr double kEmptyHigh = -20000000.0;
};
