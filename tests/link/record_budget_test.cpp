// A paired PC's allowance of records, on a clock given as data; and the
// newest pause state waiting for the GUI thread.
#include "link/pause_mailbox.h"
#include "link/record_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How many of `count` records in a row at `at` fit.
int fitting(RecordBudget& budget, Clock::time_point at, int count) {
    int fit = 0;
    for (int i = 0; i < count; ++i) fit += takeFromRecordBudget(budget, at) ? 1 : 0;
    return fit;
}

}  // namespace

TEST(RecordBudget, ABurstThenTheSteadyRate) {
    RecordBudget budget;
    const Clock::time_point start{std::chrono::seconds(100)};
    const struct {
        std::chrono::milliseconds after;
        int sent;
        int fit;
    } steps[] = {
        {std::chrono::milliseconds(0), 2500, 2000},     // the burst, then nothing
        {std::chrono::milliseconds(1), 10, 2},          // 2 a millisecond
        {std::chrono::milliseconds(501), 5000, 1000},   // half a second: 1,000 more
        {std::chrono::milliseconds(10501), 5000, 2000}, // a long pause fills it, no more
        {std::chrono::milliseconds(10500), 10, 0},      // a clock that steps back gives nothing
    };
    for (const auto& step : steps)
        EXPECT_EQ(fitting(budget, start + step.after, step.sent), step.fit) << step.after.count() << " ms";
}

TEST(PauseMailbox, OneCallWaitsAtMostAndTakesTheNewestState) {
    PauseMailbox mailbox;
    EXPECT_EQ(takePauseState(mailbox), std::nullopt);
    std::vector<bool> queueCalls;
    for (const bool paused : {true, false, true, true, false}) queueCalls.push_back(putPauseState(mailbox, paused));
    EXPECT_EQ(queueCalls, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(takePauseState(mailbox), std::optional<bool>(false));
    EXPECT_EQ(takePauseState(mailbox), std::nullopt);
    EXPECT_TRUE(putPauseState(mailbox, true));
    EXPECT_EQ(takePauseState(mailbox), std::optional<bool>(true));
}
