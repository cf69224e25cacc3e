/*
 * Drives one text tool with made-up clicks, keys and timer ticks and checks the flags, object and
 * text that come back. The typing tests keep one order: activate, click to place a text, then send
 * keys or ticks to it. The fixture collects the texts the clicks create and deletes them after
 * each test. The last test feeds the editor directly, with no tool in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GL_Text.h"
#include "model/GL_TextToken.h"
#include "platform/Keymap.h"
#include "tools/AlignTool.h"
#include "tools/OptionBar.h"
#include "tools/TextTool.h"
#include "ToolTestSupport.h"

using namespace tooltest;

namespace {

// A key press with only class, code and qualifier set; the message stays at its default unless a
// test attaches one.
ToolEvent Key(uint32_t code, uint32_t qualifier = 0)
{
    ToolEvent e;
    e.eventClass = IDCMP_RAWKEY;
    e.code = code;
    e.qualifier = qualifier;
    return e;
}

// A release is the same raw key code with the up-prefix bit set, so it travels through the same
// event class as a press.
ToolEvent Release(uint32_t code)
{
    return Key(code | IECODE_UP_PREFIX);
}

ToolEvent Tick()
{
    ToolEvent e;
    e.eventClass = IDCMP_INTUITICKS;
    return e;
}

class TextToolTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureToolClasses(); }

    // The texts belong to the fixture, not to a drawing, so each must be in the list exactly once.
    void TearDown() override
    {
        for (GL_Object* o : placed)
            delete o;
    }

    // The event is taken by value, so temporaries can be passed and the tool gets an address that
    // is valid during the call.
    ToolResult Send(ToolEvent e) { return tool.HandleInput(&e, &nothing); }

    // A click places a text; the test stands in for the drawing it goes to.
    GL_Text* Place(double x, double y)
    {
        // Call this only while the tool is placing. During typing a click comes back with the text
        // already being edited, which would enter the list a second time and be deleted twice.
        ToolResult result = Send(Click(x, y));
        auto* text = dynamic_cast<GL_Text*>(result.object());
        if (text)
            placed.push_back(text);
        return text;
    }

    GL_TextToken* Token(GL_Text* text) { return text->LastToken(); }

    TextTool tool;
    SnapCandidate nothing;
    std::vector<GL_Object*> placed;
};

TEST_F(TextToolTest, ActivationShowsItsOwnBarAndWaitsForAClick)
{
    ToolResult activated = tool.Activate(nullptr);
    EXPECT_EQ(TOOLRES_SNAPMASK, activated.flags);
    EXPECT_EQ(16u, activated.kindMask());
    EXPECT_EQ(TextTool::STATE_PLACING, tool.GetState());
    EXPECT_EQ(nullptr, tool.BuildContextMenu());

    OptionBar& bar = TextTool::Options();
    EXPECT_NE(&AlignTool::Options(), &bar);
    ASSERT_NE(nullptr, bar.Bar());
    // Button 6 exists and 7 does not, which fixes the bar's length at six; group 1 starts with its
    // first button selected.
    EXPECT_NE(nullptr, bar.Button(6));
    EXPECT_EQ(nullptr, bar.Button(7));
    EXPECT_EQ(1, bar.SelectedIn(1));

    // The bar's choices change nothing.
    tool.OptionChanged(3);
    tool.MenuChoice(nullptr);
    EXPECT_EQ(TextTool::STATE_PLACING, tool.GetState());

    // Only a click places a text.
    for (ToolEvent e : {MoveTo(1, 1), Key(RAWKEY_A), Tick(), Event(IDCMP_MOUSEBUTTONS, SELECTUP, 1, 1)})
        EXPECT_TRUE(Send(e).IsEmpty());
}

TEST_F(TextToolTest, AClickPlacesATextAtThePointerAndBindsTheEditor)
{
    tool.Activate(nullptr);
    ToolResult result = Send(Click(12.5, 40.0));
    auto* text = dynamic_cast<GL_Text*>(result.object());
    ASSERT_NE(nullptr, text);
    // Handed to the fixture before the remaining checks: a failing ASSERT leaves the test at once,
    // and TearDown still frees the text.
    placed.push_back(text);
    EXPECT_EQ(TOOLRES_CREATED | TOOLRES_REDRAW, result.flags);
    EXPECT_EQ(text, tool.GetObject());
    EXPECT_TRUE(text->TestFlags(OBJFLAG_BUILDING));
    EXPECT_TRUE(text->TestFlags(OBJFLAG_TEXTCURSOR));
    EXPECT_EQ(TextTool::STATE_TYPING, tool.GetState());

    GL_TextToken* token = Token(text);
    ASSERT_NE(nullptr, token);
    EXPECT_STREQ("hallo", token->GetText());
    EXPECT_DOUBLE_EQ(12.5, token->GetP1().x);
    EXPECT_DOUBLE_EQ(40.0, token->GetP1().y);
    EXPECT_EQ(text, tool.Editor().GetText());
    // Column 1 of the starting text "hallo" lies between the h and the a; the expected results of
    // the typing tests all count from there.
    EXPECT_EQ(1, tool.Editor().GetColumn());
    EXPECT_EQ(1, tool.Editor().GetLine());

    // The first event marks the token that holds the cursor.
    EXPECT_EQ(0u, Send(MoveTo(0, 0)).flags);
    EXPECT_TRUE(token->TestFlags(OBJFLAG_TEXTCURSOR));
}

// Every sequence starts on a new text "hallo" with the cursor after the h.
TEST_F(TextToolTest, KeysEditTheTextAtTheCursor)
{
    // The flags tell whether the tool reports a change, not whether the characters differ: return
    // reports one and leaves "hallo" as it is.
    struct Step {
        ToolEvent event;
        uint32_t flags; // of the result
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* text;
        int32_t column;
    };
    const uint32_t changed = TOOLRES_CHANGED;
    // Backspace and delete edit on release; their presses count as control characters, which
    // report a change but insert nothing. Past the end no gap is filled: five steps right lead
    // from column 1 to 6, one beyond the five letters, and the q still lands directly behind them,
    // giving "halloq" and column 7.
    const Case cases[] = {
        {"a letter goes in after the cursor", {{Key(RAWKEY_X), changed}}, "hxallo", 2},
        {"a shifted letter", {{Key(RAWKEY_A, IEQUALIFIER_LSHIFT), changed}}, "hAallo", 2},
        {"space and punctuation", {{Key(RAWKEY_SPACE), changed}, {Key(RAWKEY_COMMA), changed}}, "h ,allo", 3},
        {"cursor left, then a letter", {{Key(RAWKEY_LEFT), changed}, {Key(RAWKEY_Z), changed}}, "zhallo", 1},
        {"cursor left stops at column 0", {{Key(RAWKEY_LEFT), changed}, {Key(RAWKEY_LEFT), 0}}, "hallo", 0},
        {"backspace removes the character before the cursor", {{Release(RAWKEY_BACKSPACE), changed}}, "allo", 0},
        {"backspace at column 0 changes nothing",
         {{Release(RAWKEY_BACKSPACE), changed}, {Release(RAWKEY_BACKSPACE), 0}}, "allo", 0},
        {"delete removes the character at the cursor", {{Release(RAWKEY_DELETE), changed}}, "hllo", 1},
        {"cursor right may pass the end and typing there appends",
         {{Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_RIGHT), changed},
          {Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_Q), changed}},
         "halloq", 7},
        {"delete at the end removes nothing",
         {{Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_RIGHT), changed}, {Key(RAWKEY_RIGHT), changed},
          {Key(RAWKEY_RIGHT), changed}, {Release(RAWKEY_DELETE), changed}},
         "hallo", 5},
        {"return is not inserted", {{Key(RAWKEY_RETURN), changed}, {Key(RAWKEY_KP_ENTER), changed}}, "hallo", 1},
        {"other control characters are not inserted",
         {{Key(RAWKEY_TAB), changed}, {Key(RAWKEY_ESCAPE), changed}, {Key(RAWKEY_BACKSPACE), changed},
          {Key(RAWKEY_DELETE), changed}, {Key(RAWKEY_C, IEQUALIFIER_CONTROL), changed}},
         "hallo", 1},
        {"releases, cursor up and function keys do nothing",
         {{Release(RAWKEY_X), 0}, {Key(RAWKEY_UP), 0}, {Key(RAWKEY_F1), 0}, {Release(RAWKEY_RIGHT), 0}},
         "hallo", 1},
        {"mouse events do nothing", {{Click(1, 1), 0}, {MoveTo(2, 2), 0}}, "hallo", 1},
    };
    for (const Case& c : cases) {
        // Ends the editing left over from the previous case, so that the click below places a new
        // text instead of being ignored.
        tool.Activate(nullptr);
        GL_Text* text = Place(1.0, 1.0);
        ASSERT_NE(nullptr, text) << c.name;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            ToolEvent e = c.steps[i].event;
            ToolResult result = Send(e);
            EXPECT_EQ(c.steps[i].flags, result.flags) << c.name << ", step " << i;
            // The edited text comes back with every result, even one whose flags are 0.
            EXPECT_EQ(text, result.object()) << c.name << ", step " << i;
        }
        EXPECT_STREQ(c.text, Token(text)->GetText()) << c.name;
        EXPECT_EQ(c.column, tool.Editor().GetColumn()) << c.name;
    }
}

// The key's previous-keys pointer reaches the keymap untouched.
TEST_F(TextToolTest, KeysCarryTheirMessage)
{
    tool.Activate(nullptr);
    GL_Text* text = Place(0, 0);
    // Zeroed, so the fields not set here are null or 0. The event only points to it, so it must
    // outlive the Send below.
    IntuiMessage message{};
    message.Class = IDCMP_RAWKEY;
    message.Code = RAWKEY_K;
    ToolEvent e = Key(RAWKEY_K);
    e.message = &message;
    EXPECT_EQ(TOOLRES_CHANGED, Send(e).flags);
    EXPECT_STREQ("hkallo", Token(text)->GetText());
}

// A full token takes no more characters, while the cursor still moves on.
TEST_F(TextToolTest, AFullTokenTakesNoMoreCharacters)
{
    tool.Activate(nullptr);
    GL_Text* text = Place(0, 0);
    // "hallo" has 5 characters, so 94 of the 150 fit before the token holds 99. The other 56 are
    // dropped but still report a change, and the column goes from 1 to 151.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(TOOLRES_CHANGED, Send(Key(RAWKEY_M)).flags);
    EXPECT_EQ(99u, std::string(Token(text)->GetText()).size());
    EXPECT_EQ(151, tool.Editor().GetColumn());
}

TEST_F(TextToolTest, TheCursorBlinksOnTicks)
{
    tool.Activate(nullptr);
    GL_Text* text = Place(0, 0);
    // Moves off the starting column, so the check below shows that the blink follows the cursor
    // and not a fixed place.
    Send(Key(RAWKEY_RIGHT)); // column 2
    GL_TextToken* token = Token(text);
    for (int tick = 1; tick <= 25; ++tick) {
        // The blink has a period of ten ticks: the cursor appears at ticks 5, 15 and 25 and goes
        // at 10 and 20. Only those ticks report a change; the ones between return 0.
        const int phase = tick % 10;
        const bool shows = phase == 5;
        const bool hides = phase == 0;
        ToolResult result = Send(Tick());
        EXPECT_EQ(shows || hides ? TOOLRES_CHANGED : 0u, result.flags) << "tick " << tick;
        // A token cursor of -1 means that none is shown.
        const int32_t expected = phase >= 5 ? 2 : -1;
        EXPECT_EQ(expected, token->GetCursor()) << "tick " << tick;
    }
}

// Activating the tool again, or breaking it off, ends the editing: the text
// stays as typed, still marked as built, and the cursor goes.
TEST_F(TextToolTest, ActivationAndBreakEndTheEditing)
{
    // Both rounds use the same tool. The second begins while the first round's later text is still
    // being typed into, and its activation ends that.
    for (bool byBreak : {false, true}) {
        tool.Activate(nullptr);
        GL_Text* text = Place(5, 5);
        Send(Key(RAWKEY_O));
        // Five ticks make the cursor visible, without which the later check for -1 would prove
        // nothing. The second round needs the same five, so the blink count has to start afresh
        // with a new text.
        for (int i = 0; i < 5; ++i)
            Send(Tick());
        GL_TextToken* token = Token(text);
        ASSERT_EQ(2, token->GetCursor());

        ToolResult ended = byBreak ? tool.Break(nullptr) : tool.Activate(nullptr);
        // Both ways end the editing alike; only activation also answers with a snap mask.
        EXPECT_EQ(byBreak ? 0u : uint32_t(TOOLRES_SNAPMASK), ended.flags);
        EXPECT_EQ(TextTool::STATE_PLACING, tool.GetState());
        EXPECT_EQ(nullptr, tool.Editor().GetText());
        EXPECT_FALSE(token->TestFlags(OBJFLAG_TEXTCURSOR));
        EXPECT_FALSE(text->TestFlags(OBJFLAG_TEXTCURSOR));
        EXPECT_EQ(-1, token->GetCursor());
        EXPECT_TRUE(text->TestFlags(OBJFLAG_BUILDING));
        EXPECT_STREQ("hoallo", token->GetText());

        // Keys reach no text any more; the next click places a new one.
        EXPECT_TRUE(Send(Key(RAWKEY_X)).IsEmpty());
        EXPECT_STREQ("hoallo", token->GetText());
        GL_Text* next = Place(9, 9);
        ASSERT_NE(nullptr, next);
        // The first text is still alive in the fixture's list, so its address cannot have been
        // reused and comparing pointers is enough.
        EXPECT_NE(text, next);
        Send(Key(RAWKEY_X));
        EXPECT_STREQ("hoallo", token->GetText());
        EXPECT_STREQ("hxallo", Token(next)->GetText());
    }
}

// The editor also works on its own: without a text it does nothing, and a
// text whose last child is no token offers it nothing to type into.
TEST_F(TextToolTest, TheEditorNeedsATextWithAToken)
{
    TextEditTool editor;
    ToolEvent key = Key(RAWKEY_X);
    // No object has been set yet, so a key must be turned away without a text to look at.
    EXPECT_EQ(0u, editor.Input(&key, &nothing, nullptr));

    GL_Text text;
    GL_Object stranger;
    text.Add(&stranger);
    editor.SetObject(&text);
    EXPECT_EQ(0u, editor.Input(&key, &nothing, &text));
    ToolEvent tick = Tick();
    EXPECT_EQ(0u, editor.Input(&tick, &nothing, &text));
    // The stranger is declared after the text and so destroyed before it; taking it out keeps the
    // text from holding a pointer to a dead child.
    text.Remove(&stranger);

    // The editor was bound to a real text before, so this also shows that an object of another
    // kind clears the old binding.
    GL_Object notAText;
    editor.SetObject(&notAText);
    EXPECT_EQ(nullptr, editor.GetText());
    EXPECT_EQ(0u, editor.Input(&key, &nothing, &notAText));
}

} // namespace
