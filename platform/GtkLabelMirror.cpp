/*
 * Shows a text, a titled line or a plain bar, chosen once in the constructor from the object's
 * kind and its bar title. Only texts change afterwards: DoRefresh turns their codes into markup
 * when the joined string differs from the one shown. NativeMinimum makes up for the ellipsis,
 * which would otherwise let a text report almost no width.
 */
#include "platform/GtkLabelMirror.h"

#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

namespace mui {
namespace gtk {

namespace {
constexpr int kBarTitleLineMinimum = 12;
}

GtkLabelMirror::GtkLabelMirror(Object* obj) : GtkMirror(obj)
{
    isText_ = KindOf(obj) == WidgetKind::Text;
    if (isText_) {
        label_ = gtk_label_new(nullptr);
        gtk_label_set_ellipsize(GTK_LABEL(label_), PANGO_ELLIPSIZE_END);
        gtk_label_set_yalign(GTK_LABEL(label_), 0.5f);
        internal::AreaData* a = internal::AreaOf(obj);
        // A label's frame (weight 0, beside a framed gadget) only lines it up.
        bool label = a->weightH == 0;
        // A text with a weight above 0 and a visible frame gets the sunken box; with weight 0 the
        // same frame leaves the label bare.
        if (!label && a->frame != MUIV_Frame_None && a->frame != MUIV_Frame_Virtual) {
            GtkWidget* box = gtk_frame_new(nullptr);
            gtk_frame_set_shadow_type(GTK_FRAME(box), GTK_SHADOW_IN);
            gtk_container_add(GTK_CONTAINER(box), label_);
            SetWidget(box);
        } else {
            SetWidget(label_);
        }
        return;
    }
    const char* title = reinterpret_cast<const char*>(XGET(obj, MUIA_Rectangle_BarTitle));
    // An empty title counts as none and falls through to the plain bar.
    if (title && *title) {
        isBarTitle_ = true;
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        label_ = gtk_label_new(nullptr);
        gtk_label_set_markup(GTK_LABEL(label_), TextCodesToMarkup(std::string(MUIX_B) + title).markup.c_str());
        GtkWidget* line = gtk_separator_new(GTK_ORIENTATION_HORIZONTAL);
        gtk_widget_set_valign(line, GTK_ALIGN_CENTER);
        // Titles side by side stay apart: each keeps a stretch of its line.
        gtk_widget_set_size_request(line, kBarTitleLineMinimum, -1);
        gtk_box_pack_start(GTK_BOX(row), label_, FALSE, FALSE, 0);
        // Only the line expands, so spare width lengthens it and the title keeps its natural size.
        gtk_box_pack_start(GTK_BOX(row), line, TRUE, TRUE, 0);
        SetWidget(row);
        return;
    }
    // A plain bar: across a column it lies flat, beside a row it stands.
    bool standing = XGET(obj, MUIA_Rectangle_VBar) != 0;
    SetWidget(gtk_separator_new(standing ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL));
}

void GtkLabelMirror::NativeMinimum(int& width, int& height)
{
    GtkRequisition minimum{}, natural{};
    MeasureOwnSize(minimum, natural);
    // Ellipsizing makes the label's minimum tiny; its natural width is the text's.
    width = isText_ ? natural.width : minimum.width;
    height = minimum.height;
}

void GtkLabelMirror::DoRefresh(ULONG)
{
    // A plain bar has no label_, so this test must come before any use of it.
    if (!isText_)
        return;
    Object* obj = GetObject();
    // The pre-parse string goes in front so that its codes govern the contents after it.
    std::string text = internal::TextOf(XGET(obj, MUIA_Text_PreParse)) + internal::TextOf(XGET(obj, MUIA_Text_Contents));
    if (text == shown_)
        return;
    shown_ = text;
    MarkupText markup = TextCodesToMarkup(text);
    gtk_label_set_markup(GTK_LABEL(label_), markup.markup.c_str());
    gtk_label_set_xalign(GTK_LABEL(label_), markup.xalign);
    // The x alignment places the text as a block, while justification lines up its rows with each
    // other, so both are set. An xalign of 0.5 is above 0.25 but not 0.75 and gives centre; 0
    // gives left and 1 gives right.
    gtk_label_set_justify(GTK_LABEL(label_), markup.xalign > 0.75f   ? GTK_JUSTIFY_RIGHT
                                             : markup.xalign > 0.25f ? GTK_JUSTIFY_CENTER
                                                                     : GTK_JUSTIFY_LEFT);
}

} // namespace gtk
} // namespace mui
