#pragma once

#include <cstdint>
#include <string>

#include "platform/Mui.h"

struct FileRequester;

// Asking the user for a drawing file with the system's file requester, and
// handing the chosen path to whoever needs it: the canvas opens or saves
// under it, the application opens it in a new window. The application sleeps
// while the requester is open, so no other window takes input meanwhile.
//
// Paths are std::string of any length.

enum FileRequestMode : int32_t {
    FILEREQ_OPEN = 1,            // "Open drawing" (131) -> MUIM_Display_Load to the canvas
    FILEREQ_SAVE_AS = 2,         // "Save drawing" (133) -> MUIM_Display_Save to the canvas
    FILEREQ_OPEN_NEW_WINDOW = 3, // "Open drawing" (132) -> MUIM_Application_OpenInNewWindow
};

// What the requester starts with for a mode: its title, and the drawer and
// file split from the initial text (the target canvas's window title, or
// the name of a new drawing for a new window).
struct FileRequestSetup {
    std::string title;
    std::string drawer; // the drawer part of the initial text, "" for a plain name
    std::string file;   // its file part
    bool saveMode = false;
};

// The setup of mode for a requester started with initialText.
FileRequestSetup FileRequestSetupFor(int32_t mode, const std::string& initialText);

// The path a choice stands for: the chosen drawer, or the current
// directory when the requester gave none, or the initial drawer when even
// that cannot be had; then the chosen file joined to it.
std::string ChosenPath(const FileRequester& request, const std::string& initialDrawer);

// Shows the requester of mode for target (a canvas, or the application for
// FILEREQ_OPEN_NEW_WINDOW) and answers true with the chosen path, or false
// when the user cancelled or no requester could be made. Nothing is sent.
bool AskForDrawingFile(Object* target, int32_t mode, std::string& path);

// Asks as AskForDrawingFile does and, on a choice, sends the mode's method
// with the path to target. Answers 0.
IPTR FileRequest(Object* target, int32_t mode);
