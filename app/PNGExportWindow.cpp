/*
 * Offers a file, a pixel size and a rectangle in millimetres for a drawing, then renders that part
 * and writes it as a PNG. The instance data hold the size and view as last accepted: TakeSide
 * checks the typed fields and copies them there, and Export renders from these values, not from
 * the fields. The file name and the mode, by contrast, are read from their gadgets at export time.
 * The Refuse functions explain a problem in a requester and return true, so a caller stops at the
 * first one that does.
 */
#include "app/PNGExportWindow.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <unistd.h>

#include "ui/Catalog.h"
#include "ui/PrivateIds.h"
#include "files/PngWriter.h"
#include "model/GL_Project.h"
#include "platform/Dos.h"
#include "render/RenderBuffer.h"

namespace {

// Catalog ids of the window's texts.
enum : int32_t {
    TXT_EXPORT_PNG = 79,
    TXT_RESOLUTION = 80,
    TXT_VIEW = 81,
    TXT_LEFT = 82,
    TXT_RIGHT = 83,
    TXT_TOP = 84,
    TXT_BOTTOM = 85,
    TXT_OK = 86,
    TXT_CANCEL = 87,
    TXT_DRAWING_ONLY = 88,
    TXT_WYSIWYG = 89,
};

constexpr ULONG kWindowID = 0x504E4745; // 'PNGE'
// Room for six characters: the buffer of seven holds its final 0 as well.
constexpr LONG kFieldMaxLen = 7;
constexpr const char* kFieldWidthText = "1111111";
constexpr const char* kSizeCharacters = "0123456789";
// Neither set of characters has a minus sign, so sizes and view edges cannot be typed as negative
// numbers.
constexpr const char* kViewCharacters = "0123456789.";

PNGExportWindowData* DataOf(IClass* cl, Object* obj)
{
    return static_cast<PNGExportWindowData*>(INST_DATA(cl, obj));
}

// Taken from the catalog for the first window and kept for the run: every
// radio refers to them for as long as it lives.
const char** ModeEntries()
{
    // The third entry stays null and ends the list for the radio. The order of the other two must
    // match PNGEXPORT_MODE_*, because RenderView compares the radio's index with those values.
    static const char* entries[3] = {nullptr, nullptr, nullptr};
    if (!entries[0]) {
        entries[0] = GetString(TXT_DRAWING_ONLY);
        entries[1] = GetString(TXT_WYSIWYG);
    }
    return entries;
}

// --- Names ------------------------------------------------------------------

// The drawing's file name with its ".svg" (in exactly that case) turned into
// ".png"; any other name gets ".png" appended.
std::string PngFileNameFor(const char* drawingFile)
{
    std::string name(drawingFile);
    static const std::string svg = ".svg";
    // The length is tested first because the subtraction is unsigned and would wrap around for a
    // name shorter than ".svg". "plan.svg" becomes "plan.png", while "plan.SVG" becomes
    // "plan.SVG.png".
    if (name.size() >= svg.size() && name.compare(name.size() - svg.size(), svg.size(), svg) == 0)
        name.replace(name.size() - svg.size(), svg.size(), ".png");
    else
        name += ".png";
    return name;
}

// The drawer and the file name joined: nothing between them after a volume
// or assign (':') or a drawer that already ends with '/'.
std::string OutputPath(const std::string& drawer, const std::string& file)
{
    // An empty drawer yields the bare file name, and the early return also keeps back() from being
    // called on an empty string. "RAM:" and "a.png" give "RAM:a.png"; "Work:Pics" and "a.png" give
    // "Work:Pics/a.png".
    if (drawer.empty()) return file;
    const char last = drawer.back();
    if (last == ':' || last == '/') return drawer + file;
    return drawer + "/" + file;
}

// Null is turned into an empty string, so that the readers below can pass the result straight to
// sscanf.
const char* TextOf(Object* stringField)
{
    const char* text = reinterpret_cast<const char*>(XGET(stringField, MUIA_String_Contents));
    return text ? text : "";
}

// --- Requesters ---------------------------------------------------------------

void ExplainRefusal(Object* window, const char* format, ...) __attribute__((format(printf, 2, 3)));

void ExplainRefusal(Object* window, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The arguments are walked twice, once to measure and once to write, and a va_list that has
    // been used up cannot be read again; hence the copy.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed is one more than the string's length to make room for the final 0, which
    // falls on the string's own terminator. If measuring failed, the text stays empty and the
    // requester still appears.
    if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, args);
    va_end(args);
    // The star marks the button as the default one, which Return answers.
    const std::string gadgets = std::string("*") + GetString(TXT_OK);
    // The finished text goes through "%s" because MUI_Request formats its argument: a percent sign
    // in a file name would otherwise be taken for a conversion.
    MUI_Request(_app(window), window, 0, nullptr, gadgets.c_str(), "%s", text.c_str());
}

