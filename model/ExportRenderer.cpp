/*
 * Paints the drawing either straight through or split into bands. The band path runs in a fixed
 * order: self-changing objects are settled on one thread, the layers' objects are gathered into
 * one list, their rows are measured, and only then do the bands paint. The object list and the row
 * list share one index, and both are finished before the bands read them.
 */
#include "model/ExportRenderer.h"

#include "model/GL_Layer.h"
#include "model/ObjectTypes.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"

namespace {

// Text tokens turn their line colour black when they paint; done here once,
// on one thread, a token only reads itself while the bands paint it.
void BlackenTextTokens(GL_Object* object, RenderBuffer& meter)
{
    if (object->GetType() == OBJTYPE_TEXTTOKEN)
        object->DrawContent(&meter);
    if (object->GetKind() & OBJKIND_LIST) {
        for (GL_Object* child : static_cast<GL_List*>(object)->GetChildren())
            BlackenTextTokens(child, meter);
    }
}

} // namespace

ExportRenderer::ExportRenderer(GL_List& drawing) : drawing(drawing) {}

void ExportRenderer::Render(RenderBuffer& target, int32_t bands)
{
    if (bands <= 1) {
        PaintEverything(target);
        return;
    }
    PrepareObjects(target);
    // A false result can leave a partly filled list; that does no harm, because PaintEverything
    // walks the drawing itself.
    if (!CollectObjects()) {
        PaintInBands(target, bands, [this](RenderBuffer& band, int32_t, int32_t) { PaintEverything(band); });
        return;
    }
    MeasureObjects(target, bands);
    PaintInBands(target, bands,
                 [this](RenderBuffer& band, int32_t top, int32_t bottom) { PaintReaching(band, top, bottom); });
}

bool ExportRenderer::CollectObjects()
{
    objects.clear();
    for (GL_Object* child : drawing.GetChildren()) {
        auto* layer = dynamic_cast<GL_Layer*>(child);
        if (!layer)
            return false;
        objects.insert(objects.end(), layer->GetChildren().begin(), layer->GetChildren().end());
    }
    return true;
}

void ExportRenderer::PaintEverything(RenderBuffer& rb)
{
    for (GL_Object* child : drawing.GetChildren()) {
        if (auto* layer = dynamic_cast<GL_Layer*>(child))
            layer->DrawObjects(&rb);
        else
            child->DrawContent(&rb);
    }
}

void ExportRenderer::PrepareObjects(RenderBuffer& target)
{
    PrepareForThreads(drawing, target);
}

void ExportRenderer::PrepareForThreads(GL_Object& object, RenderBuffer& target)
{
    RenderBuffer meter(target, 0, 0);
    meter.SetMeasuring(true);
    PrepareWithMeter(object, meter);
}

void ExportRenderer::PrepareWithMeter(GL_Object& object, RenderBuffer& meter)
{
    BlackenTextTokens(&object, meter);
}

// Each thread measures a run of the objects with a view of its own; every
// object's span is written by one thread only.
void ExportRenderer::MeasureObjects(RenderBuffer& target, int32_t threads)
{
    // Sized before the threads start, so they write to existing elements and the vector never
    // reallocates under them.
    rows.assign(objects.size(), RowSpan{});
    const int64_t count = static_cast<int64_t>(objects.size());
    RunOnThreads(threads, [&](int32_t index) {
        RenderBuffer meter(target, 0, 0);
        meter.SetMeasuring(true);
        // Neighbouring runs share their boundary, so none overlap or leave a gap: 10 objects on 4
        // threads give 0-2, 2-5, 5-7 and 7-10, each end excluded.
        const size_t first = static_cast<size_t>(count * index / threads);
        const size_t end = static_cast<size_t>(count * (index + 1) / threads);
        for (size_t i = first; i < end; ++i) {
            objects[i]->Render(&meter);
            meter.TakeReachedRows(rows[i].top, rows[i].bottom);
            rows[i].bandReach = meter.TakeBandReach();
        }
    });
}

void ExportRenderer::PaintReaching(RenderBuffer& band, int32_t top, int32_t bottom)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        // Both spans exclude their bottom: rows 10 to 20 reach a band 0 to 11, but not a band 20
        // to 40.
        if (rows[i].top < bottom && rows[i].bottom > top) {
            band.SetBandReach(rows[i].bandReach);
            objects[i]->Render(&band);
        }
    }
    // Back to the RowSpan default, so the last object's reach does not stay set on the band.
    band.SetBandReach(-1.0);
}
