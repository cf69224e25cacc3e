/*
 * Defines the shared counters and counts changes of children that layers hold.
 */
#include "model/GeometryWatch.h"

const GL_Object* GeometryWatch::watched = nullptr;
uint64_t GeometryWatch::others = 0;
uint64_t GeometryWatch::any = 0;
uint64_t GeometryWatch::structure = 0;
uint64_t GeometryWatch::styles = 0;
int GeometryWatch::passing = 0;
GeometryWatch::Change GeometryWatch::log[GeometryWatch::kLogged] = {};

void GeometryWatch::ChildChanged(const GL_Object* child, bool held)
{
    if (!held)
        return;
    ++any;
    // While watched is null, every non-null child counts as another object.
    if (child != watched)
        ++others;
}