// --- Values -------------------------------------------------------------------

struct View {
    double left;
    double top;
    double right;
    double bottom;
};

// A field that holds no number leaves the value read before.
void ReadNumber(Object* field, double& value)
{
    double read = 0.0;
    // sscanf gives 1 only if a number stands at the start, so an empty field or a lone "." changes
    // nothing. What follows the number is ignored: "1.2.3" reads as 1.2.
    if (std::sscanf(TextOf(field), "%lf", &read) == 1) value = read;
}

// Works like ReadNumber for whole pixels. The result is a double so that RefuseSide can judge it
// and the computed other side alike, before either is converted to an unsigned integer.
void ReadSide(Object* field, double& side)
{
    long read = 0;
    if (std::sscanf(TextOf(field), "%ld", &read) == 1) side = static_cast<double>(read);
}

// Begins with the view accepted last, which is what an unreadable field falls back to. The
// instance data are not changed here; TakeSide does that after its checks.
View ReadView(const PNGExportWindowData* d)
{
    View v{d->left, d->top, d->right, d->bottom};
    ReadNumber(d->leftField, v.left);
    ReadNumber(d->topField, v.top);
    ReadNumber(d->rightField, v.right);
    ReadNumber(d->bottomField, v.bottom);
    return v;
}

// Says why the view cannot be exported; false when it says nothing.
bool RefuseView(Object* window, const View& v)
{
    // This test has to come first: comparisons with NaN are false, so such an edge would slip
    // through the two tests below.
    if (!std::isfinite(v.left) || !std::isfinite(v.top) || !std::isfinite(v.right) || !std::isfinite(v.bottom)) {
        ExplainRefusal(window, "The edges of the view must be numbers of millimetres.");
        return true;
    }
    if (v.right <= v.left) {
        ExplainRefusal(window, "The view has no width: Right (%.2f mm) must be greater than Left (%.2f mm).",
                       v.right, v.left);
        return true;
    }
    if (v.bottom <= v.top) {
        ExplainRefusal(window, "The view has no height: Bottom (%.2f mm) must be greater than Top (%.2f mm).",
                       v.bottom, v.top);
        return true;
    }
    return false;
}

bool RefuseSide(Object* window, double side, const char* which)
{
    // Written as a negation so that NaN is refused too. A computed side can get here as 0: a view
    // of 1000 x 1 mm at 100 pixels wide gives a height of 0.1, which rounds to 0.
    if (!(side >= 1.0)) {
        ExplainRefusal(window, "The picture would be 0 pixels %s. It needs at least 1 pixel.", which);
        return true;
    }
    // The upper limit also keeps the later conversion to uint32_t within range.
    if (side > PNGEXPORT_MAX_SIDE) {
        ExplainRefusal(window, "The picture would be %.0f pixels %s; at most %lu pixels can be exported.", side,
                       which, static_cast<unsigned long>(PNGEXPORT_MAX_SIDE));
        return true;
    }
    return false;
}

// The other side in the view's proportion, rounded to whole pixels.
double ProportionalSide(double side, double along, double across)
{
    // For a view of 210 x 297 mm and a width of 1024, 1024 * 297 / 210 is 1448.2, so the height
    // becomes 1448. The divisor must not be 0, which is why callers run RefuseView before this.
    return std::floor(side * along / across + 0.5);
}

