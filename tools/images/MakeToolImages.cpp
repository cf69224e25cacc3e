// Draws the pictures of the tool bar and the option bars with the program's
// own renderer and writes them as PNG files, named without an extension,
// into the folder given as the only argument (the build's images folder).
//
// Each picture is drawn four times larger than it is shown, once over white
// and once over black: the two results give every pixel's colour and
// coverage, and averaging 4 x 4 pixels gives a smooth picture with a
// transparent background.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "render/RenderBuffer.h"
#include "tools/images/IconPainter.h"
#include "tools/images/ToolArt.h"

namespace {

constexpr int kOversample = 4;
constexpr int kSize = IconPainter::kIconSize;
constexpr int kLarge = kSize * kOversample;

struct Rgba {
    std::vector<unsigned char> pixels; // R, G, B, A per pixel, rows kSize * 4 bytes apart
};

// One channel of the large picture over the given background: (A, R, G, B).
const uint8_t* LargePixel(const RenderBuffer& rb, int x, int y)
{
    return rb.GetPixels() + ptrdiff_t(y) * rb.GetStride() + ptrdiff_t(x) * 4;
}

void DrawLarge(RenderBuffer& rb, const ToolArt& art, uint32_t background)
{
    rb.SetScale(kOversample);
    rb.Clear(background);
    IconPainter painter(rb);
    art.draw(painter);
}

// Over black a pixel shows its colour premultiplied by its coverage; over
// white it shows that plus the uncovered share of white.
Rgba Reduce(const RenderBuffer& overWhite, const RenderBuffer& overBlack)
{
    Rgba out;
    out.pixels.resize(size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double premultiplied[3] = {0, 0, 0};
            double coverage = 0;
            for (int sy = 0; sy < kOversample; ++sy) {
                for (int sx = 0; sx < kOversample; ++sx) {
                    const uint8_t* w = LargePixel(overWhite, x * kOversample + sx, y * kOversample + sy);
                    const uint8_t* b = LargePixel(overBlack, x * kOversample + sx, y * kOversample + sy);
                    double uncovered = ((w[1] - b[1]) + (w[2] - b[2]) + (w[3] - b[3])) / (3.0 * 255.0);
                    coverage += 1.0 - uncovered;
                    for (int c = 0; c < 3; ++c)
                        premultiplied[c] += b[c + 1] / 255.0;
                }
            }
            constexpr double kSamples = kOversample * kOversample;
            double alpha = coverage / kSamples;
            unsigned char* px = &out.pixels[(size_t(y) * kSize + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                double value = alpha > 0.0 ? premultiplied[c] / kSamples / alpha : 0.0;
                px[c] = static_cast<unsigned char>(value >= 1.0 ? 255 : value <= 0.0 ? 0 : value * 255.0 + 0.5);
            }
            px[3] = static_cast<unsigned char>(alpha >= 1.0 ? 255 : alpha <= 0.0 ? 0 : alpha * 255.0 + 0.5);
        }
    }
    return out;
}

bool WritePng(const std::string& path, const Rgba& picture)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSize; ++y)
            png_write_row(png, const_cast<png_bytep>(&picture.pixels[size_t(y) * kSize * 4]));
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Written under a temporary name first, so that a picture is never seen half made.
bool WritePicture(const std::string& folder, const ToolArt& art, RenderBuffer& white, RenderBuffer& black)
{
    DrawLarge(white, art, 0xffffffff);
    DrawLarge(black, art, 0xff000000);
    std::string path = folder + "/" + art.name;
    std::string partial = path + ".part";
    if (!WritePng(partial, Reduce(white, black))) {
        std::remove(partial.c_str());
        return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "%s: cannot make %s: %s\n", argv[0], folder.c_str(), std::strerror(errno));
        return 1;
    }
    RenderBuffer white(kLarge, kLarge);
    RenderBuffer black(kLarge, kLarge);
    for (size_t i = 0; i < kToolArtCount; ++i) {
        if (!WritePicture(folder, kToolArt[i], white, black)) {
            std::fprintf(stderr, "%s: cannot write %s/%s\n", argv[0], folder.c_str(), kToolArt[i].name);
            return 1;
        }
    }
    return 0;
}
