/*
 * Checks the gradient, picture and shared parent fillers: their settings, copies, loading and
 * painting. Gradient tests change a fresh filler and compare its whole stop list, while picture
 * tests write small files into a scratch folder and look at the bytes after loading. The copy
 * tests change or delete the source before reading the copy, so that shared storage would show.
 * Copies between classes carry the common settings and leave the rest of the target alone. The
 * shared parent filler is one global object used across tests, so a write that got through would
 * also be seen by later ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_ParentFiller.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Rectangle.h"
#include "model/Geometry.h"
#include "test_project_support.h"

using namespace projecttest;

namespace {

std::vector<std::pair<uint32_t, double>> StopsOf(const GL_GradientFiller& g)
{
    // Pairs compare with ==, so a whole stop list can be checked in one expectation.
    std::vector<std::pair<uint32_t, double>> out;
    for (int32_t i = 0; i < g.GetStopCount(); ++i) {
        ColorStop s = g.GetStop(static_cast<unsigned>(i));
        out.emplace_back(s.colour, s.offset);
    }
    return out;
}

ColorStop Stop(uint32_t colour, double offset)
{
    ColorStop s;
    s.colour = colour;
    s.offset = offset;
    return s;
}

// A scratch folder with picture files made for the test.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/penumbrix-fillers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // rmdir removes an empty folder only, so whatever a test puts into the folder must be
        // listed in made.
        for (const std::string& f : made)
            std::remove(f.c_str());
        rmdir(dir.c_str());
    }

    // A PNG of width x height whose pixel (x, y) has the colour pick(x, y)
    // as 0xAARRGGBB.
    std::string MakePng(const char* name, int width, int height, uint32_t (*pick)(int, int))
    {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        // Rows may be padded, so the address is built from the stride and not from width * 4. A
        // pixbuf stores red, green, blue, alpha, whereas the packed colour has alpha on top:
        // 0x800000ff is written as 00 00 ff 80.
        int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t c = pick(x, y);
                guchar* p = pixels + y * stride + x * 4;
                p[0] = (c >> 16) & 0xff;
                p[1] = (c >> 8) & 0xff;
                p[2] = c & 0xff;
                p[3] = c >> 24;
            }
        }
        std::string path = dir + "/" + name;
        EXPECT_TRUE(gdk_pixbuf_save(pixbuf, path.c_str(), "png", nullptr, nullptr));
        g_object_unref(pixbuf);
        made.push_back(path);
        return path;
    }

    std::string MakeFile(const char* name, const char* content)
    {
        std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(content, f);
        std::fclose(f);
        made.push_back(path);
        return path;
    }

    std::string dir;
    std::vector<std::string> made;
};

// Gives a 2 x 2 picture four different pixels: red and half-transparent blue above, green and
// fully transparent below. Swapped rows, columns or channels would show at once.
uint32_t Quadrants(int x, int y)
{
    if (y == 0)
        return x == 0 ? 0xffff0000u : 0x800000ffu;
    return x == 0 ? 0xff00ff00u : 0x00000000u;
}

uint32_t OpaqueRed(int, int)
{
    return 0xffff0000u;
}

} // namespace

TEST(GradientFiller, NewGradientRunsFromBlackToWhite)
{
    GL_GradientFiller g;
    EXPECT_EQ(g.GetType(), FILLTYPE_GRADIENT);
    EXPECT_EQ(StopsOf(g), (std::vector<std::pair<uint32_t, double>>{{0xFF000000u, 0.0}, {0xFFFFFFFFu, 1.0}}));
    GradientVector v = g.GetVector();
    EXPECT_EQ(v.x1, 0.0);
    EXPECT_EQ(v.y1, 0.0);
    EXPECT_EQ(v.x2, 1.0);
    EXPECT_EQ(v.y2, 0.0);
    EXPECT_EQ(g.GetAngle(), 0.0);
    EXPECT_EQ(g.GetColor(), 0u);
}

TEST(GradientFiller, StopOperations)
{
    using Stops = std::vector<std::pair<uint32_t, double>>;
    const uint32_t A = 0xFF000000u, B = 0xFFFFFFFFu, S = 0x80FF8000u;
    // The operations are lambdas without captures, since they must convert to plain function
    // pointers; that is why each spells out its stop and does not use S. Each one runs on a fresh
    // gradient that holds A and B.
    const struct {
        const char* what;
        void (*op)(GL_GradientFiller&);
        Stops result;
    } cases[] = {
        {"set beyond the end grows with zero stops",
         [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.SetStop(4, &s); },
         {{A, 0.0}, {B, 1.0}, {0, 0.0}, {0, 0.0}, {S, 0.5}}},
        {"set an existing stop", [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.SetStop(0, &s); },
         {{S, 0.5}, {B, 1.0}}},
        {"insert in the middle",
         [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.InsertStop(1, &s); },
         {{A, 0.0}, {S, 0.5}, {B, 1.0}}},
        {"insert at the end", [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.InsertStop(2, &s); },
         {{A, 0.0}, {B, 1.0}, {S, 0.5}}},
        {"insert far beyond the end appends",
         [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.InsertStop(90, &s); },
         {{A, 0.0}, {B, 1.0}, {S, 0.5}}},
        {"insert then remove",
         [](GL_GradientFiller& g) {
             ColorStop s = Stop(0x80FF8000u, 0.5);
             g.InsertStop(1, &s);
             g.RemoveStop(1);
         },
         {{A, 0.0}, {B, 1.0}}},
        {"remove beyond the end takes the last",
         [](GL_GradientFiller& g) {
             ColorStop s = Stop(0x80FF8000u, 0.5);
             g.InsertStop(1, &s);
             g.RemoveStop(7);
         },
         {{A, 0.0}, {S, 0.5}}},
        {"remove from an empty list does nothing",
         [](GL_GradientFiller& g) {
             g.RemoveStop(0);
             g.RemoveStop(0);
             g.RemoveStop(0);
         },
         {}},
        {"insert before the last",
         [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.InsertStopBeforeLast(&s); },
         {{A, 0.0}, {S, 0.5}, {B, 1.0}}},
        {"an index past the limit is refused",
         [](GL_GradientFiller& g) { ColorStop s = Stop(0x80FF8000u, 0.5); g.SetStop(0xFFFFFFFFu, &s); },
         {{A, 0.0}, {B, 1.0}}},
    };
    // An index past the end means something different to each operation: SetStop(4) on two stops
    // grows the list to five and zeroes numbers 2 and 3, InsertStop(90) appends, and RemoveStop(7)
    // takes the last of three. 0xFFFFFFFF is refused; the size it would need, index + 1, wraps to
    // 0 in 32 bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GL_GradientFiller g;
        c.op(g);
        EXPECT_EQ(StopsOf(g), c.result);
    }
    GL_GradientFiller g;
    EXPECT_EQ(g.GetStop(5).colour, 0u); // a stop past the end reads as zero
}

TEST(GradientFiller, AngleTurnsTheVector)
{
    GL_GradientFiller g;
    g.SetAngle(1.0);
    // Rotate adds to the angle, 1.0 + 0.5 = 1.5, and the vector must follow the sum. SetVector
    // further down sets the end points directly, without going through an angle.
    g.Rotate(0.5);
    EXPECT_DOUBLE_EQ(g.GetAngle(), 1.5);
    EXPECT_DOUBLE_EQ(g.GetTotalAngle(), 1.5);
    GradientVector expected = GradientVectorForAngle(1.5, 1, 1);
    GradientVector v = g.GetVector();
    EXPECT_DOUBLE_EQ(v.x1, expected.x1);
    EXPECT_DOUBLE_EQ(v.y1, expected.y1);
    EXPECT_DOUBLE_EQ(v.x2, expected.x2);
    EXPECT_DOUBLE_EQ(v.y2, expected.y2);
    GradientVector set{0.1, 0.2, 0.3, 0.4};
    g.SetVector(&set);
    EXPECT_EQ(g.GetVector().y2, 0.4);
}

TEST(GradientFiller, CloneIsIndependent)
{
    auto* g = new GL_GradientFiller();
    g->SetColor(0x12345678);
    g->SetAngle(0.7);
    ColorStop s = Stop(0x80FF8000u, 0.5);
    g->InsertStop(1, &s);
    std::unique_ptr<GL_Filler> clone(g->Clone());
    auto* copy = dynamic_cast<GL_GradientFiller*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The source is changed and then deleted before the copy is read, so a clone that shared the
    // stop list would show a missing stop or read freed memory.
    g->RemoveStop(0);
    g->SetAngle(0.0);
    delete g;
    EXPECT_EQ(copy->GetStopCount(), 3);
    EXPECT_EQ(copy->GetStop(1).colour, 0x80FF8000u);
    EXPECT_EQ(copy->GetAngle(), 0.7);
    EXPECT_EQ(copy->GetColor(), 0x12345678u);
}

TEST(GradientFiller, FillDrawsNothing)
{
    GL_Rectangle r;
    r.SetCorner1(1, 1);
    r.SetCorner2(20, 20);
    r.SetFiller(new GL_GradientFiller());
    LineStyle invisible;
    invisible.color = 0;
    r.SetStyle(invisible);
    RenderBuffer rb(100, 100);
    r.Render(&rb);
    // At 4 pixels to the unit this pixel is the point (10, 10), inside the rectangle from 1 to 20,
    // so a white result means the gradient painted nothing there. The style's colour 0 keeps the
    // outline out of the picture.
    EXPECT_EQ(PixelAt(rb, 40, 40), 0xffffffffu);
    r.DeleteFiller();
}

TEST_F(PictureFiles, LoadsPixelsAsPackedARGB)
{
    GL_PictureFiller p;
    EXPECT_EQ(p.GetType(), FILLTYPE_PICTURE);
    EXPECT_EQ(p.GetPixels(), nullptr);
    std::string path = MakePng("quadrants.png", 2, 2, Quadrants);
    p.Load(path.c_str());
    EXPECT_STREQ(p.GetFileName(), path.c_str());
    ASSERT_EQ(p.GetWidth(), 2u);
    ASSERT_EQ(p.GetHeight(), 2u);
    EXPECT_EQ(p.GetBytesPerRow(), 8u);
    EXPECT_EQ(p.GetDepth(), 32u);
    // Four bytes a pixel with alpha first and no padding between rows: 0x800000ff from Quadrants
    // is stored as 80 00 00 ff, and two pixels make the 8 bytes of a row.
    const uint8_t expected[16] = {0xff, 0xff, 0, 0, 0x80, 0, 0, 0xff, 0xff, 0, 0xff, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(p.GetPixels(), expected, 16));
    // Loading opens the crop to the whole picture, with right and bottom equal to its size.
    EXPECT_EQ(p.GetCropLeft(), 0u);
    EXPECT_EQ(p.GetCropTop(), 0u);
    EXPECT_EQ(p.GetCropRight(), 2u);
    EXPECT_EQ(p.GetCropBottom(), 2u);
}

TEST_F(PictureFiles, CropSettersRefuseEdgesOutsideThePicture)
{
    GL_PictureFiller p;
    p.Load(MakePng("wide.png", 640, 480, OpaqueRed));
    ASSERT_EQ(p.GetWidth(), 640u);
    // Left and top name the first pixel kept and must stay below the size, so 639 is the highest
    // for a width of 640. Right and bottom are exclusive and may equal the size. The cases run in
    // order on one filler, so earlier edges persist: the bottom edge 100 is accepted while the top
    // stands at 479, which shows that it is not measured against the top.
    const struct {
        int32_t (GL_PictureFiller::*set)(uint32_t);
        uint32_t (GL_PictureFiller::*get)() const;
        uint32_t value;
        int32_t accepted;
    } cases[] = {
        {&GL_PictureFiller::SetCropLeft, &GL_PictureFiller::GetCropLeft, 640, 0},
        {&GL_PictureFiller::SetCropLeft, &GL_PictureFiller::GetCropLeft, 639, 1},
        {&GL_PictureFiller::SetCropRight, &GL_PictureFiller::GetCropRight, 641, 0},
        {&GL_PictureFiller::SetCropRight, &GL_PictureFiller::GetCropRight, 640, 1},
        {&GL_PictureFiller::SetCropTop, &GL_PictureFiller::GetCropTop, 480, 0},
        {&GL_PictureFiller::SetCropTop, &GL_PictureFiller::GetCropTop, 479, 1},
        {&GL_PictureFiller::SetCropBottom, &GL_PictureFiller::GetCropBottom, 481, 0},
        {&GL_PictureFiller::SetCropBottom, &GL_PictureFiller::GetCropBottom, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A refused value must leave the earlier edge in place and not be clamped to the nearest
        // one allowed.
        uint32_t before = (p.*c.get)();
        EXPECT_EQ((p.*c.set)(c.value), c.accepted);
        EXPECT_EQ((p.*c.get)(), c.accepted ? c.value : before);
    }
}

// What cannot be read changes nothing, name and picture, and says why; a
// pipe or a folder is never opened, so the load cannot hang.
TEST_F(PictureFiles, UnreadableFilesKeepThePreviousPicture)
{
    std::string fifo = dir + "/pipe.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Listed by hand because mkfifo bypasses MakeFile; otherwise TearDown could not remove the
    // folder.
    made.push_back(fifo);
    const std::string bad[] = {dir + "/missing.png", dir, fifo, MakeFile("garbage.png", "no picture here"),
                               MakeFile("empty.png", ""), ""};
    GL_PictureFiller p;
    const std::string red = MakePng("red.png", 3, 1, OpaqueRed);
    EXPECT_TRUE(p.Load(red));
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        std::string reason;
        EXPECT_FALSE(p.Load(path, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(p.GetFileName(), red);
        EXPECT_EQ(p.GetWidth(), 3u);
        ASSERT_NE(p.GetPixels(), nullptr);
        // Byte 1 is the red of the first pixel, so the old picture itself is still there and not
        // just its name and size.
        EXPECT_EQ(p.GetPixels()[1], 0xff);
    }
    // A filler that has had no picture stays empty after a failed load and does not take on the
    // name it was asked for.
    GL_PictureFiller none;
    EXPECT_FALSE(none.Load(fifo));
    EXPECT_STREQ(none.GetFileName(), "");
    EXPECT_EQ(none.GetPixels(), nullptr);
    EXPECT_EQ(none.GetWidth(), 0u);
}

TEST_F(PictureFiles, FileNameOfAnyLengthIsKeptWhole)
{
    std::string longName(600, 'x');
    GL_PictureFiller p;
    p.SetFileName(longName.c_str());
    EXPECT_EQ(p.GetFileName(), longName);
    // This file has to exist, and on Linux a single file name may hold at most 255 bytes, so it is
    // shorter than the 600 characters above, which are only stored and not opened.
    const std::string deepName = std::string(200, 'd') + ".png";
    std::string deep = MakePng(deepName.c_str(), 1, 1, OpaqueRed);
    EXPECT_TRUE(p.Load(deep));
    EXPECT_EQ(p.GetFileName(), deep);
}

TEST_F(PictureFiles, CloneAndCopyToOwnThePictureIndependently)
{
    auto* source = new GL_PictureFiller();
    source->Load(MakePng("red.png", 4, 2, OpaqueRed));
    source->SetAngle(0.25);
    source->SetCropTop(1);
    std::unique_ptr<GL_Filler> clone(source->Clone());
    GL_PictureFiller copied;
    source->CopyTo(&copied);
    // Replacing the source's picture and deleting it leaves both copies intact.
    source->Load(MakePng("small.png", 1, 1, Quadrants));
    delete source;
    for (GL_PictureFiller* p : {static_cast<GL_PictureFiller*>(clone.get()), &copied}) {
        EXPECT_EQ(p->GetWidth(), 4u);
        EXPECT_EQ(p->GetHeight(), 2u);
        EXPECT_EQ(p->GetAngle(), 0.25);
        EXPECT_EQ(p->GetCropTop(), 1u);
        ASSERT_NE(p->GetPixels(), nullptr);
        // The picture has 4 x 2 = 8 pixels of 4 bytes. The last one begins at byte 28, so 32 - 3 =
        // 29 is its red and 32 - 1 = 31 its blue. Looking at the end finds a copy that took too
        // few bytes.
        EXPECT_EQ(p->GetPixels()[4 * 8 - 3], 0xff); // last pixel still red
        EXPECT_EQ(p->GetPixels()[4 * 8 - 1], 0x00);
    }
}

TEST_F(PictureFiles, FillCoversTheOutlineWithThePicture)
{
    GL_Rectangle r;
    r.SetCorner1(2, 2);
    r.SetCorner2(20, 20);
    LineStyle invisible;
    invisible.color = 0;
    r.SetStyle(invisible);
    auto* picture = new GL_PictureFiller();
    picture->Load(MakePng("red.png", 64, 64, OpaqueRed));
    r.SetFiller(picture);
    RenderBuffer rb(100, 100);
    r.Render(&rb);
    EXPECT_EQ(PixelAt(rb, 40, 40), 0xffff0000u);

    // Without a picture nothing is filled.
    r.SetFiller(new GL_PictureFiller());
    // A fresh buffer, so that red from the first rendering cannot be taken for the result of this
    // one.
    RenderBuffer empty(100, 100);
    r.Render(&empty);
    EXPECT_EQ(PixelAt(empty, 40, 40), 0xffffffffu);
    r.DeleteFiller();
}

// Copying settings across filler classes carries only the common settings
// and never writes into the shared parent filler.
TEST(Fillers, CopyAcrossClassesKeepsEachClassWhole)
{
    GL_GradientFiller gradient;
    gradient.SetColor(0x11223344);
    gradient.SetAngle(0.5);
    GL_PictureFiller picture;
    picture.SetFileName("a.png");
    picture.SetColor(0x55667788);
    GL_Filler solid;

    gradient.CopyTo(&solid);
    EXPECT_EQ(solid.GetColor(), 0x11223344u);
    EXPECT_EQ(solid.GetAngle(), 0.5);
    // The colour passes from the picture to the gradient while the gradient's two stops stay. In
    // the other direction the picture's file name stays in the same way.
    picture.CopyTo(&gradient);
    EXPECT_EQ(gradient.GetColor(), 0x55667788u);
    EXPECT_EQ(gradient.GetStopCount(), 2);
    gradient.CopyTo(&picture);
    EXPECT_STREQ(picture.GetFileName(), "a.png");

    gradient.CopyTo(&sharedParentFiller);
    picture.CopyTo(&sharedParentFiller);
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
    EXPECT_EQ(sharedParentFiller.GetAngle(), 0.0);
}

TEST(Fillers, CopyWithFillerAcrossClassesGivesTheDestinationAClone)
{
    GL_Rectangle source, destination;
    auto* gradient = new GL_GradientFiller();
    ColorStop s = Stop(0xff00ff00u, 0.3);
    gradient->InsertStop(1, &s);
    source.SetFiller(gradient);
    destination.SetFiller(new GL_PictureFiller());
    source.CopyWithFiller(&destination);
    auto* copy = dynamic_cast<GL_GradientFiller*>(destination.GetFiller(0));
    ASSERT_NE(copy, nullptr);
    // Each rectangle deletes its own filler below, so a pointer shared by both would be deleted
    // twice. The three stops show that the clone is complete and has taken the place of the
    // picture filler.
    EXPECT_NE(copy, gradient);
    EXPECT_EQ(copy->GetStopCount(), 3);
    source.DeleteFiller();
    destination.DeleteFiller();
}

// Members of every filled group carry the one shared parent filler: turning
// a member, or setting its fill, must not change what all the others carry.
TEST(Fillers, SharedParentFillerIsNeverChanged)
{
    GL_Rectangle member;
    member.SetCorner1(0, 0);
    member.SetCorner2(10, 5);
    member.SetFiller(&sharedParentFiller);
    // Rotate, the two setters and CopyTo are four ways of writing to the shared filler, and each
    // must leave it at colour 0 and angle 0. DeleteFiller has to spare it too, because other
    // shapes may still point to it; reading its type afterwards relies on that.
    member.Rotate(0.8);
    member.GetFiller(0)->SetColor(0xffff0000u);
    member.GetFiller(0)->SetAngle(1.0);
    GL_Filler solid;
    solid.SetColor(0xff00ff00u);
    solid.CopyTo(&sharedParentFiller);
    EXPECT_EQ(sharedParentFiller.GetColor(), 0u);
    EXPECT_EQ(sharedParentFiller.GetAngle(), 0.0);
    member.DeleteFiller();
    EXPECT_EQ(sharedParentFiller.GetType(), FILLTYPE_PARENT);

    // An ordinary parent filler, such as a clone of the shared one, is a
    // filler like any other.
    std::unique_ptr<GL_Filler> own(sharedParentFiller.Clone());
    own->SetColor(0x80123456u);
    own->Rotate(0.5);
    EXPECT_EQ(own->GetColor(), 0x80123456u);
    EXPECT_EQ(own->GetAngle(), 0.5);
}
