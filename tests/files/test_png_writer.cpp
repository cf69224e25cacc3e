// The PNG writer: what it stores is exactly the picture it was given, and a
// write that cannot finish says so and leaves no broken file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "files/PngWriter.h"
#include "files/test_png_writer_decode.h"
#include "render/RenderBuffer.h"

namespace fs = std::filesystem;
using pngtest::DecodedPng;
using pngtest::DecodePngFile;

namespace {

// A picture in the render buffer's byte order A, R, G, B, with spare bytes
// at the end of every row that must not reach the file.
struct ArgbPicture {
    unsigned width;
    unsigned height;
    // Bytes from the start of one row to the start of the next, spare bytes included: width 16
    // with 16 spare gives 80. It must stay declared before bytes, because members are initialised
    // in declaration order and the constructor sizes bytes from it.
    unsigned stride;
    std::vector<uint8_t> bytes;

    ArgbPicture(unsigned w, unsigned h, unsigned spare) : width(w), height(h), stride(w * 4 + spare), bytes(stride * h)
    {
        // Spare bytes hold a value no pixel has, so leaking them shows.
        std::fill(bytes.begin(), bytes.end(), uint8_t(0xEE));
    }
    void Set(unsigned x, unsigned y, uint8_t a, uint8_t r, uint8_t g, uint8_t b)
    {
        uint8_t* p = &bytes[y * stride + x * 4];
        p[0] = a;
        p[1] = r;
        p[2] = g;
        p[3] = b;
    }
    // Every channel different, alpha included, so any mix-up of the byte
    // order or of the rows changes the image.
    void FillWithPattern()
    {
        // The casts keep the low eight bits, so values wrap on larger pictures instead of failing.
        // Pixel (2, 1) gets alpha 240, red 29, green 30 and blue 7.
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                Set(x, y, uint8_t(255 - x * 7 - y), uint8_t(x * 13 + y * 3), uint8_t(y * 29 + 1), uint8_t(x ^ (y * 5)));
    }
    // Noise that does not compress, for a file of a known minimum size.
    void FillWithNoise()
    {
        // A fixed start value makes the noise, and so the size of the compressed file, the same on
        // every run.
        uint32_t state = 12345;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width * 4; ++x) {
                state = state * 1664525u + 1013904223u;
                // The top byte is taken because the low bits of such a generator repeat after a
                // short period, which would compress. The loop stops at width * 4, so the spare
                // bytes keep their filler.
                bytes[y * stride + x] = uint8_t(state >> 24);
            }
    }
    // Pixel (x, y) as the word 0xRRGGBBAA a correct file holds there.
    uint32_t ExpectedRgba(unsigned x, unsigned y) const
    {
        const uint8_t* p = &bytes[y * stride + x * 4];
        // Alpha moves from the first byte to the last: the stored bytes FF 10 20 30 become
        // 0x102030FF.
        return uint32_t(p[1]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 8 | p[0];
    }
    int Write(const std::string& path, std::string* reason = nullptr) const
    {
        return WritePng(path.c_str(), bytes.data(), width, height, stride, reason);
    }
};

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened yields an empty string, not an error, so a comparison with
    // known text also proves that the file exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read back at once. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectSamePixels(const ArgbPicture& picture, const DecodedPng& png)
{
    // A failed ASSERT leaves only this helper, so the calling test goes on. The sizes are compared
    // before the loop so that At is not asked for pixels outside the decoded picture.
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, picture.width);
    ASSERT_EQ(png.height, picture.height);
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x)
            ASSERT_EQ(png.At(x, y), picture.ExpectedRgba(x, y)) << "pixel " << x << ", " << y;
}

class PngWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own fixture object and calls this first; if no folder could be made,
        // the assertion keeps the test body from running.
        folder = pngtest::MakeTestFolder("writer");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string In(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
};

} // namespace

TEST_F(PngWriter, StoresEveryPixelAsRedGreenBlueAlphaWithoutTheSpareRowBytes)
{
    struct Case {
        unsigned width, height, spare;
    } cases[] = {
        {16, 16, 16},  // the render buffer's own stride
        {1023, 3, 16}, // a width that is no multiple of 4
        {1, 1, 0},     // rows without spare bytes
        {7, 5, 40},    // rows far longer than the pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " + " << c.spare);
        ArgbPicture picture(c.width, c.height, c.spare);
        picture.FillWithPattern();
        const std::string path = In("pattern.png");
        // Starts out filled so that the check for an empty reason proves a successful write clears
        // it.
        std::string reason = "stale";
        ASSERT_EQ(picture.Write(path, &reason), PNGWRITE_OK) << reason;
        EXPECT_EQ(reason, "");

        const DecodedPng png = DecodePngFile(path);
        ASSERT_TRUE(png.ok);
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.interlace, PNG_INTERLACE_NONE);
        // Counts the pixels alone: a width of 1023 must give 4092 bytes, whatever the spare count
        // was.
        EXPECT_EQ(png.rowBytes, size_t(c.width) * 4);
        ExpectSamePixels(picture, png);
    }
}

