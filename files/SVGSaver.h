#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/BBox.h"
#include "core/Point.h"
#include "files/SvgTemporaryFile.h"
#include "files/SvgTextWriter.h"
#include "model/BaseSaver.h"

class GL_Filler;
class GL_GradientFiller;
class GL_PictureFiller;

// Writes a project as SVG in the program's dialect: plain SVG 1.1 plus the
// "pq" extension namespace for layers, construction lines, names, regular
// polygons, splines and the rectangle marker.
//
// The file is written beside its target under a temporary name and put in
// its place only when every byte reached the disk, so a failed save leaves
// the previous file as it was. Numbers are formatted without regard to the
// process locale.
class SVGSaver : public BaseSaver, protected SvgTextWriter {
public:
    // The extension namespace; it never changes from one version to the next.
    static constexpr const char* kNamespaceURI = "http://penumbrix.org/namespace/pq";
    // SVG user units per millimetre, exactly, in both directions.
    static constexpr double kUserUnitsPerMm = kSvgUserUnitsPerMm;

    SVGSaver();
    ~SVGSaver() override;

    // Begin opens the temporary file (the project's name is the target
    // path); End writes the fill definitions and the closing tag and puts
    // the file in place. Both answer 1 on success, 0 on failure.
    int32_t Begin(GL_Object* project) override;
    int32_t End() override;
    // Writes the whole project to the file its name gives. Answers 1 when
    // the file was written and put in place, 0 otherwise (GetError tells why).
    int32_t Save(GL_Project* project) override;
    // The same to path, whatever the project's name says: a name is kept
    // short (GL_Object::kMaxNameLength), a path may be of any length.
    int32_t SaveTo(GL_Project* project, const std::string& path);

    int32_t SaveLine(GL_Line* line) override;
    int32_t SaveRectangle(GL_Rectangle* rectangle) override;
    int32_t SavePolygon(GL_Polygon* polygon) override;
    int32_t SaveRegPoly(GL_RegPoly* regPoly) override;
    int32_t SaveBezier(GL_Bezier* bezier) override;
    int32_t SaveSpline(GL_Spline* spline) override;
    int32_t SaveCircle(GL_Circle* circle) override;
    int32_t SaveEllipse(GL_Ellipse* ellipse) override;
    int32_t SaveArc(GL_Arc* arc) override;
    // A group is a "g" element around its members; a combined group carries
    // the stroke it is drawn with, and its members their own.
    int32_t BeginGroup(GL_Compound* group) override;
    int32_t EndGroup(GL_Compound* group) override;
    // A path is one "path" element; its members write only path data.
    int32_t BeginPath(GL_Path* path) override;
    int32_t EndPath(GL_Path* path) override;
    int32_t BeginLayer(GL_Layer* layer) override;
    int32_t EndLayer(GL_Layer* layer) override;
    int32_t BeginConstruction() override;
    int32_t EndConstruction() override;
    int32_t SaveHLine(GL_HLine* line) override;
    int32_t SaveHSlicer(GL_HSlicer* slicer) override;
    // A text token is a "text" element with its family, size and text.
    int32_t SaveText(GL_TextToken* token) override;

    // The fill attributes of an object; picture and gradient fillers are
    // collected for the definitions at the end of the file.
    virtual int32_t WriteFill(GL_Filler* filler, GL_Object* owner);

    // Writes the project into a text instead of a file.
    std::string SaveToText(GL_Project* project);

    // Why the last save failed; empty after a save that succeeded.
    const std::string& GetError() const { return error; }

protected:
    // State the writers of groups and paths share with the shape writers:
    // inside a group no fill="none" is written, and inside a path the shapes
    // write only path data.
    int32_t groupDepth = 0;
    int32_t pathDepth = 0;
    Point lastPoint;    // end of the path data written last, mm
    int32_t objectCounter = 1;

    // The common attribute groups.
    void PutNameAttributes(GL_Object* object);
    void PutStrokeAttributes();
    void PutStrokeAttributes(const LineStyle& lineStyle);
    // Name, the held stroke and the fill: what most shape elements carry.
    void PutShapeAttributes(GL_Object* object);
    void PutNextId();
    void PutLineToUnlessCoincident(const Point& start);
    // " C   x1, y1  x2, y2,  x, y": a cubic curve of path data.
    void PutCubic(const Point& control1, const Point& control2, const Point& end);
    void PutArcCommand(GL_Arc* arc);
    // The exact geometry of the arcs of one element ("pq:arcs"), which the
    // rounded path data cannot give back.
    void StoreArcGeometry(GL_Arc* arc);
    void PutStoredArcs();

private:
    void ResetState();
    int32_t BeginAt(GL_Object* project, const std::string& path);
    void PutHeader(GL_Project* project);
    void PutDefinitions();
    void PutPictureDefinition(GL_PictureFiller* picture, GL_Object* owner, size_t index);
    BBox BoxAsRead(GL_Object* owner);
    void PutGradientDefinition(GL_GradientFiller* gradient, size_t index);
    // The cubic curves of a spline; a closed one that ends the data closes it.
    void PutSplinePathData(const Point* points, int32_t count, bool closed, bool endsData);

    std::vector<GL_Filler*> fills;    // index n is "fill_n"
    std::vector<GL_Object*> owners;   // the object each fill was collected for
    std::string storedArcs;           // "pq:arcs" of the element being written
    std::vector<Point> writtenPoints;   // scratch list of points as the file holds them
    std::string error;
    SvgTemporaryFile file;            // the file being written
};

// True when two points lie within 0.01 mm of each other in x and in y, so
// that a path needs no line between them.
bool PointsCoincide(const Point& a, const Point& b);
