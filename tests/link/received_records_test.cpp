#include "link/held_inputs.h"
#include "link/received_records.h"

#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using namespace platform;

namespace {

LinkRecord down(std::uint32_t key) { return {.message = WM_KEYDOWN, .wParam = key}; }
LinkRecord up(std::uint32_t key) { return {.message = WM_KEYUP, .wParam = key}; }

std::vector<LinkRecord> drain(ReceivedRecords& queue) {
    std::vector<LinkRecord> all;
    while (const auto r = tryTakeReceivedRecord(queue)) {
        all.push_back(*r);
        finishDelivery(queue);
    }
    return all;
}

}  // namespace

// A flood beyond the capacity is dropped and counted; a release always finds
// room by pushing out the oldest record that is not a release.
TEST(ReceivedRecords, OverflowDropsPressesButNeverReleases) {
    ReceivedRecords queue;
    queue.capacity = 3;
    EXPECT_TRUE(pushReceivedRecord(queue, down(1)));
    EXPECT_TRUE(pushReceivedRecord(queue, up(1)));
    EXPECT_TRUE(pushReceivedRecord(queue, down(2)));
    EXPECT_FALSE(pushReceivedRecord(queue, down(3)));  // full: the press goes
    EXPECT_FALSE(pushReceivedRecord(queue, up(2)));    // full: down(1) makes room
    EXPECT_EQ(droppedReceivedRecords(queue), 2u);
    EXPECT_EQ(drain(queue), (std::vector<LinkRecord>{up(1), down(2), up(2)}));
}

TEST(ReceivedRecords, AQueueOfNothingButReleasesStaysWithinItsCapacity) {
    ReceivedRecords queue;
    queue.capacity = 2;
    pushReceivedRecord(queue, up(1));
    pushReceivedRecord(queue, up(2));
    EXPECT_FALSE(pushReceivedRecord(queue, up(3)));
    EXPECT_EQ(drain(queue), (std::vector<LinkRecord>{up(1), up(2)}));
}

// The delivery thread sleeps until a record comes, and once the queue is
// closed it still gets what came in before it hears of the close.
TEST(ReceivedRecords, ASleepingTakerWakesToARecordAndToTheClose) {
    ReceivedRecords queue;
    std::vector<std::optional<LinkRecord>> taken;
    std::thread taker([&] {
        for (int i = 0; i < 3; ++i) {
            taken.push_back(takeReceivedRecord(queue));
            if (taken.back()) finishDelivery(queue);
        }
    });
    // Most likely asleep by now; either way it must see both records.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pushReceivedRecord(queue, down(1));
    pushReceivedRecord(queue, up(1));
    closeReceivedRecords(queue);
    taker.join();
    EXPECT_EQ(taken, (std::vector<std::optional<LinkRecord>>{down(1), up(1), std::nullopt}));
}

