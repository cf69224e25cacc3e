/*
 * Carries one snap target from an object's Catch into SnapEngine, which filters and ranks copies
 * and keeps one as the current catch.
 */
#pragma once

#include <cstdint>

class GL_Object;
class SnapEngine;

enum SnapKind : int32_t {
    SNAPKIND_LINE = 1,
    SNAPKIND_POINT = 2,
    SNAPKIND_HANDLE = 4,
    SNAPKIND_GRID = 16,
};

enum HandleId : int32_t {
    HANDLE_TOP_LEFT = 0x101,
    HANDLE_TOP_RIGHT = 0x102,
    HANDLE_TOP_MID = 0x104,
    HANDLE_BOTTOM_LEFT = 0x201,
    HANDLE_BOTTOM_RIGHT = 0x202,
    HANDLE_BOTTOM_MID = 0x204,
    HANDLE_MID_LEFT = 0x401,
    HANDLE_MID_RIGHT = 0x402,
    HANDLE_MID = 0x404,
};

enum SnapState : int32_t {
    SNAPSTATE_NONE = 0,
    SNAPSTATE_NEW = 1,
    SNAPSTATE_CATCH = 2,
    SNAPSTATE_LOCKED = 3,
};

enum CandidateFlags : uint32_t {
    CANDFLAG_JOINS_CATCH = 0x1,
    CANDFLAG_END_OF_CATCH = 0x2,
    CANDFLAG_SAME_POINT = 0x4,
    CANDFLAG_SAME_LINE = 0x8,
    CANDFLAG_OPEN_START = 0x1000,
    CANDFLAG_OPEN_END = 0x2000,
};

// One offered snap point, a plain value copied whole.
struct SnapCandidate {
    SnapEngine* engine = nullptr;
    GL_Object* owner = nullptr;
    double x = 0.0;
    double y = 0.0;
    // Ranking divides a weight by this: without flags, a point (1.5) at 0.5 scores 3, below a line
    // (1.0) at 0.25 with 4.
    double distance = 0.0;
    double angle = 0.0;
    int32_t kind = 0; // 0: empty or vetoed
    // Compared together with owner to tell whether the catch is still the same target.
    int32_t id = 0;
    int32_t state = SNAPSTATE_NONE;
    uint32_t flags = 0;
};
