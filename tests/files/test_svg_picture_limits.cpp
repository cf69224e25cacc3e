// Pictures from elsewhere cost what their picture is worth: a picture file
// is decoded once per load however many elements name it, a picture beyond
// the pixel limit is refused from its header with a message naming it (the
// rest of the drawing opens), and a file is read no further than its
// picture could need.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "SvgTestSupport.h"
#include "files/PngWriter.h"
#include "files/SvgReader.h"
#include "files/test_png_writer_decode.h"
#include "model/GL_Layer.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Project.h"
#include "platform/PictureLoader.h"

namespace {

// Writes the highest byte first, as PNG demands: 30000 is 0x7530 and becomes 00 00 75 30.
void PutBigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

// The CRC-32 of PNG chunks, bit by bit.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the constant
        // is mixed in just for set bits, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data but not the
    // length. A reader that verifies checksums would reject the header if the two were mixed up.
    PutBigEndian(out, uint32_t(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// The start of a PNG file of that size: signature, header and a little
// pixel data, no end. Enough for a reader to learn the size.
std::string PngHead(uint32_t width, uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits RGBA, no interlace
    PutChunk(png, "IHDR", header);
    // These bytes are no compressed picture, so decoding them would fail. A refusal for size has
    // to come before that.
    PutChunk(png, "IDAT", std::string(64, 'x'));
    return png;
}

class PictureLimits : public ::testing::Test {
protected:
    // Stops a test before its body when its folder could not be made, so nothing is written to the
    // root directory.
    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string SmallPicture(const std::string& name, int width, int height)
    {
        const std::string path = folder + "/" + name;
        // The product is computed as size_t from its first factor on. There are four bytes per
        // pixel and no padding, which matches the row length passed to WritePng.
        std::vector<uint8_t> pixels(size_t(width) * 4 * height, 0x80);
        WritePng(path.c_str(), pixels.data(), unsigned(width), unsigned(height), unsigned(width) * 4);
        return path;
    }

    // Passes the test's folder, so that a pattern can name its picture by file name alone. The
    // drawing is not emptied here: a second call in one test reads into the same one.
    SvgLoadResult Read(const std::string& body)
    {
        const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                 "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                 "xmlns:pq=\"http://penumbrix.org/namespace/pq\">" +
                                 body + "</svg>";
        return LoadSvgText(text.data(), text.size(), drawing.get(), folder.c_str());
    }

    GL_Object* Object(int i) { return static_cast<GL_Layer*>(drawing->GetChild(0))->GetChild(i); }

    static std::string Filled(const std::string& id)
    {
        return "<circle cx=\"5\" cy=\"5\" r=\"5\" style=\"fill:url(#" + id + ")\"/>";
    }
    static std::string Pattern(const std::string& id, const std::string& file)
    {
        return "<pattern id=\"" + id + "\"><image xlink:href=\"" + file + "\"/></pattern>";
    }

    // GoogleTest makes a new fixture for each test, so the folder and the drawing are never shared
    // between tests.
    std::string folder = pngtest::MakeTestFolder("picture-limits");
    Drawing drawing = EmptiedDrawing();
};

TEST_F(PictureLimits, APictureBeyondTheLimitIsRefusedFromItsHeader)
{
    // 900 million pixels would take 3.6 GB at four bytes each, while the file itself holds little
    // more than its header.
    const std::string huge = Write("huge.png", PngHead(30000, 30000));
    LoadedPicture picture;
    std::string error;
    EXPECT_EQ(LoadPictureFile(huge, picture, &error), PictureStatus::TooLarge);
    // The size is filled in although the picture is refused, so that a message can state it; the
    // pixels stay empty.
    EXPECT_EQ(picture.width, 30000u);
    EXPECT_EQ(picture.height, 30000u);
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_FALSE(error.empty());

    // The caller's own limit counts the same way.
    const std::string small = SmallPicture("small.png", 20, 10);
    // The picture has 20 * 10 = 200 pixels. A limit of 199 refuses it and 200 lets it through, so
    // the limit itself is still allowed.
    EXPECT_EQ(LoadPictureFile(small, picture, nullptr, 199), PictureStatus::TooLarge);
    EXPECT_EQ(LoadPictureFile(small, picture, nullptr, 200), PictureStatus::Loaded);
    EXPECT_EQ(picture.pixels.size(), 20u * 10 * 4);
}

TEST_F(PictureLimits, TheDrawingOpensAndTheMessageNamesTheRefusedFile)
{
    Write("huge.png", PngHead(30000, 30000));
    SmallPicture("fine.png", 4, 4);
    const SvgLoadResult result =
        Read(Pattern("a", "huge.png") + Filled("a") + Pattern("b", "fine.png") + Filled("b") +
             "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\"/>");
    ASSERT_TRUE(result.ok) << result.message;
    // A refused picture does not make the load fail. It is reported in notice, beside a result
    // that is ok.
    EXPECT_NE(result.notice.find(folder + "/huge.png"), std::string::npos) << result.notice;
    EXPECT_NE(result.notice.find("30000 x 30000"), std::string::npos) << result.notice;
    EXPECT_EQ(result.notice.find("fine.png"), std::string::npos) << result.notice;
    // One line: the one picture refused.
    EXPECT_EQ(result.notice.find('\n'), std::string::npos) << result.notice;
    ASSERT_EQ(static_cast<GL_List*>(drawing->GetChild(0))->Count(), 3u);
    auto* refused = static_cast<GL_PictureFiller*>(Object(0)->GetFiller(0));
    ASSERT_NE(refused, nullptr);
    // The filler stays on its object without pixels but keeps the full path.
    EXPECT_EQ(refused->GetWidth(), 0u);
    EXPECT_EQ(std::string(refused->GetFileName()), folder + "/huge.png") << "saved again under its name";
    auto* loaded = static_cast<GL_PictureFiller*>(Object(1)->GetFiller(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetWidth(), 4u);
}

TEST_F(PictureLimits, EveryFileIsDecodedOncePerLoad)
{
    SmallPicture("one.png", 8, 8);
    SmallPicture("two.png", 8, 8);
    std::string body;
    // Odd numbers use one.png and even ones two.png. The patterns are no objects, so circle i is
    // also object i, and objects 0 and 1 can stand for the two files.
    for (int i = 0; i < 100; ++i) {
        const std::string id = "p" + std::to_string(i);
        body += Pattern(id, i % 2 ? "one.png" : "two.png") + Filled(id);
    }
    ASSERT_TRUE(Read(body).ok);
    const uint8_t* one = static_cast<GL_PictureFiller*>(Object(1)->GetFiller(0))->GetPixels();
    const uint8_t* two = static_cast<GL_PictureFiller*>(Object(0)->GetFiller(0))->GetPixels();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    for (int i = 0; i < 100; ++i) {
        auto* filler = static_cast<GL_PictureFiller*>(Object(i)->GetFiller(0));
        ASSERT_NE(filler, nullptr) << i;
        // Equal addresses mean a shared buffer. Comparing the contents would prove nothing, as
        // both pictures are filled with the same bytes.
        EXPECT_EQ(filler->GetPixels(), i % 2 ? one : two) << "object " << i << " has pixels of its own";
    }
}

TEST_F(PictureLimits, AFileIsReadNoFurtherThanItsPictureCouldNeed)
{
    // A one-pixel picture followed by 32 GB of nothing (a sparse file).
    const std::string path = SmallPicture("trailing.png", 1, 1);
    // Growing a file with truncate adds zeros that take no disk space on most file systems. The
    // cast comes before the shift because 32 << 30 does not fit in an int.
    ASSERT_EQ(truncate(path.c_str(), off_t(32) << 30), 0);
    LoadedPicture picture;
    ASSERT_EQ(LoadPictureFile(path, picture), PictureStatus::Loaded);
    EXPECT_EQ(picture.width, 1u);
    // The limit is 17 MiB, next to nothing beside the 32 GiB that follow the picture.
    EXPECT_LE(picture.bytesRead, uint64_t(17) << 20);
}

TEST_F(PictureLimits, PointsBeyondAnObjectsLimitAreToldOnce)
{
    std::string many;
    // x runs from 0 to 99 and y goes up by one after every hundred points, so no two of the 10001
    // points are the same.
    for (int i = 0; i < 10001; ++i) many += std::to_string(i % 100) + " " + std::to_string(i / 100) + " ";
    const std::string regPoly = "<pq:regpoly x=\"0\" y=\"0\" pq:segments=\"3\" points=\"" + many + "\"/>";
    const SvgLoadResult result = Read(regPoly + regPoly + "<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>");
    ASSERT_TRUE(result.ok) << result.message;
    // Two objects over the limit are counted in one message instead of getting one each. Both stay
    // in the drawing, as the count of three shows.
    EXPECT_NE(result.notice.find("2 objects had more points"), std::string::npos) << result.notice;
    EXPECT_EQ(static_cast<GL_List*>(drawing->GetChild(0))->Count(), 3u);
    // The count belongs to a single load: the next one, with nothing to report, must have an empty
    // notice.
    EXPECT_TRUE(Read("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>").notice.empty());
}

} // namespace
