/*
 * Shows a list of text entries as a combo box or, for a radio object, as a box of GTK radio
 * buttons, and keeps the active index the same on both sides. DoRefresh rebuilds the entries when
 * they differ from entries_ and then selects the active one. The user's choice comes back through
 * the "changed" or "toggled" handler, which stores the index in the object and tells the backend
 * that input arrived.
 */
#include "platform/GtkChoiceMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

namespace mui {
namespace gtk {

namespace {

void Arrived()
{
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

} // namespace

GtkChoiceMirror::GtkChoiceMirror(Object* obj) : GtkMirror(obj)
{
    radio_ = KindOf(obj) == WidgetKind::Radio;
    if (radio_) {
        bool horiz = XGET(obj, MUIA_Group_Horiz) != 0;
        SetWidget(gtk_box_new(horiz ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL, horiz ? 8 : 0));
    } else {
        GtkWidget* combo = gtk_combo_box_text_new();
        g_signal_connect(combo, "changed", G_CALLBACK(OnComboChanged), this);
        SetWidget(combo);
    }
}

// Replaces all entries, which also loses the widget's selection, so DoRefresh sets the active
// entry afterwards. Both forms show plain text, without the text codes' formatting.
void GtkChoiceMirror::BuildEntries(const std::vector<std::string>& entries)
{
    entries_ = entries;
    if (!radio_) {
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(Widget()));
        for (const std::string& e : entries)
            gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(Widget()), TextCodesToMarkup(e).plain.c_str());
        return;
    }
    for (GtkWidget* b : buttons_)
        gtk_widget_destroy(b);
    buttons_.clear();
    // Null makes the first button start a new group; each later one joins through the button
    // before it.
    GtkRadioButton* group = nullptr;
    for (const std::string& e : entries) {
        GtkWidget* b = gtk_radio_button_new_with_label_from_widget(group, TextCodesToMarkup(e).plain.c_str());
        group = GTK_RADIO_BUTTON(b);
        g_signal_connect(b, "toggled", G_CALLBACK(OnRadioToggled), this);
        gtk_box_pack_start(GTK_BOX(Widget()), b, FALSE, FALSE, 0);
        // The box may be on screen already when the entries change, so new buttons are shown one
        // by one.
        gtk_widget_show(b);
        buttons_.push_back(b);
    }
}

void GtkChoiceMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    std::vector<std::string> entries =
        internal::TextArray(XGET(obj, radio_ ? MUIA_Radio_Entries : MUIA_Cycle_Entries));
    if (entries != entries_)
        BuildEntries(entries);
    LONG active = static_cast<LONG>(XGET(obj, ActiveAttr()));
    if (radio_) {
        // An index outside the list leaves the radio choice as it is: with three buttons, 3 or -1
        // is passed over.
        if (active >= 0 && active < static_cast<LONG>(buttons_.size()))
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(buttons_[active]), TRUE);
    } else if (gtk_combo_box_get_active(GTK_COMBO_BOX(Widget())) != active) {
        gtk_combo_box_set_active(GTK_COMBO_BOX(Widget()), active);
    }
}

void GtkChoiceMirror::OnComboChanged(GtkComboBox* combo, gpointer self)
{
    auto* m = static_cast<GtkChoiceMirror*>(self);
    if (m->Quiet())
        return;
    gint active = gtk_combo_box_get_active(combo);
    // GTK reports -1 when no entry is active, as after the list is emptied; the object keeps its
    // index then.
    if (active < 0)
        return;
    set(m->GetObject(), MUIA_Cycle_Active, static_cast<LONG>(active));
    Arrived();
}

void GtkChoiceMirror::OnRadioToggled(GtkToggleButton* button, gpointer self)
{
    auto* m = static_cast<GtkChoiceMirror*>(self);
    // One choice toggles two buttons, the old one off and the new one on; only the one now on is
    // reported.
    if (m->Quiet() || !gtk_toggle_button_get_active(button))
        return;
    // buttons_ is in the order of the entries, so the position found is the index the object
    // expects.
    for (size_t i = 0; i < m->buttons_.size(); ++i) {
        if (m->buttons_[i] == GTK_WIDGET(button)) {
            set(m->GetObject(), MUIA_Radio_Active, static_cast<LONG>(i));
            Arrived();
            return;
        }
    }
}

} // namespace gtk
} // namespace mui