size_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // If the system does not tell its memory, the largest number stands in, so RefuseMemory does
    // not turn pictures away for lack of an answer.
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<size_t>::max();
    const size_t total = static_cast<size_t>(pages);
    const size_t unit = static_cast<size_t>(pageSize);
    // The division finds an overflow before it can happen. With a 32-bit size_t, 2000000 pages of
    // 4096 bytes exceed the type and are reported as its maximum.
    return total > std::numeric_limits<size_t>::max() / unit ? std::numeric_limits<size_t>::max() : total * unit;
}

// The render buffer's pixel memory for x by y pixels (rows of x * 4 + 16
// bytes); 0 when the size cannot even be counted in the machine's types.
size_t PictureBytes(uint32_t x, uint32_t y)
{
    // The widening comes before the multiplication, so the product is formed in size_t. A width of
    // 1024 gives rows of 4112 bytes, and 1448 such rows take 5954176 bytes.
    const size_t stride = static_cast<size_t>(x) * 4 + 16;
    if (stride > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    // Even the largest sides keep a row at 4000012 bytes, but 999999 of those rows are about 4 *
    // 10^12 bytes, more than a 32-bit size_t can count.
    if (y != 0 && stride > std::numeric_limits<size_t>::max() / y) return 0;
    return stride * y;
}

bool RefuseMemory(Object* window, uint32_t x, uint32_t y)
{
    const size_t bytes = PictureBytes(x, y);
    // The comparison is with the memory installed, not with what is free at the moment. A picture
    // that passes can still fail to get its buffer, and RenderView handles that case.
    if (bytes != 0 && bytes <= PhysicalMemoryBytes()) return false;
    // The amount is worked out again in floating point because bytes is 0 when the size could not
    // be counted.
    ExplainRefusal(window, "A picture of %lu x %lu pixels needs %.0f MB of memory, more than this computer has.",
                   static_cast<unsigned long>(x), static_cast<unsigned long>(y),
                   (static_cast<double>(x) * 4 + 16) * y / (1024.0 * 1024.0));
    return true;
}

void ShowSide(Object* field, uint32_t side)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(side));
    nnset(field, MUIA_String_Contents, text);
}

// WidthChanged and HeightChanged: one side typed, the other follows the view.
// Nothing is taken unless the view and both sides can be exported.
void TakeSide(Object* obj, PNGExportWindowData* d, bool widthTyped)
{
    // Everything is read into locals, and d is written only after the last check, so a refusal at
    // any point leaves the accepted size and view as they were.
    const View v = ReadView(d);
    double typed = widthTyped ? d->x : d->y;
    // typed already holds the accepted size, so a field without a number acts as if that size had
    // been entered again.
    ReadSide(widthTyped ? d->xField : d->yField, typed);
    // This must precede the proportion below, which divides by the width or height of the view.
    if (RefuseView(obj, v)) return;
    if (RefuseSide(obj, typed, widthTyped ? "wide" : "high")) return;
    const double width = v.right - v.left;
    const double height = v.bottom - v.top;
    const double other = widthTyped ? ProportionalSide(typed, height, width) : ProportionalSide(typed, width, height);
    // A valid typed side can still lead to an impossible partner: 1000 pixels across a view of 1 x
    // 2000 mm would need a height of 2000000.
    if (RefuseSide(obj, other, widthTyped ? "high" : "wide")) return;

    d->left = v.left;
    d->top = v.top;
    d->right = v.right;
    d->bottom = v.bottom;
    // Both values have passed RefuseSide and lie between 1 and 999999, so the conversion cannot
    // overflow.
    d->x = static_cast<uint32_t>(widthTyped ? typed : other);
    d->y = static_cast<uint32_t>(widthTyped ? other : typed);
    // Without notification, so the other field does not answer in turn.
    ShowSide(widthTyped ? d->yField : d->xField, widthTyped ? d->y : d->x);
}

// --- Layout ---------------------------------------------------------------------

Object* Label(const char* text) { return MUI_MakeObject(MUIO_Label, text, MUIO_Label_DoubleFrame); }
// A width of 0 makes a space that stretches. Rows with one at each end keep their contents
// centred.
Object* Space() { return MUI_MakeObject(MUIO_HSpace, 0); }

