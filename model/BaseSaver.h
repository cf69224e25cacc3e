#pragma once

#include <cstdint>

#include "core/LineStyle.h"

class GL_Object;
class GL_Project;
class GL_Line;
class GL_Rectangle;
class GL_Polygon;
class GL_RegPoly;
class GL_Bezier;
class GL_Spline;
class GL_Circle;
class GL_Ellipse;
class GL_Arc;
class GL_Compound;
class GL_Path;
class GL_Layer;
class GL_HLine;
class GL_HSlicer;
class GL_TextToken;

// The visitor every object saves itself through (GL_Object::Save): one
// operation per kind of object, containers with a begin and an end around
// their children. This base writes nothing; every operation answers 1, and
// callers ignore the answers. Begin and End frame a whole project (a writer
// opens and finishes its output there), SetStyle holds the style of the
// object about to be written. Where the output goes is the writer's own
// business (files/SVGSaver.h).
class BaseSaver {
public:
    BaseSaver() = default;
    BaseSaver(const BaseSaver&) = delete;
    BaseSaver& operator=(const BaseSaver&) = delete;
    virtual ~BaseSaver() = default;

    virtual int32_t Begin(GL_Object* project)
    {
        (void)project;
        return 1;
    }
    virtual int32_t End() { return 1; }
    virtual int32_t SetStyle(const LineStyle& s)
    {
        style = s;
        return 1;
    }
    virtual int32_t Save(GL_Project*) { return 1; }
    virtual int32_t SaveLine(GL_Line*) { return 1; }
    virtual int32_t SaveRectangle(GL_Rectangle*) { return 1; }
    virtual int32_t SavePolygon(GL_Polygon*) { return 1; }
    virtual int32_t SaveRegPoly(GL_RegPoly*) { return 1; }
    virtual int32_t SaveBezier(GL_Bezier*) { return 1; }
    virtual int32_t SaveSpline(GL_Spline*) { return 1; }
    virtual int32_t SaveCircle(GL_Circle*) { return 1; }
    virtual int32_t SaveEllipse(GL_Ellipse*) { return 1; }
    virtual int32_t SaveArc(GL_Arc*) { return 1; }
    virtual int32_t BeginGroup(GL_Compound*) { return 1; }
    virtual int32_t EndGroup(GL_Compound*) { return 1; }
    virtual int32_t BeginPath(GL_Path*) { return 1; }
    virtual int32_t EndPath(GL_Path*) { return 1; }
    virtual int32_t BeginLayer(GL_Layer*) { return 1; }
    virtual int32_t EndLayer(GL_Layer*) { return 1; }
    virtual int32_t BeginConstruction() { return 1; }
    virtual int32_t EndConstruction() { return 1; }
    virtual int32_t SaveHLine(GL_HLine*) { return 1; }
    virtual int32_t SaveHSlicer(GL_HSlicer*) { return 1; }
    virtual int32_t SaveText(GL_TextToken*) { return 1; }

    const LineStyle& GetHeldStyle() const { return style; }

protected:
    LineStyle style;
};
