// Which window each member of the running team has, published for the
// keyboard hook's key maps (each press of a round-robin key goes to the next
// running member) by a pointer swap: every table published is kept until the
// process ends, and a new one is made only when the table changes, so the
// hook reads it without locking or allocating.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <vector>

struct PublishedMember {
    int member = 0;  // its number
    platform::WindowId window = 0;  // 0: not running
    friend bool operator==(const PublishedMember&, const PublishedMember&) = default;
};

// GUI thread: the team's tick, whenever it looks at the windows.
void publishMemberWindows(const std::vector<PublishedMember>& members);
// Any thread; empty until a team runs.
const std::vector<PublishedMember>& publishedMemberWindows();

// Bit n-1 set for each running member n up to 32.
std::uint32_t runningMembersMask();
// The member whose window it is; 0 if none.
int publishedMemberOfWindow(platform::WindowId window);
platform::WindowId publishedWindowOfMember(int member);
