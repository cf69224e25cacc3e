#pragma once

#include "platform/Mui.h"

// ActionTipGroup (class "ActionTipGroup" on Virtgroup.mui): a row of three
// short tips, each a bold word and a normal text. The class is registered
// with the others, but no window of the program shows one yet.
//
// MUIA_ActionTipGroup_Tip1 ... _Tip3 (set): accepted and ignored.
struct ActionTipGroupData {
    Object* tips[3];
};

// Makes the class; registered as "ActionTipGroup" (app/ClassTable.h).
MUI_CustomClass* CreateActionTipGroupClass();
