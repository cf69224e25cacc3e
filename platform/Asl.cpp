/*
 * Passes file requests to one process-wide handler and keeps each requester's state between calls.
 * Tags are written into the requester first, its fields are then copied into a FileRequestInfo for
 * the handler, and a chosen answer is moved back into the same fields, so the next request starts
 * from it. Because the tags are applied before the handler is asked, their changes stay even when
 * the request is cancelled.
 */
#include "platform/Asl.h"

#include "platform/Utility.h"

namespace {

FileRequestHandler& CurrentHandler()
{
    // A function-local static is built on first use, so a handler can be installed even during
    // static initialisation.
    static FileRequestHandler handler;
    return handler;
}

// The initial drawer and file live in fr_Drawer / fr_File until a choice
// replaces them, as the requester shows its last choice the next time.
void ApplyTags(FileRequester* request, const TagItem* tags)
{
    TagItem* state = const_cast<TagItem*>(tags);
    while (const TagItem* tag = NextTagItem(&state)) {
        const char* text = reinterpret_cast<const char*>(tag->ti_Data);
        switch (tag->ti_Tag) {
        case ASLFR_TitleText:
            request->fr_TitleText = text ? text : "";
            break;
        case ASLFR_InitialDrawer:
            request->fr_Drawer = text ? text : "";
            break;
        case ASLFR_InitialFile:
            request->fr_File = text ? text : "";
            break;
        case ASLFR_DoSaveMode:
            request->fr_DoSaveMode = tag->ti_Data != 0;
            break;
        default:
            break;
        }
    }
}

} // namespace

FileRequester* AllocAslRequest(ULONG type, const TagItem* tags)
{
    if (type != ASL_FileRequest)
        return nullptr;
    auto* request = new FileRequester{};
    ApplyTags(request, tags);
    return request;
}

BOOL AslRequest(FileRequester* request, const TagItem* tags)
{
    if (!request)
        return FALSE;
    ApplyTags(request, tags);
    const FileRequestHandler& handler = CurrentHandler();
    // Calling an empty std::function would throw, so no handler counts as a cancel.
    if (!handler)
        return FALSE;
    const FileRequestInfo info{request->fr_TitleText, request->fr_Drawer, request->fr_File, request->fr_DoSaveMode};
    FileRequestAnswer answer = handler(info);
    if (!answer.chosen)
        return FALSE;
    request->fr_Drawer = std::move(answer.drawer);
    request->fr_File = std::move(answer.file);
    return TRUE;
}

void FreeAslRequest(FileRequester* request)
{
    delete request;
}

FileRequestHandler SetFileRequestHandler(FileRequestHandler handler)
{
    // Move the old handler out before the assignment overwrites the same static object.
    FileRequestHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}
