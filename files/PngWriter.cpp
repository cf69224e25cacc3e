#include "files/PngWriter.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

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

// ---------------------------------------------------------------- large pictures on several threads
//
// libpng compresses on one thread, and takes no compressed data from its
// caller. A large picture is therefore cut into bands of rows; each band is
// filtered and deflated on a thread of its own and ended with a sync flush
// (the stream then ends on a byte boundary, with no final block), so the
// bands joined in order are one zlib stream, as parallel gzip tools make
// them. The rows, filters and deflate settings are those of the libpng
// path; only the file's chunks are written here. (libdeflate compresses
// whole buffers into streams with a final block, which cannot be joined.)

constexpr size_t kBandedPixels = size_t(1) << 20;   // below: libpng alone
constexpr unsigned kMaxBands = 8;
constexpr unsigned kMinBandRows = 64;
constexpr int kMemLevel = 8;                        // libpng's
constexpr int kWindowBits = 15;

struct Band {
    unsigned first = 0, end = 0;    // rows [first, end)
    std::vector<unsigned char> data; // compressed bytes
    uLong adler = 1;                 // of the filtered rows
    size_t filteredBytes = 0;
    bool ok = false;
};

void PutBigEndian(unsigned char* out, uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

// One row as PNG keeps it: the filter byte, then red, green, blue, alpha,
// less the same bytes of the row above (Up; the first row is not filtered).
void FilterRow(const unsigned char* row, const unsigned char* above, unsigned width, unsigned char* out)
{
    out[0] = above ? 2 : 0;
    unsigned char* o = out + 1;
    for (unsigned x = 0; x < width; ++x, row += 4, o += 4) {
        const unsigned char r = row[1], g = row[2], b = row[3], a = row[0];
        if (above) {
            const unsigned char* u = above + 4 * size_t(x);
            o[0] = static_cast<unsigned char>(r - u[1]);
            o[1] = static_cast<unsigned char>(g - u[2]);
            o[2] = static_cast<unsigned char>(b - u[3]);
            o[3] = static_cast<unsigned char>(a - u[0]);
        } else {
            o[0] = r; o[1] = g; o[2] = b; o[3] = a;
        }
    }
}

// Deflates what z holds into band.data, growing it as needed.
bool DeflateInto(z_stream& z, Band& band, size_t& used, int flush)
{
    for (;;) {
        if (band.data.size() - used < 64)
            band.data.resize(band.data.size() * 2 + 4096);
        z.next_out = band.data.data() + used;
        z.avail_out = static_cast<uInt>(band.data.size() - used);
        const int result = deflate(&z, flush);
        used = band.data.size() - z.avail_out;
        if (result == Z_STREAM_ERROR) return false;
        // Done when the input is taken and deflate had room left over.
        if (z.avail_in == 0 && z.avail_out > 0) return flush != Z_FINISH || result == Z_STREAM_END;
    }
}

void DeflateBand(const unsigned char* pixels, unsigned width, unsigned bytesPerRow, bool last, Band& band)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -kWindowBits, kMemLevel, Z_RLE) != Z_OK)
        return;
    const size_t rowBytes = 1 + 4 * size_t(width);
    std::vector<unsigned char> row(rowBytes);
    // Drawings pack to a few percent; the buffer grows when one does not.
    band.data.resize(rowBytes * (band.end - band.first) / 16 + 4096);
    size_t used = 0;
    bool ok = true;
    for (unsigned y = band.first; y < band.end && ok; ++y) {
        const unsigned char* source = pixels + size_t(y) * bytesPerRow;
        FilterRow(source, y > 0 ? source - bytesPerRow : nullptr, width, row.data());
        band.adler = adler32(band.adler, row.data(), static_cast<uInt>(rowBytes));
        band.filteredBytes += rowBytes;
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        ok = DeflateInto(z, band, used, y + 1 < band.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
    }
    band.data.resize(used);
    deflateEnd(&z);
    band.ok = ok;
}

bool WriteBytes(PngFile* io, const void* data, size_t length)
{
    if (length == 0 || std::fwrite(data, 1, length, io->file) == length) return true;
    if (io->error == 0) io->error = errno != 0 ? errno : EIO;
    return false;
}

bool WriteChunk(PngFile* io, const char* type, const unsigned char* data, size_t length)
{
    unsigned char head[8], tail[4];
    PutBigEndian(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // crc32 takes at most 4 GB a call; a band is far smaller.
    if (length > 0) crc = crc32(crc, data, static_cast<uInt>(length));
    PutBigEndian(tail, static_cast<uint32_t>(crc));
    return WriteBytes(io, head, 8) && WriteBytes(io, data, length) && WriteBytes(io, tail, 4);
}

unsigned BandCount(unsigned width, unsigned height)
{
    if (size_t(width) * height < kBandedPixels) return 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(std::min(cores, height / kMinBandRows), 1u, kMaxBands);
}

bool EncodeBanded(PngFile* io, const unsigned char* pixels, unsigned width, unsigned height, unsigned bytesPerRow,
                  unsigned bands)
{
    std::vector<Band> parts(bands);
    for (unsigned i = 0; i < bands; ++i) {
        parts[i].first = static_cast<unsigned>(uint64_t(height) * i / bands);
        parts[i].end = static_cast<unsigned>(uint64_t(height) * (i + 1) / bands);
    }
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < bands; ++i)
        workers.emplace_back(DeflateBand, pixels, width, bytesPerRow, i + 1 == bands, std::ref(parts[i]));
    DeflateBand(pixels, width, bytesPerRow, bands == 1, parts[0]);
    for (std::thread& worker : workers)
        worker.join();
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : parts) {
        if (!band.ok) return false;
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredBytes));
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[13];
    PutBigEndian(header, width);
    PutBigEndian(header + 4, height);
    header[8] = 8;    // bits per channel
    header[9] = 6;    // red, green, blue, alpha
    header[10] = header[11] = header[12] = 0;   // deflate, adaptive filters, not interlaced
    // The zlib header: a 32 KB window, default level; the checksum at the end.
    static const unsigned char zlibHeader[2] = {0x78, 0x9c};
    unsigned char trailer[4];
    PutBigEndian(trailer, static_cast<uint32_t>(adler));
    bool ok = WriteBytes(io, signature, 8) && WriteChunk(io, "IHDR", header, sizeof header) &&
              WriteChunk(io, "IDAT", zlibHeader, sizeof zlibHeader);
    for (size_t i = 0; ok && i < parts.size(); ++i)
        ok = WriteChunk(io, "IDAT", parts[i].data.data(), parts[i].data.size());
    return ok && WriteChunk(io, "IDAT", trailer, sizeof trailer) && WriteChunk(io, "IEND", nullptr, 0);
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

    const unsigned bands = BandCount(width, height);
    const bool encoded = bands > 1 ? EncodeBanded(&io, pixels, width, height, bytesPerRow, bands)
                                   : EncodeRows(&io, pixels, width, height, bytesPerRow);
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
