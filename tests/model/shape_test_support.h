#pragma once

// What the shape tests share: a drawing to put a shape in, and the snap
// candidates a shape offers at a point.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/GL_Project.h"
#include "model/SnapEngine.h"
#include "model/SnapQuery.h"

namespace shape_test {

// A drawing to put a shape in, its modified flag cleared after the shape
// went in. The project links its layers but never deletes them, so the
// default layer is deleted here.
struct TestDrawing {
    GL_Project project{"test.svg", 210.0, 297.0};
    std::unique_ptr<GL_Object> layer{project.GetActiveLayer()};
    void Add(GL_Object* obj) {
        project.Add(obj);
        project.SetModified(0);
    }
    int32_t Modified() { return project.IsModified(); }
};

// The candidates obj offers at (x, y), in the order it offers them, with the
// snap radius of a view at 4 pixels per millimetre (1.25 mm).
inline std::vector<SnapCandidate> CatchAt(GL_Object& obj, double x, double y, SnapCandidate* current = nullptr) {
    SnapEngine engine(nullptr);
    SnapQuery event;
    event.scale = 4.0;
    engine.Snap(&event);
    event.x = x;
    event.y = y;
    obj.Catch(&event, &engine, current);
    return {engine.GetCandidates(), engine.GetCandidates() + engine.GetCount()};
}

inline const SnapCandidate* Find(const std::vector<SnapCandidate>& all, int32_t kind, int32_t id) {
    for (const SnapCandidate& c : all)
        if (c.kind == kind && c.id == id)
            return &c;
    return nullptr;
}

inline std::vector<SnapCandidate> OfKind(const std::vector<SnapCandidate>& all, int32_t kind) {
    std::vector<SnapCandidate> out;
    for (const SnapCandidate& c : all)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

} // namespace shape_test
