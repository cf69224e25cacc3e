#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/SVGPathData.h"
#include "files/SvgFillRefTable.h"
#include "core/LineStyle.h"
#include "core/Point.h"

class GL_Compound;
class GL_Filler;
class GL_GradientFiller;
class GL_PictureFiller;
class GL_Layer;
class GL_Object;
class GL_Project;
class GL_TextToken;

// What became of a load. A file that could not be read whole leaves the
// objects read up to the fault in the project.
struct SvgLoadResult {
    bool ok = false;
    std::string message;          // for the user; empty when ok
    unsigned long errorLine = 0;  // line of an XML error, else 0
    // For the user when the drawing was read but something of it was left
    // out (a picture refused for its size, points beyond an object's
    // limit), a line for each; empty when everything was read.
    std::string notice;
};

// The most pixels the pictures of one drawing may have together (400 MB of
// pixels); each picture on its own may have kMaxPicturePixels.
constexpr uint64_t kMaxDrawingPicturePixels = 100000000;

// Reads an SVG file into project, which the caller has emptied to its one
// default layer. Relative picture references are taken from the folder of
// path.
SvgLoadResult LoadSvg(const char* path, GL_Project* project);

// The same from an open file; baseDir is the folder that relative picture
// references are taken from (null: the current folder).
SvgLoadResult LoadSvg(FILE* file, GL_Project* project, const char* baseDir);

// The same from text in memory.
SvgLoadResult LoadSvgText(const char* text, size_t length, GL_Project* project, const char* baseDir);

// The last "rotate(" of a transform: its angle in degrees and its centre.
struct SvgTransform {
    double angle = 0.0;
    double cx = 0.0;
    double cy = 0.0;
};

// The state of one load: the expat callbacks build the drawing through it.
// It lives for one load only, so nothing of one file reaches the next.
class SvgReaderState {
public:
    SvgReaderState(GL_Project* project, const char* baseDir);
    SvgReaderState(const SvgReaderState&) = delete;
    SvgReaderState& operator=(const SvgReaderState&) = delete;
    ~SvgReaderState();

    void OnStartElement(const char* name, const char** attributes);
    void OnEndElement(const char* name);
    void OnCharacterData(const char* text, int length);

    // Hands the collected fill definitions to the objects that refer to them.
    void Finish();
    // What was left out, for SvgLoadResult::notice.
    std::string Notice() const;

private:
    void ReadContainer(const char** attributes, int mode);
    // A "g" that is no layer: a group, which holds what follows up to its
    // end tag.
    void ReadGroup(const char** attributes);
    void EndGroup();
    void ReadLayer(const char** attributes);
    void ReadRect(const char** attributes);
    void ReadLine(const char** attributes);
    void ReadPolygon(const char** attributes, bool closed);
    void ReadRegPoly(const char** attributes);
    void ReadSpline(const char** attributes);
    void ReadCircle(const char** attributes);
    void ReadEllipse(const char** attributes);
    void ReadPath(const char** attributes);
    void ReadPattern(const char** attributes);
    void ReadImage(const char** attributes);
    void ReadLinearGradient(const char** attributes);
    void ReadStop(const char** attributes);
    void ReadText(const char** attributes);
    // Gives the open text element's content to its token.
    void FinishText();

    LineStyle ParseStroke(const char** attributes);
    GL_Filler* ParseFill(const char** attributes);
    // Name, stroke and fill of a new shape, its place in the container and
    // its fill reference: the steps every shape element ends with.
    void FinishShape(GL_Object* object, const char** attributes, const LineStyle& stroke, GL_Filler* filler);
    void AddToContainer(GL_Object* object);
    void AddLayer(GL_Layer* layer);
    void ApplyStyle(GL_Object* object, const char* style);
    void DefineFill(GL_Filler* filler);
    std::string ResolvePicturePath(const char* href) const;
    // Gives the filler the picture at path, decoded once per load whatever
    // the number of elements naming it, within the limits of one picture
    // and of the drawing's pictures together.
    void LoadPicture(GL_PictureFiller* filler, const std::string& path);
    // Notes an object that could keep fewer points than the file gave.
    void NoteCutPoints(size_t read, int32_t kept);
    // Paths that make several objects: a path of them, with the element's
    // name, stroke and fill.
    void AddMultiObjectPath(std::vector<GL_Object*>& objects, bool closed, const char** attributes,
                            const LineStyle& stroke, GL_Filler* filler);

