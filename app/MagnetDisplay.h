#pragma once

#include <cstdint>

#include "platform/Mui.h"

struct SnapCandidate;

// MagnetDisplay (class "MagnetDisplay" on Group.mui): what the snapping
// engine of a drawing window caught, in one framed row: "found/candidates",
// the type of the caught object, what of it was caught (a point, a line, a
// handle of its frame) and, behind a bar, the catch state.
//
// MUIM_MagnetDisplay_ShowCandidate (SnapCandidate* or null): the type,
// target and state texts.
// MUIA_MagnetDisplay_CandidateCount, MUIA_MagnetDisplay_Found (set, int):
// the counter text, rewritten only when one of them changes.
struct MagnetDisplayData {
    Object* countText;
    Object* typeText;
    Object* targetText;
    Object* stateText;
    int32_t candidateCount;
    int32_t found;
    char count[32];
};

struct MUIP_MagnetDisplay_ShowCandidate {
    IPTR MethodID;
    SnapCandidate* candidate;
};

// The texts the display shows for a candidate (null: nothing caught).
struct MagnetTexts {
    const char* type;
    const char* target;
    const char* state;
};
MagnetTexts DescribeCandidate(const SnapCandidate* candidate);

// The text of a frame handle id (HANDLE_TOP_LEFT ...), null for other ids.
const char* HandleText(int32_t id);

// Makes the class; registered as "MagnetDisplay" (app/ClassTable.h).
MUI_CustomClass* CreateMagnetDisplayClass();
