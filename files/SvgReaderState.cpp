#include "files/SvgReaderState.h"

#include <algorithm>
#include <cstring>

#include "files/SvgReader.h"
#include "files/SvgValueSyntax.h"
#include "model/GL_Compound.h"
#include "model/GL_Filler.h"
#include "model/GL_Layer.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Project.h"
#include "model/GL_TextToken.h"
#include "platform/PictureLoader.h"

namespace {

constexpr double kUserUnitsPerMm = kSvgUserUnitsPerMm;

// The stroke an element has when its attributes say nothing else.
LineStyle DefaultStroke()
{
    LineStyle s;
    s.width = 0.5;
    s.join = LINEJOIN_SHARP;
    s.cap = LINECAP_FLAT;
    s.color = 0xff000000u;
    s.dashCount = 0;
    s.dashes[0] = 0.0;
    return s;
}

// The most content of one text element that is kept.
constexpr size_t kMaxSvgTextLength = 9999;

// A text cut at a byte limit may end inside a UTF-8 character; that
// character goes whole.
void DropCutCharacter(std::string& text)
{
    size_t end = text.size();
    size_t lead = end;
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xc0) == 0x80)
        --lead;
    if (lead == 0)
        return;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    size_t needed = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 1;
    if (end - (lead - 1) < needed)
        text.resize(lead - 1);
}

bool IsGroup(GL_Object* object)
{
    return object && object->GetType() == OBJTYPE_COMPOUND;
}

} // namespace

SvgReaderState::SvgReaderState(GL_Project* project, const char* baseDir)
    : project(project), baseDir(baseDir ? baseDir : "")
{
    GL_Object* first = project->GetChild(0);
    container = first ? first : project;
}

SvgReaderState::~SvgReaderState() = default;

void SvgReaderState::Finish()
{
    // A file that broke off inside a text element keeps what was read of it.
    FinishText();
    // A file that broke off inside groups leaves them open: their boxes
    // still follow what they hold, the innermost first.
    for (auto group = groupsRead.rbegin(); group != groupsRead.rend(); ++group)
        (*group)->UpdateBBox();
    fillReferences.Resolve();
    // A filled group's members without a fill of their own take the group's,
    // as members do that join a filled group; a group's picture or gradient
    // arrives only now.
    for (GL_Compound* group : groupsRead) {
        GL_Filler* own = group->GetFiller(0);
        if (!own || own->GetType() == FILLTYPE_PARENT)
            continue;
        for (GL_Object* member : group->GetChildren()) {
            if (!member->GetFiller(0))
                member->SetFiller(&sharedParentFiller);
        }
    }
}

void SvgReaderState::OnStartElement(const char* name, const char** attributes)
{
    if (std::strcmp(name, "pq:ignore") == 0) {
        ++ignoreDepth;
        return;
    }
    if (std::strcmp(name, "pq:ignore_end") == 0) {
        // A stray end marker closes nothing.
        if (ignoreDepth > 0)
            --ignoreDepth;
        return;
    }
    if (ignoreDepth != 0) {
        // Its end tag comes all the same.
        if (std::strcmp(name, "g") == 0)
            openGroups.push_back(nullptr);
        return;
    }

    if (ElementReader reader = FindElementReader(name))
        (this->*reader)(attributes);
}

void SvgReaderState::OnEndElement(const char* name)
{
    if (std::strcmp(name, "linearGradient") == 0)
        currentGradient = nullptr;
    else if (std::strcmp(name, "text") == 0)
        FinishText();
    else if (std::strcmp(name, "g") == 0)
        EndGroup();
}

// The parser hands content over in pieces (every reference is one), so the
// pieces of a text element are gathered until its end tag.
void SvgReaderState::OnCharacterData(const char* text, int length)
{
    if (!openText || length <= 0 || textContent.size() >= kMaxSvgTextLength)
        return;
    const size_t room = kMaxSvgTextLength - textContent.size();
    const size_t taken = std::min(static_cast<size_t>(length), room);
    textContent.append(text, taken);
    if (taken < static_cast<size_t>(length))
        DropCutCharacter(textContent);
}

// ---- shared steps -------------------------------------------------------------

