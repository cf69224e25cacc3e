#include "files/PngWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

PngFile* IoOf(png_structp png) { return static_cast<PngFile*>(png_get_io_ptr(png)); }

void Fail(std::string* reason, const char* text)
{
    if (reason) *reason = text;
}

void FailWithErrno(std::string* reason, int error, const char* fallback)
{
    if (reason) *reason = error != 0 ? std::strerror(error) : fallback;
}

bool ImageIsWritable(const unsigned char* pixels, unsigned width, unsigned height, unsigned bytesPerRow)
{
    if (pixels == nullptr || width == 0 || height == 0) return false;
    if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return false;
    return static_cast<size_t>(bytesPerRow) >= static_cast<size_t>(width) * 4;
}

// The folder the temporary file goes into: the target's own, so that the
// final rename never crosses file systems.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The encoding proper. libpng leaves it through longjmp on an error, so no
// object with a destructor may live in this frame; everything it touches is
// set before setjmp and not changed after it.
bool EncodeRows(PngFile* io, const unsigned char* pixels, unsigned width, unsigned height,
                unsigned bytesPerRow)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    PngSetIo(png, io);
    // Whatever PNG itself can hold; the caller decides what it asks for.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rendered drawings are flat colours and anti-aliased edges: after the
    // Up filter, run-length deflate packs them as tightly as zlib's default
    // search and libpng's trial of every filter, at several times the speed.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // The rows are alpha, red, green, blue; libpng moves alpha to the end
    // in its own row copy, so the caller's pixels stay untouched and no
    // converted copy of the picture is needed.
    png_set_swap_alpha(png);
    for (unsigned y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * bytesPerRow);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Pushes the buffered data and the file's blocks to the disk and closes it;
// false (with io->error set) when any of it failed.
bool FinishFile(PngFile* io)
{
    bool ok = std::fflush(io->file) == 0;
    if (!ok && io->error == 0) io->error = errno;
    if (ok && fsync(fileno(io->file)) != 0) {
        ok = false;
        io->error = errno;
    }
    if (std::fclose(io->file) != 0 && ok) {
        ok = false;
        io->error = errno;
    }
    io->file = nullptr;
    return ok;
}

// A new, empty file in folder that nobody else has opened, with the
// permissions a plainly created file would get.
int CreateTemporaryFile(const std::string& folder, std::string& name)
{
    name = folder + "/.penumbrix-png-XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return -1;
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return fd;
}

} // namespace

void PngWriteData(png_structp png, png_bytep data, size_t length)
{
    PngFile* io = IoOf(png);
    if (io == nullptr || io->file == nullptr || std::fwrite(data, 1, length, io->file) != length) {
        if (io != nullptr && io->error == 0) io->error = errno != 0 ? errno : EIO;
        png_error(png, "Write Error");
    }
}

void PngFlushData(png_structp png)
{
    PngFile* io = IoOf(png);
    if (io == nullptr || io->file == nullptr) return;
    if (std::fflush(io->file) != 0) {
        if (io->error == 0) io->error = errno;
        png_error(png, "Write Error");
    }
}

void PngReadData(png_structp png, png_bytep data, size_t length)
{
    PngFile* io = IoOf(png);
    if (io == nullptr || io->file == nullptr || std::fread(data, 1, length, io->file) != length) {
        if (io != nullptr && io->error == 0 && io->file != nullptr && std::ferror(io->file)) io->error = errno;
        png_error(png, "Read Error");
    }
}

void PngSetIo(png_structp png, PngFile* io)
{
    if (io != nullptr && io->reading)
        png_set_read_fn(png, io, PngReadData);
    else
        png_set_write_fn(png, io, PngWriteData, PngFlushData);
}

int WritePng(const char* path, const unsigned char* pixels, unsigned width, unsigned height,
             unsigned bytesPerRow, std::string* reason)
{
    if (reason) reason->clear();
    if (path == nullptr || *path == '\0' || !ImageIsWritable(pixels, width, height, bytesPerRow)) {
        Fail(reason, "The picture has no pixels or no file name to be written to.");
        return PNGWRITE_BAD_IMAGE;
    }
    const std::string target(path);
    struct stat existing;
    if (stat(path, &existing) == 0 && !S_ISREG(existing.st_mode)) {
        Fail(reason, S_ISDIR(existing.st_mode) ? "A folder has that name." : "That name belongs to no ordinary file.");
        return PNGWRITE_NOT_A_FILE;
    }

    std::string temporary;
    const int fd = CreateTemporaryFile(FolderOf(target), temporary);
    if (fd < 0) {
        FailWithErrno(reason, errno, "No file can be made in that folder.");
        return PNGWRITE_CANNOT_CREATE;
    }
    PngFile io;
    io.file = fdopen(fd, "wb");
    if (io.file == nullptr) {
        FailWithErrno(reason, errno, "No file can be made in that folder.");
        close(fd);
        unlink(temporary.c_str());
        return PNGWRITE_CANNOT_CREATE;
    }

    const bool encoded = EncodeRows(&io, pixels, width, height, bytesPerRow);
    const bool finished = FinishFile(&io);
    if (!encoded || !finished) {
        unlink(temporary.c_str());
        if (io.error != 0) {
            FailWithErrno(reason, io.error, "");
            return PNGWRITE_WRITE_FAILED;
        }
        Fail(reason, "The PNG encoder stopped with an error.");
        return PNGWRITE_ENCODER_FAILED;
    }
    if (rename(temporary.c_str(), path) != 0) {
        FailWithErrno(reason, errno, "The finished file could not be given its name.");
        unlink(temporary.c_str());
        return PNGWRITE_RENAME_FAILED;
    }
    return PNGWRITE_OK;
}
