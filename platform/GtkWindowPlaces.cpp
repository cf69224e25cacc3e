/*
 * Holds a map from application base name and window id to a box, and mirrors it in a text file
 * with one line per window: name, id, left, top, width, height. The constructor fills the map from
 * the file, Find answers from memory, and Remember rewrites the whole file when a box has changed.
 */
#include "platform/GtkWindowPlaces.h"

#include "platform/MuiBackend.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace mui {
namespace gtk {

namespace {

// One word in the file.
std::string Word(const std::string& base)
{
    // Load splits lines at blanks, so a name has to be one non-empty word: "My App" is kept as
    // My_App, an empty name as -.
    std::string word = base.empty() ? std::string("-") : base;
    for (char& c : word) {
        if (c == ' ' || c == '\t' || c == '\n')
            c = '_';
    }
    return word;
}

} // namespace

GtkWindowPlaces::GtkWindowPlaces(std::string file) : file_(std::move(file))
{
    Load();
}

std::string GtkWindowPlaces::DefaultFile()
{
    return EnvArcDirectory() + "/windows.places";
}

bool GtkWindowPlaces::Find(const std::string& base, ULONG id, IBox& box) const
{
    auto it = places_.find({Word(base), id});
    if (it == places_.end())
        return false;
    box = it->second;
    return true;
}

void GtkWindowPlaces::Remember(const std::string& base, ULONG id, const IBox& box)
{
    // Id 0 and empty boxes leave no entry.
    if (!id || box.Width <= 0 || box.Height <= 0)
        return;
    IBox& stored = places_[{Word(base), id}];
    if (stored.Left == box.Left && stored.Top == box.Top && stored.Width == box.Width && stored.Height == box.Height)
        return;
    stored = box;
    Save();
}

void GtkWindowPlaces::Load()
{
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string base;
        unsigned long id = 0;
        int l = 0, t = 0, w = 0, h = 0;
        // A line that does not parse or has an empty box is skipped; for a repeated key the later
        // line wins.
        if (fields >> base >> id >> l >> t >> w >> h && w > 0 && h > 0)
            places_[{base, static_cast<ULONG>(id)}] = IBox{static_cast<WORD>(l), static_cast<WORD>(t),
                                                          static_cast<WORD>(w), static_cast<WORD>(h)};
    }
}

void GtkWindowPlaces::Save() const
{
    size_t slash = file_.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string dir = file_.substr(0, slash);
        // Makes the parents one by one: for /a/b first /a, then /a/b. For a folder that exists
        // mkdir just fails, so its result is not looked at.
        for (size_t pos = 1; pos <= dir.size(); ++pos) {
            if (pos == dir.size() || dir[pos] == '/')
                mkdir(dir.substr(0, pos).c_str(), 0700);
        }
    }
    std::string temp = file_ + ".new";
    {
        // The block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [key, box] : places_)
            out << key.first << ' ' << key.second << ' ' << box.Left << ' ' << box.Top << ' ' << box.Width << ' '
                << box.Height << '\n';
        if (!out.good()) {
            std::remove(temp.c_str());
            return;
        }
    }
    if (std::rename(temp.c_str(), file_.c_str()) != 0)
        std::remove(temp.c_str());
}

} // namespace gtk
} // namespace mui
