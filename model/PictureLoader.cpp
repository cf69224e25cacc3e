#include "model/PictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>
#include <utility>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace {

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
int OpenRegularFile(const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Feeds the whole file to the loader; true when every byte was taken.
bool FeedLoader(int fd, GdkPixbufLoader* loader)
{
    guchar chunk[64 * 1024];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!gdk_pixbuf_loader_write(loader, chunk, static_cast<gsize>(got), nullptr))
            return false;
    }
}

// Copies a pixbuf (RGB or RGBA, 8 bits a sample) into packed A, R, G, B.
bool ConvertPixbuf(GdkPixbuf* pixbuf, LoadedPicture& out)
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

} // namespace

bool LoadPictureFile(const std::string& path, LoadedPicture& out)
{
    FileHandle file;
    file.fd = OpenRegularFile(path);
    if (file.fd < 0)
        return false;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (!loader)
        return false;
    bool fed = FeedLoader(file.fd, loader);
    bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    bool ok = false;
    if (fed && closed) {
        if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader))
            ok = ConvertPixbuf(pixbuf, out);
    }
    g_object_unref(loader);
    return ok;
}
