#include "app/RenderCompose.h"

#include <algorithm>
#include <new>

#include "app/PrivateIds.h"
#include "model/GL_Project.h"
#include "render/RenderBuffer.h"

namespace {

// What the work buffers were last prepared for. The below buffer's address
// ties the record to one set of work buffers; making or freeing them
// forgets it.
struct PreparedFor {
    const RenderBuffer* below = nullptr;
    Object* canvas = nullptr;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

PreparedFor prepared;

void ForgetPrepare()
{
    prepared = PreparedFor{};
}

void RecordPrepare(const ApplicationData& app, Object* canvas, const RenderBuffer* view)
{
    prepared = PreparedFor{app.belowBuffer, canvas, view->GetScale(), view->GetOffsetX(), view->GetOffsetY()};
}

RenderBuffer* CanvasBuffer(Object* canvas)
{
    return reinterpret_cast<RenderBuffer*>(XGET(canvas, MUIA_Display_RenderBuffer));
}

bool HasWorkBuffers(const ApplicationData& app)
{
    return app.belowBuffer && app.aboveBuffer && app.objectBuffer;
}

void AskRedraw(Object* canvas, const DirtyRect& r, bool whole)
{
    DoMethod(canvas, MUIM_Display_Redraw, r.x1, r.y1, r.x2, r.y2, whole ? 1 : 0);
}

DirtyRect PageRect(const RenderBuffer* b, const GL_Project* project)
{
    return DirtyRect{b->ToPixelX(0.0), b->ToPixelY(0.0), b->ToPixelX(project->GetPageWidth()),
                     b->ToPixelY(project->GetPageHeight())};
}

void RenderFull(Object* canvas, RenderBuffer* b, GL_Project* project, bool whole)
{
    const DirtyRect page = PageRect(b, project);
    b->Clear(RENDER_BACKGROUND_COLOUR);
    b->FillRect(RENDER_PAGE_COLOUR, 0.0, 0.0, project->GetPageWidth(), project->GetPageHeight());
    project->DrawContent(b);
    AskRedraw(canvas, page, whole);
}

// The object is drawn once into the object buffer as well, so that its
// dirty rectangle names the place where the object is seen now: the first
// drag repaints it there even when nothing else covers that place.
void Prepare(ApplicationData& app, Object* canvas, RenderBuffer* b, GL_Project* project, GL_Object* object)
{
    app.belowBuffer->Clear(0xFFFFFFFF);
    app.belowBuffer->CopyView(b);
    app.aboveBuffer->Clear(0x00000000);
    app.aboveBuffer->CopyView(b);
    if (object) {
        project->RenderBelow(app.belowBuffer, object);
        project->RenderAbove(app.aboveBuffer, object);
        const DirtyRect shownBefore = app.objectBuffer->GetDirtyRect();
        app.objectBuffer->CopyView(b);
        app.objectBuffer->Clear(0x00000000);
        object->Render(app.objectBuffer);
        app.objectBuffer->AddDirtyRect(shownBefore);
    } else {
        project->DrawContent(app.belowBuffer);
    }
    RecordPrepare(app, canvas, b);
}

// A source whose dirty rectangle is always empty: CopyFrom from it copies
// nothing and only clips and resets the target's dirty rectangle.
const RenderBuffer& NothingToCopy()
{
    static RenderBuffer* const empty = [] {
        auto* buffer = new RenderBuffer(1, 1);
        buffer->Clear(0);
        return buffer;
    }();
    return *empty;
}

void Drag(ApplicationData& app, Object* canvas, RenderBuffer* b, GL_Project* project, GL_Object* object)
{
    const bool stale = !IsPreparedFor(app, canvas);
    if (stale)
        Prepare(app, canvas, b, project, object);
    if (object) {
        b->AddDirtyRect(app.objectBuffer->GetDirtyRect());
        app.objectBuffer->CopyView(b);
        app.objectBuffer->Clear(0x00000000);
        object->Render(app.objectBuffer);
    }
    // The below buffer is copied even when nothing was drawn into it, or the
    // object's last picture would stay behind.
    app.belowBuffer->AddDirtyRect(DirtyRect{0, 0, app.belowBuffer->GetWidth(), app.belowBuffer->GetHeight()});
    b->CopyFrom(app.belowBuffer, 0);
    if (object)
        b->Composite(app.objectBuffer);
    b->Composite(app.aboveBuffer);
    const DirtyRect changed = b->CopyFrom(&NothingToCopy(), 1);
    // After a fresh prepare nobody knows what the window showed before.
    AskRedraw(canvas, stale ? PageRect(b, project) : changed, false);
}

} // namespace

IPTR AllocWorkBuffers(ApplicationData& app, Msg msg)
{
    auto* m = reinterpret_cast<MUIP_Application_AllocBuffers*>(msg);
    AllocWorkBuffers(app, static_cast<int32_t>(m->width), static_cast<int32_t>(m->height));
    return 0;
}

IPTR ComposeRender(ApplicationData& app, Msg msg)
{
    auto* m = reinterpret_cast<MUIP_Application_Render*>(msg);
    ComposeRender(app, m->canvas, m->project, m->object, static_cast<int32_t>(m->mode));
    return 0;
}

void AllocWorkBuffers(ApplicationData& app, int32_t width, int32_t height)
{
    FreeWorkBuffers(app);
    for (RenderBuffer** slot : {&app.belowBuffer, &app.aboveBuffer, &app.objectBuffer}) {
        try {
            *slot = new RenderBuffer(width, height);
        } catch (const RenderBuffer::New&) {
            *slot = nullptr;
        } catch (const std::bad_alloc&) {
            *slot = nullptr;
        }
    }
}

void FreeWorkBuffers(ApplicationData& app)
{
    if (prepared.below && prepared.below == app.belowBuffer)
        ForgetPrepare();
    delete app.belowBuffer;
    delete app.aboveBuffer;
    delete app.objectBuffer;
    app.belowBuffer = app.aboveBuffer = app.objectBuffer = nullptr;
}

bool IsPreparedFor(const ApplicationData& app, Object* canvas)
{
    if (!canvas || !app.belowBuffer || prepared.below != app.belowBuffer || prepared.canvas != canvas)
        return false;
    const RenderBuffer* b = CanvasBuffer(canvas);
    return b && prepared.scale == b->GetScale() && prepared.offsetX == b->GetOffsetX() &&
           prepared.offsetY == b->GetOffsetY();
}

void ComposeRender(ApplicationData& app, Object* canvas, GL_Project* project, GL_Object* object, int32_t mode)
{
    if (!canvas || !project)
        return;
    RenderBuffer* b = CanvasBuffer(canvas);
    if (!b)
        return;
    switch (mode) {
    case MUIV_Application_Render_All: RenderFull(canvas, b, project, false); break;
    case MUIV_Application_Render_AllRedraw: RenderFull(canvas, b, project, true); break;
    case MUIV_Application_Render_Prepare:
        if (HasWorkBuffers(app))
            Prepare(app, canvas, b, project, object);
        break;
    case MUIV_Application_Render_Drag:
        if (HasWorkBuffers(app))
            Drag(app, canvas, b, project, object);
        else
            RenderFull(canvas, b, project, false);
        break;
    default: break;
    }
}
