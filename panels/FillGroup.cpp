#include "panels/FillGroup.h"

#include <new>

#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "model/Geometry.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_Object.h"
#include "model/GL_PictureFiller.h"
#include "panels/Palette.h"
#include "platform/Dos.h"

namespace {

// Catalog ids of the texts (ui/Catalog.h).
enum : int32_t {
    TXT_FILL_MODE = 60,
    TXT_NO_FILL = 61,
    TXT_ONE_COLOR = 62,
    TXT_PICTURE = 63,
    TXT_LINEAR_GRADIENT = 64,
    TXT_ALPHA = 65,
    TXT_CROP = 66,
    TXT_CROP_TOP = 67,
    TXT_CROP_LEFT = 68,
    TXT_CROP_BOTTOM = 69,
    TXT_CROP_RIGHT = 70,
    TXT_OK = 86,
};

constexpr LONG kAlphaWeight = 1000;
// Room for any path the file requester can give: a name cut short would
// load another file, or none.
constexpr LONG kFileNameLength = 4096;
// Two label and slider pairs to a row: left and right edge in the first, top and bottom in the
// second.
constexpr LONG kCropColumns = 4;

// Valid only for an object the superclass has already made; New therefore collects its pointers
// elsewhere first.
FillGroupData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<FillGroupData*>(INST_DATA(cl, obj));
}

void FillModeEntries()
{
    if (FillGroup::FillModeNames[0])
        return;
    FillGroup::FillModeNames[0] = GetString(TXT_NO_FILL);
    FillGroup::FillModeNames[1] = GetString(TXT_ONE_COLOR);
    FillGroup::FillModeNames[2] = GetString(TXT_PICTURE);
    // A gradient read from a file shows as what it is, and can be chosen.
    FillGroup::FillModeNames[3] = GetString(TXT_LINEAR_GRADIENT);
}

// Answers null both for a name that is not registered and for an object that could not be made.
// Callers pass the result on unchecked as a child, and a null child makes the group around it
// fail.
Object* NewRegistered(const char* name)
{
    IClass* cl = FindClass(name);
    return cl ? NewObject(cl, nullptr, TAG_DONE) : nullptr;
}

Object* Label(const char* text)
{
    return MUI_MakeObject(MUIO_Label, text, 0);
}

Object* HSpace()
{
    return MUI_MakeObject(MUIO_HSpace, 0);
}

Object* VSpace()
{
    return MUI_MakeObject(MUIO_VSpace, 0);
}

// A null c is skipped through TAG_IGNORE, so that a row of two is not taken for one with a failed
// child. A null a or b is passed on as it is and makes the row fail.
Object* HRow(Object* a, Object* b, Object* c = nullptr)
{
    return MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, a, MUIA_Group_Child, b,
                         c ? Tag(MUIA_Group_Child) : Tag(TAG_IGNORE), c, TAG_DONE);
}

Object* Slider(LONG min, LONG max, LONG value)
{
    return MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, min, MUIA_Numeric_Max, max, MUIA_Numeric_Value, value,
                         MUIA_CycleChain, TRUE, TAG_DONE);
}

// The palette is the visible part; its pop-up edits the selected cell, as
// on the line page.
Object* ColorPage(FillGroupData& parts)
{
    parts.palette = NewRegistered("Palette");
    parts.colorAdjuster = MUI_NewObject(MUIC_Coloradjust, TAG_DONE);
    parts.alphaSlider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 255, MUIA_Numeric_Value,
                                      255, MUIA_Weight, kAlphaWeight, MUIA_CycleChain, TRUE, TAG_DONE);
    Object* editor = MUI_NewObject(MUIC_Group, MUIA_Frame, MUIV_Frame_Group, MUIA_Group_Child, parts.colorAdjuster,
                                   MUIA_Group_Child, HRow(HSpace(), HSpace()), MUIA_Group_Child,
                                   HRow(Label(GetString(TXT_ALPHA)), parts.alphaSlider), TAG_DONE);
    Object* popup = MUI_NewObject(MUIC_Popobject, MUIA_Popstring_String, parts.palette, MUIA_Popstring_Button,
                                  MUI_MakeObject(MUIO_PopButton, MUII_PopUp), MUIA_Popobject_Object, editor, TAG_DONE);
    return HRow(HSpace(), popup, HSpace());
}

