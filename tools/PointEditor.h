#pragma once

#include <cstdint>

#include "model/SnapCandidate.h"
#include "tools/ObjectTool.h"
#include "tools/ToolEvent.h"

// What the point editors share: the object they were bound to last, whether
// a point is grabbed, the number of the point (or segment) concerned, and a
// copy of the last event and candidate they were given. The copies serve the
// context menu, which is built after the events: its point search runs on
// the event copy with the snapping engine of the candidate copy, that is of
// the canvas the candidate came from.
class PointEditor : public ObjectTool {
public:
    // Menu codes of the editors' items.
    enum MenuCode : uintptr_t {
        CODE_BEZIER_MOVE_POINT = 4097,
        CODE_MOVE_POINT = 4098, // arcs and lines
        CODE_ADD_POINT = 4098,  // polygons
        CODE_INSERT_POINT = 4099,
        CODE_DELETE_POINT = 4100,
        CODE_POLYGON_MOVE_POINT = 4101,
    };
    // Catalog ids of their texts.
    enum : int32_t {
        CATALOG_MOVE_POINT = 172,
        CATALOG_DELETE_POINT = 173,
        CATALOG_INSERT_POINT = 174,
        CATALOG_ADD_POINT = 175,
    };

    void SetObject(GL_Object* obj) override { object = obj; }

    GL_Object* GetObject() const { return object; }
    int32_t GetState() const { return state; }
    int32_t GetIndex() const { return index; }
    const SnapCandidate& GetCandidateCopy() const { return candidate; }
    const ToolEvent& GetEventCopy() const { return event; }

protected:
    // Keeps copies of the event and the candidate; without a candidate only
    // the copy's kind becomes 0, so its engine stays for later searches.
    void Record(const ToolEvent* e, const SnapCandidate* c);
    // The candidate of that kind nearest to ev that target offers, through
    // the engine of the candidate copy; null without an engine or target.
    SnapCandidate* FindNearest(ToolEvent* ev, GL_Object* target, int32_t kind);
    // Menus are offered only for the object the last candidate belongs to.
    bool CandidateOnObject() const { return object && candidate.owner == object; }
    // The input of the polygon and curve editors: drags the point numbered
    // index of a polygon-family object while grabbed, grabs or hovers a
    // point while idle.
    uint32_t PointInput(ToolEvent* e, SnapCandidate* c, GL_Object* target, int32_t grabbedState,
                        bool forgetIndexOnDrop);

    GL_Object* object = nullptr; // not owned
    // No point is grabbed; while one is, state is the editor's own grab state.
    static constexpr int32_t kNotGrabbed = 0;

    int32_t state = kNotGrabbed;
    int32_t index = 0;           // 1-based point or segment number, 0 for none
    SnapCandidate candidate;
    ToolEvent event;
};
