/*
 * Checks text in both directions: drawings built in memory are saved as SVG and compared as
 * strings, and SVG strings are loaded and their tokens inspected. AddText fills a drawing,
 * WriteSvgText turns it into a file, Read loads a file into a fresh drawing, and TokensOf lists
 * what landed in the first layer. A GL_Text goes out as text elements but comes back as bare
 * GL_TextToken objects, so the checks after a load look for tokens. In the file, positions are
 * scaled by 3.54 and font sizes by 1.2 * 3.54 = 4.248.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SvgTestSupport.h"
#include "files/SvgReader.h"
#include "files/SVGSaver.h"
#include "model/GL_Compound.h"
#include "model/GL_Line.h"
#include "model/GL_List.h"
#include "model/GL_Path.h"
#include "model/GL_Project.h"
#include "model/GL_Text.h"
#include "model/GL_TextToken.h"

// Text tokens in files: the element the writer makes, what the reader makes
// of it again, and files whose text elements no program of ours wrote.
namespace {

// The body goes in unescaped, so a caller can pass broken markup on purpose. The pq prefix has to
// be bound to the saver's namespace here, or pq:name and pq:ignore in a body would carry an
// undeclared prefix.
std::string Wrap(const std::string& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:pq=\"" + std::string(SVGSaver::kNamespaceURI) + "\">" +
           body + "</svg>";
}

// The tokens a read put into the first layer, in order; null for any other
// object.
std::vector<GL_TextToken*> TokensOf(GL_Project* project)
{
    std::vector<GL_TextToken*> tokens;
    // The cast is unchecked: the project's first child has to be a list. The pointers gathered
    // below are the layer's own objects, not copies.
    auto* layer = static_cast<GL_List*>(project->GetChild(0));
    for (GL_Object* object : layer->GetChildren())
        tokens.push_back(object->GetType() == OBJTYPE_TEXTTOKEN ? dynamic_cast<GL_TextToken*>(object) : nullptr);
    return tokens;
}

Drawing Read(const std::string& svg)
{
    Drawing drawing = EmptiedDrawing();
    SvgLoadResult result = LoadSvgText(svg.data(), svg.size(), drawing.get(), nullptr);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a Drawing. After a failed load the test goes on with whatever was
    // read.
    EXPECT_TRUE(result.ok) << result.message;
    return drawing;
}

// Relies on a new GL_Text already having a token, which LastToken hands out to be filled. The
// returned pointer stays usable after Add, so a test can go on changing the object inside the
// project.
GL_Text* AddText(GL_Project* project, double x, double y, const char* text, const char* family, double size)
{
    auto* object = new GL_Text();
    object->SetP1(x, y);
    GL_TextToken* token = object->LastToken();
    token->SetText(text);
    token->SetFontFamily(family);
    token->SetFontSize(size);
    project->Add(object);
    return object;
}

TEST(SvgText, ATokenIsWrittenAsOneEscapedTextElement)
{
    Drawing drawing = NewDrawing();
    AddText(drawing.get(), 10.0, 20.0, "a<b&c>\"d\"", "Sans & \"Serif\"", 8.0);
    // Positions carry three decimals and the size one: 10 * 3.54 = 35.400, 20 * 3.54 = 70.800, and
    // 8 * 4.248 = 33.984, which rounds to 34.0. The line break after the start tag is added by the
    // writer and is no part of the text.
    const std::string body = BodyOf(WriteSvgText(drawing.get()));
    EXPECT_EQ("<text x=\"35.400\" y=\"70.800\" font-family=\"Sans &amp; &quot;Serif&quot;\" font-size=\"34.0px\">\n"
              "a&lt;b&amp;c&gt;&quot;d&quot;</text>\n",
              body);
}

// A text object writes every token, each at the text's corner, with no
// name, stroke or fill, and inside a group or path just the same.
TEST(SvgText, EveryTokenOfATextIsWritten)
{
    Drawing drawing = NewDrawing();
    GL_Text* text = AddText(drawing.get(), 1.0, 2.0, "one", "a", 8.0);
    auto* second = new GL_TextToken();
    second->SetText("two");
    text->Add(second);
    // Set again now that the second token has joined, since both are expected at the same corner.
    text->SetP1(1.0, 2.0);
    text->SetName("named");
    const std::string body = BodyOf(WriteSvgText(drawing.get()));
    // One search string spans the end of the first element and the start of the second, so it
    // checks order and adjacency as well as the position: 1 * 3.54 = 3.540 and 2 * 3.54 = 7.080.
    EXPECT_NE(std::string::npos, body.find(">\none</text>\n<text x=\"3.540\" y=\"7.080\""));
    EXPECT_NE(std::string::npos, body.find(">\ntwo</text>\n"));
    EXPECT_EQ(std::string::npos, body.find("pq:name"));
    EXPECT_EQ(std::string::npos, body.find("stroke"));
}

// A group holds text elements as they are; a path's data cannot, so a text
// moved into a path is left out and the file stays readable.
TEST(SvgText, TextInsideGroupsIsWrittenAndInsidePathsLeftOut)
{
    Drawing drawing = NewDrawing();
    auto* group = new GL_Compound();
    auto* path = new GL_Path();
    auto* line = new GL_Line();
    line->SetStart(0.0, 0.0);
    line->SetEnd(10.0, 0.0);
    // With a line in it, the path still has data to write once the text is left out.
    path->Add(line);
    auto* inGroup = new GL_Text();
    inGroup->LastToken()->SetText("grouped");
    group->Add(inGroup);
    auto* inPath = new GL_Text();
    inPath->LastToken()->SetText("in path");
    path->Add(inPath);
    drawing->Add(group);
    drawing->Add(path);

    const std::string svg = WriteSvgText(drawing.get());
    EXPECT_NE(std::string::npos, svg.find("  <g "));
    // The group's tags are indented, but the content starts right after the line break, because
    // leading blanks would become part of the text.
    EXPECT_NE(std::string::npos, svg.find(">\ngrouped</text>\n  </g>\n"));
    EXPECT_EQ(std::string::npos, svg.find("in path"));

    Drawing read = Read(svg); // no parse error
    // The inner GetChild(0) is the first layer, the outer one the first object in it. The cast to
    // a list proves nothing, so the type is asserted before the members are used.
    auto* readGroup = static_cast<GL_List*>(static_cast<GL_List*>(read->GetChild(0))->GetChild(0));
    ASSERT_NE(nullptr, readGroup);
    ASSERT_EQ(readGroup->GetType(), OBJTYPE_COMPOUND) << "the group comes back with the token in it";
    ASSERT_EQ(readGroup->Count(), 1u);
    auto* token = dynamic_cast<GL_TextToken*>(readGroup->GetChild(0));
    ASSERT_NE(nullptr, token);
    EXPECT_STREQ("grouped", token->GetText());
}

TEST(SvgText, TokensComeBackWithTheirTextFontAndPlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::string family;
        double size;
    };
    // The reader takes off the one line break the writer puts before the content. The text that
    // begins with its own break is therefore written with two and must come back with one. The
    // long case sits inside the reader's limits, with a family of exactly 99 bytes.
    const Case cases[] = {
        {"plain", "hello world", "verdana", 8.0},
        {"markup characters", "<b> & </b> \"q\" 'a'", "A & B <c>", 12.5},
        {"line breaks and tabs", "\nfirst\n\tsecond\r\n", "mono", 3.0},
        {"non-ASCII", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", "DejaVu Sans", 100.0},
        {"empty", "", "x", 0.5},
        {"long", std::string(2500, 'w'), std::string(99, 'f'), 8.0},
    };
    for (const Case& c : cases) {
        Drawing drawing = NewDrawing();
        AddText(drawing.get(), -12.25, 40.5, c.text.c_str(), c.family.c_str(), c.size);
        // The size may change slightly on the way: 3.0 becomes 12.744, is written as 12.7 and read
        // as about 2.990. The allowed error is half of the last decimal, 0.05 / 4.248, or about
        // 0.012.
        Drawing read = Read(WriteSvgText(drawing.get()));
        std::vector<GL_TextToken*> tokens = TokensOf(read.get());
        ASSERT_EQ(1u, tokens.size()) << c.name;
        ASSERT_NE(nullptr, tokens[0]) << c.name;
        EXPECT_EQ(c.text, tokens[0]->GetText()) << c.name;
        EXPECT_EQ(c.family, tokens[0]->GetFontFamily()) << c.name;
        // The size is written with one decimal of the file's pixels.
        EXPECT_NEAR(c.size, tokens[0]->GetFontSize(), 0.05 / (1.2 * 3.54)) << c.name;
        EXPECT_NEAR(-12.25, tokens[0]->GetP1().x, 0.001) << c.name;
        EXPECT_NEAR(40.5, tokens[0]->GetP1().y, 0.001) << c.name;

        // Written again, the file stays the same.
        const std::string once = WriteSvgText(read.get());
        // Compares the second and third generation, not the first: the rounding has happened by
        // then, so another round trip must not let the values drift.
        Drawing again = Read(once);
        EXPECT_EQ(once, WriteSvgText(again.get())) << c.name;
    }
}

TEST(SvgText, TextElementsOfOtherFilesAreReadSafely)
{
    struct Case {
        const char* name;
        std::string body;
        // Counts all objects in the first layer, so a circle counts too, as a null entry from
        // TokensOf.
        size_t tokens;
        std::string text;   // of the last token
        std::string family; // of the last token
        double size;        // of the last token
    };
    const std::string eAcute = "\xc3\xa9";
    // Ends at 30000 bytes made of two-byte characters. A cut at 9999 bytes would split one of
    // them, so the expected text stops at 9998.
    std::string hugeMultibyte;
    while (hugeMultibyte.size() < 30000)
        hugeMultibyte += eAcute;
    std::string pieces;
    for (int i = 0; i < 3000; ++i)
        pieces += "ab&amp;";
    // A missing x, y, family or size, or an x that is no number, drops the element. A size that is
    // present but unusable keeps the token at the default 8.0. The size 42.48 stands for 42.48 /
    // 4.248 = 10. With nested elements the outer token comes first, so the inner one is last.
    const Case cases[] = {
        {"content of another program", "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"42.48\">Hi</text>", 1,
         "Hi", "a", 10.0},
        {"no x", "<text y=\"0\" font-family=\"a\" font-size=\"1\">t</text>", 0, "", "", 0},
        {"no y", "<text x=\"0\" font-family=\"a\" font-size=\"1\">t</text>", 0, "", "", 0},
        {"no family", "<text x=\"0\" y=\"0\" font-size=\"1\">t</text>", 0, "", "", 0},
        {"no size", "<text x=\"0\" y=\"0\" font-family=\"a\">t</text>", 0, "", "", 0},
        {"x no number", "<text x=\"left\" y=\"0\" font-family=\"a\" font-size=\"1\">t</text>", 0, "", "", 0},
        {"size no number keeps the default",
         "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"large\">t</text>", 1, "t", "a", 8.0},
        {"negative size keeps the default", "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"-5\">t</text>", 1,
         "t", "a", 8.0},
        {"infinite size keeps the default", "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"1e999\">t</text>",
         1, "t", "a", 8.0},
        {"huge text is cut", "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"42.48\">" +
                                 std::string(50000, 'h') + "</text>",
         1, std::string(9999, 'h'), "a", 10.0},
        {"huge text is cut between characters",
         "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"42.48\">" + hugeMultibyte + "</text>", 1,
         hugeMultibyte.substr(0, 9998), "a", 10.0},
        {"content in many pieces is cut",
         "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"42.48\">" + pieces + "</text>", 1,
         [&] {
             std::string all;
             for (int i = 0; i < 3000; ++i)
                 all += "ab&";
             return all.substr(0, 9999);
         }(),
         "a", 10.0},
        {"long family is cut", "<text x=\"0\" y=\"0\" font-family=\"" + std::string(500, 'f') +
                                   "\" font-size=\"42.48\">t</text>",
         1, "t", std::string(99, 'f'), 10.0},
        {"nested text elements", "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"1\">out<text x=\"1\" y=\"1\" "
                                 "font-family=\"b\" font-size=\"42.48\">in</text>after</text>",
         2, "in", "b", 10.0},
        {"content of inner elements is gathered",
         "<text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"42.48\"><tspan>one </tspan><tspan>two</tspan></text>",
         1, "one two", "a", 10.0},
        {"ignored text", "<pq:ignore/><text x=\"0\" y=\"0\" font-family=\"a\" font-size=\"1\">t</text><pq:ignore_end/>",
         0, "", "", 0},
        {"character data outside text is not kept", "free<circle cx=\"1\" cy=\"1\" r=\"1\"/>more", 1, "", "", 0},
    };
    for (const Case& c : cases) {
        Drawing drawing = Read(Wrap(c.body));
        std::vector<GL_TextToken*> tokens = TokensOf(drawing.get());
        ASSERT_EQ(c.tokens, tokens.size()) << c.name;
        // An empty family marks a case that checks the count alone. It has to leave before the
        // lines below, because the list may be empty or, for the circle, end in a null.
        if (c.family.empty())
            continue;
        GL_TextToken* last = tokens.back();
        ASSERT_NE(nullptr, last) << c.name;
        EXPECT_EQ(c.text, last->GetText()) << c.name;
        EXPECT_EQ(c.family, last->GetFontFamily()) << c.name;
        EXPECT_NEAR(c.size, last->GetFontSize(), 1e-9) << c.name;
    }
}

// A file that breaks off inside a text element keeps the token with what
// was read of its content.
TEST(SvgText, AFileBrokenInsideATextKeepsTheTokenRead)
{
    // Loads directly and not through Read, which would report the expected failure as an error.
    Drawing drawing = EmptiedDrawing();
    const std::string svg = Wrap("<text x=\"3.54\" y=\"7.08\" font-family=\"a\" font-size=\"1\" pq:name=\"n\">\npart");
    // Takes off the six characters of "</svg>" that Wrap appended. The body never closes its text
    // element, so the input now ends in the middle of the content.
    const std::string broken = svg.substr(0, svg.size() - 6); // no closing tags
    SvgLoadResult result = LoadSvgText(broken.data(), broken.size(), drawing.get(), nullptr);
    EXPECT_FALSE(result.ok);
    std::vector<GL_TextToken*> tokens = TokensOf(drawing.get());
    ASSERT_EQ(1u, tokens.size());
    ASSERT_NE(nullptr, tokens[0]);
    // The line break before "part" is gone here too, so it is dropped even when the element is
    // never closed.
    EXPECT_STREQ("part", tokens[0]->GetText());
    EXPECT_STREQ("n", tokens[0]->GetName());
    EXPECT_NEAR(1.0, tokens[0]->GetP1().x, 1e-9);
    EXPECT_NEAR(2.0, tokens[0]->GetP1().y, 1e-9);
}

} // namespace
