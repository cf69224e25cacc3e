/*
 * Loads each picture named in the list from the build's image folder with gdk-pixbuf and checks
 * that it is a real drawing. One test checks size and format and then counts covered and clear
 * pixels; the other compares the pixel bytes of every pair. A new name in the list is covered by
 * both.
 */
#include <gtest/gtest.h>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

namespace {

// Every picture the tool bar and the option bars name.
const char* const kPictures[] = {
    "rect", "circle", "bezier", "arc", "line", "poly", "edit", "compound", "construct", "align",
    "rect_2p", "rect_mp", "rect_sq",
    "poly-o", "kite", "rhombus", "parallelo", "regpoly",
    "bezier-1", "bezier-2", "bezier-sp",
    "circle_mp", "circle_3p", "ellipse",
    "arc-m2p", "arc-3p", "arc-nc", "arc-pc",
    "move", "xsize", "ysize", "xysize", "xyrsize", "rotate", "point", "clone",
    "tangente", "90c", "tangentep", "90cp", "slicer", "horizontal", "vertical",
    "align-left", "align-bottom", "align-right", "align-top", "align-h-center", "align-v-center",
    "path",
};

struct Coverage {
    double ink = 0; // covered pixels, partly covered ones in part
    // Counts only pixels with alpha 0; a faintly covered one goes into ink instead.
    int clear = 0;
};

// Needs four channels with alpha last, which the caller asserts first. Rows are found by the
// rowstride, as they may be padded.
Coverage CoverageOf(GdkPixbuf* pixbuf)
{
    Coverage c;
    const int rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
        for (int x = 0; x < gdk_pixbuf_get_width(pixbuf); ++x) {
            guchar alpha = pixels[y * rowstride + x * 4 + 3];
            // An alpha of 51 adds 0.2, so smooth edges count by their share.
            c.ink += alpha / 255.0;
            c.clear += alpha == 0;
        }
    }
    return c;
}

TEST(ToolImagesTest, EveryPictureIsADrawnImageOfButtonSize)
{
    const std::string folder = std::string(PENUMBRIX_BINARY_DIR) + "/data/images/";
    for (const char* name : kPictures) {
        SCOPED_TRACE(name);
        GError* error = nullptr;
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file((folder + name).c_str(), &error);
        ASSERT_NE(pixbuf, nullptr) << (error ? error->message : "no picture");
        EXPECT_EQ(gdk_pixbuf_get_width(pixbuf), 24);
        EXPECT_EQ(gdk_pixbuf_get_height(pixbuf), 24);
        ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
        ASSERT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);
        Coverage c = CoverageOf(pixbuf);
        // A picture has 24 * 24 = 576 pixels, so both limits leave wide room: they catch an empty
        // image or a filled one, not a change of style.
        EXPECT_GT(c.ink, 25) << "something is drawn";
        EXPECT_GT(c.clear, 100) << "the background stays clear";
        g_object_unref(pixbuf);
    }
}

TEST(ToolImagesTest, PicturesDiffer)
{
    // Two pictures that came out alike would mean a drawing went missing.
    const std::string folder = std::string(PENUMBRIX_BINARY_DIR) + "/data/images/";
    std::vector<std::string> contents;
    for (const char* name : kPictures) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file((folder + name).c_str(), nullptr);
        ASSERT_NE(pixbuf, nullptr) << name;
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        // Copies the bytes, so the pixbuf can be released before the comparison.
        contents.emplace_back(reinterpret_cast<const char*>(pixels),
                              size_t(gdk_pixbuf_get_rowstride(pixbuf)) * size_t(gdk_pixbuf_get_height(pixbuf)));
        g_object_unref(pixbuf);
    }
    // Starting at i + 1 compares each pair once and no picture with itself.
    for (size_t i = 0; i < contents.size(); ++i)
        for (size_t j = i + 1; j < contents.size(); ++j)
            EXPECT_NE(contents[i], contents[j]) << kPictures[i] << " and " << kPictures[j];
}

} // namespace
