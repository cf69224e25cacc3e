// The file requester.
//
// AslRequest hands the request to the installed file-request handler: the
// GTK backend installs a modal file chooser, tests install a scripted
// responder. Without a handler (headless, nobody to ask) every request is
// cancelled.
#pragma once

#include "platform/Intuition.h"

#include <functional>
#include <string>
#include <utility>

enum : ULONG {
    ASL_FileRequest = 0,
};

enum : Tag {
    ASLFR_TitleText = TAG_USER + 0x80001,      // const char*
    ASLFR_InitialDrawer = TAG_USER + 0x80009,  // const char*
    ASLFR_InitialFile = TAG_USER + 0x80008,    // const char*
    ASLFR_DoSaveMode = TAG_USER + 0x8002c,     // BOOL: asking for a file to write
};

struct FileRequester {
    std::string fr_File;    // the chosen file name (no drawer) after a choice
    std::string fr_Drawer;  // the chosen drawer, may be empty
    // What the requester was made with (and shows the next time).
    std::string fr_TitleText;
    bool fr_DoSaveMode;
};

// A new file requester; null for any other type. The tags set title,
// initial drawer and file, and save mode (null strings count as empty).
FileRequester* AllocAslRequest(ULONG type, const TagItem* tags);

template <typename... A>
inline FileRequester* AllocAslRequestTags(ULONG type, A... tags)
{
    penumbrix_detail::TagPack<A...> pack(tags...);
    return AllocAslRequest(type, pack.get());
}

// Shows the requester (the tags may change title, drawer, file and mode
// first). TRUE when a file was chosen: fr_Drawer and fr_File hold it.
// FALSE on cancel; fr_Drawer and fr_File keep what they held.
BOOL AslRequest(FileRequester* request, const TagItem* tags);
void FreeAslRequest(FileRequester* request);  // null is allowed

// ---------------------------------------------------------------- handlers
struct FileRequestInfo {
    std::string title;
    std::string initialDrawer;
    std::string initialFile;
    bool saveMode = false;
};

struct FileRequestAnswer {
    bool chosen = false;  // false: cancelled
    std::string drawer;
    std::string file;
};

inline FileRequestAnswer FileRequestCancelled() { return FileRequestAnswer{}; }
inline FileRequestAnswer FileRequestChosen(std::string drawer, std::string file)
{
    return FileRequestAnswer{true, std::move(drawer), std::move(file)};
}

using FileRequestHandler = std::function<FileRequestAnswer(const FileRequestInfo&)>;
// Installs the handler (empty: cancel everything); answers the previous one.
FileRequestHandler SetFileRequestHandler(FileRequestHandler handler);
