// Drawings made to cost: what the PNG export of each takes, in time and in
// peak memory, from reading the file to writing the picture.
//
//   hostile_bench FOLDER [NAME...]
//
// writes its inputs into FOLDER (nothing is downloaded; the pictures are
// made here too), then exports each (all, or those named) with export_bench
// from the same folder as this program, A4 at 4 pixels a millimetre, one
// process each, and prints one line per input:
//
//   input=.. wall_ms=.. peak_mb=.. read_ms=.. render_ms=.. write_ms=.. status=ok|refused|failed [told=".."]
//
// peak_mb is the export process's peak resident memory; told is the first
// line of what the reader told about a picture or an object it left out.
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../tests/SeededRandom.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kUserUnitsPerMm = 3.54;
constexpr double kPi = 3.14159265358979323846;

using Random = SeededRandom;

class SvgFile {
public:
    explicit SvgFile(const std::string& path) : file(std::fopen(path.c_str(), "w"))
    {
        if (file)
            std::fprintf(file, "<?xml version=\"1.0\"?>\n<svg width=\"743\" height=\"1051\" "
                               "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                               "xmlns:pq=\"http://penumbrix.org/namespace/pq\">\n<pq:layer pq:name=\"hostile\"/>\n");
    }
    ~SvgFile()
    {
        if (file) {
            std::fprintf(file, "</svg>\n");
            std::fclose(file);
        }
    }
    FILE* file;
};

// A closed wavy ring over most of the page, 377 waves round, crossing every
// band of the export: neighbouring points of a million are about a tenth
// of a pixel apart, of a hundred thousand a pixel.
void RingPoints(FILE* f, long count)
{
    for (long i = 0; i < count; ++i) {
        const double a = 2 * kPi * double(i) / double(count);
        const double r = 90 + 8 * std::sin(a * 377);
        const double x = 105 + r * std::cos(a), y = 148 + 1.35 * r * std::sin(a);
        std::fprintf(f, "%.3f %.3f ", x * kUserUnitsPerMm, y * kUserUnitsPerMm);
    }
}

void WriteSpline(const std::string& path, long count)
{
    SvgFile svg(path);
    std::fprintf(svg.file, "<pq:spline pq:closed=\"1\" stroke=\"#204080\" stroke-width=\"1.77\" "
                           "fill=\"#c0d0f0\" points=\"");
    RingPoints(svg.file, count);
    std::fprintf(svg.file, "\"/>\n");
}

void WritePolygon(const std::string& path, long count)
{
    SvgFile svg(path);
    std::fprintf(svg.file, "<polygon stroke=\"#204080\" stroke-width=\"1.77\" fill=\"#c0d0f0\" points=\"");
    RingPoints(svg.file, count);
    std::fprintf(svg.file, "\"/>\n");
}

// Lines ten million kilometres long and a million user units wide, dashed
// finer than a pixel: one and twenty of them.
void WriteDashedLines(const std::string& path, int lines, const char* pattern)
{
    SvgFile svg(path);
    for (int i = 0; i < lines; ++i)
        std::fprintf(svg.file,
                     "<polyline points=\"10 %d -10000000000 %d\" stroke-width=\"1e6\" stroke-dasharray=\"%s\" "
                     "stroke=\"#000000\" fill=\"none\"/>\n",
                     20 + 40 * i, 20 + 40 * i, pattern);
}

// A regular polygon at both caps: 10,000 base points, 500 copies. Its base
// points run along a wave, or (jagged) jump at random between two radii, so
// that every pixel of the ring is crossed by hundreds of edges: more cells
// than the rasteriser keeps, which it draws incompletely, as on one thread.
void WriteRegularPolygon(const std::string& path, bool jagged)
{
    SvgFile svg(path);
    Random rnd(23);
    std::fprintf(svg.file, "<pq:regpoly x=\"%.2f\" y=\"%.2f\" pq:segments=\"500\" stroke=\"#802020\" "
                           "stroke-width=\"0.354\" fill=\"#f0c0c0\" points=\"",
                 105 * kUserUnitsPerMm, 148 * kUserUnitsPerMm);
    for (int k = 0; k < 10000; ++k) {
        const double a = 2 * kPi / 500 * k / 10000;
        const double r = jagged ? 60 + rnd.Uniform(0, 30) : 75 + 15 * std::sin(2 * kPi * k / 10000);
        std::fprintf(svg.file, "%.3f %.3f ", (105 + r * std::cos(a)) * kUserUnitsPerMm,
                     (148 + r * std::sin(a)) * kUserUnitsPerMm);
    }
    std::fprintf(svg.file, "\"/>\n");
}

// A PNG of one colour, written a row at a time so that its size costs no
// memory here.
bool WriteFlatPng(const std::string& path, uint32_t width, uint32_t height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width) * 4);
    for (size_t i = 0; i < row.size(); i += 4) {
        row[i] = 0x40;
        row[i + 1] = 0x90;
        row[i + 2] = 0xd0;
        row[i + 3] = 0xff;
    }
    bool ok = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, 0, PNG_FILTER_UP);
        png_write_info(png, info);
        for (uint32_t y = 0; y < height; ++y)
            png_write_row(png, row.data());
        png_write_end(png, info);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return ok;
}

