// The modal dialogs of the GTK backend: MUI_Request's question and the
// file requester.
#pragma once

#include "platform/Asl.h"
#include "platform/MuiBackend.h"

#include <gtk/gtk.h>

namespace mui {
namespace gtk {

// A message dialog with the request's gadgets as buttons, in their order;
// answers the index of the button pressed, or RequestClosed when the window
// manager closed it.
int RunRequestDialog(const RequestInfo& request, GtkWindow* parent);

// A file chooser for opening or, in save mode, for saving (which asks
// before replacing a file). The answer splits the chosen path into drawer
// and file.
FileRequestAnswer RunFileChooser(const FileRequestInfo& info, GtkWindow* parent);

// A note that the toolkit takes its look from the desktop's GTK settings.
void ShowToolkitSettingsNote(GtkWindow* parent);

} // namespace gtk
} // namespace mui
