/*
 * Edits a number with a slider or a spin button over one GtkAdjustment. DoRefresh copies range and
 * value from the object into the adjustment; user changes come through UserValue, which sets the
 * object and refreshes from it, so the object has the last word. Texts come from the object's
 * stringify method through OnFormatValue or OnOutput, and OnInput turns typed text back into a
 * number.
 */
#include "platform/GtkNumericMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkTextMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mui {
namespace gtk {

namespace {

std::string Stringify(Object* obj, LONG value)
{
    const char* text = reinterpret_cast<const char*>(DoMethod(obj, MUIM_Numeric_Stringify, value));
    return text ? ToUtf8(text) : std::to_string(value);
}

} // namespace

GtkNumericMirror::GtkNumericMirror(Object* obj) : GtkMirror(obj)
{
    slider_ = KindOf(obj) == WidgetKind::Slider;
    // A provisional range until the first DoRefresh. The widget takes over the floating reference,
    // so adjustment_ is valid as long as the widget.
    adjustment_ = gtk_adjustment_new(0, 0, 100, 1, 10, 0);
    GtkWidget* widget = nullptr;
    if (slider_) {
        bool horiz = XGET(obj, MUIA_Slider_Horiz) != 0;
        widget = gtk_scale_new(horiz ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, adjustment_);
        gtk_scale_set_digits(GTK_SCALE(widget), 0);
        gtk_scale_set_value_pos(GTK_SCALE(widget), horiz ? GTK_POS_RIGHT : GTK_POS_TOP);
        g_signal_connect(widget, "value-changed", G_CALLBACK(OnValueChanged), this);
        g_signal_connect(widget, "format-value", G_CALLBACK(OnFormatValue), this);
    } else {
        widget = gtk_spin_button_new(adjustment_, 1, 0);
        gtk_entry_set_width_chars(GTK_ENTRY(widget), 1);
        gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), FALSE);
        g_signal_connect(widget, "value-changed", G_CALLBACK(OnSpinChanged), this);
        g_signal_connect(widget, "output", G_CALLBACK(OnOutput), this);
        g_signal_connect(widget, "input", G_CALLBACK(OnInput), this);
    }
    SetWidget(widget);
}

void GtkNumericMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    LONG min = static_cast<LONG>(XGET(obj, MUIA_Numeric_Min));
    LONG max = static_cast<LONG>(XGET(obj, MUIA_Numeric_Max));
    LONG value = static_cast<LONG>(XGET(obj, MUIA_Numeric_Value));
    // GTK needs the lower bound first: a minimum of 100 with a maximum of 0 becomes 0 to 100.
    double lower = std::min(min, max), upper = std::max(min, max);
    // Range and value go in together, so the new value is not clamped to the old range. The page
    // step is a tenth of the range but at least 1: 25.5 for 0 to 255, 1 for 0 to 5.
    if (gtk_adjustment_get_lower(adjustment_) != lower || gtk_adjustment_get_upper(adjustment_) != upper)
        gtk_adjustment_configure(adjustment_, value, lower, upper, 1, std::max(1.0, (upper - lower) / 10), 0);
    if (gtk_adjustment_get_value(adjustment_) != value)
        gtk_adjustment_set_value(adjustment_, value);
    if (slider_) {
        gtk_range_set_inverted(GTK_RANGE(Widget()), XGET(obj, MUIA_Numeric_Reverse) != 0);
        return;
    }
    // The field holds the longest value, so that the spin button's minimum,
    // which the layer takes over, has room for it beside the two buttons.
    gint chars = static_cast<gint>(std::max(g_utf8_strlen(Stringify(obj, min).c_str(), -1),
                                            g_utf8_strlen(Stringify(obj, max).c_str(), -1)));
    // Characters are counted, not bytes, and just for the two ends: "0 %" and "100 %" give a width
    // of 5.
    if (gtk_entry_get_width_chars(GTK_ENTRY(Widget())) != chars)
        gtk_entry_set_width_chars(GTK_ENTRY(Widget()), chars);
    OnOutput(GTK_SPIN_BUTTON(Widget()), this);   // the text may change with the value unchanged
}

// Reached from both value-changed handlers. Dragging to 41.7 sets 42 on the object, and if it
// takes that, the refresh moves the slider to 42; the signal from that move finds Quiet() true and
// stops here.
void GtkNumericMirror::UserValue(double value)
{
    if (Quiet())
        return;
    set(GetObject(), MUIA_Numeric_Value, static_cast<LONG>(std::lround(value)));
    // A clamped or stepped value shows what the object took.
    Refresh(MUIA_Numeric_Value);
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

void GtkNumericMirror::OnValueChanged(GtkRange* range, gpointer self)
{
    static_cast<GtkNumericMirror*>(self)->UserValue(gtk_range_get_value(range));
}

void GtkNumericMirror::OnSpinChanged(GtkSpinButton* spin, gpointer self)
{
    static_cast<GtkNumericMirror*>(self)->UserValue(gtk_spin_button_get_value(spin));
}

gchar* GtkNumericMirror::OnFormatValue(GtkScale*, gdouble value, gpointer self)
{
    auto* m = static_cast<GtkNumericMirror*>(self);
    // GTK frees the string it gets, so it must be a g_malloc copy.
    return g_strdup(Stringify(m->GetObject(), static_cast<LONG>(std::lround(value))).c_str());
}

gboolean GtkNumericMirror::OnOutput(GtkSpinButton* spin, gpointer self)
{
    auto* m = static_cast<GtkNumericMirror*>(self);
    std::string text = Stringify(m->GetObject(), static_cast<LONG>(std::lround(gtk_spin_button_get_value(spin))));
    if (text != gtk_entry_get_text(GTK_ENTRY(spin)))
        gtk_entry_set_text(GTK_ENTRY(spin), text.c_str());
    // TRUE tells GTK the text is done, or it would write its own digits over it.
    return TRUE;
}

gint GtkNumericMirror::OnInput(GtkSpinButton* spin, gdouble* value, gpointer)
{
    // The number at the start of the text ("28 %" is 28).
    const char* text = gtk_entry_get_text(GTK_ENTRY(spin));
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // Nothing was read, as with an empty text or "x28".
    if (end == text)
        return GTK_INPUT_ERROR;
    *value = static_cast<double>(parsed);
    return TRUE;
}

} // namespace gtk
} // namespace mui
