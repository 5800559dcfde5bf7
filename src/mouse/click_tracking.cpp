#include "mouse/click_tracking.h"

#include "platform/window_messages.h"

using namespace platform;

namespace {

// Messages outside the mouse range have no slot; nothing ever looks them up.
bool slotOf(std::uint64_t message, std::size_t& slot) {
    if (message < LastMouseEvents::firstMessage) return false;
    slot = static_cast<std::size_t>(message - LastMouseEvents::firstMessage);
    return slot < LastMouseEvents::slotCount;
}

}  // namespace

void recordMouseEvent(MouseState& state, std::uint64_t message, Point point) {
    std::size_t slot = 0;
    if (slotOf(message, slot)) {
        state.lastMouseEvents.stamps[slot] = {tickCount(), point.x, point.y};
        state.lastMouseEvents.present.set(slot);
    }
    if (message == WM_MOUSEMOVE)
        ++state.moveCount;
    else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
        state.moveCount = 0;
}

bool recentWithin(const MouseState& state, std::uint64_t message, std::uint32_t limitMs) {
    if (state.moveCount > 5) return false;
    const std::optional<MouseStamp> stamp = findMouseStamp(state, message);
    return stamp && static_cast<std::uint32_t>(tickCount() - stamp->tick) < limitMs;
}

std::optional<MouseStamp> findMouseStamp(const MouseState& state, std::uint64_t message) {
    std::size_t slot = 0;
    if (!slotOf(message, slot) || !state.lastMouseEvents.present.test(slot)) return std::nullopt;
    return state.lastMouseEvents.stamps[slot];
}

std::optional<MouseStamp> findPressOfThisClick(const MouseState& state, std::uint64_t releaseMessage) {
    const std::optional<MouseStamp> press = findMouseStamp(state, pairedMessage(releaseMessage));
    const std::optional<MouseStamp> lastRelease = findMouseStamp(state, releaseMessage);
    // Compared as a signed distance, so it stays right across the tick count's wrap.
    if (press && lastRelease && static_cast<std::int32_t>(lastRelease->tick - press->tick) > 0) return std::nullopt;
    return press;
}

void clearMouseEvents(MouseState& state) { state.lastMouseEvents.present.reset(); }
