#pragma once

#include <cstdint>

#include "model/SnapCandidate.h"

// Whoever the snapping engine snaps for (a canvas's current tool) may veto
// and reorder the candidates the drawing offers. The engine asks through
// this interface; the defaults keep every candidate in the engine's order.
class SnapFilter {
public:
    virtual ~SnapFilter() = default;

    // Veto a candidate by setting its kind to 0.
    virtual void FilterCandidate(SnapCandidate* candidate) { (void)candidate; }
    // May reorder the sorted candidates; the answer is not used.
    virtual int32_t ReorderCandidates(SnapCandidate* list, int32_t count)
    {
        (void)list;
        return count;
    }
};
