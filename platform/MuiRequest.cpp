// MUI_Request: a question answered by one of its gadgets.
#include "platform/MuiInternal.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Formats in two passes, the first only to learn the length, so the text can be as long as it
// needs.
std::string FormatText(CONST_STRPTR format, va_list args)
{
    if (!format)
        return "";
    // A va_list can be walked only once, so measuring uses a copy and leaves args for the real
    // pass.
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size < 0)
        return format;
    // The extra byte is for the terminator that vsnprintf writes; resize drops it again.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

// "*Save|Cancel" gives the gadgets Save and Cancel with defaultGadget 0. A null or empty string
// still gives one gadget with empty text.
void SplitGadgets(CONST_STRPTR gadgets, mui::RequestInfo& request)
{
    std::string all = gadgets ? gadgets : "";
    size_t start = 0;
    while (true) {
        size_t bar = all.find('|', start);
        std::string gadget = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!gadget.empty() && gadget[0] == '*') {
            // The size before push_back is the index this gadget is about to get.
            request.defaultGadget = static_cast<int>(request.gadgets.size());
            gadget.erase(0, 1);
        }
        request.gadgets.push_back(gadget);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
}

} // namespace

LONG MUI_Request(Object* app, Object* win, ULONG, CONST_STRPTR title, CONST_STRPTR gadgets, CONST_STRPTR format, ...)
{
    mui::RequestInfo request;
    request.application = app;
    request.window = win;
    request.title = title ? title : "";
    va_list args;
    va_start(args, format);
    request.text = FormatText(format, args);
    va_end(args);
    SplitGadgets(gadgets, request);

    // The application sleeps while the question is open.
    if (app)
        set(app, MUIA_Application_Sleep, TRUE);
    int pressed = mui::CurrentBackend().Request(request);
    if (app)
        set(app, MUIA_Application_Sleep, FALSE);

    int count = static_cast<int>(request.gadgets.size());
    // Closing the requester without a gadget is the last gadget's answer
    // (the "Cancel" of every question), never a silent yes.
    if (pressed < 0 || pressed >= count - 1)
        return 0;
    // "Yes|No|Cancel" answers 1, 2 and 0 from left to right.
    return pressed + 1;
}
