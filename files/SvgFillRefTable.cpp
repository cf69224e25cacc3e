/*
 * Objects and fillers read under the same id are brought together here. AddObjectRef and
 * AddFillDef only append to the lists; Resolve does the matching in one pass, and can then start
 * again from empty lists. A flag per definition records whether its filler has left the table, and
 * DeleteUnusedFillers relies on it.
 */
#include "files/SvgFillRefTable.h"

#include <string_view>
#include <unordered_map>

#include "model/GL_Filler.h"
#include "model/GL_Object.h"

SvgFillRefTable::~SvgFillRefTable()
{
    DeleteUnusedFillers();
}

void SvgFillRefTable::Reset()
{
    DeleteUnusedFillers();
    references.clear();
    definitions.clear();
    handedOut.clear();
}

void SvgFillRefTable::AddObjectRef(const SvgObjectRef& ref)
{
    references.push_back(ref);
}

void SvgFillRefTable::AddFillDef(const SvgFillDef& def)
{
    definitions.push_back(def);
    handedOut.push_back(false);
}

void SvgFillRefTable::Resolve()
{
    // Later definitions of an id replace earlier ones, so only the last one
    // of each id is ever handed out; the earlier ones are deleted unused.
    std::unordered_map<std::string_view, size_t> lastDefinition;
    // The keys are views into the definitions' id strings, so definitions must not change while
    // this map is in use.
    lastDefinition.reserve(definitions.size());
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (definitions[i].kind == SVGFILLDEF_FILL && definitions[i].filler)
            lastDefinition[definitions[i].id] = i;
    }
    for (const SvgObjectRef& ref : references) {
        auto found = lastDefinition.find(ref.id);
        if (found == lastDefinition.end() || !ref.object)
            continue;
        size_t index = found->second;
        GL_Filler* filler = definitions[index].filler;
        if (handedOut[index])
            filler = filler->Clone();
        handedOut[index] = true;
        ref.object->SetFiller(filler);
    }
    DeleteUnusedFillers();
    references.clear();
    definitions.clear();
    handedOut.clear();
}

void SvgFillRefTable::DeleteUnusedFillers()
{
    for (size_t i = 0; i < definitions.size(); ++i) {
        if (!handedOut[i])
            delete definitions[i].filler;
        // Set after the deletion too, so that a second call does not delete the same filler again.
        handedOut[i] = true;
    }
}
