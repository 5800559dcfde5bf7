// The common body of the baseline broadcasters built as Windows programs: a
// small visible window with the given title (the latency run finds it and
// closes it), both low-level hooks installed through the Win32 platform
// layer, and the message loop they are called from. Prints READY once the
// hooks are in; WM_CLOSE ends the loop with exit code 0.
#pragma once

#include "platform/platform.h"

int runHookProgram(const char* title, platform::HookProc keyboardHook, platform::HookProc mouseHook);
