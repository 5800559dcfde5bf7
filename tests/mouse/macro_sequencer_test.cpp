// The repeated assist: its records, its waits and when each press is queued
// relative to them, several sequences at once, and the fallback when no thread
// can be started.
#include "mouse/macro_sequencer.h"
#include "mouse_test_support.h"

#include <condition_variable>
#include <mutex>
#include <new>
#include <utility>
#include <system_error>
#include <thread>

using namespace mousetest;

namespace {

class MacroSequence : public MouseTest {};

const Records leftSequence = keyTap(VK_F12, 400) + keyTap(VK_F12, 0) + keyTap(VK_F12, 0);
// Seven presses, fourteen records: only the first F12 carries 400 and only
// the first F11 -1.
const Records rightSequence = keyTap(VK_F12, 400) + keyTap(VK_F11, -1) + keyTap(VK_F12, 0) + keyTap(VK_F11, 0) +
                              keyTap(VK_F12, 0) + keyTap(VK_F11, 0) + keyTap(VK_F10, 0);

TEST_F(MacroSequence, RecordsAndWaits) {
    struct Case {
        bool interact, confirm;
        std::vector<int> rand;
        Records records;
        std::string waits;
    };
    const Case cases[] = {
        {false, false, {27, 33}, leftSequence,
         "t=0 sleep 550\nt=550 sleep 7\nt=557 sleep 250\nt=807 sleep 13\n"},
        {false, true, {0, 19}, leftSequence + keyTap(VK_F10, 0),
         "t=0 sleep 550\nt=550 sleep 0\nt=550 sleep 250\nt=800 sleep 19\n"},
        {true, false, {27, 15, 39, 104},
         keyTap(VK_F12, 400) + keyTap(VK_F11, -1) + keyTap(VK_F12, 0) + keyTap(VK_F11, 0) + keyTap(VK_F12, 0) +
             keyTap(VK_F11, 0),
         "t=0 sleep 550\nt=550 sleep 7\nt=557 sleep 1\nt=558 sleep 5\n"
         "t=563 sleep 250\nt=813 sleep 19\nt=832 sleep 100\nt=932 sleep 4\n"},
        {true, true, {27, 15, 39, 104}, rightSequence,
         "t=0 sleep 550\nt=550 sleep 7\nt=557 sleep 1\nt=558 sleep 5\n"
         "t=563 sleep 250\nt=813 sleep 19\nt=832 sleep 100\nt=932 sleep 4\n"},
    };
    for (const auto& c : cases) {
        restart();
        sim::scriptRand(c.rand);
        MacroSequencer(c.interact, c.confirm);
        EXPECT_EQ(takeQueued(), c.records) << "interact " << c.interact << " confirm " << c.confirm;
        EXPECT_EQ(sim::traceText(), c.waits) << "interact " << c.interact << " confirm " << c.confirm;
    }
}

// When each press is queued on the simulated clock: the waits come between
// the presses exactly as the sequence says.
struct TimedPress {
    std::uint64_t at;
    std::uint32_t key;
    std::int32_t delayMs;
    friend bool operator==(const TimedPress&, const TimedPress&) = default;
};
void PrintTo(const TimedPress& p, std::ostream* out) {
    *out << "t=" << p.at << " key 0x" << std::hex << p.key << std::dec << " delay " << p.delayMs;
}
std::vector<TimedPress> timeline;
void tapOnTimeline(std::uint32_t key, std::int32_t delayMs) { timeline.push_back({sim::now(), key, delayMs}); }

TEST_F(MacroSequence, PressesBetweenTheWaits) {
    struct Case {
        bool interact, confirm;
        std::vector<TimedPress> presses;
    };
    const Case cases[] = {
        {false, false, {{0, VK_F12, 400}, {557, VK_F12, 0}, {826, VK_F12, 0}}},
        {true, true,
         {{0, VK_F12, 400},
          {0, VK_F11, -1},
          {557, VK_F12, 0},
          {563, VK_F11, 0},
          {832, VK_F12, 0},
          {936, VK_F11, 0},
          {936, VK_F10, 0}}},
    };
    for (const auto& c : cases) {
        restart();
        timeline.clear();
        sim::scriptRand(c.interact ? std::vector<int>{27, 15, 39, 104} : std::vector<int>{27, 39});
        MacroSequencer(c.interact, c.confirm, tapOnTimeline);
        EXPECT_EQ(timeline, c.presses) << "interact " << c.interact;
        EXPECT_EQ(takeQueued(), Records{}) << "every press went through the tap";
    }
}

// Two sequences at once, made to take turns press by press: neither waits for
// the other to finish, and the queue holds their presses interleaved.
struct Turns {
    std::mutex mutex;
    std::condition_variable changed;
    int turn = 0;
    bool finished[2] = {false, false};
    bool stuck = false;
} turns;
thread_local int sequencerId = 0;

void tapInTurn(std::uint32_t key, std::int32_t delayMs) {
    std::unique_lock lock(turns.mutex);
    const int other = 1 - sequencerId;
    if (!turns.changed.wait_for(lock, std::chrono::seconds(10),
                                [other] { return turns.turn == sequencerId || turns.finished[other]; }))
        turns.stuck = true;
    pushKeyTap(key, delayMs);
    turns.turn = other;
    turns.changed.notify_all();
}

void runInTurn(int id, bool interact, bool confirm) {
    sequencerId = id;
    MacroSequencer(interact, confirm, tapInTurn);
    std::lock_guard lock(turns.mutex);
    turns.finished[id] = true;
    turns.changed.notify_all();
}

TEST_F(MacroSequence, TwoSequencesInterleaveInTheQueue) {
    turns.turn = 0;
    turns.finished[0] = turns.finished[1] = false;
    turns.stuck = false;
    std::thread left(runInTurn, 0, false, false);
    std::thread right(runInTurn, 1, true, true);
    left.join();
    right.join();
    EXPECT_FALSE(turns.stuck) << "one sequence waited for the other to finish";
    const Records expected = keyTap(VK_F12, 400) + keyTap(VK_F12, 400) +  // left 1, right 1
                             keyTap(VK_F12, 0) + keyTap(VK_F11, -1) +     // left 2, right 2
                             keyTap(VK_F12, 0) + keyTap(VK_F12, 0) +      // left 3, right 3
                             keyTap(VK_F11, 0) + keyTap(VK_F12, 0) + keyTap(VK_F11, 0) + keyTap(VK_F10, 0);
    EXPECT_EQ(takeQueued(), expected);
}

TEST_F(MacroSequence, StartingRunsTheSequenceOnADetachedThread) {
    startMacroSequencer(true, true);
    EXPECT_EQ(takeFromDetachedSequences(rightSequence.size()), rightSequence);
    EXPECT_EQ(macroSequencersRunning(), 0);
}

bool failToStartAThread(bool, bool) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
bool runOutOfMemory(bool, bool) { throw std::bad_alloc(); }
bool throwSomethingElse(bool, bool) { throw 42; }
bool startNothing(bool, bool) { return false; }

TEST_F(MacroSequence, WithoutAThreadTheClickSendsItsSinglePresses) {
    struct Case {
        bool interact, confirm;
        Records records;
    };
    const Case cases[] = {
        {false, false, keyTap(VK_F12, 500)},
        {true, false, keyTap(VK_F12, 500) + keyTap(VK_F11, -1)},
        {false, true, keyTap(VK_F12, 500) + keyTap(VK_F10, 0)},
        {true, true, keyTap(VK_F12, 500) + keyTap(VK_F11, -1) + keyTap(VK_F10, 0)},
    };
    const std::pair<const char*, MacroLauncher> launchers[] = {
        {"system error", failToStartAThread},
        {"out of memory", runOutOfMemory},
        {"not a standard exception", throwSomethingElse},
        {"nothing started", startNothing},
    };
    for (const auto& [what, launch] : launchers)
        for (const auto& c : cases) {
            startMacroSequencerVia(launch, c.interact, c.confirm);
            EXPECT_EQ(takeQueued(), c.records) << what << ", interact " << c.interact << " confirm " << c.confirm;
            EXPECT_TRUE(sim::trace().empty()) << "nothing waited";
        }
}

// Sequences whose presses wait behind a gate until the test opens it, so
// they are all still running when the next click comes.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int waiting = 0;
} gate;

