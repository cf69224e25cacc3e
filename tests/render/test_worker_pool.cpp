// Work split into pieces on the threads the program keeps: every piece runs
// once, failures come back to the caller, and pieces that split their own
// work into pieces (more than there are workers) end instead of waiting on
// each other for ever.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "render/RenderBands.h"

TEST(WorkerPool, EveryPieceRunsOnceAndTheCallerDoesTheFirst)
{
    for (int32_t count : {1, 2, 7, 64, 500}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        const std::thread::id caller = std::this_thread::get_id();
        std::thread::id first;
        RunOnThreads(count, [&](int32_t index) {
            if (index == 0)
                first = std::this_thread::get_id();
            ++runs[size_t(index)];
        });
        EXPECT_EQ(first, caller) << count;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(runs[size_t(i)].load(), 1) << "piece " << i << " of " << count;
    }
}

TEST(WorkerPool, AFailureIsThrownAgainAfterEveryPieceEnded)
{
    std::atomic<int> ended{0};
    EXPECT_THROW(RunOnThreads(40,
                              [&](int32_t index) {
                                  ++ended;
                                  if (index == 17)
                                      throw std::runtime_error("piece 17");
                              }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), 40);
}

TEST(WorkerPool, PiecesThatSplitTheirOwnWorkEnd)
{
    std::atomic<int> leaves{0};
    RunOnThreads(32, [&](int32_t) {
        RunOnThreads(32, [&](int32_t) { RunOnThreads(4, [&](int32_t) { ++leaves; }); });
    });
    EXPECT_EQ(leaves.load(), 32 * 32 * 4);
}
