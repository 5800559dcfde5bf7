// The system-wide low-level mouse hook.
#pragma once

#include "platform/platform.h"

#include <cstdint>

extern platform::HookHandle mouseHookHandle;

std::intptr_t mouseHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam);

// Forgets every stamp, the move count and a held 'UP' key of the hook's own
// state, as at start-up; for tests that drive mouseHookProc.
void resetMouseHookState();
