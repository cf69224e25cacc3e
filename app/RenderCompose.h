#pragma once

#include <cstdint>

#include "app/Application.h"
#include "platform/Mui.h"

class GL_Object;
class GL_Project;
class RenderBuffer;

// The application's render road for its canvases (MUIM_Application_Render)
// and its three shared work buffers (MUIM_Application_AllocBuffers). The
// Application class only hands the messages on:
//     case MUIM_Application_AllocBuffers: return AllocWorkBuffers(*d, msg);
//     case MUIM_Application_Render: return ComposeRender(*d, msg);
//     (OM_DISPOSE) FreeWorkBuffers(*d);
//
// Modes (ui/PrivateIds.h):
// - MUIV_Application_Render_All / _AllRedraw: the whole page is rendered
//   into the canvas's buffer, then the canvas redraws the page rectangle as
//   an update / as a whole. _All with an object that has just been taken
//   out of the drawing (it still names the drawing through its parents)
//   renders, when the canvas shows a full render of the drawing in its view
//   already, only the pixels the object could change, with the same bytes,
//   and asks for the redraw of those alone.
// - MUIV_Application_Render_Prepare: the drawing below the object goes into
//   the below buffer and the drawing above it into the above buffer (all of
//   it below when there is no object); no redraw.
// - MUIV_Application_Render_Drag: only the object is rendered again, into
//   the object buffer, and below, object and above are laid together into
//   the canvas's buffer; the canvas redraws what changed.
// Any other mode, a null canvas or project, or a canvas without a render
// buffer does nothing.
//
// The work buffers serve one canvas at a time. A prepare records the canvas
// and the view (scale and offsets) it was made for; a drag for another
// canvas or view (a zoom or scroll in the middle of a tool, another window)
// prepares again before it composes, and then redraws the whole page.
// Without work buffers (none made yet, or their memory could not be had)
// prepare does nothing and a drag renders the whole page instead.

struct MUIP_Application_Render {
    IPTR MethodID;
    Object* canvas;
    GL_Project* project;
    GL_Object* object;
    IPTR mode;
};

struct MUIP_Application_AllocBuffers {
    IPTR MethodID;
    IPTR width;
    IPTR height;
};

// The background around the page and the page itself.
constexpr uint32_t RENDER_BACKGROUND_COLOUR = 0xFF008080;
constexpr uint32_t RENDER_PAGE_COLOUR = 0xFFFFFFFF;

// Message forms, answering 0.
IPTR AllocWorkBuffers(ApplicationData& app, Msg msg);
IPTR ComposeRender(ApplicationData& app, Msg msg);

// The old work buffers are deleted and three new ones of width x height
// made (below, above, object). A buffer whose memory cannot be had stays
// null.
void AllocWorkBuffers(ApplicationData& app, int32_t width, int32_t height);
// Deletes the work buffers (the application's disposal).
void FreeWorkBuffers(ApplicationData& app);
void ComposeRender(ApplicationData& app, Object* canvas, GL_Project* project, GL_Object* object, int32_t mode);

// The next render (of any mode) ends a tool's step on that canvas
// (Display::ApplyToolResult): a full render then may paint again only
// where the object prepared lazily for the tool went, when nothing else
// has changed since the canvas showed the drawing whole.
void ExpectToolRedraw(Object* canvas);

// Whether the work buffers hold a prepare made for this canvas in the view
// its buffer shows now.
bool IsPreparedFor(const ApplicationData& app, Object* canvas);
