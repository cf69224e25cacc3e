/*
 * Keeps the created MUI classes in one global list, in creation order, and finds them by name.
 * CreateClassesFrom empties the list before filling it from a table, and DeleteClasses gives back
 * both the classes and their nodes.
 */
#include "ui/ClassRegistry.h"

#include <cstdio>

// All zero is an empty list, so the registry is usable before any
// dynamic initialisation has run.
List classRegistry{};

namespace {

ClassNode* NodeOf(Node* node)
{
    // node is the first member of ClassNode
    return reinterpret_cast<ClassNode*>(node);
}

} // namespace

void RegisterClass(const char* name, MUI_CustomClass* mcc)
{
    if (!mcc)
        return;
    ClassNode* entry = new ClassNode{};
    // Only the pointer is kept, so the name must outlive the entry.
    entry->node.ln_Name = const_cast<char*>(name);
    entry->mcc = mcc;
    AddTail(&classRegistry, &entry->node);
}

void CreateClassesFrom(const ClassEntry* entries, size_t count)
{
    DeleteClasses();
    for (size_t i = 0; i < count; ++i) {
        const ClassEntry& entry = entries[i];
        if (!entry.create)
            continue;
        MUI_CustomClass* mcc = entry.create();
        // A failure does not stop the loop: RegisterClass drops the null, and later lookups of
        // that name find no entry from this table row.
        if (!mcc)
            std::fprintf(stderr, "Penumbrix: the class \"%s\" could not be created; objects of it will be missing.\n",
                         entry.name);
        RegisterClass(entry.name, mcc);
    }
}

MUI_CustomClass* FindCustomClass(const char* name)
{
    if (!name)
        return nullptr;
    Node* node = FindName(&classRegistry, name);
    return node ? NodeOf(node)->mcc : nullptr;
}

IClass* FindClass(const char* name)
{
    MUI_CustomClass* mcc = FindCustomClass(name);
    return mcc ? mcc->mcc_Class : nullptr;
}

void DeleteClasses()
{
    // Each node is unlinked before it is freed, so the walk never touches freed memory; an empty
    // list ends it at once.
    while (Node* node = RemHead(&classRegistry)) {
        ClassNode* entry = NodeOf(node);
        MUI_DeleteCustomClass(entry->mcc);
        delete entry;
    }
}
