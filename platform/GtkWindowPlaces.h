// Where each window (by application base name and window id) was last,
// kept in a file of the lasting settings folder so that windows come back
// at their place on the next run.
#pragma once

#include "platform/Mui.h"

#include <map>
#include <string>
#include <utility>

namespace mui {
namespace gtk {

class GtkWindowPlaces {
public:
    // file: where the places are kept; read at once, missing means none.
    explicit GtkWindowPlaces(std::string file);

    bool Find(const std::string& base, ULONG id, IBox& box) const;
    // Stores and writes the file (written beside it and renamed, so a
    // failed write keeps the old one).
    void Remember(const std::string& base, ULONG id, const IBox& box);

    // The file in the lasting settings folder (EnvArcDirectory()).
    static std::string DefaultFile();

private:
    void Load();
    void Save() const;

    std::string file_;
    std::map<std::pair<std::string, ULONG>, IBox> places_;
};

} // namespace gtk
} // namespace mui
