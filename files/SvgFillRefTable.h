#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GL_Filler;
class GL_Object;

// An object that referred to a fill by id ("fill:url(#id)" in its style).
struct SvgObjectRef {
    GL_Object* object = nullptr;
    std::string id;
};

enum SvgFillDefKind : int32_t {
    SVGFILLDEF_FILL = 1, // the only kind the reader records
};

// A filler defined under an id (a pattern's image or a linear gradient).
struct SvgFillDef {
    GL_Filler* filler = nullptr;
    int32_t kind = SVGFILLDEF_FILL;
    std::string id;
};

// Joins the fill references of a file to the fill definitions, which come
// at its end, once the whole file has been read. Ids may be of any length.
//
// The table refers to the objects but holds the defined fillers until an
// object receives them: a filler that no object receives is deleted by
// Resolve, Reset or the destructor, and when several objects refer to one
// definition each receives a filler of its own (the first the defined one,
// the others copies), so that no filler ever has two owners.
class SvgFillRefTable {
public:
    SvgFillRefTable() = default;
    SvgFillRefTable(const SvgFillRefTable&) = delete;
    SvgFillRefTable& operator=(const SvgFillRefTable&) = delete;
    ~SvgFillRefTable();

    // Empties both lists (deleting fillers that were never handed out).
    void Reset();
    void AddObjectRef(const SvgObjectRef& ref);
    void AddFillDef(const SvgFillDef& def);
    // Every referring object receives the filler of the last definition of
    // its id; an object whose id has no definition keeps its filler. The
    // lists are empty afterwards.
    void Resolve();

    size_t GetObjectRefCount() const { return references.size(); }
    size_t GetFillDefCount() const { return definitions.size(); }

private:
    void DeleteUnusedFillers();

    std::vector<SvgObjectRef> references;
    std::vector<SvgFillDef> definitions;
    std::vector<bool> handedOut; // parallel to definitions
};
