/*
 * Keeps a one-line GTK entry and a string object in step. DoRefresh copies the object's limits,
 * alignment and contents into the entry. Typed text first meets OnInsertText, which drops
 * characters the object refuses, and then OnChanged, which hands over the whole new text. Up and
 * Down are diverted to an attached list if there is one. After user input the backend, if one is
 * current, is told that input arrived.
 */
#include "platform/GtkEntryMirror.h"

#include "platform/GtkBackend.h"
#include "platform/GtkTextMarkup.h"
#include "platform/MuiInternal.h"

#include <gdk/gdkkeysyms.h>

#include <string>

namespace mui {
namespace gtk {

namespace {

void Arrived()
{
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

// The characters of the typed text that the gadget takes.
std::string Filtered(Object* obj, const std::string& typed)
{
    // A null list sets no limit. With an accept list of "0123456789", typing "1a2" keeps "12". A
    // character has to pass both lists, so one that stands in both is dropped.
    const char* accept = reinterpret_cast<const char*>(XGET(obj, MUIA_String_Accept));
    const char* reject = reinterpret_cast<const char*>(XGET(obj, MUIA_String_Reject));
    std::string kept;
    for (char c : typed) {
        if (accept && std::string(accept).find(c) == std::string::npos)
            continue;
        if (reject && *reject && std::string(reject).find(c) != std::string::npos)
            continue;
        kept += c;
    }
    return kept;
}

} // namespace

GtkEntryMirror::GtkEntryMirror(Object* obj) : GtkMirror(obj)
{
    entry_ = gtk_entry_new();
    // The layer gives the width; the entry may be as narrow as that.
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 1);
    // This handler runs before GTK's own insertion, which is what allows it to replace the text.
    g_signal_connect(entry_, "insert-text", G_CALLBACK(OnInsertText), this);
    g_signal_connect(entry_, "changed", G_CALLBACK(OnChanged), this);
    g_signal_connect(entry_, "activate", G_CALLBACK(OnActivate), this);
    g_signal_connect(entry_, "key-press-event", G_CALLBACK(OnKey), this);
    SetWidget(entry_);
}

void GtkEntryMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    LONG maxLen = static_cast<LONG>(XGET(obj, MUIA_String_MaxLen));
    // The object's limit counts one more than the characters that fit, so 80 allows 79. A limit of
    // 1 or less becomes 0, which GTK takes as no limit.
    gtk_entry_set_max_length(GTK_ENTRY(entry_), maxLen > 1 ? maxLen - 1 : 0);
    LONG format = static_cast<LONG>(XGET(obj, MUIA_String_Format));
    gtk_entry_set_alignment(GTK_ENTRY(entry_), format == MUIV_String_Format_Right    ? 1.0f
                                               : format == MUIV_String_Format_Center ? 0.5f
                                                                                     : 0.0f);
    gtk_entry_set_visibility(GTK_ENTRY(entry_), XGET(obj, MUIA_String_Secret) ? FALSE : TRUE);
    std::string contents = ToUtf8(internal::TextOf(XGET(obj, MUIA_String_Contents)));
    // A one-line field has no line ends to show; GTK would draw them as glyphs.
    while (!contents.empty() && (contents.back() == '\n' || contents.back() == '\r'))
        contents.pop_back();
    // Equal text is left alone, so a refresh while the user types does not disturb the cursor.
    if (contents != gtk_entry_get_text(GTK_ENTRY(entry_)))
        gtk_entry_set_text(GTK_ENTRY(entry_), contents.c_str());
}

void GtkEntryMirror::OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self)
{
    auto* m = static_cast<GtkEntryMirror*>(self);
    // Text that arrives while Quiet() holds goes in unfiltered.
    if (m->Quiet())
        return;
    // GTK passes a negative length for text that ends with a null byte; otherwise only the first
    // length bytes count.
    std::string typed = length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
    std::string kept = Filtered(m->GetObject(), typed);
    if (kept == typed)
        return;
    // Insert only what the gadget takes, as the layer would keep it.
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(OnInsertText), self);
    // The handler is blocked around this call, or the nested insertion would enter it again.
    // Passing position on lets GTK move it past the characters that really went in.
    gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(OnInsertText), self);
    // Stopping the signal keeps GTK from inserting the original text as well, after the filtered
    // one.
    g_signal_stop_emission_by_name(editable, "insert-text");
}

void GtkEntryMirror::OnChanged(GtkEditable*, gpointer self)
{
    auto* m = static_cast<GtkEntryMirror*>(self);
    if (m->Quiet())
        return;
    // The object receives the full text of the entry, not just the characters added.
    UserTyped(m->GetObject(), gtk_entry_get_text(GTK_ENTRY(m->entry_)));
    Arrived();
}

void GtkEntryMirror::OnActivate(GtkEntry*, gpointer self)
{
    auto* m = static_cast<GtkEntryMirror*>(self);
    UserAcknowledged(m->GetObject());
    Arrived();
}

// Moves the active entry of the attached list by one. A list that is no longer alive is left
// untouched.
void GtkEntryMirror::MoveAttachedList(bool down)
{
    Object* list = reinterpret_cast<Object*>(XGET(GetObject(), MUIA_String_AttachedList));
    if (!list || !internal::IsAlive(list))
        return;
    if (KindOf(list) == WidgetKind::Listtree) {
        APTR active = reinterpret_cast<APTR>(XGET(list, MUIA_Listtree_Active));
        // With no active node the row counts as -1, so Down leads to row 0. Up also gives 0 there,
        // as it does from the first row. From row 3, Down gives 4 and Up gives 2.
        LONG row = active ? static_cast<LONG>(DoMethod(list, MUIM_Listtree_GetNr, active, 0)) : -1;
        LONG next = down ? row + 1 : (row > 0 ? row - 1 : 0);
        APTR node = reinterpret_cast<APTR>(DoMethod(list, MUIM_Listtree_GetEntry, nullptr, next,
                                                    MUIV_Listtree_GetEntry_Flags_Visible));
        // Going past the last row finds no node, and the active entry stays.
        if (node)
            set(list, MUIA_Listtree_Active, node);
    } else {
        set(list, MUIA_List_Active, down ? MUIV_List_Active_Down : MUIV_List_Active_Up);
    }
    Arrived();
}

gboolean GtkEntryMirror::OnKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* m = static_cast<GtkEntryMirror*>(self);
    if (event->keyval != GDK_KEY_Up && event->keyval != GDK_KEY_Down)
        return FALSE;
    // Returning FALSE leaves the key to GTK. With a list attached the key is consumed, even if the
    // list could not move.
    if (!XGET(m->GetObject(), MUIA_String_AttachedList))
        return FALSE;
    m->MoveAttachedList(event->keyval == GDK_KEY_Down);
    return TRUE;
}

} // namespace gtk
} // namespace mui
