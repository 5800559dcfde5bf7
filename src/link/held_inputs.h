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
};

using HeldInputs = std::vector<HeldInput>;

// Notes a press, forgets a release; anything else leaves the list alone.
void noteHeldInput(HeldInputs& held, const LinkRecord& record);
// One release record per held key or button, in the order they went down;
// the list is emptied.
std::vector<LinkRecord> takeReleasesOfHeldInputs(HeldInputs& held);