Object* NumberField(const char* accepted)
{
    return MUI_NewObject(MUIC_String, MUIA_Frame, MUIV_Frame_String, MUIA_FixWidthTxt, kFieldWidthText,
                         MUIA_String_MaxLen, kFieldMaxLen, MUIA_String_Format, MUIV_String_Format_Right,
                         MUIA_String_Accept, accepted, TAG_DONE);
}

// Carries the objects from the layout functions, which fill it as they build, to New and Connect.
// The pointers own nothing: the objects belong to the groups they are put in.
struct Gadgets {
    Object* filePanel;
    Object* x;
    Object* y;
    Object* left;
    Object* top;
    Object* right;
    Object* bottom;
    Object* mode;
    Object* ok;
    Object* cancel;
};

Object* ResolutionGroup(Gadgets& g)
{
    g.x = NumberField(kSizeCharacters);
    g.y = NumberField(kSizeCharacters);
    // Four columns and eight children make two rows, X above Y, so a change must add or remove
    // whole rows of four.
    Object* grid = MUI_NewObject(MUIC_Group, MUIA_Group_Columns, 4,
                                 MUIA_Group_Child, Space(), MUIA_Group_Child, Label("X:"),
                                 MUIA_Group_Child, g.x, MUIA_Group_Child, Space(),
                                 MUIA_Group_Child, Space(), MUIA_Group_Child, Label("Y:"),
                                 MUIA_Group_Child, g.y, MUIA_Group_Child, Space(), TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_BarTitle, GetString(TXT_RESOLUTION)),
                         MUIA_Group_Child, grid, TAG_DONE);
}

Object* ViewGroup(Gadgets& g)
{
    g.left = NumberField(kViewCharacters);
    g.top = NumberField(kViewCharacters);
    g.right = NumberField(kViewCharacters);
    g.bottom = NumberField(kViewCharacters);
    // Nine columns and eighteen children make two rows: Left and Top above Right and Bottom. A
    // child too many or too few would shift all that follow it into the wrong column.
    Object* grid = MUI_NewObject(
        MUIC_Group, MUIA_Group_Columns, 9,
        MUIA_Group_Child, Space(), MUIA_Group_Child, Label(GetString(TXT_LEFT)), MUIA_Group_Child, g.left,
        MUIA_Group_Child, Label("mm"), MUIA_Group_Child, Space(), MUIA_Group_Child, Label(GetString(TXT_TOP)),
        MUIA_Group_Child, g.top, MUIA_Group_Child, Label("mm"), MUIA_Group_Child, Space(),
        MUIA_Group_Child, Space(), MUIA_Group_Child, Label(GetString(TXT_RIGHT)), MUIA_Group_Child, g.right,
        MUIA_Group_Child, Label("mm"), MUIA_Group_Child, Space(), MUIA_Group_Child, Label(GetString(TXT_BOTTOM)),
        MUIA_Group_Child, g.bottom, MUIA_Group_Child, Label("mm"), MUIA_Group_Child, Space(), TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, MUI_MakeObject(MUIO_BarTitle, GetString(TXT_VIEW)),
                         MUIA_Group_Child, grid, TAG_DONE);
}

