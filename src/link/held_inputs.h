// The keys and buttons that arrived down from the leading PC and have not been
// released yet, so that a dropped link can release them on this PC's windows.
#pragma once

#include "link/link_record.h"

#include <vector>

struct HeldInput {
    std::uint32_t releaseMessage = 0;
    std::uint32_t wParam = 0;  // the key, or for a button its X-button word
    std::int32_t relativeX = 0;
    std::int32_t relativeY = 0;
    // Where it is held: 0 on every game window, else on these members'.
    std::uint32_t members = 0;
};

using HeldInputs = std::vector<HeldInput>;

// Notes a press, forgets a release; anything else leaves the list alone. A
// press is held where its record went: on every game window, or on the
// members it names. A release to every game window lets go of the key
// everywhere; one to members lets go of it on those members only, so a key
// pressed on members 2 and 3 and released on 2 is still held on 3.
void noteHeldInput(HeldInputs& held, const LinkRecord& record);
// One release record per held key or button, in the order they went down,
// each for the windows that still hold it; the list is emptied.
std::vector<LinkRecord> takeReleasesOfHeldInputs(HeldInputs& held);
