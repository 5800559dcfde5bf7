// Windows whose process runs at a higher integrity level than ours (a game
// client started "as administrator" while we were not): the system drops our
// posts to them without a word (UIPI), and our low-level hooks do not see the
// input that goes to them. A window whose process cannot be looked at counts
// as out of reach too.
#pragma once

#include "delivery/game_windows.h"
#include "platform/platform.h"

#include <cstddef>
#include <optional>

// The rule on its own. Not knowing our own level raises no alarm.
bool outOfReach(std::optional<platform::IntegrityLevel> windowLevel,
                std::optional<platform::IntegrityLevel> ownLevel);
// For the status shown every 200 ms: an answer up to a second old (see
// recentWindowIntegrityLevel). No window (0) is out of reach.
bool windowOutOfReach(platform::WindowId window);
std::size_t countOutOfReach(const GameWindowList& windows);