LineStyle SvgReaderState::ParseStroke(const char** attributes)
{
    LineStyle stroke = DefaultStroke();
    const char* colour = FindSvgAttribute("stroke", attributes);
    bool none = IsSvgNone(colour);
    if (colour)
        ParseSvgColour(colour, stroke.color);

    double width;
    if (ReadSvgNumberAttribute(attributes, "stroke-width", width))
        stroke.width = width / kUserUnitsPerMm;
    ParseSvgLineJoin(FindSvgAttribute("stroke-linejoin", attributes), stroke.join);
    ParseSvgLineCap(FindSvgAttribute("stroke-linecap", attributes), stroke.cap);

    const char* dashText = FindSvgAttribute("stroke-dasharray", attributes);
    if (dashText) {
        int count = ParseSvgDashArray(dashText, stroke.dashes, LineStyle::kMaxDashes);
        stroke.dashCount = count;
        for (int i = 0; i < count; ++i) {
            stroke.dashes[i] /= kUserUnitsPerMm;
            if (stroke.width != 0.0)
                stroke.dashes[i] /= stroke.width;
        }
        stroke.dashes[count] = 0.0;
    }
    const char* opacity = FindSvgAttribute("stroke-opacity", attributes);
    if (opacity)
        ParseSvgOpacity(opacity, stroke.color);
    // No stroke is an invisible one, whatever opacity is given.
    if (none)
        SetSvgAlpha(stroke.color, 0);
    return stroke;
}

// The style's value of a fill property, or else the attribute's ("" for none).
static std::string FillProperty(const char** attributes, const char* style, const char* name)
{
    std::string_view value = FindSvgStyleProperty(style, name);
    if (value.empty()) {
        const char* attribute = FindSvgAttribute(name, attributes);
        return attribute ? attribute : "";
    }
    return std::string(value);
}

GL_Filler* SvgReaderState::ParseFill(const char** attributes)
{
    const char* style = FindSvgAttribute("style", attributes);
    std::string fill = FillProperty(attributes, style, "fill");
    if (ParseSvgUrlId(fill, fillId)) {
        const char* attribute = FindSvgAttribute("fill", attributes);
        fill = attribute ? attribute : "";
    }
    uint32_t colour = 0;
    if (!ParseSvgColour(fill.c_str(), colour))
        return nullptr;
    const std::string opacity = FillProperty(attributes, style, "fill-opacity");
    if (!opacity.empty())
        ParseSvgOpacity(opacity.c_str(), colour);
    GL_Filler* filler = new GL_Filler();
    filler->SetColor(colour);
    return filler;
}

void SvgReaderState::FinishShape(GL_Object* object, const char** attributes, const LineStyle& stroke,
                                 GL_Filler* filler)
{
    const char* name = FindSvgAttribute("pq:name", attributes);
    if (name)
        object->SetName(name);
    // A group gives what it takes in its own style and fill: the object's
    // own come after. A member of a group written without a fill of its own
    // keeps the group's.
    AddToContainer(object);
    LineStyle copy = stroke;
    object->SetStyle(copy);
    TakeFill(object, attributes, filler);
}

bool SvgReaderState::ParseFillReference(const char** attributes, std::string& id)
{
    std::string_view style = FindSvgStyleProperty(FindSvgAttribute("style", attributes), "fill");
    if (!style.empty())
        return ParseSvgUrlId(style, id);
    const char* attribute = FindSvgAttribute("fill", attributes);
    return attribute && ParseSvgUrlId(attribute, id);
}

void SvgReaderState::TakeFill(GL_Object* object, const char** attributes, GL_Filler* filler)
{
    if (filler || !IsGroup(container))
        object->SetFiller(filler);
    if (ParseFillReference(attributes, fillId))
        fillReferences.AddObjectRef(SvgObjectRef{object, fillId});
}

void SvgReaderState::AddToContainer(GL_Object* object)
{
    static_cast<GL_List*>(container)->Add(object);
}

void SvgReaderState::AddLayer(GL_Layer* layer)
{
    // The project drops its automatic default layer for the first layer of
    // the file while that default layer is still bare.
    project->Add(layer);
    container = layer;
}

void SvgReaderState::ApplyStyle(GL_Object* object, const char* style)
{
    LineStyle stroke = DefaultStroke();
    bool found = false;
    std::string_view colour = FindSvgStyleProperty(style, "stroke");
    if (!colour.empty()) {
        found = true;
        if (colour[0] == '#')
            ParseSvgColour(colour.data(), stroke.color); // the hex digits end at the ';'
        else if (colour == "none")
            SetSvgAlpha(stroke.color, 0);
    }
    std::string_view width = FindSvgStyleProperty(style, "stroke-width");
    double units;
    if (!width.empty()) {
        found = true;
        if (ParseSvgLength(width, units))
            stroke.width = units / kUserUnitsPerMm;
    }
    std::string_view cap = FindSvgStyleProperty(style, "stroke-linecap");
    if (!cap.empty()) {
        found = true;
        if (cap == "round")
            stroke.cap = LINECAP_ROUND;
    }
    std::string_view join = FindSvgStyleProperty(style, "stroke-linejoin");
    if (!join.empty()) {
        found = true;
        if (join == "round")
            stroke.join = LINEJOIN_ROUND;
        else if (join == "bevel")
            stroke.join = LINEJOIN_FLAT;
    }
    if (found)
        object->SetStyle(stroke);
}

