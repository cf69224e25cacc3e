/*
 * Shared helpers for the SVG tests: they create and destroy whole projects, run the writer on
 * them, handle test files and folders, and build one sample drawing that covers the object kinds,
 * line styles and fills. Drawing owns a project together with its layers and their contents, and
 * its destructor takes the tree apart from the leaves up. Tests that read begin with
 * EmptiedDrawing, tests that write with NewDrawing or EveryKindOfObject. Each object in the sample
 * gets a filler of its own, since the makers create a new one per call.
 */
#include "SvgTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "files/SVGSaver.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"

namespace {

void DeleteChildren(GL_List* list)
{
    // The pointers are copied first, because RemoveAll empties the very list that is walked.
    // Unlinking before deleting means that no list ever holds a pointer to a deleted child.
    std::vector<GL_Object*> children(list->GetChildren().begin(), list->GetChildren().end());
    list->RemoveAll();
    for (GL_Object* child : children) {
        // A list's own children must go before the list itself; once it is deleted they could no
        // longer be reached.
        if (child->GetKind() & OBJKIND_LIST)
            DeleteChildren(static_cast<GL_List*>(child));
        delete child;
    }
}

} // namespace

Drawing::~Drawing()
{
    if (!project)
        return;
    project->DeleteFiller();
    std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
    // The base class version is called on purpose: the project's own RemoveAll puts a fresh
    // default layer in, which would then have to be deleted as well.
    project->GL_List::RemoveAll();
    for (GL_Object* object : layers) {
        auto* layer = static_cast<GL_Layer*>(object);
        DeleteChildren(layer);
        // Construction lines sit in a separate list of the layer and are not among its children,
        // so they need a pass of their own.
        DeleteChildren(layer->GetConstructionLines());
        // The kept default layer may still be in the project or may have been unlinked by a load.
        // If it is found here it is cleared, so that the delete after the loop does not hit it a
        // second time; otherwise that delete releases it.
        if (layer == defaultLayer)
            defaultLayer = nullptr;
        delete layer;
    }
    delete defaultLayer;
    delete project;
}

Drawing NewDrawing(const char* path)
{
    return Drawing(new GL_Project(path, 210.0, 297.0));
}

Drawing EmptiedDrawing()
{
    Drawing drawing = NewDrawing("read.svg");
    // RemoveAll leaves a fresh default layer; the one made with the project
    // is unlinked and must go too.
    GL_Object* first = drawing->GetChild(0);
    drawing->RemoveAll();
    delete first;
    // Remembered separately because a load may take this layer out of the project, after which the
    // destructor would not find it among the children.
    drawing.KeepDefaultLayer(drawing->GetChild(0));
    return drawing;
}

std::string WriteSvgText(GL_Project* project)
{
    // A new saver for each call, so nothing from an earlier save can influence the text.
    SVGSaver saver;
    return saver.SaveToText(project);
}

std::string BodyOf(const std::string& svg)
{
    // Must match the writer's output to the character, including the blanks around the bracket.
    // The body starts right behind it and runs to the last end tag of the document.
    static const std::string kConstructEnd = "  </pq:construct > \n";
    size_t start = svg.find(kConstructEnd);
    size_t end = svg.rfind("</svg>\n");
    // Returns a recognisable text instead of going on, since substr would throw for a start beyond
    // the end, and a comparison with the expected body then shows what went wrong.
    if (start == std::string::npos || end == std::string::npos)
        return "<not a drawing>";
    start += kConstructEnd.size();
    return svg.substr(start, end - start);
}

