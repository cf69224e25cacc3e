/*
 * Feeds short attribute and style strings to the SVG value parsers and checks the results, mostly
 * from tables of cases. The parsers are called directly, without a file or a drawing. Much of the
 * checking concerns bad input: colours, opacities and line style words leave the caller's variable
 * as it was, lists drop incomplete pairs, and a rotation falls back to angle 0. Variables are
 * therefore preset before a call, so that a value left alone can be told from one that was
 * written.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/SvgValueSyntax.h"

namespace {

TEST(SvgColour, ReadsRgbAndHexWithOpaqueAlpha)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t argb;
    };
    const Case cases[] = {
        {"rgb(255,0,16)", true, 0xffff0010u},
        {"rgb( 1 , 2 , 3 )", true, 0xff010203u},
        {"rgb(256,-1,0)", true, 0xff00ff00u}, // the low byte of each number
        {"#00ff80", true, 0xff00ff80u},
        {"#1234567", true, 0xff234567u},      // the low 24 bits
        {"#f00", true, 0xffff0000u},          // three digits: each one doubled
        {"#1aF", true, 0xff11aaffu},
        {"#f00;", true, 0xffff0000u},         // as a style property ends
        {"#ABC ", true, 0xffaabbccu},
        {"none", false, 0x11223344u},
        {"red", false, 0x11223344u},
        {"url(#fill_0)", false, 0x11223344u},
        {"#", false, 0x11223344u},
        {"rgb(1,2)", false, 0x11223344u},
    };
    for (const Case& c : cases) {
        // The preset is also the expected value of the failing rows, which proves that a refused
        // colour leaves the output untouched.
        uint32_t argb = 0x11223344u;
        EXPECT_EQ(ParseSvgColour(c.text, argb), c.ok) << c.text;
        EXPECT_EQ(argb, c.argb) << c.text;
    }
}

TEST(SvgOpacity, IsRoundedAndClampedIntoTheAlphaByte)
{
    struct Case {
        const char* text;
        uint32_t alpha;
    };
    // Scaled by 255 and rounded to nearest: 0.498039 * 255 is just under 127, so cutting off the
    // fraction would give 126. Values outside 0 to 1 are clamped, including 1e999, which overflows
    // to infinity.
    const Case cases[] = {
        {"1.000000", 255}, {"0.501961", 128}, {"0.498039", 127}, {"0.003922", 1},
        {"0", 0},          {"2.5", 255},      {"-1", 0},         {"1e999", 255},
    };
    for (const Case& c : cases) {
        // Alpha starts at 0 and the colour bits are set, so the checks see both the new top byte
        // and any damage to the lower three.
        uint32_t argb = 0x00abcdefu;
        ParseSvgOpacity(c.text, argb);
        EXPECT_EQ(argb >> 24, c.alpha) << c.text;
        EXPECT_EQ(argb & 0xffffffu, 0xabcdefu) << c.text;
    }
    uint32_t argb = 0x12abcdefu;
    ParseSvgOpacity("nan", argb);
    ParseSvgOpacity("half", argb);
    EXPECT_EQ(argb, 0x12abcdefu) << "what is no opacity changes nothing";
}

TEST(SvgOpacity, EveryAlphaSurvivesWritingAndReading)
{
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        char text[32];
        // Six decimals are enough: the text is off by at most 0.0000005, which is about 0.00013
        // after scaling by 255, far from the 0.5 that would change the rounded byte.
        std::snprintf(text, sizeof text, "%f", alpha / 255.0);
        uint32_t argb = 0;
        ParseSvgOpacity(text, argb);
        ASSERT_EQ(argb >> 24, alpha) << text;
    }
}

TEST(SvgLength, ConvertsUnitsToUserUnits)
{
    struct Case {
        const char* text;
        double units;
    };
    // A centimetre is 35.43 units but ten millimetres are 35.4, so neither factor can be derived
    // from the other. A percent sign is accepted and leaves the number as it is.
    const Case cases[] = {
        {"100", 100}, {"100px", 100}, {"10mm", 35.4}, {"2pt", 2.5},     {"1pc", 15},
        {"1cm", 35.43}, {"1in", 90},   {"50%", 50},    {" 210mm ", 743.4}, {"-2mm", -7.08},
    };
    for (const Case& c : cases) {
        double units = 0;
        ASSERT_TRUE(ParseSvgLength(c.text, units)) << c.text;
        EXPECT_NEAR(units, c.units, 1e-9) << c.text;
    }
    double units = 0;
    EXPECT_FALSE(ParseSvgLength("wide", units));
    // A length too large for a double is refused, whereas an opacity of the same size is clamped.
    EXPECT_FALSE(ParseSvgLength("1e999mm", units));
    EXPECT_FALSE(ParseSvgLength("", units));
}

TEST(SvgPoints, PairsSeparatedByBlanksAndCommas)
{
    std::vector<Point> points;
    // The same vector serves all the calls, and each one replaces its contents: the checks on
    // points[0] further down see the newest list.
    EXPECT_EQ(ParseSvgPoints("0.000 0.000, 35.400 -7.080, -1,2", points), 3u);
    EXPECT_EQ(points[1].x, 35.4);
    EXPECT_EQ(points[1].y, -7.08);
    EXPECT_EQ(points[2].x, -1.0);
    EXPECT_EQ(ParseSvgPoints("1 2 3", points), 1u) << "an odd number is dropped";
    // No exponents in point lists: "1e5" is the two numbers 1 and 5.
    EXPECT_EQ(ParseSvgPoints("1e5 2 3", points), 2u);
    EXPECT_EQ(points[0].y, 5.0);
    // 400 nines exceed the range of a double. The number still takes its place in the pairing, so
    // it is dropped together with the 1 and the point left is (2, 3), not (1, 2).
    std::string huge = std::string(400, '9') + " 1 2 3";
    EXPECT_EQ(ParseSvgPoints(huge.c_str(), points), 1u) << "a pair with an unholdable number is dropped";
    EXPECT_EQ(points[0].x, 2.0);
}

TEST(SvgDashes, PairsUpToTheCapacity)
{
    double dashes[8] = {};
    EXPECT_EQ(ParseSvgDashArray(" 7.080 3.540 ", dashes, 8), 2);
    EXPECT_EQ(dashes[0], 7.08);
    EXPECT_EQ(ParseSvgDashArray("1 2 3", dashes, 8), 2) << "the odd last length is dropped";
    EXPECT_EQ(ParseSvgDashArray("1,2,3,4,5,6,7,8,9,10", dashes, 8), 8);
    // A capacity of one has no room for a pair, so nothing is stored.
    EXPECT_EQ(ParseSvgDashArray("1 2 3", dashes, 1), 0);
}

TEST(SvgStyle, FindsWholePropertyNames)
{
    // "stroke" must match neither the end of "-inkscape-stroke" nor the start of "stroke-width".
    // Case and the blanks around name and value do not count.
    const char* style = "-inkscape-stroke:none;fill:url(#g1);STROKE : #ff0000 ; stroke-width:2mm";
    EXPECT_EQ(FindSvgStyleProperty(style, "stroke"), "#ff0000");
    EXPECT_EQ(FindSvgStyleProperty(style, "stroke-width"), "2mm");
    EXPECT_EQ(FindSvgStyleProperty(style, "stroke-linecap"), "");
    EXPECT_EQ(FindSvgStyleProperty(nullptr, "stroke"), "");
}

// A fill reference, as a style's "fill" or a fill attribute gives it.
TEST(SvgStyle, FillReferencesGiveTheirId)
{
    // Chains the two parsers as a style needs it. A missing property arrives as an empty string,
    // which ParseSvgUrlId refuses, and "(none)" makes that refusal comparable.
    auto styleId = [](const char* style) {
        std::string id;
        return ParseSvgUrlId(FindSvgStyleProperty(style, "fill"), id) ? id : std::string("(none)");
    };
    EXPECT_EQ(styleId("-inkscape-stroke:none;fill:url(#g1);STROKE : #ff0000"), "g1");
    EXPECT_EQ(styleId("fill:url(#open"), "open");
    EXPECT_EQ(styleId("fill: url(#spaced) ;stroke:none"), "spaced");
    EXPECT_EQ(styleId("stroke-fill:url(#x)"), "(none)");
    EXPECT_EQ(styleId("fill:#ff0000"), "(none)");
    EXPECT_EQ(styleId(nullptr), "(none)");
    const struct {
        const char* value;
        // Null marks a value that must be refused, such as an empty id or one without the #.
        const char* id;
    } attributes[] = {{"url(#a)", "a"}, {" url( #b ) ", "b"}, {"url(#)", nullptr},
                      {"url(b)", nullptr}, {"#ff0000", nullptr}, {"none", nullptr}, {"", nullptr}};
    for (const auto& a : attributes) {
        std::string id;
        EXPECT_EQ(ParseSvgUrlId(a.value, id), a.id != nullptr) << a.value;
        if (a.id) {
            EXPECT_EQ(id, a.id) << a.value;
        }
    }
}

TEST(SvgRotate, ReadsTheAngleOfTheFirstRotate)
{
    SvgTransform t = ParseSvgRotate("translate(5,5) rotate(-30.5,10,20)");
    EXPECT_EQ(t.angle, -30.5);
    EXPECT_EQ(t.cx, 10.0);
    EXPECT_EQ(t.cy, 20.0);
    // Without a centre the angle still counts. Input that yields no usable angle, nan included,
    // gives 0.
    EXPECT_EQ(ParseSvgRotate("rotate(45)").angle, 45.0);
    EXPECT_EQ(ParseSvgRotate("matrix(1,0,0,1,0,0)").angle, 0.0);
    EXPECT_EQ(ParseSvgRotate("rotate(nan)").angle, 0.0);
    EXPECT_EQ(ParseSvgRotate("rotate(").angle, 0.0);
    EXPECT_EQ(ParseSvgRotate(nullptr).angle, 0.0);
}

TEST(SvgLineStyleWords, JoinAndCap)
{
    int32_t join = 7, cap = 7;
    ParseSvgLineJoin("bevel", join);
    EXPECT_EQ(join, LINEJOIN_FLAT);
    ParseSvgLineJoin("arcs", join);
    EXPECT_EQ(join, LINEJOIN_FLAT) << "an unknown word leaves the value";
    ParseSvgLineCap("round", cap);
    EXPECT_EQ(cap, LINECAP_ROUND);
    ParseSvgLineCap("butt", cap);
    EXPECT_EQ(cap, LINECAP_FLAT);
    // Set back to round first, because the call before left LINECAP_FLAT and the next check would
    // pass even if "but" were ignored.
    cap = LINECAP_ROUND;
    ParseSvgLineCap("but", cap);
    EXPECT_EQ(cap, LINECAP_FLAT) << "older files wrote \"but\"";
    cap = LINECAP_ROUND;
    ParseSvgLineCap("square", cap);
    EXPECT_EQ(cap, LINECAP_ROUND);
}

} // namespace
