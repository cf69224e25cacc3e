#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file written beside its target under a temporary name and put in the
// target's place only when every byte reached the disk, so that a failed
// write leaves the previous file as it was. The first failure is kept, with
// the reason for the user; what is written after it is dropped.
class SvgTemporaryFile {
public:
    SvgTemporaryFile() = default;
    SvgTemporaryFile(const SvgTemporaryFile&) = delete;
    SvgTemporaryFile& operator=(const SvgTemporaryFile&) = delete;
    // A file never committed is removed.
    ~SvgTemporaryFile();

    // Creates the temporary file for target (a symbolic link stands for the
    // file it points to). False, with Error() telling why, when it cannot.
    bool Open(const std::string& target);
    bool IsOpen() const { return file != nullptr; }
    // Appends text; false once anything failed.
    bool Write(std::string_view text);
    // Puts the written file in the target's place; on failure the temporary
    // file goes and the target stays as it was.
    bool Commit();
    // Closes and removes the temporary file, if there is one.
    void Discard();

    bool Failed() const { return failed; }
    const std::string& Error() const { return error; }

private:
    void Fail(const std::string& what, int errorNumber);
    void Close();

    FILE* file = nullptr;
    bool failed = false;
    std::string error;
    std::string targetPath;
    std::string temporaryPath;
};
