#pragma once

#include <cstddef>

#include "platform/Exec.h"
#include "platform/Mui.h"

// The registry of the program's own GUI classes: created once at start-up
// before any object exists (the app's table, app/ClassTable.h), and found by
// name whenever an object is made:
//     Object* canvas = NewObject(FindClass("Display"), nullptr, ..., TAG_DONE);
// so that tools and panels make objects of classes they do not link.

// Makes one class; null when it cannot be made (for instance when a
// superclass it needs is missing).
using ClassCreator = MUI_CustomClass* (*)();

struct ClassEntry {
    const char* name;     // registry name, matched exactly (case counts)
    ClassCreator create;  // null: not part of this build
};

// The node of one registered class; node.ln_Name is the registry name.
struct ClassNode {
    Node node;
    MUI_CustomClass* mcc;
};

// The registered classes in registration order.
extern List classRegistry;

// Appends a node for mcc under name; a null mcc is skipped. name must outlive
// the registry (a string literal).
void RegisterClass(const char* name, MUI_CustomClass* mcc);

// Deletes whatever is registered, then creates and registers every class of
// entries in order. A class whose creator fails is reported on stderr and
// left out; the others are still registered.
void CreateClassesFrom(const ClassEntry* entries, size_t count);

// The class registered under exactly name, for NewObject; null when there is
// none.
IClass* FindClass(const char* name);

// The custom class registered under exactly name; null when there is none.
MUI_CustomClass* FindCustomClass(const char* name);

// Deletes every registered class in registration order and empties the
// registry. Call only once every object made of them is gone.
void DeleteClasses();
