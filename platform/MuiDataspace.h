// The values that MUIM_Application_Save and _Load keep, by object id. A class
// that stores something overrides MUIM_Export / MUIM_Import and reads or
// writes its own object id's entry.
#pragma once

#include "platform/Intuition.h"

#include <map>
#include <string>

struct MUI_Dataspace {
    std::map<ULONG, std::string> values;
    std::map<ULONG, std::string> windows;   // window id -> "left top width height"

    void Set(ULONG id, const std::string& value) { values[id] = value; }
    const std::string* Find(ULONG id) const
    {
        auto it = values.find(id);
        return it == values.end() ? nullptr : &it->second;
    }
};