void SvgReaderState::DefineFill(GL_Filler* filler)
{
    fillReferences.AddFillDef(SvgFillDef{filler, SVGFILLDEF_FILL, rememberedId});
}

void SvgReaderState::EndGroup()
{
    if (openGroups.empty())
        return;
    GL_Object* before = openGroups.back();
    openGroups.pop_back();
    if (!before)
        return;
    --groupDepth;
    // The box of a group follows its members, which came after it.
    container->UpdateBBox();
    container = before;
}

void SvgReaderState::FinishText()
{
    if (!openText)
        return;
    // The writer puts the text on the line after the start tag.
    size_t start = !textContent.empty() && textContent[0] == '\n' ? 1 : 0;
    openText->SetText(textContent.c_str() + start);
    openText = nullptr;
    textContent.clear();
}

std::string SvgReaderState::ResolvePicturePath(const char* href) const
{
    std::string path;
    const char* colon = std::strchr(href, ':');
    const char* slash = std::strchr(href, '/');
    if (std::strncmp(href, "file:", 5) == 0) {
        const char* rest = href + 5;
        if (std::strncmp(rest, "//", 2) == 0) {
            rest += 2;
            // file://host/path: only this machine's files can be opened.
            if (std::strncmp(rest, "localhost/", 10) == 0)
                rest += 9;
            else if (*rest != '/')
                return std::string();
        }
        path = DecodeSvgPercentEscapes(rest);
    } else if (colon && (!slash || colon < slash)) {
        // Any other scheme (data:, http: ...) names no file.
        return std::string();
    } else if (href[0] == '/') {
        // Older files wrote "///" before the name.
        while (href[1] == '/')
            ++href;
        path = href;
    } else {
        path = DecodeSvgPercentEscapes(href);
    }
    // An encoded NUL would cut the name short, to another file's name.
    if (path.find('\0') != std::string::npos)
        return std::string();
    if (!path.empty() && path[0] != '/' && !baseDir.empty())
        path = baseDir + "/" + path;
    return path;
}

void SvgReaderState::LoadPicture(GL_PictureFiller* filler, const std::string& path)
{
    auto known = pictures.find(path);
    if (known == pictures.end()) {
        DecodedPicture decoded;
        LoadedPicture loaded;
        const uint64_t room = kMaxDrawingPicturePixels - picturePixels;
        switch (LoadPictureFile(path, loaded, nullptr, std::min(kMaxPicturePixels, room))) {
        case PictureStatus::Loaded:
            picturePixels += uint64_t(loaded.width) * loaded.height;
            decoded.width = loaded.width;
            decoded.height = loaded.height;
            decoded.depth = loaded.depth;
            decoded.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(loaded.pixels));
            break;
        case PictureStatus::TooLarge: {
            const uint64_t size = uint64_t(loaded.width) * loaded.height;
            const std::string pixels = std::to_string(loaded.width) + " x " + std::to_string(loaded.height);
            if (size > kMaxPicturePixels)
                refusedPictures += "The picture \"" + path + "\" was left out: " +
                                   PictureRefusalReason(PictureStatus::TooLarge, loaded, std::string()) + ".\n";
            else
                refusedPictures += "The picture \"" + path + "\" was left out: with its " + pixels +
                                   " pixels the drawing's pictures would have more than the " +
                                   std::to_string(kMaxDrawingPicturePixels / 1000000) +
                                   " million pixels they may have together.\n";
            break;
        }
        case PictureStatus::Unreadable: break;
        }
        known = pictures.emplace(path, std::move(decoded)).first;
    }
    const DecodedPicture& picture = known->second;
    if (picture.pixels)
        filler->SetPicture(path, picture.pixels, picture.width, picture.height, picture.depth);
    else
        filler->SetFileName(path.c_str());
}

void SvgReaderState::NoteCutPoints(size_t read, int32_t kept)
{
    if (kept >= 0 && read > size_t(kept))
        ++cutObjects;
}

std::string SvgReaderState::Notice() const
{
    std::string notice = refusedPictures;
    if (cutObjects == 1)
        notice += "An object had more points than it may keep; only its first points were kept.\n";
    else if (cutObjects > 1)
        notice += std::to_string(cutObjects) +
                  " objects had more points than they may keep; only their first points were kept.\n";
    if (!notice.empty())
        notice.pop_back();
    return notice;
}
