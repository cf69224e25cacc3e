/*
 * Keeps the text of an entry and the drawer and file of a panel in step. Typing runs OnChanged and
 * browsing runs OnBrowse; both end in TakePath, which splits the path and sets the two attributes.
 * Changes from the object's side come back through DoRefresh. OnChanged does nothing while Quiet()
 * holds, and taking_ keeps DoRefresh out while TakePath is at work.
 */
#include "platform/GtkFilepanelMirror.h"

#include "platform/Dos.h"
#include "platform/GtkBackend.h"
#include "platform/GtkDialogs.h"
#include "platform/GtkTextMarkup.h"
#include "platform/GtkWindowView.h"
#include "platform/MuiInternal.h"

namespace mui {
namespace gtk {

GtkFilepanelMirror::GtkFilepanelMirror(Object* obj) : GtkMirror(obj)
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
    entry_ = gtk_entry_new();
    // One character as the requested width lets the entry shrink; packed to expand, it takes all
    // the room the button leaves.
    gtk_entry_set_width_chars(GTK_ENTRY(entry_), 1);
    GtkWidget* browse = gtk_button_new_with_label("\u2026");
    gtk_widget_set_tooltip_text(browse, "Choose the file");
    gtk_box_pack_start(GTK_BOX(row), entry_, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), browse, FALSE, FALSE, 0);
    g_signal_connect(entry_, "changed", G_CALLBACK(OnChanged), this);
    g_signal_connect(browse, "clicked", G_CALLBACK(OnBrowse), this);
    SetWidget(row);
}

void GtkFilepanelMirror::DoRefresh(ULONG)
{
    // The drawer and the file taken from the field change one after the
    // other; writing either back would rewrite what the user is typing.
    if (taking_)
        return;
    // Skipping a needless write also spares the cursor, which gtk_entry_set_text would move.
    std::string path = ToUtf8(internal::TextOf(XGET(GetObject(), MUIA_Filepanel_Path)));
    std::string typed = gtk_entry_get_text(GTK_ENTRY(entry_));
    // What the user is typing may name the same path in other words ("a/" for "a").
    if (path != typed && path != JoinPath(DrawerOf(typed), FilePart(typed.c_str())))
        gtk_entry_set_text(GTK_ENTRY(entry_), path.c_str());
}

void GtkFilepanelMirror::TakePath(const std::string& path)
{
    std::string drawer = DrawerOf(path);
    std::string file = FilePart(path.c_str());
    taking_ = true;
    // SetAttrs gets bare pointers into the two local strings, so both must live until it returns.
    SetAttrs(GetObject(), MUIA_Filepanel_Drawer, drawer.c_str(), MUIA_Filepanel_File, file.c_str(), TAG_DONE);
    taking_ = false;
    if (GtkBackend* backend = GtkBackend::Current())
        backend->InputArrived();
}

void GtkFilepanelMirror::OnChanged(GtkEditable*, gpointer self)
{
    auto* m = static_cast<GtkFilepanelMirror*>(self);
    if (!m->Quiet())
        m->TakePath(gtk_entry_get_text(GTK_ENTRY(m->entry_)));
}

void GtkFilepanelMirror::OnBrowse(GtkButton*, gpointer self)
{
    auto* m = static_cast<GtkFilepanelMirror*>(self);
    GtkBackend* backend = GtkBackend::Current();
    if (!backend)
        return;
    Object* obj = m->GetObject();
    FileRequestInfo info;
    info.title = "Choose the file";
    info.initialDrawer = internal::TextOf(XGET(obj, MUIA_Filepanel_Drawer));
    info.initialFile = internal::TextOf(XGET(obj, MUIA_Filepanel_File));
    // Save mode lets the user name a file that does not exist yet.
    info.saveMode = true;
    GtkWindow* parent = m->View() ? m->View()->Toplevel() : nullptr;
    FileRequestAnswer answer = backend->Modal([&] { return RunFileChooser(info, parent); });
    if (!answer.chosen)
        return;
    m->TakePath(JoinPath(answer.drawer, answer.file));
    // taking_ held DoRefresh off during TakePath, so the entry still shows the old path until this
    // refresh.
    m->Refresh(MUIA_Filepanel_Path);
}

} // namespace gtk
} // namespace mui
