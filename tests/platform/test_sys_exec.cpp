/*
 * Checks the signal calls, opening of libraries and the linked lists. Signals are bits in a
 * pending set: Signal and SetSignal put them there, Wait takes out those it was asked for, and
 * SetSignal(0, 0) is used to look without changing anything. That state outlives a test, so the
 * fixture clears it before and after each one.
 */
#include "platform/Exec.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Leaves no signal behind for the next test.
class SysExec : public ::testing::Test {
protected:
    void SetUp() override { SetSignal(0, ~0u); }
    void TearDown() override
    {
        SetSignal(0, ~0u);
        RemoveBreakHandler();
        SetWaitLoopHook(nullptr);
        ResetMissingLibraries();
    }
};

TEST_F(SysExec, WaitAnswersTheBreakSignalAfterSigint)
{
    InstallBreakHandler();
    // raise returns only after the handler has run, so the break signal is already pending when
    // Wait is called.
    std::raise(SIGINT);
    const ULONG inputSignal = 1u << 20;
    EXPECT_EQ(Wait(inputSignal | SIGBREAKF_CTRL_C), SIGBREAKF_CTRL_C);
    EXPECT_EQ(SetSignal(0, 0) & SIGBREAKF_CTRL_C, 0u); // taken by Wait
}

TEST_F(SysExec, WaitTakesOnlyTheAwaitedSignals)
{
    // 0x30000 is two bits. Wait takes 0x10000, which both masks share, and leaves 0x20000 pending.
    Signal(FindTask(nullptr), 0x30000);
    EXPECT_EQ(Wait(0x10000 | 0x40000), 0x10000u);
    EXPECT_EQ(SetSignal(0, 0), 0x20000u); // the other one stays pending
    // An empty mask returns 0 at once, although another signal is pending.
    EXPECT_EQ(Wait(0), 0u);
}

// The hook is a plain function pointer without user data, so its counter lives outside the test
// and is reset there.
int loopRounds = 0;
void LoopThatSignalsOnItsThirdRound(ULONG)
{
    if (++loopRounds == 3)
        Signal(FindTask(nullptr), 1u << 21);
}

TEST_F(SysExec, WaitRunsTheGuiLoopUntilASignalArrives)
{
    loopRounds = 0;
    SetWaitLoopHook(&LoopThatSignalsOnItsThirdRound);
    EXPECT_EQ(Wait(1u << 21), 1u << 21);
    EXPECT_EQ(loopRounds, 3);
}

TEST_F(SysExec, SetSignalChangesOnlyTheMaskedBits)
{
    SetSignal(0x0f0000, 0xff0000);
    // The answer is the old set. Only bits 20 and 21 are in the mask, so 0x0f0000 becomes
    // 0x3f0000.
    EXPECT_EQ(SetSignal(0xf00000, 0x300000), 0x0f0000u);
    EXPECT_EQ(SetSignal(0, 0), 0x3f0000u);
}

TEST_F(SysExec, AllocSignalHandsOutFreeUserBits)
{
    // -1 asks for any free bit and is also the answer on failure. The lower 16 bits are not handed
    // out.
    const BYTE a = AllocSignal(-1);
    const BYTE b = AllocSignal(-1);
    ASSERT_GE(a, 16);
    ASSERT_GE(b, 16);
    EXPECT_NE(a, b);
    EXPECT_EQ(AllocSignal(a), -1); // taken
    EXPECT_EQ(AllocSignal(SIGBREAKB_CTRL_C), -1); // the system's
    FreeSignal(a);
    EXPECT_EQ(AllocSignal(a), a);
    FreeSignal(a);
    FreeSignal(b);
}

TEST_F(SysExec, LibrariesOpenUnlessMissingOrTooOld)
{
    Library* graphics = OpenLibrary("graphics.library", 39);
    ASSERT_NE(graphics, nullptr);
    EXPECT_STREQ(graphics->lib_Name, "graphics.library");
    CloseLibrary(graphics);
    EXPECT_NE(OpenLibrary("muimaster.library", 20), nullptr);
    EXPECT_EQ(OpenLibrary("muimaster.library", PLATFORM_LIBRARY_VERSION + 1), nullptr);
    EXPECT_EQ(OpenLibrary("nosuch.library", 0), nullptr);
    EXPECT_EQ(OpenLibrary(nullptr, 0), nullptr);

    // The switch affects later calls too, so it is undone here and again in TearDown.
    SetLibraryMissing("asl.library", true);
    EXPECT_EQ(OpenLibrary("asl.library", 0), nullptr);
    SetLibraryMissing("asl.library", false);
    EXPECT_NE(OpenLibrary("asl.library", 0), nullptr);
}

// Names are compared by content, case and full length. Two separate arrays hold "Alpha", so
// finding the second node needs a search that starts after the first.
TEST(SysLists, FindNameMatchesExactlyInListOrder)
{
    char alpha[] = "Alpha";
    char beta[] = "Beta";
    char alpha2[] = "Alpha";
    Node a{}, b{}, c{};
    a.ln_Name = alpha;
    b.ln_Name = beta;
    c.ln_Name = alpha2;
    List list = MakeEmptyList();
    EXPECT_TRUE(IsListEmpty(&list));
    AddTail(&list, &a);
    AddTail(&list, &b);
    AddTail(&list, &c);
    EXPECT_EQ(FindName(&list, "Alpha"), &a);
    EXPECT_EQ(FindNameAfter(&list, &a, "Alpha"), &c);
    EXPECT_EQ(FindName(&list, "Beta"), &b);
    EXPECT_EQ(FindName(&list, "beta"), nullptr);
    EXPECT_EQ(FindName(&list, "Alph"), nullptr);
    EXPECT_EQ(FindName(&list, nullptr), nullptr);

    Remove(&list, &b);
    EXPECT_EQ(FindName(&list, "Beta"), nullptr);
    EXPECT_EQ(RemHead(&list), &a);
    EXPECT_EQ(RemHead(&list), &c);
    EXPECT_EQ(RemHead(&list), nullptr);
    EXPECT_TRUE(IsListEmpty(&list));

    List zeroed{};  // zeroed memory is an empty list
    // b can join this list because it was removed from the other one above.
    AddTail(&zeroed, &b);
    EXPECT_EQ(FindName(&zeroed, "Beta"), &b);
}

} // namespace
