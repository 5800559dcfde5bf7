// Remembering mouse events, so a release can be told apart as a quick click, a
// drag or the second half of a double-click.
#pragma once

#include "mouse/mouse_state.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>

// Stamps the message with the tick count and point, then counts a move or, for
// a left or right press, starts the count again.
void recordMouseEvent(MouseState& state, std::uint64_t message, platform::Point point);
// At most 5 moves since the last left or right press, and the message was
// recorded less than limitMs ago. The age is taken in unsigned 32-bit
// arithmetic, so it stays right when the tick count wraps after 49.7 days.
bool recentWithin(const MouseState& state, std::uint64_t message, std::uint32_t limitMs);
std::optional<MouseStamp> findMouseStamp(const MouseState& state, std::uint64_t message);
// The press of the click a left or right release ends: the press's stamp,
// unless it is older than the button's last recorded release, in which case
// it belongs to an earlier click and the hook did not see this click's press
// (it happened over another window, or while paused).
std::optional<MouseStamp> findPressOfThisClick(const MouseState& state, std::uint64_t releaseMessage);
// Forgets every stamp; the move count stays.
void clearMouseEvents(MouseState& state);
