// Reading a picture file into packed 32-bit pixels, the bytes A, R, G, B per
// pixel, rows width × 4 bytes apart, alpha not premultiplied.
//
// Header-only and free of the rest of the platform layer (it needs only
// gdk-pixbuf), so that the model's picture filler can use it without linking
// the GUI. Any format gdk-pixbuf reads is accepted, recognised by contents,
// not by the name. Only regular files are opened: a folder, a pipe or a
// device is refused before anything is read from it.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace picture_loader_detail {

inline void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Feeds the file to the loader piece by piece; false when it cannot be read.
inline bool FeedFile(int fd, GdkPixbufLoader* loader, std::string* error)
{
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            SetError(error, "the file cannot be read");
            return false;
        }
        GError* failure = nullptr;
        if (!gdk_pixbuf_loader_write(loader, chunk, size_t(got), &failure)) {
            SetError(error, failure ? failure->message : "not a picture");
            g_clear_error(&failure);
            return false;
        }
    }
}

inline void CopyPixels(GdkPixbuf* pixbuf, std::vector<uint8_t>& pixels)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
    pixels.assign(size_t(width) * size_t(height) * 4, 0);
    uint8_t* target = pixels.data();
    for (int y = 0; y < height; ++y) {
        const guchar* from = source + size_t(y) * size_t(rowstride);
        for (int x = 0; x < width; ++x, from += channels, target += 4) {
            target[0] = alpha ? from[3] : 0xff;
            target[1] = from[0];
            target[2] = from[1];
            target[3] = from[2];
        }
    }
}

} // namespace picture_loader_detail

// Reads the picture at path. On success answers true with width, height and
// pixels filled; on failure answers false, leaves them unchanged and, when
// error is given, puts a short reason there.
inline bool LoadPicture(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels,
                        std::string* error = nullptr)
{
    using namespace picture_loader_detail;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "the file cannot be opened");
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetError(error, "not a regular file");
        return false;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool ok = FeedFile(fd, loader, error);
    close(fd);
    GError* failure = nullptr;
    // Closing is needed even after a failed write, to release the loader's state.
    const bool closed = gdk_pixbuf_loader_close(loader, &failure);
    if (ok && !closed)
        SetError(error, failure ? failure->message : "not a picture");
    g_clear_error(&failure);
    ok = ok && closed;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (ok && (!pixbuf || gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
               gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || gdk_pixbuf_get_n_channels(pixbuf) < 3)) {
        SetError(error, "not a picture");
        ok = false;
    }
    if (ok) {
        std::vector<uint8_t> packed;
        CopyPixels(pixbuf, packed);
        width = gdk_pixbuf_get_width(pixbuf);
        height = gdk_pixbuf_get_height(pixbuf);
        pixels.swap(packed);
    }
    g_object_unref(loader);
    return ok;
}
