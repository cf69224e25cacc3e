#pragma once

#include <cstdint>
#include <string>

#include "platform/Mui.h"

class Display;
class GL_Project;

// The document commands of a canvas: open, save, save as, export, and the
// question when its window closes. The canvas's dispatcher hands each of
// MUIM_Display_MenuCommand (codes MENUCMD_OPEN, _SAVE, _SAVE_AS and
// _EXPORT_PNG), MUIM_Display_Save, MUIM_Display_Load and
// MUIM_Display_CloseRequest to a DocumentActions made for that call:
//     DocumentActions(*Display::Of(obj)).Load(path);
//
// No work is ever lost to a failure:
// - A save that fails is explained in a requester; the drawing stays
//   modified under its old name, the old file stays as it was, and a close
//   that asked for the save does not happen.
// - A load reads the file into a new drawing first and puts it in the
//   canvas only when it was read whole; a file that cannot be read (a
//   folder, a device, no permission, a parse error) is explained and the
//   canvas keeps its drawing.
// - A drawing that was never saved or loaded has no file yet: "Save" asks
//   for one, as "Save As..." does, instead of writing "Unnamed.svg" into
//   whatever folder the program runs in.
// Paths are of any length; the drawing's name (which the object tree shows)
// may be cut, the file a drawing belongs to never is.
class DocumentActions {
public:
    explicit DocumentActions(Display& canvas);

    // One of the window menu's codes; the others are the application's.
    void MenuCommand(int32_t code);

    // Writes the drawing to path. On success the drawing belongs to that
    // file: its name and the window title follow and it is unmodified.
    // On failure the user is told and nothing changes.
    bool Save(const std::string& path);
    // Saves to the drawing's file, or asks for one first when it has none.
    // False when it was not saved (cancelled or failed).
    bool SaveToOwnFile();
    // Asks for a file (the "Save drawing" requester) and saves to it.
    bool SaveAs();

    // Reads path into a new drawing that replaces the canvas's. False, with
    // the user told and the canvas's drawing untouched, when it cannot.
    bool Load(const std::string& path);

    // Asks whether to save a modified drawing ("Save", "Discard", "Cancel")
    // and, unless cancelled or the save failed, tells the application the
    // window closes. True when it did.
    bool CloseRequest();

    // --- building blocks ---------------------------------------------------
    // The file a drawing belongs to, "" while it has none (never saved or
    // loaded, or renamed since).
    static std::string FileOf(GL_Project* project);
    // Writes project to path; false with the reason in error.
    static bool WriteDrawing(GL_Project* project, const std::string& path, std::string& error);
    // A new drawing read from path, with the page of pageLike for a file that
    // names none; null with the reason in error. Only regular files are
    // read: a folder, a device or a pipe is refused before it is opened.
    // notice, when given, gets what of the drawing was left out (empty when
    // nothing was).
    static GL_Project* ReadDrawing(const std::string& path, GL_Project& pageLike, std::string& error,
                                   std::string* notice = nullptr);

private:
    void Open();
    void ExportPng();
    // Takes what a successful save or load leaves: name, file, title, flag.
    void BelongTo(GL_Project* project, const std::string& path);
    // A question with catalog texts; answers as MUI_Request does.
    LONG Ask(const char* gadgets, const char* text);
    void Tell(const std::string& text);
    Object* Window() const;
    Object* Application() const;

    Display& canvas;
};