Object* RootGroup(Gadgets& g, const std::string& drawer, const std::string& file)
{
    g.filePanel = MUI_NewObject(MUIC_Filepanel, MUIA_Filepanel_Drawer, drawer.c_str(), MUIA_Filepanel_File,
                                file.c_str(), TAG_DONE);
    // Both layout calls stand among the arguments, whose order of evaluation is not fixed. That
    // does no harm because each fills different members of g.
    Object* values = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, ResolutionGroup(g),
                                   MUIA_Group_Child, ViewGroup(g), TAG_DONE);
    g.mode = MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, ModeEntries(), MUIA_Group_Horiz, TRUE, TAG_DONE);
    Object* modeRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, Space(),
                                    MUIA_Group_Child, g.mode, MUIA_Group_Child, Space(), TAG_DONE);
    g.ok = MUI_MakeObject(MUIO_Button, GetString(TXT_OK));
    g.cancel = MUI_MakeObject(MUIO_Button, GetString(TXT_CANCEL));
    Object* buttonRow = MUI_NewObject(MUIC_Group, MUIA_Group_Horiz, TRUE, MUIA_Group_Child, Space(),
                                      MUIA_Group_Child, g.ok, MUIA_Group_Child, Space(), MUIA_Group_Child, g.cancel,
                                      MUIA_Group_Child, Space(), TAG_DONE);
    return MUI_NewObject(MUIC_Group, MUIA_Group_Child, g.filePanel, MUIA_Group_Child, values, MUIA_Group_Child,
                         modeRow, MUIA_Group_Child, buttonRow, TAG_DONE);
}

// The number after obj counts the values that follow it: 3 for MUIM_Set with attribute and value,
// 1 for a bare method. The buttons act on release, the size fields on Return, and the method ids
// come back through the dispatcher.
void Connect(Object* obj, const Gadgets& g)
{
    // Cancel sets the same attribute that Export sets after a success, so both ways of closing
    // meet in Set.
    DoMethod(g.cancel, MUIM_Notify, MUIA_Pressed, FALSE, obj, 3, MUIM_Set, MUIA_Window_CloseRequest, TRUE);
    DoMethod(g.ok, MUIM_Notify, MUIA_Pressed, FALSE, obj, 1, MUIM_PNGExportWindow_Export);
    DoMethod(g.x, MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, obj, 1, MUIM_PNGExportWindow_WidthChanged);
    DoMethod(g.y, MUIM_Notify, MUIA_String_Acknowledge, MUIV_EveryTime, obj, 1, MUIM_PNGExportWindow_HeightChanged);
}

// --- Setting ----------------------------------------------------------------------

void ShowMillimetres(Object* field, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    set(field, MUIA_String_Contents, text);
}

void TakeProject(IClass* cl, Object* obj, GL_Project* project)
{
    PNGExportWindowData* d = DataOf(cl, obj);
    d->project = project;
    // Taking away the drawing leaves the fields and the accepted values alone; RefuseExport then
    // stops an export for want of a project.
    if (!project) return;
    set(d->leftField, MUIA_String_Contents, "0");
    set(d->topField, MUIA_String_Contents, "0");
    ShowMillimetres(d->rightField, project->GetPageWidth());
    ShowMillimetres(d->bottomField, project->GetPageHeight());
    d->x = PNGEXPORT_DEFAULT_WIDTH;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(d->x));
    set(d->xField, MUIA_String_Contents, text);
    // The fields must be filled by now, because this method reads the view and X back from them
    // and derives Y. A page of 210 x 297 mm ends with X 1024 and Y 1448, checked in the same way
    // as typed values.
    DoMethod(obj, MUIM_PNGExportWindow_WidthChanged);
}

// Closing waits until the current method is over: the window may be the one
// whose gadget is still being handled.
void AskToClose(Object* obj)
{
    // A window that belongs to no application has no queue to push the method to, so it is closed
    // at once.
    Object* app = _app(obj);
    if (app)
        DoMethod(app, MUIM_Application_PushMethod, app, 2, MUIM_Application_CloseWindow, obj);
    else
        set(obj, MUIA_Window_Open, FALSE);
}

// --- Export -----------------------------------------------------------------------

bool RefuseExport(Object* obj, const PNGExportWindowData* d, const std::string& file)
{
    if (!d->project) {
        ExplainRefusal(obj, "There is no drawing to export.");
        return true;
    }
    if (file.empty()) {
        ExplainRefusal(obj, "Please enter a name for the PNG file.");
        return true;
    }
    // The accepted values are checked again because Ok can be pressed when no view or size has
    // ever passed TakeSide. The memory test comes last and relies on sides that are within their
    // limits.
    if (RefuseView(obj, View{d->left, d->top, d->right, d->bottom})) return true;
    if (RefuseSide(obj, d->x, "wide") || RefuseSide(obj, d->y, "high")) return true;
    return RefuseMemory(obj, d->x, d->y);
}

