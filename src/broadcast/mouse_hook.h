// The system-wide low-level mouse hook.
#pragma once

#include <cstdint>

std::intptr_t mouseHookProc(int code, std::uintptr_t wParam, std::intptr_t lParam);
