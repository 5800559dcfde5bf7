#include "layout/placements.h"

#include "layout/arrangement.h"

#include <algorithm>

using platform::Rect;
using platform::WindowId;

namespace {

constexpr int requestsBeforeRefusing = 2;

}  // namespace

bool requestPlacement(WindowId window, const Rect& place) {
    if (platform::windowSizeState(window) != platform::WindowSizeState::normal) platform::restoreWindow(window);
    WindowPlacement& placement = setPlacement(window, place, PlacementState::moving);
    placement.requests = 1;
    if (platform::moveWindow(window, place)) return true;
    placement.state = PlacementState::refused;
    return false;
}

void checkPlacements() {
    auto& placements = arrangement().placements;
    std::erase_if(placements, [](const WindowPlacement& placement) {
        Rect rect;
        return !platform::windowRect(placement.window, rect);
    });
    for (WindowPlacement& placement : placements) {
        Rect rect;
        platform::windowRect(placement.window, rect);
        const bool there = rect == placement.target;
        switch (placement.state) {
        case PlacementState::moving:
            if (there) {
                placement.state = PlacementState::placed;
            } else if (placement.requests < requestsBeforeRefusing) {
                ++placement.requests;
                platform::moveWindow(placement.window, placement.target);
            } else {
                placement.state = PlacementState::refused;
            }
            break;
        case PlacementState::placed:
            if (!there) placement.state = PlacementState::movedByHand;
            break;
        case PlacementState::movedByHand:
            if (there) placement.state = PlacementState::placed;
            break;
        default:
            break;
        }
    }
}