    GL_Project* project;
    GL_Object* container;
    std::string baseDir;
    int32_t ignoreDepth = 0;
    SvgTransform rotation;
    std::string rememberedId;
    GL_GradientFiller* currentGradient = nullptr;
    uint32_t stopNumber = 0;
    std::vector<Point> points;               // scratch list of every point list, user units
    std::vector<SvgPathSegment> segments;    // scratch list of every path's data
    std::vector<GL_Object*> pathObjects;     // scratch list of the objects a path makes
    std::vector<SvgArcGeometry> arcGeometries; // scratch list of a path's stored arcs
    std::string fillId;                      // scratch id of a fill reference
    SvgFillRefTable fillReferences;
    // For every open "g": the container it replaced when it opened a group,
    // else null.
    std::vector<GL_Object*> openGroups;
    size_t groupDepth = 0;                   // groups open now
    std::vector<GL_Compound*> groupsRead;    // every group made, for their members' fills
    GL_TextToken* openText = nullptr;        // the token of the text element being read
    std::string textContent;                 // its content so far, bounded
    struct DecodedPicture {
        std::shared_ptr<const std::vector<uint8_t>> pixels; // none when it was not loaded
        uint32_t width = 0, height = 0, depth = 0;
    };
    std::map<std::string, DecodedPicture> pictures; // by path, for this load
    uint64_t picturePixels = 0;                      // of all pictures decoded
    std::string refusedPictures;                     // a line for each
    unsigned cutObjects = 0;                         // objects short of points
};

// The value syntax of the dialect, shared by the element readers.

// The value of the attribute of exactly that name, or null.
const char* FindSvgAttribute(const char* name, const char** attributes);

// "rgb(r, g, b)", "#rrggbb" or its short form "#rgb"; on success argb gets the colour with alpha
// 255. Anything else ("none", a colour name, a url) leaves argb unchanged.
bool ParseSvgColour(const char* text, uint32_t& argb);

// A count ("%ld"), kept within minimum ... maximum so that no file can ask
// for endless work. False when there is no integer.
bool ParseSvgCount(const char* text, long minimum, long maximum, long& count);

// An opacity, clamped to 0 ... 1 and rounded to the nearest alpha byte.
void ParseSvgOpacity(const char* text, uint32_t& argb);

void ParseSvgLineJoin(const char* text, int32_t& join);
void ParseSvgLineCap(const char* text, int32_t& cap);

// Pairs of numbers separated by blanks and commas, in user units, into
// points (emptied first). Pairs with a number too large for a double are
// dropped. Answers the number of points.
size_t ParseSvgPoints(const char* text, std::vector<Point>& points);

// The lengths of a dash list, in pairs (an odd last one is dropped), at
// most capacity of them (an even number). Answers how many were stored.
int ParseSvgDashArray(const char* text, double* dashes, int capacity);

// A length with an optional unit, in user units. False when there is no
// finite number.
bool ParseSvgLength(std::string_view text, double& userUnits);

// The value of a property in a style attribute ("name: value;"), the name
// compared without case; empty when it is not there.
std::string_view FindSvgStyleProperty(const char* style, const char* name);

// The id of a "fill:url(#id)" in a style value.
bool ParseSvgFillUrl(const char* style, std::string& id);

// The rotation of a transform (angle 0 without a "rotate(").
SvgTransform ParseSvgRotate(const char* transform);
