// Reads a PNG file back with libpng alone, so that the tests of the writer
// and of the export window check what a viewer would see, not what our own
// code believes it wrote.
#pragma once

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pngtest {

struct DecodedPng {
    bool ok = false;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> rgba;  // rows of rowBytes bytes, as stored in the file

    // Bytes R, G, B, A of pixel (x, y) as one word 0xRRGGBBAA.
    uint32_t At(unsigned x, unsigned y) const
    {
        const uint8_t* p = &rgba[y * rowBytes + x * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

namespace detail {

// libpng leaves through longjmp on an error; out is owned by the caller, so
// nothing in this frame needs a destructor.
inline void Decode(FILE* file, DecodedPng* out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        out->ok = false;
        return;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_get_IHDR(png, info, &out->width, &out->height, &out->bitDepth, &out->colorType, &out->interlace, nullptr,
                 nullptr);
    out->rowBytes = png_get_rowbytes(png, info);
    out->rgba.assign(out->rowBytes * out->height, 0);
    for (png_uint_32 y = 0; y < out->height; ++y)
        png_read_row(png, out->rgba.data() + y * out->rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out->ok = true;
}

} // namespace detail

inline DecodedPng DecodePngFile(const std::string& path)
{
    DecodedPng out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    detail::Decode(file, &out);
    std::fclose(file);
    return out;
}

// pngcheck's verdict on the file: its exit status 0 and "No errors" in its
// report. Empty report when pngcheck is not installed.
struct PngcheckVerdict {
    bool available = false;
    bool passed = false;
    std::string report;
};

inline PngcheckVerdict RunPngcheck(const std::string& path)
{
    PngcheckVerdict verdict;
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0) return verdict;
    verdict.available = true;
    const std::string command = "pngcheck -v '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return verdict;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) verdict.report.append(chunk, n);
    const int status = pclose(pipe);
    verdict.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                     verdict.report.find("No errors") != std::string::npos;
    return verdict;
}

// A fresh, empty folder for one test under the build tree.
inline std::string MakeTestFolder(const char* tag)
{
    std::string pattern = std::string(PENUMBRIX_BINARY_DIR) + "/png-" + tag + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) return std::string();
    return pattern;
}

} // namespace pngtest
