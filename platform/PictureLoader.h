// Reading a picture file into packed 32-bit pixels, the bytes A, R, G, B per
// pixel, rows width × 4 bytes apart, alpha not premultiplied.
//
// Header-only and free of the rest of the platform layer (it needs only
// gdk-pixbuf), so that the model's picture filler can use it without linking
// the GUI. Any format gdk-pixbuf reads is accepted, recognised by contents,
// not by the name. Only regular files are opened: a folder, a pipe or a
// device is refused before anything is read from it.
//
// A file from elsewhere must not cost more than its picture can be worth: a
// picture of more pixels than allowed is refused as soon as its header tells
// the size, before any pixel memory is taken, and a file stops being read
// once it holds more bytes than its pixels could need (a small picture with
// gigabytes of trailing bytes ends after the picture).
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The most pixels one picture may have (200 MB of pixels; a photograph of
// 8,000 x 6,000 has 48 million).
constexpr uint64_t kMaxPicturePixels = 50000000;

// A picture decoded for filling: rows of width x 4 bytes without spare
// bytes, each pixel the bytes A, R, G, B (not premultiplied).
struct LoadedPicture {
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0; // bits per pixel of the file's picture, for information
    uint64_t bytesRead = 0; // how much of the file was read, for information
};

enum class PictureStatus {
    Loaded,
    Unreadable, // no regular file, cannot be read, or not a picture
    TooLarge,   // more pixels than allowed
};

namespace picture_loader_detail {

// Bytes a file may hold beyond what its pixels could need: headers, colour
// profiles, comments. Before the size is known, this much is read at most.
constexpr uint64_t kSpareFileBytes = 16u << 20;
// A compressed pixel never needs more than this many bytes (16-bit RGBA
// stored without compression, with its row and block overhead).
constexpr uint64_t kMostBytesPerPixel = 9;

inline void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Closes a file descriptor on every way out.
struct FileHandle {
    int fd = -1;
    ~FileHandle()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Opens path for reading only when it names a regular file. The file is
// opened without blocking, so a pipe that slipped past the first look can
// not hold the open, and looked at again once open.
inline int OpenRegularFile(const std::string& path, std::string* error)
{
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        SetError(error, "the file cannot be opened");
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, "not a regular file");
        return -1;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "the file cannot be opened");
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetError(error, "not a regular file");
        return -1;
    }
    return fd;
}

// What the loader learns of the picture while it reads.
struct Watch {
    uint64_t maxPixels = kMaxPicturePixels;
    uint64_t width = 0;
    uint64_t height = 0;
    bool sized = false;
    bool tooLarge = false;
};

// The header has been read: a picture beyond the limit ends here, before
// the loader takes memory for its pixels (a size of 0 x 0 makes it stop).
inline void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data)
{
    Watch* watch = static_cast<Watch*>(data);
    watch->width = width > 0 ? uint64_t(width) : 0;
    watch->height = height > 0 ? uint64_t(height) : 0;
    watch->sized = true;
    if (watch->width * watch->height > watch->maxPixels) {
        watch->tooLarge = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

inline uint64_t ByteBudget(const Watch& watch)
{
    if (!watch.sized)
        return kSpareFileBytes;
    return watch.width * watch.height * kMostBytesPerPixel + watch.height * 16 + kSpareFileBytes;
}

// Feeds the file to the loader piece by piece until its end or until it
// holds more bytes than the picture could need; false when it cannot be
// read or the loader refuses it.
inline bool FeedFile(int fd, GdkPixbufLoader* loader, const Watch& watch, uint64_t& fed, std::string* error)
{
    uint8_t chunk[64 * 1024];
    while (fed < ByteBudget(watch)) {
        const uint64_t room = ByteBudget(watch) - fed;
        const ssize_t got = read(fd, chunk, room < sizeof(chunk) ? size_t(room) : sizeof(chunk));
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "the file cannot be read");
            return false;
        }
        fed += uint64_t(got);
        GError* failure = nullptr;
        if (!gdk_pixbuf_loader_write(loader, chunk, size_t(got), &failure)) {
            SetError(error, failure ? failure->message : "not a picture");
            g_clear_error(&failure);
            return false;
        }
        if (watch.tooLarge)
            return false;
    }
    return true;
}

