/*
 * Saves a file by writing a hidden sibling and renaming it over the target at the end. Open
 * settles the real target and creates the sibling, Write appends to it, and Commit flushes, syncs,
 * closes and renames. They share the failed flag: once Fail has set it, Write adds nothing more
 * and Commit only closes the stream and discards. A non-empty temporaryPath marks a file still to
 * be removed, so Discard can run at any time.
 */
#include "files/SvgTemporaryFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

SvgTemporaryFile::~SvgTemporaryFile()
{
    Discard();
}

bool SvgTemporaryFile::Open(const std::string& target)
{
    // An earlier save is ended before its fields are overwritten; otherwise its stream and
    // temporary file would be left behind.
    Discard();
    failed = false;
    error.clear();
    targetPath = target;
    if (target.empty()) {
        Fail("the drawing has no file name", 0);
        return false;
    }
    // Saving through a symbolic link replaces the file it points to, not
    // the link.
    std::string real = target;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved) {
            real = resolved;
            std::free(resolved);
        }
    }
    targetPath = real;
    // Renaming onto a pipe or a device would put a file in its place (and
    // saving would be reported as done).
    if (stat(real.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        Fail(S_ISDIR(info.st_mode) ? "a folder has that name" : "that name belongs to no ordinary file", 0);
        return false;
    }

    size_t slash = real.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : real.substr(0, slash);
    std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    if (folder.empty())
        folder = "/";
    // The temporary name must fit wherever the name itself fits.
    const size_t room = NAME_MAX - std::strlen("..XXXXXX");
    if (base.size() > room)
        base.resize(room);
    // The file sits in the target's own folder because rename cannot cross file systems.
    // "dir/a.svg" gives "dir/.a.svg.XXXXXX"; mkstemp fills in the X's in place, hence the
    // writable, terminated copy.
    std::string pattern = folder + "/." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        Fail("cannot create a file in its folder", errno);
        return false;
    }
    temporaryPath = name.data();

    // The new file gets the permissions of the one it replaces, or those a
    // newly created file would have.
    mode_t mode;
    if (stat(real.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);

    file = fdopen(fd, "w");
    if (!file) {
        // Fail takes errno before close can change it.
        Fail("cannot open the file", errno);
        close(fd);
        Discard();
        return false;
    }
    return true;
}

bool SvgTemporaryFile::Write(std::string_view text)
{
    if (file && !failed && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        Fail("writing failed", errno);
    return !failed;
}

bool SvgTemporaryFile::Commit()
{
    if (!file)
        return false;
    if (!failed && std::fflush(file) != 0)
        Fail("writing failed", errno);
    if (!failed && std::ferror(file))
        Fail("writing failed", EIO);
    // fsync covers only what the kernel already holds, so the stdio buffer had to be flushed
    // first.
    if (!failed && fsync(fileno(file)) != 0)
        Fail("the disk did not take the file", errno);
    // Closed even after a failure, to release the descriptor, and before the rename, because
    // fclose can still report a write error.
    int closed = std::fclose(file);
    file = nullptr;
    if (!failed && closed != 0)
        Fail("writing failed", errno);
    if (!failed && std::rename(temporaryPath.c_str(), targetPath.c_str()) != 0)
        Fail("cannot replace the file", errno);
    if (failed) {
        Discard();
        return false;
    }
    // The temporary name is gone after the rename; clearing it leaves a later Discard nothing to
    // unlink.
    temporaryPath.clear();
    return true;
}

void SvgTemporaryFile::Close()
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

void SvgTemporaryFile::Discard()
{
    Close();
    if (!temporaryPath.empty())
        unlink(temporaryPath.c_str());
    temporaryPath.clear();
}

void SvgTemporaryFile::Fail(const std::string& what, int errorNumber)
{
    if (failed)
        return;
    failed = true;
    error = "Could not save \"" + targetPath + "\": " + what;
    if (errorNumber)
        error += std::string(" (") + std::strerror(errorNumber) + ")";
    error += ".";
}