// Renders the view as taken last into a new buffer; null when the memory for
// it could not be had (explained to the user).
std::unique_ptr<RenderBuffer> RenderView(Object* obj, const PNGExportWindowData* d)
{
    try {
        auto rb = std::make_unique<RenderBuffer>(static_cast<int32_t>(d->x), static_cast<int32_t>(d->y));
        // Pixels per millimetre, taken from the height: 1448 / 297 is 4.875. The width would give
        // 4.876, the difference being the rounding of the computed side, less than a pixel over
        // the picture.
        const double scale = d->y / (d->bottom - d->top);
        // The offsets are in pixels, so the view's corner is scaled first: a Left of 10 mm becomes
        // about 48.75 at that scale.
        rb->SetOffsetX(d->left * scale);
        rb->SetOffsetY(d->top * scale);
        rb->SetScale(scale);
        // What the canvas shows, but for the guides painted on it: they are
        // for drawing, not part of any picture.
        if (static_cast<LONG>(XGET(d->modeRadio, MUIA_Radio_Active)) == PNGEXPORT_MODE_WYSIWYG) {
            rb->SetShowConstruction(0);
            d->project->DrawContent(rb.get());
        }
        else
            d->project->RenderForExport(rb.get());
        return rb;
    } catch (const RenderBuffer::New&) {
    } catch (const std::bad_alloc&) {
    }
    // Reached only after one of the two exceptions. The buffer, if it had been made, was already
    // released when the try block was left, so the requester appears with that memory given back.
    ExplainRefusal(obj, "There is not enough free memory for a picture of %lu x %lu pixels.",
                   static_cast<unsigned long>(d->x), static_cast<unsigned long>(d->y));
    return nullptr;
}

} // namespace

IPTR PNGExportWindow::New(IClass* cl, Object* obj, opSet* msg)
{
    std::string drawer;
    std::string file;
    // The project is looked up before any object exists, since the file panel takes its drawer and
    // name when it is created. The tag is acted on a second time by SetAttrsA below.
    if (TagItem* tag = FindTagItem(MUIA_PNGExportWindow_Project, msg->ops_AttrList)) {
        if (GL_Project* project = reinterpret_cast<GL_Project*>(tag->ti_Data)) {
            const char* name = project->GetName();
            if (!name) name = "";
            file = PngFileNameFor(FilePart(name));
            // PathPart points into name just behind the drawer, so the difference is the drawer's
            // length. "Work:Pics/plan.svg" gives the drawer "Work:Pics" and the file "plan.png",
            // which OutputPath joins again.
            drawer.assign(name, static_cast<size_t>(PathPart(name) - name));
        }
    }
    Gadgets g{};
    Object* root = RootGroup(g, drawer, file);
    Object* created = DoSuperNew(cl, obj, MUIA_Window_ID, kWindowID, MUIA_Window_Title, GetString(TXT_EXPORT_PNG),
                                 MUIA_Window_RootObject, root, TAG_MORE, msg->ops_AttrList);
    if (!created) return 0;

    // The data belong to the object just created, so they can be reached only after the test
    // above.
    PNGExportWindowData* d = DataOf(cl, created);
    d->filePanel = g.filePanel;
    d->xField = g.x;
    d->yField = g.y;
    d->leftField = g.left;
    d->topField = g.top;
    d->rightField = g.right;
    d->bottomField = g.bottom;
    d->modeRadio = g.mode;
    d->okButton = g.ok;
    d->cancelButton = g.cancel;
    d->project = nullptr;
    // Sends the creation tags through Set, which fills fields by way of d; the pointers must
    // therefore be stored before this call. The notifications follow once the data are complete.
    SetAttrsA(created, msg->ops_AttrList);
    Connect(created, g);
    return reinterpret_cast<IPTR>(created);
}