// Copies a pixbuf (RGB or RGBA, 8 bits a sample) into packed A, R, G, B.
inline bool ConvertPixbuf(GdkPixbuf* pixbuf, LoadedPicture& out)
{
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
        return false;
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    if (width <= 0 || height <= 0 || channels < (alpha ? 4 : 3))
        return false;
    // Rows are addressed with an int stride by the renderer.
    if (width > std::numeric_limits<int>::max() / 4)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (static_cast<size_t>(height) > std::numeric_limits<size_t>::max() / rowBytes)
        return false;
    LoadedPicture picture;
    try {
        picture.pixels.resize(rowBytes * static_cast<size_t>(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        const guchar* in = source + static_cast<size_t>(y) * static_cast<size_t>(rowstride);
        uint8_t* px = picture.pixels.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x, in += channels, px += 4) {
            px[0] = alpha ? in[3] : 0xff;
            px[1] = in[0];
            px[2] = in[1];
            px[3] = in[2];
        }
    }
    picture.width = static_cast<uint32_t>(width);
    picture.height = static_cast<uint32_t>(height);
    picture.depth = static_cast<uint32_t>(channels * 8);
    out = std::move(picture);
    return true;
}

} // namespace picture_loader_detail

// Decodes the picture file at path into out. Answers Loaded, or Unreadable
// with out untouched when the file is no regular file, cannot be read or
// decoded, or its pixels cannot be had in memory; or TooLarge when it has
// more than maxPixels pixels: then only out's width and height are set, to
// the picture's size, and out has no pixels. When error is given, a failure
// puts a short reason there.
inline PictureStatus LoadPictureFile(const std::string& path, LoadedPicture& out, std::string* error = nullptr,
                                     uint64_t maxPixels = kMaxPicturePixels)
{
    using namespace picture_loader_detail;
    FileHandle file;
    file.fd = OpenRegularFile(path, error);
    if (file.fd < 0)
        return PictureStatus::Unreadable;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (!loader) {
        SetError(error, "not enough memory");
        return PictureStatus::Unreadable;
    }
    Watch watch;
    watch.maxPixels = maxPixels;
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &watch);
    uint64_t bytesRead = 0;
    const bool fed = FeedFile(file.fd, loader, watch, bytesRead, error);
    GError* failure = nullptr;
    // Closing is needed even after a failed write, to release the loader's state.
    const bool closed = gdk_pixbuf_loader_close(loader, &failure);
    if (fed && !closed)
        SetError(error, failure ? failure->message : "not a picture");
    g_clear_error(&failure);
    PictureStatus status = PictureStatus::Unreadable;
    if (watch.tooLarge) {
        SetError(error, "the picture has too many pixels");
        out.pixels.clear();
        out.width = static_cast<uint32_t>(std::min<uint64_t>(watch.width, UINT32_MAX));
        out.height = static_cast<uint32_t>(std::min<uint64_t>(watch.height, UINT32_MAX));
        status = PictureStatus::TooLarge;
    } else if (fed && closed) {
        GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf && ConvertPixbuf(pixbuf, out)) {
            out.bytesRead = bytesRead;
            status = PictureStatus::Loaded;
        }
        else
            SetError(error, "not a picture");
    }
    g_object_unref(loader);
    return status;
}

// Why LoadPictureFile refused a picture, in the words the user is told
// after the picture's name: the size of one with more pixels than a
// picture may have, else the reason the load gave.
inline std::string PictureRefusalReason(PictureStatus status, const LoadedPicture& refused, const std::string& error)
{
    if (status == PictureStatus::TooLarge)
        return "its " + std::to_string(refused.width) + " x " + std::to_string(refused.height) +
               " pixels are more than the " + std::to_string(kMaxPicturePixels / 1000000) +
               " million a picture may have";
    return error.empty() ? "not a picture" : error;
}
