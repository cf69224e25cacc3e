#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LineStyle.h"
#include "core/Point.h"
#include "files/SvgPathData.h"
#include "files/SvgFillRefTable.h"
#include "files/SvgValueSyntax.h"

class GL_Compound;
class GL_Filler;
class GL_GradientFiller;
class GL_PictureFiller;
class GL_Layer;
class GL_Object;
class GL_Project;
class GL_TextToken;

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
    // How an element is read: one member for each kind of element the
    // program reads, found by the element's name ("pq:" names included);
    // null for an element it leaves alone. The readers and their table are
    // in SvgElementReaders.cpp.
    using ElementReader = void (SvgReaderState::*)(const char** attributes);
    static ElementReader FindElementReader(const char* name);

    void ReadRoot(const char** attributes);
    // A "g": a layer when it is one of Inkscape's layer groups, else a group.
    void ReadGroupElement(const char** attributes);
    // A "g" that is no layer: a group, which holds what follows up to its
    // end tag.
    void ReadGroup(const char** attributes);
    void EndGroup();
    void ReadLayer(const char** attributes);
    void ReadHLine(const char** attributes);
    void ReadHSlicer(const char** attributes);
    void ReadRect(const char** attributes);
    void ReadLine(const char** attributes);
    void ReadPolygon(const char** attributes);
    void ReadPolyline(const char** attributes);
    void ReadPointList(const char** attributes, bool closed);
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
    // A shape's fill is its style's "fill" when the style has one, else its
    // "fill" attribute (as in CSS; "fill-opacity" the same way): a colour
    // gives a filler at once, a "url(#id)" a reference resolved after the
    // parse. The colour of the attribute stays for a reference in the style
    // that names no definition.
    GL_Filler* ParseFill(const char** attributes);
    bool ParseFillReference(const char** attributes, std::string& id);
    // Name, stroke and fill of a new shape, its place in the container and
    // its fill reference: the steps every shape element ends with.
    void FinishShape(GL_Object* object, const char** attributes, const LineStyle& stroke, GL_Filler* filler);
    // The parsed filler and the fill reference of an object in its container.
    void TakeFill(GL_Object* object, const char** attributes, GL_Filler* filler);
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

