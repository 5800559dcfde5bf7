// The system-wide low-level keyboard hook.
#pragma once

#include "platform/platform.h"

#include <cstdint>

extern platform::HookHandle keyboardHookHandle;

std::intptr_t keyboardHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam);
// Toggled by the pause key; read by the mouse hook and the pause overlay, all
// on the hook (GUI) thread.
bool isBroadcastPaused();
