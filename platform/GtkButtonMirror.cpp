/*
 * Puts a GTK button on an object that has an input mode and keeps the two in step. DoRefresh
 * carries the object's text, picture and selected state to the widget, while the signal handlers
 * write the user's actions back as MUIA_Selected and MUIA_Pressed and then tell the backend that
 * input arrived. A plain button's press runs from OnPressed through OnReleased to FinishRelease in
 * an idle call, with pressing_, clicked_ and releaseSource_ holding its state in between. Check
 * and toggle buttons go through OnToggled alone.
 */
#include "platform/GtkButtonMirror.h"

#include "platform/Dos.h"
#include "platform/GtkBackend.h"
#include "platform/GtkPixels.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

namespace mui {
namespace gtk {

namespace {

// Image kinds drawn as a sign: no icon theme needed.
const char* ImageSign(LONG image)
{
    // Images without a sign here give an empty string, for which ShowContent hides the label.
    switch (image) {
    case MUII_PopUp: return "\u25be";
    case MUII_PopFile: return "\u2026";
    case MUII_PopDrawer: return "\u2026";
    case MUII_ArrowUp: return "\u25b4";
    case MUII_ArrowDown: return "\u25be";
    case MUII_ArrowLeft: return "\u25c2";
    case MUII_ArrowRight: return "\u25b8";
    default: return "";
    }
}

void Arrived()
{
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

} // namespace

// A check mark image becomes a check button whatever its input mode. It gets no label or image
// child, so label_ stays null, and the other methods test that to recognise it.
GtkButtonMirror::GtkButtonMirror(Object* obj) : GtkMirror(obj)
{
    internal::AreaData* a = internal::AreaOf(obj);
    inputMode_ = a->inputMode;
    kind_ = KindOf(obj);
    bool check = kind_ == WidgetKind::Image && XGET(obj, MUIA_Image_Spec) == static_cast<IPTR>(MUII_CheckMark);
    GtkWidget* button = nullptr;
    if (check)
        button = gtk_check_button_new();
    else if (inputMode_ == MUIV_InputMode_RelVerify)
        button = gtk_button_new();
    else
        button = gtk_toggle_button_new();
    if (!check) {
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
        gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
        label_ = gtk_label_new(nullptr);
        gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_END);
        image_ = gtk_image_new();
        gtk_box_pack_start(GTK_BOX(box), image_, FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), label_, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(button), box);
    }
    // A mouse click leaves the keyboard focus where it was.
    gtk_widget_set_focus_on_click(button, FALSE);
    // GtkCheckButton derives from GtkToggleButton, so check marks take this branch too.
    if (GTK_IS_TOGGLE_BUTTON(button)) {
        g_signal_connect(button, "toggled", G_CALLBACK(OnToggled), this);
    } else {
        g_signal_connect(button, "pressed", G_CALLBACK(OnPressed), this);
        g_signal_connect(button, "released", G_CALLBACK(OnReleased), this);
        g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), this);
    }
    SetWidget(button);
}

GtkButtonMirror::~GtkButtonMirror()
{
    // An idle call still queued would run FinishRelease on a destroyed mirror.
    if (releaseSource_)
        g_source_remove(releaseSource_);
}

void GtkButtonMirror::NativeMinimum(int& width, int& height)
{
    GtkRequisition minimum{}, natural{};
    MeasureOwnSize(minimum, natural);
    // The label may only give way to an ellipsis when the layer squeezes the
    // button below its minimum; the minimum itself holds the whole label.
    width = label_ ? natural.width : minimum.width;
    height = minimum.height;
}

// Text is compared by value and the picture by address with what was shown last, so a refresh that
// changes neither leaves the child widgets alone.
void GtkButtonMirror::ShowContent()
{
    if (!label_)
        return;
    Object* obj = GetObject();
    std::string text;
    const BitMap* bitmap = nullptr;
    int width = 0, height = 0;
    switch (kind_) {
    case WidgetKind::Text:
        text = internal::TextOf(XGET(obj, MUIA_Text_PreParse)) + internal::TextOf(XGET(obj, MUIA_Text_Contents));
        break;
    case WidgetKind::Image: text = ImageSign(static_cast<LONG>(XGET(obj, MUIA_Image_Spec))); break;
    case WidgetKind::Dtpic:
    case WidgetKind::Bitmap:
        bitmap = reinterpret_cast<const BitMap*>(XGET(obj, MUIA_Bitmap_Bitmap));
        width = bitmap ? bitmap->Width : 0;
        height = bitmap ? bitmap->Height : 0;
        // A size set on the object overrides the bitmap's own, each side for itself, and zero
        // means not set: a 32 by 32 bitmap with width 24 and height 0 is shown 24 by 32.
        if (kind_ == WidgetKind::Bitmap) {
            if (LONG w = static_cast<LONG>(XGET(obj, MUIA_Bitmap_Width)))
                width = w;
            if (LONG h = static_cast<LONG>(XGET(obj, MUIA_Bitmap_Height)))
                height = h;
        }
        // A picture that could not be read still shows which button it is.
        if (!bitmap && kind_ == WidgetKind::Dtpic)
            text = FilePart(reinterpret_cast<const char*>(XGET(obj, MUIA_Dtpic_Name)));
        break;
    default: break;
    }
    if (text != shownText_) {
        shownText_ = text;
        MarkupText markup = TextCodesToMarkup(text);
        gtk_label_set_markup(GTK_LABEL(label_), markup.markup.c_str());
        gtk_widget_set_visible(label_, !text.empty());
    }
    if (bitmap != shownBitmap_) {
        shownBitmap_ = bitmap;
        GdkPixbuf* pixbuf = PixbufFromBitMap(bitmap, width, height, true);
        gtk_image_set_from_pixbuf(GTK_IMAGE(image_), pixbuf);
        hasPicture_ = pixbuf != nullptr;
        gtk_widget_set_visible(image_, hasPicture_);
        // The image widget holds its own reference, so the one made here is given up.
        if (pixbuf)
            g_object_unref(pixbuf);
    }
}