// The crop and angle controls stay hidden; the sliders still carry their
// values into the filler.
Object* PicturePage(FillGroupData& parts)
{
    parts.fileString = MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_String_MaxLen, kFileNameLength,
                                     MUIA_String_Contents, "", MUIA_CycleChain, TRUE, TAG_DONE);
    parts.filePopup = MUI_NewObject(MUIC_Popasl, MUIA_Popstring_String, parts.fileString, MUIA_Popstring_Button,
                                    MUI_MakeObject(MUIO_PopButton, MUII_PopFile), TAG_DONE);
    parts.cropLeftSlider = Slider(0, 100, 0);
    parts.cropRightSlider = Slider(2, 100, 100);
    parts.cropTopSlider = Slider(0, 100, 0);
    parts.cropBottomSlider = Slider(2, 100, 100);
    Object* crop = MUI_NewObject(MUIC_Group, MUIA_ShowMe, FALSE, MUIA_Frame, MUIV_Frame_Group, MUIA_FrameTitle,
                                 GetString(TXT_CROP), MUIA_Group_Columns, kCropColumns, MUIA_Group_Child,
                                 Label(GetString(TXT_CROP_LEFT)), MUIA_Group_Child, parts.cropLeftSlider,
                                 MUIA_Group_Child, Label(GetString(TXT_CROP_RIGHT)), MUIA_Group_Child,
                                 parts.cropRightSlider, MUIA_Group_Child, Label(GetString(TXT_CROP_TOP)),
                                 MUIA_Group_Child, parts.cropTopSlider, MUIA_Group_Child,
                                 Label(GetString(TXT_CROP_BOTTOM)), MUIA_Group_Child, parts.cropBottomSlider, TAG_DONE);
    parts.angleSlider = Slider(-180, 180, 0);
    Object* angleRow = HRow(Label("ang"), parts.angleSlider);
    if (angleRow)
        nnset(angleRow, MUIA_ShowMe, FALSE);
    parts.angleMinusButton = MUI_MakeObject(MUIO_Button, "-45");
    parts.angleZeroButton = MUI_MakeObject(MUIO_Button, " 0 ");
    parts.anglePlusButton = MUI_MakeObject(MUIO_Button, "+45");
    Object* buttonRow = HRow(parts.angleMinusButton, parts.angleZeroButton, parts.anglePlusButton);
    if (buttonRow)
        nnset(buttonRow, MUIA_ShowMe, FALSE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, VSpace(), MUIA_Group_Child, parts.filePopup,
                         MUIA_Group_Child, crop, MUIA_Group_Child, VSpace(), MUIA_Group_Child, angleRow,
                         MUIA_Group_Child, buttonRow, TAG_DONE);
}

} // namespace

const char* FillGroup::FillModeNames[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

MUI_CustomClass* CreateFillGroupClass()
{
    return FillGroup::CreateClass();
}

MUI_CustomClass* FillGroup::CreateClass()
{
    // The size given here reserves the room in each object into which New constructs its
    // FillGroupData.
    return MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(FillGroupData), Dispatcher);
}

IPTR FillGroup::Dispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_DISPOSE:
        // New constructed this data in place, so its destructor is called by hand, and before the
        // superclass, which frees the memory it lies in. The child objects are not disposed of
        // here: they go with the group that holds them.
        DataOf(cl, obj)->~FillGroupData();
        return DoSuperMethodA(cl, obj, msg);
    case OM_SET: return Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_FillGroup_ModeChanged:
        ModeChanged(obj, DataOf(cl, obj), reinterpret_cast<MUIP_FillGroup_ModeChanged*>(msg)->mode);
        return 0;
    case MUIM_FillGroup_ColorChanged:
        // The message word may be wider than 32 bits; the colour is its lower 32.
        ColorChanged(obj, static_cast<uint32_t>(reinterpret_cast<MUIP_FillGroup_ColorChanged*>(msg)->color));
        return 0;
    case MUIM_FillGroup_PictureChosen:
        PictureChosen(obj, DataOf(cl, obj), reinterpret_cast<MUIP_FillGroup_PictureChosen*>(msg)->text);
        return 0;
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

IPTR FillGroup::New(IClass* cl, Object* obj, opSet* msg)
{
    FillModeEntries();
    FillGroupData parts;
    parts.modeCycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Entries, FillModeNames, MUIA_Cycle_Active, 0,
                                    MUIA_CycleChain, TRUE, TAG_DONE);
    Object* modeRow = HRow(Label(GetString(TXT_FILL_MODE)), parts.modeCycle);
    Object* colorPage = ColorPage(parts);
    Object* picturePage = PicturePage(parts);
    parts.gradientEditor = NewRegistered("GradientFill");
    parts.pageGroup = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, HSpace(),
                                    MUIA_Group_Child, colorPage, MUIA_Group_Child, picturePage, MUIA_Group_Child,
                                    parts.gradientEditor, TAG_DONE);
    parts.contentGroup = MUI_NewObject(MUIC_Group, MUIA_Group_Child, modeRow, MUIA_Group_Child, parts.pageGroup,
                                       TAG_DONE);
    // A part that could not be made (or a class not registered) makes the
    // whole page fail; the groups dispose of what was made with them.
    Object* created = DoSuperNew(cl, obj, MUIA_Group_Child, parts.contentGroup, TAG_MORE, msg->ops_AttrList);
    if (!created)
        return 0;
    FillGroupData* d = new (INST_DATA(cl, created)) FillGroupData(parts);
    Connect(created, d);
    return reinterpret_cast<IPTR>(created);
}

