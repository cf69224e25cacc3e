/*
 * Opens a path for reading only when it names a regular file, and otherwise returns null with a
 * sentence for the user in error. The kind is tested by name before the open and by descriptor
 * after it, so the second answer holds for the very file that will be read.
 */
#include "files/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string CannotOpen(const std::string& path, int errorNumber)
{
    return Quoted(path) + " could not be opened (" + std::strerror(errorNumber) + ").";
}

} // namespace

FILE* OpenRegularFile(const std::string& path, std::string& error)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = CannotOpen(path, errno);
        return nullptr;
    }
    if (S_ISDIR(info.st_mode)) {
        error = Quoted(path) + " is a folder, not a drawing.";
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        error = Quoted(path) + " is not a file.";
        return nullptr;
    }
    // Without O_NONBLOCK a pipe put there since would block the open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = CannotOpen(path, errno);
        return nullptr;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = Quoted(path) + " is not a file.";
        return nullptr;
    }
    // The flag served only the open; the stream handed out reads in the ordinary, blocking way.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    // fdopen takes over the descriptor only on success. The message is built before close, which
    // may change errno.
    if (!file) {
        error = CannotOpen(path, errno);
        close(fd);
    }
    return file;
}
