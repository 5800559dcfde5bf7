// What the keyboard hook's key maps ask of the team's published windows (see
// publishTeamOrder in team/team_windows.h: each member's window by number,
// swapped by one pointer): read without locking or allocating.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <vector>

struct PublishedMember {
    int member = 0;  // its number
    platform::WindowId window = 0;  // 0: not running
    friend bool operator==(const PublishedMember&, const PublishedMember&) = default;
};

// Publishes the members' windows as publishTeamOrder does, from entries
// given by member number (tests and tools that have no TeamWindows at hand).
void publishMemberWindows(const std::vector<PublishedMember>& members);

// Bit n-1 set for each running member n up to 32.
std::uint32_t runningMembersMask();
// The member whose window it is; 0 if none.
int publishedMemberOfWindow(platform::WindowId window);
platform::WindowId publishedWindowOfMember(int member);
