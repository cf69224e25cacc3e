#pragma once

#include "tools/PointEditor.h"

// The point editor of polygons and splines: drags, adds, inserts and deletes
// single points.
class PolygonObjectTool : public PointEditor {
public:
    static constexpr int32_t kGrabbed = 4;

    // The one shared editor, made on first use and kept for the program's life.
    static PolygonObjectTool* Shared();

    // Start drags the point the menu remembered; Stop lets it go.
    void Start(Object* canvas) override;
    void Stop(Object* canvas) override;
    uint32_t Input(ToolEvent* event, SnapCandidate* candidate, GL_Object* obj) override;
    // "Delete point", "Move point" and, at an open end, "Add point" for a point
    // near the pointer; else "Insert point" for a side near it.
    void AddMenuItems(Object* menu) override;
    void MenuChoice(Object* item) override;

private:
    void AddPointAtEnd();
    void InsertPointInSide();
};
