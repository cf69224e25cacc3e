/*
 * Asks the user questions through modal GTK dialogs and turns GTK's response codes into the
 * toolkit's answers. Each function builds its dialog, blocks in gtk_dialog_run and destroys the
 * dialog before it returns, so no dialog outlives its call. Text for labels and titles passes
 * through ToUtf8, since GTK takes UTF-8 only.
 */
#include "platform/GtkDialogs.h"

#include "platform/Dos.h"
#include "platform/GtkTextMarkup.h"

#include <glib/gstdio.h>

namespace mui {
namespace gtk {

namespace {

// Gives the chooser an absolute folder. An empty drawer means the current directory, and a
// relative one is joined to it: "data" under "/home" becomes "/home/data". The result is empty
// only when the current directory can't be read for an empty drawer.
std::string Absolute(const std::string& drawer)
{
    std::string resolved = ResolveProgDir(drawer);
    if (resolved.empty()) {
        std::string cwd;
        return GetCurrentDirName(cwd) ? cwd : std::string();
    }
    if (g_path_is_absolute(resolved.c_str()))
        return resolved;
    gchar* cwd = g_get_current_dir();
    gchar* joined = g_build_filename(cwd, resolved.c_str(), nullptr);
    std::string result = joined;
    g_free(joined);
    g_free(cwd);
    return result;
}

} // namespace

int RunRequestDialog(const RequestInfo& request, GtkWindow* parent)
{
    // The text goes in as an argument of "%s", so a percent sign in it is shown as it is and not
    // read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                                               ToUtf8(request.text).c_str());
    std::string title = request.title.empty() ? std::string("Penumbrix") : ToUtf8(request.title);
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // The response id of each button is its index, which lets the response serve as the answer
    // without a lookup.
    for (size_t i = 0; i < request.gadgets.size(); ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), ToUtf8(request.gadgets[i]).c_str(), static_cast<gint>(i));
    // A negative default gadget leaves the dialog without a default button chosen here.
    if (request.defaultGadget >= 0)
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), request.defaultGadget);
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    // GTK's own responses are negative, such as the one for a closed window, so they can't be
    // mistaken for a gadget. With three gadgets only 0, 1 and 2 pass.
    if (response < 0 || response >= static_cast<gint>(request.gadgets.size()))
        return RequestClosed;
    return response;
}

FileRequestAnswer RunFileChooser(const FileRequestInfo& info, GtkWindow* parent)
{
    GtkFileChooserAction action = info.saveMode ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN;
    std::string title = info.title.empty() ? std::string("Choose a file") : ToUtf8(info.title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(title.c_str(), parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
                                                    info.saveMode ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    // GTK asks this question only in save mode, so setting it for opening as well has no effect.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    std::string drawer = Absolute(info.initialDrawer);
    // A drawer that is no existing directory is passed over, and the chooser starts in a folder of
    // GTK's choice.
    if (!drawer.empty() && g_file_test(drawer.c_str(), G_FILE_TEST_IS_DIR))
        gtk_file_chooser_set_current_folder(chooser, drawer.c_str());
    if (!info.initialFile.empty()) {
        // A name to save under need not exist yet, so it is only typed into the name field. For
        // opening, the file must exist in the drawer to be preselected.
        if (info.saveMode) {
            gtk_file_chooser_set_current_name(chooser, ToUtf8(info.initialFile).c_str());
        } else {
            gchar* path = g_build_filename(drawer.c_str(), info.initialFile.c_str(), nullptr);
            if (g_file_test(path, G_FILE_TEST_EXISTS))
                gtk_file_chooser_set_filename(chooser, path);
            g_free(path);
        }
    }
    // Cancel, a closed window and a choice without a local file name all leave this answer
    // standing.
    FileRequestAnswer answer = FileRequestCancelled();
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        if (gchar* chosen = gtk_file_chooser_get_filename(chooser)) {
            // "/tmp/a.txt" splits into "/tmp" and "a.txt". GLib allocates both parts and the
            // chosen path, and each has to be freed here.
            gchar* dir = g_path_get_dirname(chosen);
            gchar* base = g_path_get_basename(chosen);
            answer = FileRequestChosen(dir, base);
            g_free(base);
            g_free(dir);
            g_free(chosen);
        }
    }
    gtk_widget_destroy(dialog);
    return answer;
}

void ShowToolkitSettingsNote(GtkWindow* parent)
{
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s",
        "The windows take their look from the desktop's GTK settings (theme, fonts, colours).");
    gtk_window_set_title(GTK_WINDOW(dialog), "Toolkit settings");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

} // namespace gtk
} // namespace mui
