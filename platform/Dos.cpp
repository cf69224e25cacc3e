/*
 * Splits and joins path strings, reads the current directory, sleeps for a number of ticks and
 * turns PROGDIR: paths into real ones. Splitting and joining work on the text alone and do not ask
 * the file system. The splitters cut at the last slash through FileOffset and DrawerEnd, and both
 * AddPart forms go through JoinPath, so pointer and string variants follow the same rules.
 */
#include "platform/Dos.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

constexpr char progDir[] = "PROGDIR:";
constexpr size_t progDirLength = sizeof(progDir) - 1;

bool StartsWithProgDir(const char* path)
{
    return std::strncmp(path, progDir, progDirLength) == 0;
}

bool IsAbsolute(const char* path)
{
    return path[0] == '/' || StartsWithProgDir(path);
}

// Offset of the first character after the drawer part.
size_t FileOffset(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash)
        return size_t(slash - path) + 1;
    return StartsWithProgDir(path) ? progDirLength : 0;
}

// Offset where the drawer part ends.
size_t DrawerEnd(const char* path)
{
    // In "/home/ann/a.svg" the slash is at 9, so the drawer ends at 9 while FileOffset gives 10.
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        return StartsWithProgDir(path) ? progDirLength : 0;
    const size_t at = size_t(slash - path);
    // The root keeps its slash: the drawer of "/a.svg" is "/".
    return at == 0 ? 1 : at;
}

bool NeedsSeparator(const std::string& drawer)
{
    if (drawer.empty() || drawer.back() == '/')
        return false;
    // The colon already separates: "PROGDIR:" and "a.svg" join to "PROGDIR:a.svg".
    return drawer != progDir;
}

} // namespace

const char* FilePart(const char* path)
{
    return path ? path + FileOffset(path) : nullptr;
}

char* FilePart(char* path)
{
    return path ? path + FileOffset(path) : nullptr;
}

const char* PathPart(const char* path)
{
    return path ? path + DrawerEnd(path) : nullptr;
}

char* PathPart(char* path)
{
    return path ? path + DrawerEnd(path) : nullptr;
}

std::string DrawerOf(const std::string& path)
{
    return path.substr(0, DrawerEnd(path.c_str()));
}

std::string JoinPath(const std::string& drawer, const std::string& file)
{
    if (file.empty())
        return drawer;
    if (drawer.empty() || IsAbsolute(file.c_str()))
        return file;
    return NeedsSeparator(drawer) ? drawer + '/' + file : drawer + file;
}

void AddPart(std::string& drawer, const std::string& file)
{
    drawer = JoinPath(drawer, file);
}

BOOL AddPart(char* buffer, const char* file, ULONG size)
{
    if (!buffer || !file || size == 0)
        return FALSE;
    const size_t drawerLength = strnlen(buffer, size);
    if (drawerLength == size) // not even the drawer is terminated inside the buffer
        return FALSE;
    // The join is built in a string of its own, so buffer is written only once the size is known
    // to fit. With size 10, "/home" and "abc" just fit: 9 characters and the final 0.
    const std::string joined = JoinPath(std::string(buffer, drawerLength), file);
    if (joined.size() + 1 > size)
        return FALSE;
    std::memcpy(buffer, joined.c_str(), joined.size() + 1);
    return TRUE;
}

bool GetCurrentDirName(std::string& name)
{
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) {
            name = buffer.data();
            return true;
        }
        // Only ERANGE means that the buffer was too small; other errors end the search. Doubling
        // from 256 gives up after a try with 2 MiB.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

BOOL GetCurrentDirName(char* buffer, LONG size)
{
    if (!buffer || size <= 0)
        return FALSE;
    buffer[0] = '\0';
    std::string name;
    if (!GetCurrentDirName(name) || name.size() + 1 > size_t(size))
        return FALSE;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return TRUE;
}

void Delay(ULONG ticks)
{
    // One tick is 20000000 ns. 75 ticks become 1 s and 500000000 ns, since the nanosecond field
    // must stay below a full second.
    const unsigned long long nanoseconds = 1000000000ull / TICKS_PER_SECOND * ticks;
    timespec wait{time_t(nanoseconds / 1000000000ull), long(nanoseconds % 1000000000ull)};
    // An interrupted sleep stores the time left in wait, so the next round sleeps only the
    // remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::string ProgramDataDirectory()
{
    const char* overridden = std::getenv("PENUMBRIX_PROGDIR");
    std::string dir = (overridden && *overridden) ? overridden : PENUMBRIX_DATA_DIR;
    // A lone "/" is kept; stripping it would leave an empty path.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string ResolveProgDir(const std::string& path)
{
    if (!StartsWithProgDir(path.c_str()))
        return path;
    // The rest always stays below the data folder, even when it starts with '/'.
    std::string rest = path.substr(progDirLength);
    // A rest made only of slashes is erased whole; "//img/a.svg" loses its first two characters.
    rest.erase(0, rest.find_first_not_of('/') == std::string::npos ? rest.size() : rest.find_first_not_of('/'));
    return ProgramDataDirectory() + '/' + rest;
}
