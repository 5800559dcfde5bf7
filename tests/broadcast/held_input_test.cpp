// What the minions hold because of us, turned into release records, and
// letting go of it.
#include "broadcast/held_input.h"
#include "broadcast/running_broadcast.h"
#include "support/queue_support.h"
#include "support/test_support.h"

#include <vector>

using namespace platform;

namespace {

using Records = std::vector<SendRequest>;

constexpr std::uint64_t keyUpLParam = 0x80000000;

SendRequest keyRelease(std::uint32_t vk) { return {WM_KEYUP, vk, keyUpLParam, 1, 0}; }

struct Held {
    std::vector<std::uint32_t> keys;
    bool upKey = false;
    std::vector<std::pair<std::size_t, std::uint64_t>> buttons;
};

void hold(RunningBroadcast& broadcast, const Held& held) {
    for (const std::uint32_t vk : held.keys) broadcast.keyboard.keysDownSent.set(vk);
    broadcast.mouse.upKeyHeld = held.upKey;
    for (const auto& [button, lParam] : held.buttons) {
        broadcast.mouse.forwardedButtons.down.set(button);
        broadcast.mouse.forwardedButtons.pressLParams[button] = lParam;
    }
}

TEST(HeldInput, EveryHeldKeyUpKeyAndButtonHasItsRelease) {
    struct Case {
        const char* what;
        Held held;
        Records releases;
    };
    const Case cases[] = {
        {"nothing held", {}, {}},
        {"keys, in ascending order", {{'W', VK_LSHIFT, 'A', VK_BACK}}, {keyRelease(VK_BACK), keyRelease('A'), keyRelease('W'),
                                                                  keyRelease(VK_LSHIFT)}},
        {"the 'UP' key of both buttons", {{}, true}, {{WM_KEYUP, VK_UP, 0, 1, 0}}},
        {"the up arrow typed and held by both buttons: one release", {{VK_UP}, true}, {keyRelease(VK_UP)}},
        {"middle and X2 buttons at their presses' points",
         {{}, false, {{ForwardedButtons::x2, 0x00640032}, {ForwardedButtons::middle, 0x00C80096}}},
         {{WM_MBUTTONUP, 0, 0x00C80096, 1, 0}, {WM_XBUTTONUP, 0x20000, 0x00640032, 1, 0}}},
        {"everything: keys, then 'UP', then buttons",
         {{'D', 0xFF}, true, {{ForwardedButtons::x1, 0x00010002}}},
         {keyRelease('D'), keyRelease(0xFF), {WM_KEYUP, VK_UP, 0, 1, 0}, {WM_XBUTTONUP, 0x10000, 0x00010002, 1, 0}}},
    };
    for (const Case& c : cases) {
        RunningBroadcast broadcast;
        hold(broadcast, c.held);
        EXPECT_EQ(releasesOfHeldInput(broadcast), c.releases) << c.what;
    }
}

class ReleaseHeldInput : public SimTest {};

TEST_F(ReleaseHeldInput, QueuesTheReleasesAndForgetsWhatTheyLetGoOf) {
    RunningBroadcast broadcast;
    hold(broadcast, {{'W', VK_LCONTROL}, true, {{ForwardedButtons::middle, 0x10}}});
    broadcast.keyboard.broadcastPaused = true;
    broadcast.keyboard.followLatched = true;
    const Records expected = releasesOfHeldInput(broadcast);
    EXPECT_EQ(releaseHeldInput(broadcast), 4u);
    EXPECT_EQ(takeQueued(), expected);
    EXPECT_EQ(releasesOfHeldInput(broadcast), Records{});
    EXPECT_EQ(broadcast.mouse.forwardedButtons, ForwardedButtons{});
    // What holds nothing on the minions stays as it was.
    EXPECT_TRUE(broadcast.keyboard.broadcastPaused);
    EXPECT_TRUE(broadcast.keyboard.followLatched);
    EXPECT_EQ(releaseHeldInput(broadcast), 0u);
    EXPECT_EQ(takeQueued(), Records{});
}

}  // namespace
