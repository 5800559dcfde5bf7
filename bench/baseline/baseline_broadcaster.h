// The least a broadcaster can do, as the yardstick for Herdcaller's hooks: if
// a game window is in front, post the event to every other game window, at
// once, from the hook. No lists, no pause key, no click rules, no queue.
#pragma once

#include <cstdint>

std::intptr_t baselineKeyboardHook(int code, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t baselineMouseHook(int code, std::uintptr_t wParam, std::intptr_t lParam);