// The link thread may deliver a record itself only when that cannot let it
// overtake another: nothing waits and nothing is under way. Whoever holds the
// claim delivers alone; a taker asleep behind it wakes when it is given back.
TEST(ReceivedRecords, TheIdleClaimNeverLetsARecordOvertakeAnother) {
    ReceivedRecords queue;
    EXPECT_TRUE(claimIdleDelivery(queue));
    EXPECT_FALSE(claimIdleDelivery(queue));  // under way
    pushReceivedRecord(queue, down(1));
    EXPECT_EQ(tryTakeReceivedRecord(queue), std::nullopt);  // not while claimed
    std::optional<LinkRecord> taken;
    std::thread taker([&] {
        taken = takeReceivedRecord(queue);
        finishDelivery(queue);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finishDelivery(queue);
    taker.join();
    EXPECT_EQ(taken, down(1));
    pushReceivedRecord(queue, up(1));
    EXPECT_FALSE(claimIdleDelivery(queue));  // a record waits
    EXPECT_EQ(drain(queue), std::vector<LinkRecord>{up(1)});
    EXPECT_TRUE(claimIdleDelivery(queue));
    finishDelivery(queue);
    closeReceivedRecords(queue);
    EXPECT_FALSE(claimIdleDelivery(queue));  // closed
}

TEST(HeldInputs, ReleasesWhatIsStillDownInTheOrderItWentDown) {
    HeldInputs held;
    const std::vector<LinkRecord> arrived = {
        down(0x41),
        {.message = WM_SYSKEYDOWN, .wParam = 0x12},
        down(0x42),
        down(0x41),  // auto-repeat: still one key held
        up(0x42),
        {.message = WM_XBUTTONDOWN, .wParam = 0x00020040, .relativeX = 5, .relativeY = 6},
        {.message = WM_RBUTTONDOWN, .wParam = MK_RBUTTON},
        {.message = WM_RBUTTONUP},
        {.message = WM_MOUSEMOVE, .relativeX = 1},
    };
    for (const LinkRecord& r : arrived) noteHeldInput(held, r);
    const std::vector<LinkRecord> expected = {
        {.message = WM_KEYUP, .wParam = 0x41, .keyLParam = 0x80000000},
        {.message = WM_SYSKEYUP, .wParam = 0x12, .keyLParam = 0x80000000},
        {.message = WM_XBUTTONUP, .wParam = 0x00020000, .relativeX = 5, .relativeY = 6},
    };
    EXPECT_EQ(takeReleasesOfHeldInputs(held), expected);
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(takeReleasesOfHeldInputs(held).empty());
}

// A dropped connection's releases go exactly where the presses went: to the
// members a press named (less those a release has let go of since), or to
// every window for a press to every window.
TEST(HeldInputs, ReleasesGoToTheMembersThatStillHoldTheKey) {
    const auto to = [](LinkRecord r, std::uint32_t members) {
        r.members = members;
        return r;
    };
    const auto released = [](std::uint32_t key, std::uint32_t members) {
        return LinkRecord{.message = WM_KEYUP, .wParam = key, .keyLParam = 0x80000000, .members = members};
    };
    struct Case {
        const char* what;
        std::vector<LinkRecord> arrived;
        std::vector<LinkRecord> releases;
    };
    const std::vector<Case> cases = {
        {"pressed on members 2 and 3, released on 2", {to(down(0x41), 0x6), to(up(0x41), 0x2)}, {released(0x41, 0x4)}},
        {"released on both, one at a time",
         {to(down(0x41), 0x6), to(up(0x41), 0x2), to(up(0x41), 0x4)},
         {}},
        {"a member's press and a press to every window", {to(down(0x41), 0x1), down(0x41)},
         {released(0x41, 0x1), released(0x41, 0)}},
        {"a release to every window lets go everywhere", {to(down(0x41), 0x1), down(0x41), up(0x41)}, {}},
        {"released on a member of a press to every window", {down(0x41), to(up(0x41), 0x1)}, {released(0x41, 0)}},
        {"another member's release", {to(down(0x41), 0x1), to(up(0x41), 0x2)}, {released(0x41, 0x1)}},
        {"the same members' repeat is one press", {to(down(0x41), 0x1), to(down(0x41), 0x1)}, {released(0x41, 0x1)}},
        {"a button for a member",
         {to({.message = WM_XBUTTONDOWN, .wParam = 0x00020040, .relativeX = 5, .relativeY = 6}, 0x8)},
         {{.message = WM_XBUTTONUP, .wParam = 0x00020000, .relativeX = 5, .relativeY = 6, .members = 0x8}}},
    };
    for (const Case& c : cases) {
        HeldInputs held;
        for (const LinkRecord& r : c.arrived) noteHeldInput(held, r);
        EXPECT_EQ(takeReleasesOfHeldInputs(held), c.releases) << c.what;
    }
}

// A connection dropped: its records still waiting go, the releases of what
// it held go first, and the other connection's records keep their order.
TEST(ReceivedRecords, ReleasesAfterADropGoFirstAndTheDroppedConnectionsRecordsGo) {
    ReceivedRecords queue;
    queue.capacity = 4;
    pushReceivedRecord(queue, down(1), 7);
    pushReceivedRecord(queue, down(2), 8);
    pushReceivedRecord(queue, down(3), 7);
    pushReceivedRecord(queue, up(2), 8);
    // Beyond the capacity: the releases are few and always find room.
    putReleasesFirst(queue, 7, {up(1), up(3)});
    EXPECT_EQ(drain(queue), (std::vector<LinkRecord>{up(1), up(3), down(2), up(2)}));
}
