#include "delivery/out_of_reach.h"

#include <algorithm>

bool outOfReach(std::optional<platform::IntegrityLevel> windowLevel,
                std::optional<platform::IntegrityLevel> ownLevel) {
    if (!windowLevel) return true;
    if (!ownLevel) return false;
    return *windowLevel > *ownLevel;
}

bool windowOutOfReach(platform::WindowId window) {
    return outOfReach(platform::recentWindowIntegrityLevel(window), platform::ownIntegrityLevel());
}

std::size_t countOutOfReach(const GameWindowList& windows) {
    const auto ownLevel = platform::ownIntegrityLevel();
    return static_cast<std::size_t>(std::count_if(windows.begin(), windows.end(), [&](platform::WindowId window) {
        return outOfReach(platform::recentWindowIntegrityLevel(window), ownLevel);
    }));
}
