/*
 * Checks the text classes through their public calls, from single tokens up to the containers that
 * hold them. The token tests pin down how the character buffer grows, fills and is copied, and
 * which indices an insert or delete accepts. The container tests show how a call on the parent
 * reaches its children: GL_Text passes moves, inserts and saves on to its tokens, while an insert
 * on GL_TextLine merely names the last child. Tests share no objects, but within the buffer tests
 * each step starts from the text and capacity left by the one before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/BaseSaver.h"
#include "model/GL_Text.h"
#include "model/GL_TextLine.h"
#include "model/GL_TextToken.h"
#include "render/RenderBuffer.h"
#include "shape_test_support.h"

using shape_test::CatchAt;

namespace {

// Keeps the tokens handed to it, in order.
class TextRecorder : public BaseSaver {
public:
    int32_t SaveText(GL_TextToken* token) override
    {
        saved.push_back(token);
        return 1;
    }
    std::vector<GL_TextToken*> saved;
};

// Sets the index alone; the element keeps its default, so a token is addressed purely by character
// index.
TextPosition At(int32_t index)
{
    TextPosition p;
    p.index = index;
    return p;
}

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

TEST(TextToken, StartsAsTheDefaultToken)
{
    GL_TextToken token;
    EXPECT_STREQ("hallo", token.GetText());
    EXPECT_STREQ("verdana", token.GetFontFamily());
    EXPECT_DOUBLE_EQ(8.0, token.GetFontSize());
    EXPECT_EQ(101, token.GetCapacity());
    EXPECT_EQ(-1, token.GetCursor());
    EXPECT_DOUBLE_EQ(30.0, token.GetP1().x);
    EXPECT_DOUBLE_EQ(30.0, token.GetP1().y);
    EXPECT_DOUBLE_EQ(30.0, token.GetP2().x);
    EXPECT_DOUBLE_EQ(50.0, token.GetP2().y);
    // The type is asked for through both bases, since a caller may hold the token as either one.
    EXPECT_EQ(OBJTYPE_TEXTTOKEN, static_cast<GL_Object&>(token).GetType());
    EXPECT_EQ(OBJTYPE_TEXTTOKEN, static_cast<GL_TextElement&>(token).GetType());
}

// A text longer than the one held gets a new buffer of whole hundreds (which
// may be smaller than the old one); a text no longer keeps the buffer.
TEST(TextToken, SetTextGrowsTheBufferInHundreds)
{
    struct Step {
        size_t length;
        int32_t capacity;
    };
    // The order matters, as all steps run on one token. A new buffer has (length / 100 + 1) * 100
    // + 1 bytes: 200 gives 301. Then 199 is no longer than the text held and keeps the 301, while
    // 99 after the empty text is longer and brings the size down to 101.
    const Step steps[] = {
        {150, 201}, {3, 201}, {200, 301}, {199, 301}, {201, 301}, {0, 301}, {99, 101}, {100, 201},
    };
    GL_TextToken token;
    for (const Step& s : steps) {
        const std::string text = Repeat('a', s.length);
        EXPECT_EQ(&token, token.SetText(text.c_str()));
        EXPECT_EQ(text, token.GetText()) << "length " << s.length;
        EXPECT_EQ(s.capacity, token.GetCapacity()) << "length " << s.length;
    }
    token.SetText(nullptr);
    EXPECT_STREQ("", token.GetText());
}

TEST(TextToken, InsertAndDeleteFollowTheIndexRules)
{
    struct Case {
        const char* name;
        bool insert;
        int32_t index;
        const char* expected;
    };
    const Case cases[] = {
        {"insert before the third letter", true, 2, "haxllo"},
        {"insert at the front", true, 0, "xhallo"},
        {"insert at the end", true, 5, "hallox"},
        {"insert beyond the end appends", true, 9, "hallox"},
        {"insert at a negative index appends", true, -1, "hallox"},
        {"delete the first letter", false, 0, "allo"},
        {"delete the last letter", false, 4, "hall"},
        {"delete at the end removes nothing", false, 5, "hallo"},
        {"delete at a negative index removes nothing", false, -1, "hallo"},
    };
    // Each case gets a fresh "hallo", so no edit builds on another. An index out of range is
    // treated differently by the two calls: an insert appends, a delete does nothing.
    for (const Case& c : cases) {
        GL_TextToken token;
        const TextPosition at = At(c.index);
        const TextPosition answer = c.insert ? token.InsertChar('x', &at) : token.DeleteChar(&at);
        EXPECT_STREQ(c.expected, token.GetText()) << c.name;
        EXPECT_EQ(nullptr, answer.element) << c.name;
        EXPECT_EQ(0, answer.index) << c.name;
    }
}

// A buffer of 101 bytes holds 99 characters; further keys are ignored and
// nothing is written past the buffer (the sanitizer build watches that).
TEST(TextToken, AFullBufferIgnoresFurtherCharacters)
{
    GL_TextToken token;
    const TextPosition end = At(1000);
    // The token starts with the five letters of "hallo", so 94 of these keys fit and the other 106
    // are dropped. Inserting never enlarges the buffer; SetText is what does that.
    for (int i = 0; i < 200; ++i)
        token.InsertChar('y', &end);
    EXPECT_EQ(99u, std::strlen(token.GetText()));
    EXPECT_EQ(101, token.GetCapacity());

    // These 99 letters are no longer than the text already held, so the buffer stays at 101 bytes
    // and is full again. Inserting at the front must then be refused as a whole and not push the
    // last letter out.
    const std::string full = Repeat('z', 99);
    token.SetText(full.c_str());
    const TextPosition front = At(0);
    token.InsertChar('x', &front);
    EXPECT_EQ(full, token.GetText());
}

TEST(TextToken, FamilyIsCutToItsBufferAtACharacterBoundary)
{
    GL_TextToken token;
    token.SetFontFamily(Repeat('f', 500).c_str());
    EXPECT_EQ(Repeat('f', 99), token.GetFontFamily());

    // 98 letters and a two-byte character do not fit 99 bytes: the whole
    // character goes.
    token.SetFontFamily((Repeat('f', 98) + "\xc3\xa9" + "g").c_str());
    EXPECT_EQ(Repeat('f', 98), token.GetFontFamily());

    token.SetFontFamily(nullptr);
    EXPECT_STREQ("", token.GetFontFamily());
}

TEST(TextToken, ClonesAndCopiesHaveBuffersOfTheirOwn)
{
    GL_TextToken source;
    source.SetText(Repeat('s', 150).c_str());
    source.SetFontFamily("serif");
    source.SetFontSize(12.5);
    source.SetCursor(3);
    source.SetP1(5.0, 6.0);

    std::unique_ptr<GL_Object> clone(source.Clone());
    auto* cloned = dynamic_cast<GL_TextToken*>(clone.get());
    ASSERT_NE(nullptr, cloned);

    // It still has its first 101 bytes while the source holds 150 letters, so CopyTo has to give
    // it a larger buffer before the text fits.
    GL_TextToken copied; // a smaller buffer than the source's
    source.CopyTo(&copied);

    for (GL_TextToken* t : {cloned, &copied}) {
        // Compares the pointers, not the letters: equal addresses would mean a shared buffer.
        EXPECT_NE(source.GetText(), t->GetText());
        EXPECT_STREQ(source.GetText(), t->GetText());
        EXPECT_EQ(201, t->GetCapacity());
        EXPECT_STREQ("serif", t->GetFontFamily());
        EXPECT_DOUBLE_EQ(12.5, t->GetFontSize());
        EXPECT_EQ(3, t->GetCursor());
        EXPECT_DOUBLE_EQ(5.0, t->GetP1().x);
    }
    // Seven letters are fewer than the 150 held, so the source writes into the buffer it already
    // has. A clone or copy sharing that buffer would change along with it.
    source.SetText("changed");
    EXPECT_EQ(Repeat('s', 150), cloned->GetText());
    EXPECT_EQ(Repeat('s', 150), copied.GetText());

    // A destination of another class is left alone.
    GL_Object other;
    source.CopyTo(&other);
    EXPECT_DOUBLE_EQ(0.0, other.GetP1().x);
}

TEST(TextToken, DrawingMakesTheLineBlackAndDrawsNothing)
{
    RenderBuffer rb(40, 40);
    // Runs once without and once with the cursor flag and a cursor position, so that showing a
    // cursor adds no drawing either.
    for (bool withCursor : {false, true}) {
        GL_TextToken token;
        LineStyle red;
        red.color = 0x80ff0000u;
        token.SetStyle(red);
        if (withCursor) {
            token.SetFlags(OBJFLAG_TEXTCURSOR);
            token.SetCursor(2);
        }
        const DirtyRect before = rb.GetDirtyRect();
        token.DrawContent(&rb);
        EXPECT_EQ(0xff000000u, token.GetStyle().color);
        const DirtyRect after = rb.GetDirtyRect();
        EXPECT_EQ(before.x1, after.x1);
        EXPECT_EQ(before.x2, after.x2);
        EXPECT_EQ(0u, rb.GetPath().total_vertices());
    }
}

TEST(TextToken, TurningChangesNothing)
{
    GL_TextToken token;
    GL_TextLine line;
    token.Rotate(1.0);
    line.Rotate(1.0);
    EXPECT_DOUBLE_EQ(30.0, token.GetP1().x);
    EXPECT_DOUBLE_EQ(50.0, token.GetP2().y);
    EXPECT_DOUBLE_EQ(0.0, line.GetP1().x);
}

TEST(Text, StartsWithOneTokenAtItsCorner)
{
    GL_Text text;
    ASSERT_EQ(1u, text.Count());
    GL_TextToken* token = text.LastToken();
    ASSERT_NE(nullptr, token);
    EXPECT_EQ(&text, token->GetParent());
    EXPECT_STREQ("hallo", token->GetText());
    EXPECT_DOUBLE_EQ(text.GetP1().x, token->GetP1().x);
    EXPECT_DOUBLE_EQ(text.GetP1().y, token->GetP1().y);
    EXPECT_EQ(OBJKIND_LIST, text.GetKind());
    EXPECT_EQ(OBJTYPE_NONE, static_cast<GL_Object&>(text).GetType());
    EXPECT_EQ(nullptr, text.GetText());
}

TEST(Text, SetP1MovesEveryTokenButMovingTheCentreDoesNot)
{
    GL_Text text;
    auto* second = new GL_TextToken();
    text.Add(second);
    text.SetP1(12.0, 34.0);
    for (GL_Object* token : text.GetChildren()) {
        EXPECT_DOUBLE_EQ(12.0, token->GetP1().x);
        EXPECT_DOUBLE_EQ(34.0, token->GetP1().y);
    }
    // Moving the centre, unlike SetP1, is not handed on, so the token keeps the corner it was
    // given above.
    text.MoveCentreTo(100.0, 100.0);
    EXPECT_DOUBLE_EQ(12.0, second->GetP1().x);
}

TEST(Text, FindPositionNamesTheLastTokenAndInsertReachesEveryToken)
{
    GL_Text text;
    auto* second = new GL_TextToken();
    second->SetText("abc");
    text.Add(second);

    // The answer takes its index from the second argument and its element from the last token; the
    // 7 shows up nowhere in it.
    const TextPosition found = text.FindPosition(7, 2);
    EXPECT_EQ(static_cast<GL_TextElement*>(second), found.element);
    EXPECT_EQ(2, found.index);

    // The position names the second token, yet the first one gets the letter too: GL_Text uses the
    // index for all its tokens and does not pick one by element.
    const TextPosition answer = text.InsertChar('x', &found);
    EXPECT_EQ(nullptr, answer.element);
    auto* first = dynamic_cast<GL_TextToken*>(text.GetChildren().front());
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("haxllo", first->GetText());
    EXPECT_STREQ("abxc", second->GetText());
}

TEST(Text, SavesEachTokenAndOffersNoCandidates)
{
    GL_Text text;
    auto* second = new GL_TextToken();
    text.Add(second);
    TextRecorder recorder;
    text.Save(&recorder);
    ASSERT_EQ(2u, recorder.saved.size());
    EXPECT_EQ(second, recorder.saved[1]);

    // The pointer is put exactly on the token's default corners, (30, 30) and (30, 50), where any
    // candidate would be at distance 0. An empty list therefore cannot be a matter of reach.
    text.SetP1(30.0, 30.0);
    EXPECT_TRUE(CatchAt(text, 30.0, 30.0).empty());
    EXPECT_TRUE(CatchAt(*second, 30.0, 30.0).empty());
    EXPECT_TRUE(CatchAt(*second, 30.0, 50.0).empty());
}

TEST(TextElementList, InsertNamesTheLastChildAndChangesNothing)
{
    GL_TextLine line;
    // With no child there is nothing to name, so the element is null. With one, the answer names
    // it at index 0 and not at the 3 asked for.
    TextPosition at = At(3);
    EXPECT_EQ(nullptr, line.InsertChar('x', &at).element);

    auto* token = new GL_TextToken();
    line.Add(token);
    const TextPosition answer = line.InsertChar('x', &at);
    EXPECT_EQ(static_cast<GL_TextElement*>(token), answer.element);
    EXPECT_EQ(0, answer.index);
    EXPECT_STREQ("hallo", token->GetText());
    EXPECT_EQ(nullptr, line.GetPosition().element);
    EXPECT_EQ(OBJTYPE_TEXTLINE, static_cast<GL_Object&>(line).GetType());
    EXPECT_EQ(OBJTYPE_TEXTLINE, static_cast<GL_TextElement&>(line).GetType());
    // The token is taken out before it is deleted, so the line is not left with a pointer to a
    // dead object when it goes out of scope.
    line.RemoveAll();
    delete token;
}

// Every text class is shown as "Unknown type".
TEST(TextTypeNames, TextTypesUseTheUnknownTypeText)
{
    GL_Text text;
    GL_TextLine line;
    GL_TextToken token;
    EXPECT_EQ(15, text.GetTypeCatalogId());
    EXPECT_EQ(15, line.GetTypeCatalogId());
    EXPECT_EQ(15, token.GetTypeCatalogId());
}

} // namespace