void tapBehindTheGate(std::uint32_t key, std::int32_t delayMs) {
    {
        std::unique_lock lock(gate.mutex);
        ++gate.waiting;
        gate.changed.notify_all();
        gate.changed.wait_for(lock, std::chrono::seconds(10), [] { return gate.open; });
        --gate.waiting;
    }
    pushKeyTap(key, delayMs);
}
bool launchBehindTheGate(bool interact, bool confirm) {
    return launchDetachedMacroSequencer(interact, confirm, tapBehindTheGate);
}

TEST_F(MacroSequence, AtMostEightRunAndAClickBeyondSendsItsSinglePresses) {
    {
        std::lock_guard lock(gate.mutex);
        gate.open = false;
    }
    for (int i = 0; i < maxRunningSequencers; ++i) startMacroSequencerVia(launchBehindTheGate, false, false);
    {
        std::unique_lock lock(gate.mutex);
        gate.changed.wait_for(lock, std::chrono::seconds(10), [] { return gate.waiting == maxRunningSequencers; });
    }
    EXPECT_EQ(macroSequencersRunning(), 8);
    startMacroSequencerVia(launchBehindTheGate, true, true);
    EXPECT_EQ(takeQueued(), keyTap(VK_F12, 500) + keyTap(VK_F11, -1) + keyTap(VK_F10, 0));

    {
        std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.changed.notify_all();
    EXPECT_EQ(takeFromDetachedSequences(8 * leftSequence.size()).size(), 8 * leftSequence.size());
    EXPECT_EQ(macroSequencersRunning(), 0);
    // The places are free again.
    startMacroSequencerVia(launchBehindTheGate, false, false);
    EXPECT_EQ(takeFromDetachedSequences(leftSequence.size()), leftSequence);
}

}  // namespace