void FillGroup::Connect(Object* obj, FillGroupData* d)
{
    // The number before the method counts the words that follow it: 3 for MUIM_Set with attribute
    // and value, 2 for a method with one argument. MUIV_TriggerValue is replaced by the new value,
    // so choosing entry 2 turns to page 2.
    DoMethod(d->modeCycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, d->pageGroup, 3, MUIM_Set,
             MUIA_Group_ActivePage, MUIV_TriggerValue);
    Palette::ConnectEditors(d->palette, d->colorAdjuster, d->alphaSlider);
    DoMethod(d->palette, MUIM_Notify, MUIA_Palette_Color, MUIV_EveryTime, obj, 2, MUIM_FillGroup_ColorChanged,
             MUIV_TriggerValue);
    // Acknowledge fires when an entry is confirmed, not at each key, so a half-typed name is not
    // loaded.
    DoMethod(d->fileString, MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, obj, 2,
             MUIM_FillGroup_PictureChosen, MUIV_TriggerValue);
    // Each slider sets its attribute on the page itself, so its value goes through Set to
    // PictureSetting, the same way as a value set from outside.
    const struct {
        Object* slider;
        Tag attr;
    } settings[] = {{d->cropLeftSlider, MUIA_FillGroup_CropLeft},
                    {d->cropTopSlider, MUIA_FillGroup_CropTop},
                    {d->cropRightSlider, MUIA_FillGroup_CropRight},
                    {d->cropBottomSlider, MUIA_FillGroup_CropBottom},
                    {d->angleSlider, MUIA_FillGroup_Angle}};
    for (const auto& setting : settings)
        DoMethod(setting.slider, MUIM_Notify, MUIA_Numeric_Value, MUIV_EveryTime, obj, 3, MUIM_Set, setting.attr,
                 MUIV_TriggerValue);
    // The second notification on the same attribute: the first one turns the page, this one
    // replaces the filler.
    DoMethod(d->modeCycle, MUIM_Notify, MUIA_Cycle_Active, MUIV_EveryTime, obj, 2, MUIM_FillGroup_ModeChanged,
             MUIV_TriggerValue);
}

