#pragma once

#include <string>

#include "core/LineStyle.h"

class GL_Filler;
class GL_Layer;
class GL_List;
class GL_Object;

// What a file must give back of a drawing, as test expectations: the kind,
// name, line style, fill, closure and structure of every object, and its
// geometry within 0.001 mm. where and what name the place in messages.

void ExpectSameStyle(const LineStyle& a, const LineStyle& b, const std::string& what);
// A member without a fill of its own and one with the group's marker count
// as the same: both take the group's, and the file says the same for both.
void ExpectSameFill(GL_Filler* a, GL_Filler* b, const std::string& what);
// The object and, for groups and paths, everything in it.
void ExpectSameTree(GL_Object* a, GL_Object* b, const std::string& where);
void ExpectSameMembers(GL_List* a, GL_List* b, const std::string& where);
// A layer's construction lines.
void ExpectSameConstruction(GL_Layer* a, GL_Layer* b, const std::string& where);
