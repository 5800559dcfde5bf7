// Middle and X buttons whose press the minions received and whose release they
// have not: the minions hold them down meanwhile. Kept so that Herdcaller can
// let go of them when it stops or reinstalls its hooks.
#pragma once

#include "delivery/send_queue.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

struct ForwardedButtons {
    static constexpr std::size_t middle = 0;
    static constexpr std::size_t x1 = 1;
    static constexpr std::size_t x2 = 2;
    std::bitset<3> down;
    // Where each press happened, while it is down: its release is made there.
    std::array<std::uint64_t, 3> pressLParams{};
    friend bool operator==(const ForwardedButtons&, const ForwardedButtons&) = default;
};

// A press of a middle or X button queued for the minions marks it down; any
// release of it queued for them marks it up. Other messages change nothing.
void noteForwardedButton(ForwardedButtons& buttons, std::uint64_t message, std::uint32_t mouseData,
                         std::uint64_t lParam);
// The record that lets go of one button on the minions, at once.
SendRequest forwardedButtonRelease(std::size_t button, std::uint64_t lParam);
