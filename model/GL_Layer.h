#pragma once

#include "model/GL_ConstructionLineList.h"
#include "model/GL_List.h"

// A layer of the drawing: a list of drawing objects plus a second list of
// construction lines, which are drawn above the objects, snapped to before
// them and saved before them. Membership questions (Contains, GetChild,
// DeleteFiller) cover the objects only.
class GL_Layer : public GL_List {
public:
    GL_Layer();
    GL_Layer(const GL_Layer&) = delete;
    ~GL_Layer() override;

    int32_t GetType() override;
    void DrawContent(RenderBuffer* rb) override;
    void Save(BaseSaver* saver) override;
    void Catch(const SnapQuery* query, SnapEngine* engine, SnapCandidate* current) override;
    GL_Object* GetLayer() override;
    int32_t GetAttributeLock(int16_t inherit) override;
    int32_t RenderBelow(RenderBuffer* rb, GL_Object* stop) override;
    int32_t RenderAbove(RenderBuffer* rb, GL_Object* obj) override;
    // Also counted by the GeometryWatch.
    void ChildGeometryChanged(GL_Object* child) override;
    void Add(GL_Object* child) override;
    void AddFront(GL_Object* child) override;
    void Remove(GL_Object* obj) override;
    void InsertBefore(GL_Object* obj, GL_Object* before) override;

    // The line's parent becomes the construction-line list; marks the
    // project modified.
    virtual void AddConstructionLine(GL_Object* line);

    // The objects alone, without the construction lines (the export).
    void DrawObjects(RenderBuffer* rb) { GL_List::DrawContent(rb); }
    GL_ConstructionLineList* GetConstructionLines() { return &constructionLines; }
    // 1 when the layer holds neither objects nor construction lines.
    bool IsBare() { return IsEmpty() && constructionLines.IsEmpty(); }

private:
    GL_ConstructionLineList constructionLines;
};
