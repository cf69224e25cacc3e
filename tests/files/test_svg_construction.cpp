/*
 * Checks that construction lines and slicers survive the way to SVG text and back. Helpers set
 * positions in drawing units and angles in radians; the file holds coordinates times 3.54 and
 * angles in degrees. One test pins the written text, one compares two writes with a read between
 * them, and two pass hand-made elements through FileWithConstruction and Read. The lines are
 * looked up in the layer's own construction list, apart from its drawing objects.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "model/GL_ConstructionLineList.h"
#include "model/GL_HLine.h"
#include "model/GL_HSlicer.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"

namespace {

// About 4e-10 above pi; a quarter of it is off by 1e-10, inside the 1e-9 tolerance used for the 45
// degree line.
constexpr double kPi = 3.141592654;

// The cast is unchecked, so index must name a child that is a layer.
GL_Layer* LayerOf(const Drawing& drawing, int32_t index)
{
    return static_cast<GL_Layer*>(drawing->GetChild(index));
}

std::vector<GL_Object*> LinesOf(GL_Layer* layer)
{
    const auto& children = layer->GetConstructionLines()->GetChildren();
    return {children.begin(), children.end()};
}

GL_HLine* NewLine(double x, double y, double angle)
{
    auto* line = new GL_HLine();
    line->SetPoint(x, y);
    line->SetAngle(angle);
    return line;
}

// Point and angles are fixed so that callers vary only mode, count and direction. In the file, 50
// * 3.54 gives x 177.000 and 60 * 3.54 gives y 212.400.
GL_HSlicer* NewSlicer(uint32_t mode, int32_t count, int32_t direction)
{
    auto* slicer = new GL_HSlicer();
    slicer->SetPoint(50, 60);
    slicer->SetAngle(kPi / 6);
    slicer->SetAngle2(kPi);
    slicer->SetMode(mode);
    slicer->SetCount(count);
    slicer->SetDirection(direction);
    return slicer;
}

Drawing Read(const std::string& text)
{
    // A failed load is reported but does not stop the test, so callers assert the number of lines
    // before they index them.
    Drawing read = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(text.data(), text.size(), read.get(), nullptr);
    EXPECT_TRUE(result.ok) << result.message;
    return read;
}

// The layer element is already closed when the construct block opens, so the reader has to tie the
// block to the layer before it.
std::string FileWithConstruction(const std::string& elements)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:pq=\"urn:pq\">\n"
           "<pq:layer pq:name=\"Guides\" />\n  <pq:construct > \n" +
           elements + "  </pq:construct > \n</svg>\n";
}

} // namespace

TEST(SvgConstruction, WritesEachLineInItsLayersBlock)
{
    Drawing drawing = NewDrawing();
    LayerOf(drawing, 0)->AddConstructionLine(NewLine(10, 20, kPi / 2));
    LayerOf(drawing, 0)->AddConstructionLine(NewSlicer(HSLICER_MODE_RANGE, 3, SLICERDIR_DECREASING));
    const std::string svg = WriteSvgText(drawing.get());
    const std::string expected = "  <pq:construct > \n"
                                 "    <pq:hline x=\"35.400\" y=\"70.800\" ang=\"90.000\" />\n"
                                 "    <pq:hslicer x=\"177.000\" y=\"212.400\" ang=\"30.000\" ang2=\"180.000\"   "
                                 "\tdir=\"1\" count=\"3\" type=\"8388608\" />\n"
                                 "  </pq:construct > \n";
    // The block is searched for as one piece: spaces, the tab and the attribute order all count,
    // while the text around it is free.
    EXPECT_NE(svg.find(expected), std::string::npos) << svg;
}

TEST(SvgConstruction, WriteReadWriteGivesTheSameFile)
{
    Drawing drawing = EveryKindOfObject();
    LayerOf(drawing, 0)->AddConstructionLine(NewLine(10, 20, 0.3));
    LayerOf(drawing, 0)->AddConstructionLine(NewSlicer(HSLICER_MODE_FULLCIRCLE, 6, SLICERDIR_INCREASING));
    LayerOf(drawing, 1)->AddConstructionLine(NewLine(-4.25, 7, 1.5707963));
    LayerOf(drawing, 1)->AddConstructionLine(NewSlicer(HSLICER_MODE_RANGE, 4, SLICERDIR_DECREASING));
    const std::string written = WriteSvgText(drawing.get());
    Drawing read = Read(written);
    // Rounding happens in the first write, and the second must reach the same digits. An angle of
    // 0.3 is 17.18873 degrees, written as 17.189 and read as about 0.300005, hence the tolerances
    // below.
    EXPECT_EQ(WriteSvgText(read.get()), written);

    ASSERT_EQ(read->Count(), 2u);
    auto back = LinesOf(LayerOf(read, 0));
    auto front = LinesOf(LayerOf(read, 1));
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(front.size(), 2u);
    auto* line = dynamic_cast<GL_HLine*>(back[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->GetPoint().x, 10, 1e-3);
    EXPECT_NEAR(line->GetAngle(), 0.3, 1e-4);
    EXPECT_EQ(line->GetVisible(), 1);
    auto* slicer = dynamic_cast<GL_HSlicer*>(front[1]);
    ASSERT_NE(slicer, nullptr);
    EXPECT_EQ(slicer->GetCount(), 4);
    EXPECT_EQ(slicer->GetDirection(), SLICERDIR_DECREASING);
    EXPECT_EQ(slicer->GetMode(), uint32_t(HSLICER_MODE_RANGE));
    EXPECT_NEAR(slicer->GetAngle2(), kPi, 1e-4);
    // The drawing objects did not take them in.
    for (GL_Object* object : LayerOf(read, 0)->GetChildren())
        EXPECT_EQ(dynamic_cast<GL_HLine*>(object), nullptr);
}

TEST(SvgConstruction, HostileSlicerCountIsBounded)
{
    struct Case {
        const char* count;
        int32_t expected;
    };
    // The first count exceeds 32 bits and the second is one above the int32_t maximum; both must
    // end at the cap, not wrap.
    const Case cases[] = {
        {"99999999999999", GL_HSlicer::kMaxCount},
        {"2147483648", GL_HSlicer::kMaxCount},
        {"-7", 0},
        {"12", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Drawing read = Read(FileWithConstruction(
            std::string("    <pq:hslicer x=\"0\" y=\"0\" ang=\"0\" ang2=\"0\" dir=\"2\" count=\"") + c.count +
            "\" type=\"16777216\" />\n"));
        auto lines = LinesOf(LayerOf(read, 0));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(static_cast<GL_HSlicer*>(lines[0])->GetCount(), c.expected);
    }
}

TEST(SvgConstruction, IncompleteElementsAreSkipped)
{
    // In turn: no ang, an angle that is not a number, no count, and a complete line, whose 3.54
    // and 7.08 become 1 and 2.
    Drawing read = Read(FileWithConstruction("    <pq:hline x=\"1\" y=\"2\" />\n"
                                             "    <pq:hline x=\"1\" y=\"2\" ang=\"nan\" />\n"
                                             "    <pq:hslicer x=\"0\" y=\"0\" ang=\"0\" ang2=\"0\" dir=\"2\" />\n"
                                             "    <pq:hline x=\"3.54\" y=\"7.08\" ang=\"45\" />\n"));
    auto lines = LinesOf(LayerOf(read, 0));
    ASSERT_EQ(lines.size(), 1u);
    auto* line = static_cast<GL_HLine*>(lines[0]);
    EXPECT_NEAR(line->GetPoint().x, 1, 1e-9);
    EXPECT_NEAR(line->GetPoint().y, 2, 1e-9);
    EXPECT_NEAR(line->GetAngle(), kPi / 4, 1e-9);
}
