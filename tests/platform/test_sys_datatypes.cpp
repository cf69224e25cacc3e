/*
 * Checks loading picture files, both straight into memory with LoadPictureFile and as a datatype
 * object that hands out a bitmap. The fixture makes a fresh folder for each test and removes it
 * afterwards. Save writes pictures whose colours follow from their coordinates, so the tests can
 * work out each expected byte. Loaded pixels are four bytes each in the order A, R, G, B, while
 * gdk-pixbuf holds R, G, B and an optional A.
 */
#include "platform/Datatypes.h"
#include "platform/PictureLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pictures are written at test time with gdk-pixbuf into a folder of the test's own.
class SysDatatypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/penumbrix-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // width × height, pixel (x, y) = R x*40, G y*40, B 200; alpha 128 in the
    // bottom right pixel when the picture has alpha.
    std::string Save(const char* type, const char* name, bool alpha, int width = 3, int height = 2)
    {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows may be padded, so the offset uses the rowstride and not width times
                // channels. A pixel has 3 or 4 bytes depending on alpha.
                guchar* p = pixels + y * gdk_pixbuf_get_rowstride(pixbuf) + x * channels;
                p[0] = guchar(x * 40);
                p[1] = guchar(y * 40);
                p[2] = 200;
                if (alpha)
                    p[3] = (x == width - 1 && y == height - 1) ? 128 : 255;
            }
        const std::string path = folder_ + "/" + name;
        GError* error = nullptr;
        // The first letter is enough to tell "jpeg" from "png". The JPEG is saved at full quality
        // to keep its colours close to the original.
        const bool saved = type[0] == 'j' ? gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, "quality", "100", nullptr)
                                          : gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, nullptr);
        g_object_unref(pixbuf);
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a string cannot do.
        EXPECT_TRUE(saved) << (error ? error->message : "");
        g_clear_error(&error);
        return path;
    }

    std::string folder_;
};

TEST_F(SysDatatypes, PngLoadsAsArgbWithItsAlpha)
{
    // No extension: the format is found from the contents, as for the tool-bar images.
    const std::string path = Save("png", "rect", true);
    LoadedPicture picture;
    ASSERT_EQ(LoadPictureFile(path, picture), PictureStatus::Loaded);
    const std::vector<uint8_t>& pixels = picture.pixels;
    EXPECT_EQ(picture.width, 3u);
    EXPECT_EQ(picture.height, 2u);
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    // Pixel (1, 1) starts at byte 16 and reads A 255, R 1*40, G 1*40, B 200.
    const uint8_t* p = &pixels[(1 * 3 + 1) * 4]; // (1, 1)
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 40);
    EXPECT_EQ(p[2], 40);
    EXPECT_EQ(p[3], 200);
    EXPECT_EQ(pixels[(1 * 3 + 2) * 4], 128); // alpha of (2, 1), not premultiplied:
    // Premultiplied by alpha 128, the red of 80 would come out near 40.
    EXPECT_EQ(pixels[(1 * 3 + 2) * 4 + 1], 80);
}

TEST_F(SysDatatypes, JpegLoadsOpaque)
{
    const std::string path = Save("jpeg", "photo.jpg", false, 16, 16);
    LoadedPicture picture;
    ASSERT_EQ(LoadPictureFile(path, picture), PictureStatus::Loaded);
    const std::vector<uint8_t>& pixels = picture.pixels;
    EXPECT_EQ(picture.width, 16u);
    EXPECT_EQ(picture.height, 16u);
    // Steps from alpha byte to alpha byte; a picture without alpha must load with 255 in each of
    // them.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 255) << "pixel " << i / 4;
    EXPECT_NEAR(pixels[3], 200, 40); // blue, as near as a lossy format keeps it
}

TEST_F(SysDatatypes, OnlyRegularPictureFilesLoad)
{
    const std::string text = folder_ + "/notes.txt";
    std::ofstream(text) << "not a picture";
    const std::string empty = folder_ + "/empty.png";
    std::ofstream{empty};
    // Opening a pipe that has no writer blocks a plain read, so a loader that did not turn it away
    // would hang the test here.
    const std::string fifo = folder_ + "/pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {text, empty, fifo, folder_, folder_ + "/missing.png"}) {
        LoadedPicture picture;
        // These odd values are markers: a failed load must leave the caller's picture as it was,
        // with width 7 and 5 bytes, and still fill in the error text.
        picture.width = 7;
        picture.pixels.assign(5, 1);
        std::string error;
        EXPECT_EQ(LoadPictureFile(path, picture, &error), PictureStatus::Unreadable) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_EQ(picture.width, 7u);
        EXPECT_EQ(picture.pixels.size(), 5u);
        EXPECT_EQ(NewDTObject(path.c_str(), DTA_SourceType, DTST_FILE, TAG_DONE), nullptr) << path;
    }
}

TEST_F(SysDatatypes, PictureObjectGivesItsBitmapAfterLayout)
{
    const std::string path = Save("png", "fill.png", true);
    Object* picture = NewDTObject(path.c_str(), DTA_SourceType, DTST_FILE, DTA_GroupID, GID_PICTURE, PDTA_Remap,
                                  TRUE, PDTA_DestMode, PMODE_V43, PDTA_FreeSourceBitMap, TRUE, 0x800010FC, 2,
                                  0x84000000, 0, TAG_DONE);
    ASSERT_NE(picture, nullptr);
    // Starts as null, so the check before the layout holds only if the query leaves it alone or
    // writes null.
    BitMap* bitmap = nullptr;
    GetDTAttrs(picture, PDTA_DestBitMap, &bitmap, TAG_DONE);
    EXPECT_EQ(bitmap, nullptr); // not before the layout
    ASSERT_EQ(DoMethod(picture, DTM_PROCLAYOUT, nullptr, 1), 1u);
    // The result counts the attributes answered, here one. The bitmap is read while the picture
    // object still exists, and the test does not free it itself.
    EXPECT_EQ(GetDTAttrs(picture, PDTA_DestBitMap, &bitmap, TAG_DONE), 1u);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_WIDTH), 3u);
    EXPECT_EQ(GetBitMapAttr(bitmap, BMA_HEIGHT), 2u);

    // Read back through a RastPort, as a picture fill does.
    RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bitmap;
    std::vector<UBYTE> pixels(3 * 2 * 4);
    EXPECT_EQ(ReadPixelArray(pixels.data(), 0, 0, 3 * 4, &rp, 0, 0, 3, 2, RECTFMT_ARGB), 6u);
    EXPECT_EQ(pixels[(0 * 3 + 2) * 4 + 1], 80); // R of (2, 0)
    EXPECT_EQ(pixels[(1 * 3 + 0) * 4 + 2], 40); // G of (0, 1)
    DisposeDTObject(picture);
    DisposeDTObject(nullptr);

    // The file is a good picture, but asking for another group must still fail.
    EXPECT_EQ(NewDTObject(path.c_str(), DTA_GroupID, MakeGroupID('s', 'o', 'u', 'n'), TAG_DONE), nullptr);
}

} // namespace