TEST_F(PngWriter, WritesARenderBufferAsItIs)
{
    RenderBuffer white(16, 16);
    const std::string path = In("white.png");
    ASSERT_EQ(WritePng(path.c_str(), white.GetPixels(), 16, 16, white.GetStride()), PNGWRITE_OK);
    DecodedPng png = DecodePngFile(path);
    ASSERT_TRUE(png.ok);
    // All four channels are 0xFF here, so this part cannot reveal swapped channels; the coloured
    // buffer below does.
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x) ASSERT_EQ(png.At(x, y), 0xFFFFFFFFu);

    // Opaque red first, and a distinct last pixel in every row.
    RenderBuffer marked(5, 3);
    // Fill colours are 0xAARRGGBB while At returns 0xRRGGBBAA, so red 0xFFFF0000 is expected back
    // as 0xFF0000FF and blue 0xFF0000FF as 0x0000FFFF.
    marked.FillPixelRect(0, 0, 1, 1, 0xFFFF0000);
    marked.FillPixelRect(4, 0, 5, 3, 0xFF0000FF);
    ASSERT_EQ(WritePng(path.c_str(), marked.GetPixels(), 5, 3, marked.GetStride()), PNGWRITE_OK);
    png = DecodePngFile(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.At(0, 0), 0xFF0000FFu);
    for (unsigned y = 0; y < 3; ++y) EXPECT_EQ(png.At(4, y), 0x0000FFFFu) << "row " << y;
    // The neighbour of the blue column must still be white, which catches a row shifted by one
    // pixel.
    EXPECT_EQ(png.At(3, 1), 0xFFFFFFFFu);
}

TEST_F(PngWriter, FilePassesPngcheck)
{
    ArgbPicture picture(33, 17, 16);
    picture.FillWithPattern();
    const std::string path = In("checked.png");
    ASSERT_EQ(picture.Write(path), PNGWRITE_OK);
    const pngtest::PngcheckVerdict verdict = pngtest::RunPngcheck(path);
    // Without the tool the test counts as skipped, not failed; the write itself has already been
    // asserted.
    if (!verdict.available) GTEST_SKIP() << "pngcheck is not installed";
    EXPECT_TRUE(verdict.passed) << verdict.report;
}

TEST_F(PngWriter, ReplacesAnExistingFileAndLeavesNothingElseInTheFolder)
{
    const std::string path = In("picture.png");
    WriteBytes(path, "an older file of that name");
    ArgbPicture picture(4, 4, 16);
    picture.FillWithPattern();
    ASSERT_EQ(picture.Write(path), PNGWRITE_OK);
    ExpectSamePixels(picture, DecodePngFile(path));
    // The exact listing also catches a temporary file left beside the finished picture.
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"picture.png"});
}

