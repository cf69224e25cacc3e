#pragma once

#include "ui/PrivateIds.h"
#include "platform/Mui.h"

class GL_Object;

// The "Position & Size" page of the object window: the bounding box of the
// current object as eight numbers in millimetres. A typed value moves or
// scales the object so that the value holds; one of four locks decides which
// part of the box stays put. Objects reach the page without notification
// through either object attribute:
//     set(page, MUIA_PositionSizeGroup_Object, object);
// A null object empties the page and leaves it pointing at nothing, so that
// a closed drawing is never edited through it. Getting the attribute answers
// the object shown.
// Made through the class registry (superclass Group).

// Field numbers of MUIM_PositionSizeGroup_Apply.
enum PositionSizeField : int32_t {
    PSFIELD_LEFT = 1,
    PSFIELD_TOP = 2,
    PSFIELD_RIGHT = 3,
    PSFIELD_BOTTOM = 4,
    PSFIELD_CENTREX = 5,
    PSFIELD_CENTREY = 6,
    PSFIELD_WIDTH = 7,
    PSFIELD_HEIGHT = 8,
};

// Every word is IPTR wide.
struct MUIP_PositionSizeGroup_Apply {
    IPTR MethodID;
    IPTR field; // a PositionSizeField
    const char* text;
};

struct PositionSizeGroupData {
    Object* leftField = nullptr;
    Object* topField = nullptr;
    Object* rightField = nullptr;
    Object* bottomField = nullptr;
    Object* centreXField = nullptr;
    Object* centreYField = nullptr;
    Object* widthField = nullptr;
    Object* heightField = nullptr;
    Object* lockTopLeft = nullptr;
    Object* lockBottomRight = nullptr;
    Object* lockCentre = nullptr;
    Object* lockSize = nullptr;
    GL_Object* object = nullptr;
    // The application the page listens to while its window is set up.
    Object* listenedApp = nullptr;
};

class PositionSizeGroup {
public:
    static MUI_CustomClass* CreateClass();

    // What fields accept while their row is not locked.
    static constexpr const char* kNumberChars = "1234567890.,";

    // Moves or scales obj so that the box value of field reads v, with the
    // locks given. Answers false (nothing changed) when the box has no
    // extent along the scaled axis or a factor would not be finite.
    static bool ApplyValue(GL_Object* obj, int32_t field, double v, bool lockTopLeft, bool lockBottomRight,
                           bool lockCentre, bool lockSize);

private:
    static IPTR Dispatcher(IClass* cl, Object* obj, Msg msg);
    static IPTR New(IClass* cl, Object* obj, opSet* msg);
    static IPTR Set(IClass* cl, Object* obj, opSet* msg);
    static IPTR Setup(IClass* cl, Object* obj, Msg msg);
    static IPTR Cleanup(IClass* cl, Object* obj, Msg msg);
    static void Connect(Object* obj, PositionSizeGroupData* d);

    static void ShowObject(PositionSizeGroupData* d, GL_Object* object);
    static void SetLock(PositionSizeGroupData* d, Object* lock, bool on);
    static void Apply(Object* obj, PositionSizeGroupData* d, IPTR field, const char* text);
};
