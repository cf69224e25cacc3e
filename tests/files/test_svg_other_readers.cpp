/*
 * Saves drawings with SVGSaver, lets rsvg-convert turn the files into PNG pictures and judges the
 * outcome. One test asks for silence and a zero exit status for a drawing from EveryKindOfObject;
 * the other reads single pixels to see that a regular polygon and a spline were drawn. Both go the
 * same way: save, render, load the picture. They are skipped where the renderer is not installed.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SVGSaver.h"
#include "model/GL_Filler.h"
#include "model/GL_Project.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "platform/PictureLoader.h"

// What the program writes must be plain SVG that other programs show: a
// real SVG renderer reads it without complaint and draws the plain
// equivalents of the program's own figures.
namespace {

const char* kRenderer = "/usr/bin/rsvg-convert";

bool HaveRenderer()
{
    // The shell's test command exits with 0 when the file exists and may be run, and std::system
    // then returns 0.
    return std::system((std::string("test -x ") + kRenderer).c_str()) == 0;
}

// Renders svg into png; answers the renderer's messages ("" when it had none).
std::string Render(const std::string& svg, const std::string& png, int* status)
{
    std::string messages = png + ".messages";
    // The quotes keep paths with spaces together. The shell creates the messages file even when
    // nothing is printed, so reading it back gives "" for a silent run.
    std::string command = std::string(kRenderer) + " '" + svg + "' -o '" + png + "' 2>'" + messages + "'";
    *status = std::system(command.c_str());
    return ReadWholeFile(messages);
}

// Four bytes per pixel in the order alpha, red, green, blue, rows without padding. At width 743
// the pixel (177, 177) starts at byte (177 * 743 + 177) * 4 = 526752. Nothing checks the range, so
// x and y must lie inside the picture.
uint32_t PixelAt(const LoadedPicture& picture, uint32_t x, uint32_t y)
{
    const uint8_t* p = picture.pixels.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

TEST(OtherReaders, RenderEveryKindOfObjectWithoutComplaint)
{
    if (!HaveRenderer())
        GTEST_SKIP() << "rsvg-convert is not installed";
    std::string folder = NewTestFolder("rsvg-every");
    Drawing drawing = EveryKindOfObject();
    // Save takes its target from the drawing's name, so the name has to be set first.
    drawing->SetName((folder + "/every.svg").c_str());
    SVGSaver saver;
    ASSERT_EQ(saver.Save(drawing.get()), 1) << saver.GetError();
    int status = -1;
    std::string messages = Render(folder + "/every.svg", folder + "/every.png", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(messages, "");
    LoadedPicture picture;
    EXPECT_EQ(LoadPictureFile(folder + "/every.png", picture), PictureStatus::Loaded);
}

TEST(OtherReaders, SeeThePlainEquivalentsOfRegularPolygonsAndSplines)
{
    if (!HaveRenderer())
        GTEST_SKIP() << "rsvg-convert is not installed";
    std::string folder = NewTestFolder("rsvg-plain");
    Drawing drawing = NewDrawing((folder + "/plain.svg").c_str());
    auto* regPoly = new GL_RegPoly();
    regPoly->SetCentre(50, 50);
    // The point lies 20 to the right of the centre, so four segments give a square standing on its
    // tip, filled around (50, 50).
    regPoly->AddPoint(70, 50);
    regPoly->SetSegments(4);
    regPoly->SetFiller((new GL_Filler())->SetColor(0xffff0000u));
    drawing->Add(regPoly);
    auto* spline = new GL_Spline();
    // The four points surround (150, 50), so the closed curve covers that spot wherever it runs
    // between them.
    for (Point p : {Point{140, 40}, Point{160, 40}, Point{160, 60}, Point{140, 60}})
        spline->AddPoint(p.x, p.y);
    spline->SetClosed(1);
    spline->SetFiller((new GL_Filler())->SetColor(0xff0000ffu));
    drawing->Add(spline);
    SVGSaver saver;
    ASSERT_EQ(saver.Save(drawing.get()), 1) << saver.GetError();

    int status = -1;
    EXPECT_EQ(Render(folder + "/plain.svg", folder + "/plain.png", &status), "");
    ASSERT_EQ(status, 0);
    LoadedPicture picture;
    ASSERT_EQ(LoadPictureFile(folder + "/plain.png", picture), PictureStatus::Loaded);
    // The width pins the scale for the pixel positions below: at 3.54 pixels per drawing unit, 50
    // lands on 177 and 150 on 531.
    ASSERT_EQ(picture.width, 743u);
    // One user unit is one pixel: the centres of both figures are filled.
    EXPECT_EQ(PixelAt(picture, 177, 177), 0xffff0000u) << "the regular polygon's plain polygon";
    EXPECT_EQ(PixelAt(picture, 531, 177), 0xff0000ffu) << "the spline's plain path";
    // This pixel is (100, 100) in the drawing, away from both figures; an alpha of 0 shows that
    // the background stays transparent.
    EXPECT_EQ(PixelAt(picture, 354, 354) >> 24, 0u) << "nothing else is drawn";
}

} // namespace
