// String.mui as an entry: typing keeps to the accepted characters and the
// maximum length and sets the contents (with notification), Return
// acknowledges, cursor keys move an attached list's active entry.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkEntryMirror : public GtkMirror {
public:
    explicit GtkEntryMirror(Object* obj);

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self);
    static void OnChanged(GtkEditable*, gpointer self);
    static void OnActivate(GtkEntry*, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    void MoveAttachedList(bool down);

    GtkWidget* entry_;
};

} // namespace gtk
} // namespace mui