void WritePictureFills(const std::string& path, const std::string& picture, int references)
{
    SvgFile svg(path);
    for (int i = 0; i < references; ++i) {
        std::fprintf(svg.file, "<pattern id=\"p%d\"><image xlink:href=\"%s\"/></pattern>\n", i, picture.c_str());
        const double x = 20 + (i % 10) * 60, y = 20 + (i / 10) * 90;
        std::fprintf(svg.file, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"25\" style=\"fill:url(#p%d)\"/>\n", x, y, i);
    }
}

struct Input {
    const char* name;
    std::function<bool(const std::string& folder, const std::string& svg)> write;
};

const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs = {
        {"dashed-wide-line", [](const std::string&, const std::string& svg) {
             WriteDashedLines(svg, 1, "1 0.5");
             return true;
         }},
        {"dashed-wide-lines-21", [](const std::string&, const std::string& svg) {
             WriteDashedLines(svg, 21, "3 1");
             return true;
         }},
        {"spline-100k", [](const std::string&, const std::string& svg) {
             WriteSpline(svg, 100000);
             return true;
         }},
        {"spline-200k", [](const std::string&, const std::string& svg) {
             WriteSpline(svg, 200000);
             return true;
         }},
        {"spline-1M", [](const std::string&, const std::string& svg) {
             WriteSpline(svg, 1000000);
             return true;
         }},
        {"polygon-1M", [](const std::string&, const std::string& svg) {
             WritePolygon(svg, 1000000);
             return true;
         }},
        {"picture-30000x30000", [](const std::string& folder, const std::string& svg) {
             const std::string png = folder + "/huge.png";
             WritePictureFills(svg, png, 1);
             struct stat info {};
             return stat(png.c_str(), &info) == 0 || WriteFlatPng(png, 30000, 30000);
         }},
        {"picture-2000x2000-100-refs", [](const std::string& folder, const std::string& svg) {
             const std::string png = folder + "/photo.png";
             WritePictureFills(svg, png, 100);
             return WriteFlatPng(png, 2000, 2000);
         }},
        {"picture-1x1-32GB-trailing", [](const std::string& folder, const std::string& svg) {
             const std::string png = folder + "/trailing.png";
             WritePictureFills(svg, png, 1);
             // Sparse: the bytes cost no disk.
             return WriteFlatPng(png, 1, 1) && truncate(png.c_str(), off_t(32) << 30) == 0;
         }},
        {"regpoly-10000x500", [](const std::string&, const std::string& svg) {
             WriteRegularPolygon(svg, false);
             return true;
         }},
        {"regpoly-10000x500-jagged", [](const std::string&, const std::string& svg) {
             WriteRegularPolygon(svg, true);
             return true;
         }},
    };
    return inputs;
}

std::string ReadAll(int fd)
{
    std::string text;
    char chunk[4096];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(chunk, size_t(got));
    return text;
}

std::string Value(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + "=");
    if (at == std::string::npos)
        return "-";
    const size_t from = at + key.size() + 1;
    return line.substr(from, line.find(' ', from) - from);
}

// Runs export_bench on svg in a process of its own and prints its line.
void Export(const std::string& exporter, const std::string& name, const std::string& svg, const std::string& png)
{
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        std::perror("pipe");
        return;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        execl(exporter.c_str(), exporter.c_str(), svg.c_str(), png.c_str(), "4", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // Only export_bench writes to the pipes, and not much; read them in turn.
    const std::string printed = ReadAll(out[0]);
    const std::string told = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string notice = told.substr(0, told.find('\n'));
    const std::string prefix = "notice: ";
    const size_t noticeAt = notice.find(prefix);
    const bool refused = ok && noticeAt != std::string::npos;
    std::printf("input=%s wall_ms=%.1f peak_mb=%.1f read_ms=%s render_ms=%s write_ms=%s status=%s", name.c_str(),
                wallMs, double(usage.ru_maxrss) / 1024.0, Value(printed, "read_ms").c_str(),
                Value(printed, "render_ms").c_str(), Value(printed, "write_ms").c_str(),
                !ok ? "failed" : refused ? "refused" : "ok");
    if (!notice.empty())
        std::printf(" told=\"%s\"", (noticeAt != std::string::npos ? notice.substr(noticeAt + prefix.size()) : notice).c_str());
    std::printf("\n");
    std::fflush(stdout);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [NAME...]\n", argc > 0 ? argv[0] : "hostile_bench");
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    const std::string exporter = FolderOf(argv[0]) + "/export_bench";
    for (const Input& input : Inputs()) {
        bool wanted = argc == 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || std::strcmp(argv[i], input.name) == 0;
        if (!wanted)
            continue;
        const std::string svg = folder + "/" + input.name + ".svg";
        if (!input.write(folder, svg)) {
            std::fprintf(stderr, "%s: cannot write the input %s\n", argv[0], input.name);
            return 1;
        }
        Export(exporter, input.name, svg, folder + "/" + input.name + ".png");
    }
    return 0;
}