// Showing a widget with all its children also reveals an empty label or image, which would take
// room in the button; their visibility is set again from what ShowContent last stored.
void GtkButtonMirror::AfterShowAll()
{
    if (!label_)
        return;
    gtk_widget_set_visible(label_, !shownText_.empty());
    gtk_widget_set_visible(image_, hasPicture_);
}

void GtkButtonMirror::DoRefresh(ULONG)
{
    ShowContent();
    if (GTK_IS_TOGGLE_BUTTON(Widget())) {
        // Comparing with zero reduces the attribute to 0 or 1, so that it can be compared with
        // GTK's gboolean below.
        gboolean selected = XGET(GetObject(), MUIA_Selected) != 0;
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Widget())) != selected)
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Widget()), selected);
    }
}

void GtkButtonMirror::OnPressed(GtkButton*, gpointer self)
{
    auto* m = static_cast<GtkButtonMirror*>(self);
    if (m->Quiet())
        return;
    m->pressing_ = true;
    // A click noted during an earlier press must not count for this one.
    m->clicked_ = false;
    SetAttrs(m->GetObject(), MUIA_Selected, TRUE, MUIA_Pressed, TRUE, TAG_DONE);
    Arrived();
}

void GtkButtonMirror::OnClicked(GtkButton*, gpointer self)
{
    auto* m = static_cast<GtkButtonMirror*>(self);
    if (m->Quiet())
        return;
    // During a mouse press the click is only noted. pressing_ stays true until FinishRelease runs,
    // so the note is taken whether this signal comes before or after "released".
    if (m->pressing_) {
        m->clicked_ = true;
        return;
    }
    // Activated from the keyboard: a whole press and release at once.
    Object* obj = m->GetObject();
    // Both attributes rise and fall within this call, so notifications on MUIA_Pressed see TRUE
    // and then FALSE, as they do for a mouse click.
    SetAttrs(obj, MUIA_Selected, TRUE, MUIA_Pressed, TRUE, TAG_DONE);
    set(obj, MUIA_Selected, FALSE);
    set(obj, MUIA_Pressed, FALSE);
    Arrived();
}

void GtkButtonMirror::OnReleased(GtkButton*, gpointer self)
{
    auto* m = static_cast<GtkButtonMirror*>(self);
    if (m->Quiet() || !m->pressing_ || m->releaseSource_)
        return;
    // Whether the release counts ("clicked") is told right after this signal.
    m->releaseSource_ = g_idle_add(FinishRelease, m);
}

gboolean GtkButtonMirror::FinishRelease(gpointer self)
{
    auto* m = static_cast<GtkButtonMirror*>(self);
    // The source ends with this call. Clearing its id first keeps the destructor from removing it
    // a second time and lets the next release queue a new one.
    m->releaseSource_ = 0;
    m->pressing_ = false;
    Object* obj = m->GetObject();
    set(obj, MUIA_Selected, FALSE);
    if (m->clicked_)
        set(obj, MUIA_Pressed, FALSE);
    else
        nnset(obj, MUIA_Pressed, FALSE);
    Arrived();
    return G_SOURCE_REMOVE;
}

// GTK has already flipped the widget when this runs, so the new state is worked out from the
// object instead. With an immediate button that is already selected, the click turns the widget
// off, the object stays TRUE, and the refresh turns the widget on again.
void GtkButtonMirror::OnToggled(GtkToggleButton*, gpointer self)
{
    auto* m = static_cast<GtkButtonMirror*>(self);
    if (m->Quiet())
        return;
    Object* obj = m->GetObject();
    if (m->inputMode_ == MUIV_InputMode_Toggle)
        set(obj, MUIA_Selected, XGET(obj, MUIA_Selected) ? FALSE : TRUE);
    else
        set(obj, MUIA_Selected, TRUE);
    // An immediate button pressed again stays selected: show what the object says.
    m->Refresh(MUIA_Selected);
    Arrived();
}

} // namespace gtk
} // namespace mui
