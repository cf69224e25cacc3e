#pragma once

#include "model/GL_List.h"

// The second list of a layer, holding its construction lines. Its parent is
// the layer, so the lines find their layer and project through it, but the
// layer's own membership questions never see it. It is a class of its own so
// that it can be told apart from the lists of the drawing: new objects must
// never go into it.
class GL_ConstructionLineList : public GL_List {
public:
    GL_ConstructionLineList() = default;
    GL_ConstructionLineList(const GL_ConstructionLineList&) = delete;
};
