#pragma once

#include <cstdint>
#include <vector>

class GL_List;
class GL_Object;
class RenderBuffer;

// Paints a drawing's layers for the PNG export: every object of every layer
// in order, as GL_Layer::DrawObjects paints them, on one thread or in bands
// on several (render/RenderBands.h), with the same pixels either way.
//
// In bands, every object is first measured (on the same threads) for the
// rows it can change, so that each band paints only the objects that reach
// it, and most objects are built once or twice instead of once per band.
// A band that does paint an object changes only its own rows, so skipping
// objects that reach none of them changes nothing. Each band keeps of an
// object's outline only what lies near its rows (RenderBuffer::SetBandReach),
// so a huge outline costs its memory about once, not once per band.
class ExportRenderer {
public:
    // drawing: the project; its children are painted (layers through their
    // objects, anything else through its DrawContent).
    explicit ExportRenderer(GL_List& drawing);

    // Paints into target, in that many bands (1 or less: on this thread).
    void Render(RenderBuffer& target, int32_t bands);

    // What the object (a drawing, a layer, any object and its members)
    // changes in itself while it paints is changed now, with a view like
    // target, so that painting it on several threads at once only reads it.
    static void PrepareForThreads(GL_Object& object, RenderBuffer& target);
    // The same with meter, a measuring view (RenderBuffer::SetMeasuring),
    // for many objects in a row.
    static void PrepareWithMeter(GL_Object& object, RenderBuffer& meter);

private:
    struct RowSpan {
        int32_t top = 0;
        int32_t bottom = 0;
        double bandReach = -1.0; // RenderBuffer::SetBandReach for painting it
    };

    // The layers' objects in painting order; false when the drawing holds
    // something beside its layers, which is then painted whole in every band.
    bool CollectObjects();
    // What objects change in themselves while they paint is changed here,
    // before the threads start, so that they only read themselves on them.
    void PrepareObjects(RenderBuffer& target);
    void PaintEverything(RenderBuffer& rb);
    void MeasureObjects(RenderBuffer& target, int32_t threads);
    void PaintReaching(RenderBuffer& band, int32_t top, int32_t bottom);

    GL_List& drawing;
    std::vector<GL_Object*> objects;
    std::vector<RowSpan> rows;
};
