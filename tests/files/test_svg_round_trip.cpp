/*
 * Writes a drawing to SVG text, reads that text into an emptied drawing and writes it again,
 * expecting the same text. The first test also compares both trees layer by layer, and the second
 * repeats the cycle to catch values that creep a little with each save.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "SvgTreeComparison.h"
#include "files/SvgReader.h"
#include "model/GL_Arc.h"
#include "model/GL_Bezier.h"
#include "model/GL_Circle.h"
#include "model/GL_Ellipse.h"
#include "model/GL_Filler.h"
#include "model/GL_GradientFiller.h"
#include "model/GL_Layer.h"
#include "model/GL_Line.h"
#include "model/GL_PictureFiller.h"
#include "model/GL_Polygon.h"
#include "model/GL_Project.h"
#include "model/GL_Rectangle.h"
#include "model/GL_RegPoly.h"
#include "model/GL_Spline.h"
#include "model/Geometry.h"

namespace {

TEST(SvgRoundTrip, EveryKindStyleFillAndLayerComesBackAsItWasWritten)
{
    Drawing original = EveryKindOfObject();
    std::string written = WriteSvgText(original.get());

    Drawing read = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(written.data(), written.size(), read.get(), nullptr);
    ASSERT_TRUE(result.ok) << result.message;
    std::string rewritten = WriteSvgText(read.get());
    // Equal texts alone would not show something that the writer leaves out both times, so the
    // trees are compared below as well.
    EXPECT_EQ(rewritten, written);

    EXPECT_NEAR(read->GetPageWidth(), 297.0, 1e-9);
    EXPECT_NEAR(read->GetPageHeight(), 210.0, 1e-9);
    // Fatal, because the loop uses the original's count to index both drawings.
    ASSERT_EQ(read->Count(), original->Count());
    for (size_t l = 0; l < original->Count(); ++l) {
        auto* a = static_cast<GL_Layer*>(original->GetChild(static_cast<int32_t>(l)));
        auto* b = static_cast<GL_Layer*>(read->GetChild(static_cast<int32_t>(l)));
        EXPECT_STREQ(a->GetName(), b->GetName());
        ExpectSameMembers(a, b, "layer " + std::to_string(l));
    }
}

TEST(SvgRoundTrip, ColoursAndPageStayTheSameOverManyCycles)
{
    Drawing drawing = NewDrawing();
    drawing->SetX2(100.1);
    drawing->SetY2(57.3);
    auto* polygon = new GL_Polygon();
    polygon->AddPoint(0, 0);
    polygon->AddPoint(1, 1);
    // An opacity byte of 1 is the smallest that is not invisible: it is written as 0.003922, and
    // that times 255 must round back to 1.
    polygon->SetFiller((new GL_Filler())->SetColor(0x01fe7f80u));
    LineStyle style = MakeStyle(1, LINEJOIN_ROUND, LINECAP_FLAT, 0x80010203u);
    polygon->SetStyle(style);
    drawing->Add(polygon);

    std::string first = WriteSvgText(drawing.get());
    std::string text = first;
    for (int cycle = 0; cycle < 5; ++cycle) {
        Drawing read = EmptiedDrawing();
        ASSERT_TRUE(LoadSvgText(text.data(), text.size(), read.get(), nullptr).ok);
        text = WriteSvgText(read.get());
        ASSERT_EQ(text, first) << "cycle " << cycle;
    }
    // The page is written in whole units, cut and not rounded: 57.3 * 3.54 = 202.842 gives 202.
    // Reading gives 202 / 3.54, which must be written as 202 again and not slip to 201.
    EXPECT_NE(first.find("<svg width=\"354\" height=\"202\""), std::string::npos);
    EXPECT_NE(first.find("fill=\"rgb(254,127,128)\" fill-opacity=\"0.003922\""), std::string::npos);
}

} // namespace