IPTR PNGExportWindow::Set(IClass* cl, Object* obj, opSet* msg)
{
    PNGExportWindowData* d = DataOf(cl, obj);
    TagItem* state = msg->ops_AttrList;
    while (TagItem* tag = NextTagItem(&state)) {
        // Only the four edge cases use this reading of the value as text; for the other tags it is
        // a number or a pointer to something else.
        const char* text = reinterpret_cast<const char*>(tag->ti_Data);
        switch (tag->ti_Tag) {
        case MUIA_Window_CloseRequest:
            // Only a true value asks for closing, so resetting the attribute to FALSE has no
            // effect here.
            if (tag->ti_Data) AskToClose(obj);
            break;
        case MUIA_PNGExportWindow_Project: TakeProject(cl, obj, reinterpret_cast<GL_Project*>(tag->ti_Data)); break;
        // Setting an edge changes the field alone. The accepted view, and so the exported picture,
        // follows only when a width or height is taken next.
        case MUIA_PNGExportWindow_Left: set(d->leftField, MUIA_String_Contents, text); break;
        case MUIA_PNGExportWindow_Top: set(d->topField, MUIA_String_Contents, text); break;
        case MUIA_PNGExportWindow_Right: set(d->rightField, MUIA_String_Contents, text); break;
        case MUIA_PNGExportWindow_Bottom: set(d->bottomField, MUIA_String_Contents, text); break;
        default: break;
        }
    }
    return DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg));
}

IPTR PNGExportWindow::WidthChanged(IClass* cl, Object* obj)
{
    TakeSide(obj, DataOf(cl, obj), true);
    return 0;
}

IPTR PNGExportWindow::HeightChanged(IClass* cl, Object* obj)
{
    TakeSide(obj, DataOf(cl, obj), false);
    return 0;
}

IPTR PNGExportWindow::Export(IClass* cl, Object* obj)
{
    PNGExportWindowData* d = DataOf(cl, obj);
    const char* drawer = reinterpret_cast<const char*>(XGET(d->filePanel, MUIA_Filepanel_Drawer));
    const char* file = reinterpret_cast<const char*>(XGET(d->filePanel, MUIA_Filepanel_File));
    // An unset name becomes an empty one, which RefuseExport answers with a requester.
    const std::string fileName = file ? file : "";
    // All refusals come before the rendering, so nothing is allocated or written for values that
    // fail a check.
    if (RefuseExport(obj, d, fileName)) return 0;
    const std::string path = OutputPath(drawer ? drawer : "", fileName);

    std::unique_ptr<RenderBuffer> rb = RenderView(obj, d);
    if (!rb) return 0;
    std::string reason;
    const int result = WritePng(path.c_str(), rb->GetPixels(), d->x, d->y, static_cast<unsigned>(rb->GetStride()),
                                &reason);
    // The pixels are no longer needed, and releasing them here gives the memory back before a
    // requester may wait for the user.
    rb.reset();
    // A failed write returns with the window still open, so another name or drawer can be tried.
    // Only a success goes on to the close request.
    if (result != PNGWRITE_OK) {
        ExplainRefusal(obj, "The picture could not be written to \"%s\":\n%s", path.c_str(), reason.c_str());
        return 0;
    }
    set(obj, MUIA_Window_CloseRequest, TRUE);
    return 0;
}

// The notifications set up in Connect arrive here as method ids. Whatever is not listed goes on to
// the window class.
IPTR PNGExportWindowDispatcher(IClass* cl, Object* obj, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: return PNGExportWindow::New(cl, obj, reinterpret_cast<opSet*>(msg));
    case OM_SET: return PNGExportWindow::Set(cl, obj, reinterpret_cast<opSet*>(msg));
    case MUIM_PNGExportWindow_Export: return PNGExportWindow::Export(cl, obj);
    case MUIM_PNGExportWindow_HeightChanged: return PNGExportWindow::HeightChanged(cl, obj);
    case MUIM_PNGExportWindow_WidthChanged: return PNGExportWindow::WidthChanged(cl, obj);
    default: return DoSuperMethodA(cl, obj, msg);
    }
}

MUI_CustomClass* CreatePNGExportWindowClass()
{
    return MUI_CreateCustomClass(nullptr, MUIC_Window, nullptr, sizeof(PNGExportWindowData),
                                 PNGExportWindowDispatcher);
}