// Acts on the page's own attributes and then passes the whole list to the superclass, so that
// group attributes in the same call still take effect.
IPTR FillGroup::Set(IClass* cl, Object* obj, opSet* msg)
{
    FillGroupData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        switch (tag->ti_Tag) {
        case MUIA_FillGroup_Filler: ShowFiller(d, reinterpret_cast<GL_Filler*>(tag->ti_Data)); break;
        case MUIA_FillGroup_CropLeft:
        case MUIA_FillGroup_CropTop:
        case MUIA_FillGroup_CropRight:
        case MUIA_FillGroup_CropBottom:
        // The value is taken as signed, since angles run down to -180.
        case MUIA_FillGroup_Angle: PictureSetting(obj, d, tag->ti_Tag, static_cast<LONG>(tag->ti_Data)); break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

// Asked anew for each edit and not stored, because the window may have moved on to another object.
// Null without a window or an object; callers must drop the edit then.
GL_Object* FillGroup::CurrentObject(Object* obj)
{
    Object* window = _win(obj);
    return window ? reinterpret_cast<GL_Object*>(XGET(window, MUIA_ObjectWindow_Object)) : nullptr;
}

// ---------------------------------------------------------------- showing

// Without notification, so that showing a filler never writes it back. The
// gradient editor refers to a filler only while it is the one shown: any
// other may be deleted behind its back.
void FillGroup::ShowFiller(FillGroupData* d, GL_Filler* filler)
{
    GL_GradientFiller* gradient = nullptr;
    if (filler && filler->GetType() == FILLTYPE_GRADIENT)
        gradient = static_cast<GL_GradientFiller*>(filler);
    nnset(d->gradientEditor, MUIA_GradientFill_Filler, gradient);
    // A member of a filled group takes the group's fill and has none of its
    // own; every mode stays on offer to give it one.
    set(d->contentGroup, MUIA_ShowMe, TRUE);
    switch (filler ? filler->GetType() : FILLTYPE_NONE) {
    case FILLTYPE_SOLID:
        ShowPage(d, FILLTYPE_SOLID, PAGE_COLOR);
        nnset(d->palette, MUIA_Palette_Color, filler->GetColor());
        break;
    case FILLTYPE_PICTURE:
        ShowPage(d, FILLTYPE_PICTURE, PAGE_PICTURE);
        nnset(d->fileString, MUIA_String_Contents, static_cast<GL_PictureFiller*>(filler)->GetFileName());
        break;
    case FILLTYPE_GRADIENT: ShowPage(d, FILLTYPE_GRADIENT, PAGE_GRADIENT); break;
    default: ShowPage(d, FILLTYPE_NONE, PAGE_NONE); break;
    }
}

void FillGroup::ShowPage(FillGroupData* d, LONG mode, Page page)
{
    // Quiet, because the notification would run ModeChanged and replace the very filler being
    // shown. That also silences the cycle's page notification, so the page has to be turned
    // explicitly next.
    nnset(d->modeCycle, MUIA_Cycle_Active, mode);
    set(d->pageGroup, MUIA_Group_ActivePage, page);
}

// ---------------------------------------------------------------- edits

// Without a current object no filler is made: it would have no owner.
void FillGroup::ModeChanged(Object* obj, FillGroupData* d, IPTR mode)
{
    Object* window = _win(obj);
    if (!window || !CurrentObject(obj))
        return;
    // Stays null for mode 0, and the window is then given null as the object's filler.
    GL_Filler* filler = nullptr;
    switch (mode) {
    case FILLTYPE_NONE: break;
    case FILLTYPE_SOLID:
        filler = new GL_Filler();
        // Starts with the colour the palette shows now, so that page and object agree from the
        // beginning.
        filler->SetColor(static_cast<uint32_t>(XGET(d->palette, MUIA_Palette_Color)));
        break;
    case FILLTYPE_PICTURE: filler = new GL_PictureFiller(); break;
    case FILLTYPE_GRADIENT: filler = new GL_GradientFiller(); break;
    // An unknown mode leaves before the window is touched, so the object keeps the filler it has.
    default: return;
    }
    // The old filler goes now; the editor must not keep it.
    nnset(d->gradientEditor, MUIA_GradientFill_Filler, nullptr);
    set(window, MUIA_ObjectWindow_Filler, filler);
    if (mode == FILLTYPE_GRADIENT) {
        nnset(d->gradientEditor, MUIA_GradientFill_Filler, filler);
        set(d->pageGroup, MUIA_Group_ActivePage, PAGE_GRADIENT);
    }
    // The object holds the empty picture filler before the requester asks,
    // so that the file picked is loaded into it; a cancelled requester
    // leaves it without a picture.
    if (mode == FILLTYPE_PICTURE) {
        // Takes away the name left from a picture shown earlier, which does not belong to the new,
        // empty filler.
        nnset(d->fileString, MUIA_String_Contents, "");
        DoMethod(d->filePopup, MUIM_Popstring_Open);
    }
    RefreshCanvas(obj);
}

// The shared filler of group members belongs to every such member at once:
// it keeps its colour.
void FillGroup::ColorChanged(Object* obj, uint32_t color)
{
    GL_Object* object = CurrentObject(obj);
    // Null as well when the object has no filler; the edit is then dropped without a redraw.
    GL_Filler* filler = object ? object->GetFiller(0) : nullptr;
    if (!filler || filler->GetType() == FILLTYPE_PARENT)
        return;
    filler->SetColor(color);
    Changed(obj, object);
}

std::string FillGroup::PicturePath(const char* text)
{
    std::string path = text ? text : "";
    // FilePart points at the last part of a path, which is the start of the text only when there
    // is no drive or folder before it. "Work:pics/cat.png" is therefore returned as it is, while
    // "cat.png" goes on to be joined with the current directory, giving "Work:pics/cat.png" if
    // that is "Work:pics".
    if (FilePart(path.c_str()) != path.c_str())
        return path;
    std::string folder;
    // Without a known directory the bare name is still returned, for the loader to try as it
    // stands.
    if (!GetCurrentDirName(folder))
        return path;
    AddPart(folder, path);
    return folder;
}

void FillGroup::PictureChosen(Object* obj, FillGroupData* d, const char* text)
{
    GL_Object* object = CurrentObject(obj);
    GL_Filler* filler = object ? object->GetFiller(0) : nullptr;
    // An empty name names no picture.
    if (!filler || filler->GetType() != FILLTYPE_PICTURE || !text || !*text)
        return;
    auto* picture = static_cast<GL_PictureFiller*>(filler);
    const std::string path = PicturePath(text);
    std::string reason;
    if (!picture->Load(path, &reason)) {
        // The field names the picture the fill still has.
        nnset(d->fileString, MUIA_String_Contents, picture->GetFileName());
        Tell(obj, "The picture \"" + path + "\" cannot be used: " + reason + ".");
        return;
    }
    ResetCropSliders(d, static_cast<LONG>(picture->GetCropRight()), static_cast<LONG>(picture->GetCropBottom()));
    Changed(obj, object);
}

// Each load starts with the whole picture. Range and value go in one
// quiet set: a range set alone would pull the old value into it with
// notification and write a crop edge back.
void FillGroup::ResetCropSliders(FillGroupData* d, LONG width, LONG height)
{
    // For a picture of 640 by 480 the left edge runs up to 638 and the top edge up to 478, both
    // starting at 0, while right and bottom start at their maxima 640 and 480. The 2 taken off
    // matches the lowest value the right and bottom sliders are made with.
    const struct {
        Object* slider;
        LONG max;
        LONG value;
    } edges[] = {{d->cropLeftSlider, width - 2, 0},
                 {d->cropTopSlider, height - 2, 0},
                 {d->cropRightSlider, width, width},
                 {d->cropBottomSlider, height, height}};
    for (const auto& edge : edges)
        SetAttrs(edge.slider, MUIA_NoNotify, TRUE, MUIA_Numeric_Max, edge.max, MUIA_Numeric_Value, edge.value,
                 TAG_DONE);
}

// Whether the filler takes a crop value does not matter here: the sliders
// keep the opposite edge beyond it.
void FillGroup::PictureSetting(Object* obj, FillGroupData* d, Tag attr, LONG value)
{
    GL_Object* object = CurrentObject(obj);
    GL_Filler* filler = object ? object->GetFiller(0) : nullptr;
    if (!filler || filler->GetType() != FILLTYPE_PICTURE)
        return;
    auto* picture = static_cast<GL_PictureFiller*>(filler);
    const auto edge = static_cast<uint32_t>(value);
    // Each crop case writes its edge and then moves the limit of the opposite slider. Left set to
    // 100 raises the right slider's minimum to 101; right set to 300 lowers the left slider's
    // maximum to 299. The limits are set quietly so that one edit does not start another through
    // the other slider.
    switch (attr) {
    case MUIA_FillGroup_CropLeft:
        picture->SetCropLeft(edge);
        nnset(d->cropRightSlider, MUIA_Numeric_Min, value + 1);
        break;
    case MUIA_FillGroup_CropTop:
        picture->SetCropTop(edge);
        nnset(d->cropBottomSlider, MUIA_Numeric_Min, value + 1);
        break;
    case MUIA_FillGroup_CropRight:
        picture->SetCropRight(edge);
        nnset(d->cropLeftSlider, MUIA_Numeric_Max, value - 1);
        break;
    case MUIA_FillGroup_CropBottom:
        picture->SetCropBottom(edge);
        nnset(d->cropTopSlider, MUIA_Numeric_Max, value - 1);
        break;
    // The slider counts in degrees, the filler takes radians: 90 becomes half of kPi.
    case MUIA_FillGroup_Angle: picture->SetAngle(value * kPi / 180.0); break;
    default: return;
    }
    Changed(obj, object);
}

// An edit in place is a change of the drawing as much as a new filler: it
// must be saved before the drawing is closed.
void FillGroup::Changed(Object* obj, GL_Object* object)
{
    // The object must not be null; callers get here only after finding a filler in it.
    object->MarkModified();
    RefreshCanvas(obj);
}

void FillGroup::Tell(Object* obj, const std::string& text)
{
    const std::string gadgets = std::string("*") + GetString(TXT_OK);
    MUI_Request(_app(obj), _win(obj), 0, nullptr, gadgets.c_str(), "%s", text.c_str());
}

// Redraws the canvas that is active in the application at this moment. Without an application or
// an active canvas nothing is drawn, and the edit itself stands.
void FillGroup::RefreshCanvas(Object* obj)
{
    Object* app = _app(obj);
    Object* display = app ? reinterpret_cast<Object*>(XGET(app, MUIA_Application_ActiveDisplay)) : nullptr;
    if (display)
        DoMethod(display, MUIM_Display_Refresh);
}
