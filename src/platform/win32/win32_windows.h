// <windows.h> for the Win32 side of the platform layer, plus the conversions
// between our window ids and HWNDs. Only files under platform/win32 (and the
// Windows-only test programs) include this.
#pragma once

// platform.h first: <windows.h> defines WM_KEYDOWN, VK_SHIFT, MK_LBUTTON and
// friends as macros, which would rewrite our own constants of the same names
// if they came later. After this point use the Windows names only.
#include "platform/platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>

namespace platform::win32 {

inline HWND toHwnd(WindowId window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
inline WindowId toWindowId(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

}  // namespace platform::win32