TEST_F(PngWriter, ReportsAPathThatCannotBeWrittenAndCreatesNothing)
{
    WriteBytes(In("plain-file"), "x");
    ASSERT_EQ(mkdir(In("a-folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(In("a-pipe").c_str(), 0644), 0);
    // The first two paths have no usable parent folder, and the next two exist but are not regular
    // files. The empty path shares its result code with unreadable pictures, although the picture
    // here is valid.
    struct Case {
        std::string path;
        int result;
    } cases[] = {
        {In("missing-folder/a.png"), PNGWRITE_CANNOT_CREATE},
        {In("plain-file/a.png"), PNGWRITE_CANNOT_CREATE},
        {In("a-folder"), PNGWRITE_NOT_A_FILE},
        {In("a-pipe"), PNGWRITE_NOT_A_FILE},
        {"", PNGWRITE_BAD_IMAGE},
    };
    ArgbPicture picture(8, 8, 16);
    picture.FillWithPattern();
    // Taken after the folder and the pipe are made, so that any later change to the listing comes
    // from a write.
    const std::vector<std::string> before = NamesIn(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_EQ(picture.Write(c.path, &reason), c.result);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(NamesIn(folder), before);
    }
    // The listing shows names only, so the kind of each target is checked too: a regular file
    // renamed over the pipe would keep the name. stat looks at the pipe without opening it, which
    // could block.
    struct stat pipe;
    ASSERT_EQ(stat(In("a-pipe").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
    EXPECT_TRUE(fs::is_directory(In("a-folder")));
    EXPECT_EQ(ReadBytes(In("plain-file")), "x");
}

TEST_F(PngWriter, RefusesAPictureItCannotRead)
{
    ArgbPicture picture(8, 8, 0);
    const uint8_t* pixels = picture.bytes.data();
    // Eight pixels need 32 bytes, so a stride of 31 is one short. The width 0x80000000 is one
    // above PNG's limit of 2^31 - 1, and times 4 it wraps to 0 in 32 bits, so a row-length check
    // in that arithmetic would let it through.
    struct Case {
        const char* what;
        const uint8_t* pixels;
        unsigned width, height, stride;
    } cases[] = {
        {"no pixels", nullptr, 8, 8, 32},
        {"no width", pixels, 0, 8, 32},
        {"no height", pixels, 8, 0, 32},
        {"rows shorter than the width", pixels, 8, 8, 31},
        {"wider than PNG allows", pixels, 0x80000000u, 1, 0xFFFFFFFFu},
    };
    const std::string path = In("refused.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WritePng(path.c_str(), c.pixels, c.width, c.height, c.stride), PNGWRITE_BAD_IMAGE);
        EXPECT_FALSE(fs::exists(path));
    }
}

// The file-size limit makes the disk "full" for this process: a write past
// it fails with an error, as it would on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Must come before the limit is lowered: by default this signal ends the process, and only
        // when it is ignored does the write return an error.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order, so the signal stays ignored for as long as the low limit holds.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

TEST_F(PngWriter, AFullDiskIsReportedAndTheOldFileStays)
{
    const std::string path = In("kept.png");
    WriteBytes(path, "the picture from before");
    ArgbPicture noise(256, 256, 16);
    // 256 x 256 pixels give 262144 bytes of noise, far more than the 16384 allowed below even
    // after compression.
    noise.FillWithNoise();
    std::string reason;
    int result;
    {
        // The limit covers the whole process, so this scope ends before the checks, whose own
        // output could otherwise hit it.
        FileSizeLimit limit(16 * 1024);
        result = noise.Write(path, &reason);
    }
    EXPECT_EQ(result, PNGWRITE_WRITE_FAILED);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadBytes(path), "the picture from before");
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"kept.png"});
}

// Pictures of a million pixels and more are deflated in bands on several
// threads and joined into one stream: a viewer sees the same pixels, the
// file is sound, and a disk that fills up is reported as for small ones.
TEST_F(PngWriter, LargePicturesWrittenInBandsDecodeToTheSamePixels)
{
    struct Case {
        unsigned width, height, spare;
        bool noise;   // nothing to pack: the bands' buffers must grow
    } cases[] = {
        {1024, 1024, 16, false},  // just large enough for bands
        {2520, 700, 0, false},    // a wide export, rows without spare bytes
        {1100, 1000, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.noise ? " noise" : ""));
        ArgbPicture picture(c.width, c.height, c.spare);
        if (c.noise)
            picture.FillWithNoise();
        else
            picture.FillWithPattern();
        const std::string path = In("large.png");
        ASSERT_EQ(picture.Write(path), PNGWRITE_OK);
        const DecodedPng png = DecodePngFile(path);
        ASSERT_TRUE(png.ok);
        ExpectSamePixels(picture, png);
        const pngtest::PngcheckVerdict verdict = pngtest::RunPngcheck(path);
        if (verdict.available) {
            EXPECT_TRUE(verdict.passed) << verdict.report;
        }
    }
    const std::string kept = In("kept.png");
    WriteBytes(kept, "the picture from before");
    ArgbPicture noise(1100, 1000, 16);
    noise.FillWithNoise();
    int result;
    {
        FileSizeLimit limit(64 * 1024);
        result = noise.Write(kept);
    }
    EXPECT_EQ(result, PNGWRITE_WRITE_FAILED);
    EXPECT_EQ(ReadBytes(kept), "the picture from before");
}

namespace {

// Reads the header of a PNG file through our own read callback; false when
// libpng stopped with an error (the callback's "Read Error").
bool ReadHeaderThroughCallback(PngFile* io, png_uint_32* width)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Returns 0 when set up and nonzero when libpng jumps back here after an error, so it must
    // precede every call that may fail. Neither pointer changes between this point and such a
    // jump, so both are still valid for the clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngSetIo(png, io);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

TEST_F(PngWriter, ReadCallbackReadsWholeFilesAndStopsAtATruncatedOne)
{
    ArgbPicture picture(9, 2, 16);
    picture.FillWithPattern();
    const std::string path = In("whole.png");
    ASSERT_EQ(picture.Write(path), PNGWRITE_OK);
    const std::string whole = ReadBytes(path);
    // Twenty bytes hold the 8-byte signature, the header chunk's length and type, and the 4-byte
    // width; the file then ends inside the header, so reading it must fail.
    WriteBytes(In("cut.png"), whole.substr(0, 20));

    for (bool truncated : {false, true}) {
        PngFile io;
        io.reading = true;
        io.file = std::fopen((truncated ? In("cut.png") : path).c_str(), "rb");
        ASSERT_NE(io.file, nullptr);
        // Assigned only when the header was read, hence the check on the whole file alone.
        png_uint_32 width = 0;
        EXPECT_EQ(ReadHeaderThroughCallback(&io, &width), !truncated);
        if (!truncated) {
            EXPECT_EQ(width, 9u);
        }
        std::fclose(io.file);
    }
}