std::string ReadWholeFile(const std::string& path)
{
    // Binary mode keeps line ends as they are, so the bytes can be compared with the writer's
    // text. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text)
{
    // An existing file is replaced. The stream closes when the function returns, so the file can
    // be read straight afterwards.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string NewTestFolder(const char* name)
{
    std::string base = std::string(PENUMBRIX_BINARY_DIR) + "/svg-test-files";
    // The result is ignored because the folder usually exists from an earlier test. It has to come
    // first, as mkdir makes one level only.
    mkdir(base.c_str(), 0755);
    std::string folder = base + "/" + name;
    // Removes what an earlier run left behind, so that a test starts with an empty folder and
    // cannot pass because of old files.
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        return folder;
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string SvgDataPath(const char* name)
{
    return std::string(PENUMBRIX_TEST_DATA) + "/svg/" + name;
}

LineStyle MakeStyle(double width, int32_t join, int32_t cap, uint32_t colour, std::initializer_list<double> dashes)
{
    LineStyle style;
    style.width = width;
    style.join = join;
    style.cap = cap;
    style.color = colour;
    int i = 0;
    for (double d : dashes)
        style.dashes[i++] = d;
    // A length of 0.0 ends the list: {2, 1, 0.5, 1} fills places 0 to 3 and the end goes to place
    // 4. Without dashes it goes to place 0. The list must therefore be at least one shorter than
    // the array.
    style.dashes[i] = 0.0;
    return style;
}

namespace {

GL_Filler* Solid(uint32_t colour)
{
    return (new GL_Filler())->SetColor(colour);
}

GL_Filler* Picture()
{
    auto* filler = new GL_PictureFiller();
    filler->Load(SvgDataPath("pixel.png"));
    filler->SetAngle(0.25);
    return filler;
}

GL_Filler* Gradient()
{
    auto* gradient = new GL_GradientFiller();
    gradient->SetAngle(0.75);
    ColorStop middle{0x40204060u, 0.3};
    // The stop goes in at index 1, behind the first one, and its colour is partly transparent, so
    // the alpha of a stop has to survive the file too.
    gradient->InsertStop(1, &middle);
    return gradient;
}

// Returns the object with its own type, so that the call can stand inside Add. The filler may be
// null for an object without a fill. It must not be used for a second object, as each one owns its
// filler.
template <typename T>
T* Styled(T* object, const LineStyle& style, GL_Filler* filler, const char* name)
{
    // One const style serves several objects, so SetStyle gets a copy of its own to work on.
    LineStyle copy = style;
    object->SetStyle(copy);
    object->SetFiller(filler);
    object->SetName(name);
    return object;
}

// Tilt, start and end are in radians; the centre and the radii are in model units.
GL_Arc* Arc(double cx, double cy, double rx, double ry, double tilt, double start, double end, int32_t direction,
            int32_t closure)
{
    auto* arc = new GL_Arc();
    arc->SetArcCentre(cx, cy);
    arc->SetRadiusX(rx);
    arc->SetRadiusY(ry);
    arc->SetTilt(tilt);
    arc->SetStartAngle(start);
    arc->SetEndAngle(end);
    arc->SetDirection(direction);
    arc->SetClosure(closure);
    return arc;
}

} // namespace

// A drawing with every kind of object the files bring back, every line
// style setting and every kind of fill, over two named layers.
Drawing EveryKindOfObject()
{
    Drawing drawing = NewDrawing("every.svg");
    // The sides are swapped against the 210 by 297 of NewDrawing, so a reader that ignored the
    // page size and kept the default would be noticed.
    drawing->SetX2(297.0);
    drawing->SetY2(210.0);
    GL_Layer* first = static_cast<GL_Layer*>(drawing->GetChild(0));
    // The name holds the characters that XML has to escape in an attribute.
    first->SetName("Back & \"front\" <layer>");

    const LineStyle thin = MakeStyle(0.25, LINEJOIN_SHARP, LINECAP_FLAT, 0xff102030u);
    const LineStyle dashed = MakeStyle(1.5, LINEJOIN_ROUND, LINECAP_ROUND, 0x80ff0000u, {2, 1, 0.5, 1});
    // The alpha is 0 here, so objects with this style have a fully transparent line that must
    // still come back as such.
    const LineStyle bevel = MakeStyle(0.75, LINEJOIN_FLAT, LINECAP_FLAT, 0x00000000u);

    auto* line = new GL_Line();
    line->SetStart(10, 20);
    line->SetEnd(-5.5, 42.25);
    drawing->Add(Styled(line, dashed, nullptr, "line"));

    auto* rectangle = new GL_Rectangle();
    // The second corner lies to the left of the first, 12 against 30, so the corners are not in
    // ascending order.
    rectangle->SetCorner1(30, 40);
    rectangle->SetCorner2(12, 70);
    drawing->Add(Styled(rectangle, thin, Solid(0xff00ff00u), "upright rectangle"));

    auto* polygon = new GL_Polygon();
    for (Point p : {Point{0, 0}, Point{20, 5}, Point{15, 25}, Point{-3, 12.5}})
        polygon->AddPoint(p.x, p.y);
    polygon->SetClosed(1);
    drawing->Add(Styled(polygon, bevel, Gradient(), "polygon"));

    // The same class as the polygon above, but left open, without a fill and with an empty name.
    auto* polyline = new GL_Polygon();
    for (Point p : {Point{-10, -10}, Point{5, -20}, Point{30, -2}})
        polyline->AddPoint(p.x, p.y);
    drawing->Add(Styled(polyline, thin, nullptr, ""));

    // The four objects added so far stay in the first layer; everything from here on goes into the
    // new one.
    drawing->AddNewLayer();
    drawing->GetActiveLayer()->SetName("Front");

    // The first point lies 20 from the centre and the second about 6.4, which gives the inner and
    // outer corners of a star.
    auto* regPoly = new GL_RegPoly();
    regPoly->SetCentre(100, 100);
    regPoly->AddPoint(120, 100);
    regPoly->AddPoint(105, 104);
    regPoly->SetSegments(5);
    drawing->Add(Styled(regPoly, dashed, Picture(), "star"));

    auto* bezier = new GL_Bezier();
    for (Point p : {Point{0, 0}, Point{10, 30}, Point{40, -10}, Point{50, 20}})
        bezier->AddPoint(p.x, p.y);
    drawing->Add(Styled(bezier, bevel, Solid(0x7f123456u), "curve"));

    auto* spline = new GL_Spline();
    for (Point p : {Point{0, 0}, Point{20, 10}, Point{40, 0}, Point{50, 30}, Point{10, 40}})
        spline->AddPoint(p.x, p.y);
    spline->SetClosed(1);
    drawing->Add(Styled(spline, thin, Gradient(), "closed spline"));

    auto* openSpline = new GL_Spline();
    for (Point p : {Point{60, 0}, Point{70, 10}, Point{80, 0}, Point{90, 10}})
        openSpline->AddPoint(p.x, p.y);
    drawing->Add(Styled(openSpline, dashed, nullptr, "open spline"));

    auto* circle = new GL_Circle();
    circle->MoveCentreTo(150, 60);
    circle->SetRadius(12.5);
    drawing->Add(Styled(circle, thin, Solid(0xffffffffu), "circle"));

    auto* ellipse = new GL_Ellipse();
    ellipse->MoveCentreTo(200, 120);
    ellipse->SetRadiusX(30);
    ellipse->SetRadiusY(10);
    // A tilt of whole degrees: the file keeps degrees to three decimals, and
    // the box of a tilted ellipse (which scales its picture) follows the tilt.
    ellipse->SetTilt(28.0 * kPi / 180.0);
    drawing->Add(Styled(ellipse, bevel, Picture(), "ellipse"));

    // The four arcs cover both directions and all three closures, with and without a tilt. In the
    // last one start and end fall on the same point, so the end points alone could not tell a full
    // circle from an empty arc.
    drawing->Add(Styled(Arc(50, 150, 20, 20, 0, 0, kHalfPi, ARCDIR_INCREASING, ARCCLOSE_OPEN), thin, nullptr,
                        "open arc"));
    drawing->Add(Styled(Arc(100, 150, 30, 15, 0.3, 1.0, 4.0, ARCDIR_DECREASING, ARCCLOSE_CHORD), dashed,
                        Solid(0x20ff00ffu), "chord arc"));
    drawing->Add(Styled(Arc(150, 150, 25, 25, 0, 0.5, 5.5, ARCDIR_INCREASING, ARCCLOSE_PIE), bevel, Gradient(),
                        "pie arc"));
    drawing->Add(Styled(Arc(200, 150, 10, 10, 0, 0, kTwoPi, ARCDIR_INCREASING, ARCCLOSE_OPEN), thin, nullptr,
                        "full arc"));
    return drawing;
}

