#pragma once

#include <memory>

#include "model/GL_List.h"
#include "model/PageFormat.h"

class GL_Layer;
class GL_Net;

// A drawing: the root of the object tree and the list of its layers, first
// layer lowest. It carries the page (its size in the box's x2/y2 and the
// paper format derived from it), the modified flag, the active list that
// receives new objects, and the grid.
//
// The project never deletes a layer or an object: lists only link them, and
// other parts of the program may still refer to objects that were taken out
// (there is no undo to hand them back). The grid is the project's own and
// goes with it.
class GL_Project : public GL_List {
public:
    GL_Project(const char* name, double width, double height);
    GL_Project(const GL_Project&) = delete;
    ~GL_Project() override;

    int32_t GetType() override;
    // The page's top-left corner stays at (0, 0).
    void SetX1(double v) override;
    void SetY1(double v) override;
    // Page width and height; the paper format follows. A side that is not a
    // positive finite number of at most PageFormat::kMaxSide mm is refused.
    void SetX2(double v) override;
    void SetY2(double v) override;
    void DrawContent(RenderBuffer* rb) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    // Makes the snapping indexes of the layers now, each on a thread of its
    // own, rather than at the first move of the pointer: after a drawing is
    // read, its first snap would otherwise index the whole drawing.
    void PrepareSnapping();
    int32_t IsNotRoot() override;
    Object* GetPropertiesGroup() override;
    void SetModified(int32_t m) override { modified = m ? 1 : 0; }
    int32_t IsModified() override { return modified; }

    // Deletes every filler of the drawing, unlinks all layers and leaves one
    // fresh default layer, which a layer added later replaces while the
    // default layer is still bare.
    void RemoveAll() override;
    // A layer is appended and becomes active; any other object goes into the
    // active list.
    void Add(GL_Object* obj) override;
    int32_t RenderBelow(RenderBuffer* rb, GL_Object* obj) override;
    // A change of a layer's children counts for the GeometryWatch.
    void ChildGeometryChanged(GL_Object* child) override;
    int32_t RenderAbove(RenderBuffer* rb, GL_Object* obj) override;

    // The list that receives new objects: a layer, or a group or path of
    // the drawing that the user made active. It is always a list that is in
    // the drawing: when the active list was taken out, the first layer takes
    // its place, or a new layer when none is left.
    virtual GL_List* GetActiveLayer();
    // Accepted only for a layer, group or path that is in this drawing.
    virtual void SetActiveLayer(GL_Object* layer);
    virtual void AddNewLayer();
    // Into the construction lines of the active list's layer.
    virtual void AddConstructionLine(GL_Object* line);
    // The layers' objects alone: no grid, no construction lines. Large
    // pictures are painted in bands on several threads (render/RenderBands.h).
    virtual void RenderForExport(RenderBuffer* rb);
    // The same in that many bands, one thread each; 1 paints on this thread.
    // Every band count gives the same pixels.
    void RenderForExport(RenderBuffer* rb, int32_t bands);

    int32_t IsActiveLayer(GL_Object* obj);
    double GetPageWidth() const { return pageFormat.GetWidth(); }
    double GetPageHeight() const { return pageFormat.GetHeight(); }
    PageFormat GetPageFormat() const { return pageFormat; }
    // Replaces the paper format; the box is left as it is.
    void SetPageFormat(PageFormat format) { pageFormat = format; }
    GL_Net* GetGrid() { return grid.get(); }

    // True when obj hangs in this drawing: each list on the way up holds
    // the object below it as a child.
    bool IsInDrawing(GL_Object* obj);

private:
    GL_Layer* MakeActiveLayer();
    bool IsActiveCandidate(GL_Object* obj);
    GL_List* FindLayerOf(GL_Object* obj);

    int16_t modified = 0;
    GL_List* activeLayer = nullptr;
    std::unique_ptr<GL_Net> grid;
    PageFormat pageFormat;
    // The layer RemoveAll made, until a layer from outside replaces it.
    GL_Layer* defaultLayer = nullptr;
};
