// What the minions receive when the player uses the mouse in the main game
// window: quick left and right clicks become macro keys, modified clicks and
// double-clicks become single clicks, both buttons hold 'UP', and movement,
// wheel, middle and X buttons are forwarded through the key list.
#pragma once

#include "mouse/mouse_state.h"
#include "platform/platform.h"
#include "settings/broadcast_settings.h"

#include <cstdint>

// The rules for one event while a WoW window is in front and broadcasting runs,
// over one settings snapshot taken for the event; called before the event is
// recorded, so the stamps still describe the past.
void translateClick(std::uint64_t message, const platform::MouseEvent& event, const SettingsSnapshot& settings,
                    MouseState& state);
// The one rule that also runs while the hook is otherwise inactive: a left or
// right release lets go of the 'UP' key the minions hold, so they do not run on
// after both buttons were released over another window or while paused.
void translateClickWhileInactive(std::uint64_t message, MouseState& state);

// A mouse lParam for the point: client coordinates of the foreground window
// when the windowed clicks are on (taken from the event's settings snapshot),
// screen coordinates otherwise; x in bits 0-15, y in bits 16-31.
std::uint64_t pointToLParam(platform::Point point, bool windowedClicks);
// The code a forwarded mouse event has in the user's key list: 11 move,
// 4 middle, 7 wheel, 5 X1 and 6 any other X button; 0 for other messages.
std::int32_t mouseKeyCode(std::uint64_t message, std::uint32_t mouseData);
// Movement, middle, wheel and X buttons: the events forwarded as they are.
bool isBroadcastMouseMessage(std::uint64_t message);
