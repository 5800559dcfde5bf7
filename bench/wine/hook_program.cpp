// The message loop is the one thing platform.h does not offer (Herdcaller
// runs Qt's), hence <windows.h> here, in a bench-only file. platform.h comes
// first: <windows.h> defines WM_KEYDOWN and friends as macros, which would
// rewrite its constants of the same names.
#include "hook_program.h"

#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int runHookProgram(const char* title, platform::HookProc keyboardHook, platform::HookProc mouseHook) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HerdcallerBaseline";
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    if (!RegisterClassA(&windowClass)) {
        std::fprintf(stderr, "RegisterClassA failed: %lu\n", GetLastError());
        return 1;
    }
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 240,
                                  80, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window) {
        std::fprintf(stderr, "CreateWindowExA failed: %lu\n", GetLastError());
        return 1;
    }

    // Both hooks, as Herdcaller has: the mouse hook is called for every
    // mouse event too, even in a run that only types.
    platform::HookHandle keyboard = platform::installHook(platform::HookKind::keyboard, keyboardHook);
    platform::HookHandle mouse = platform::installHook(platform::HookKind::mouse, mouseHook);
    if (!keyboard || !mouse) {
        std::fprintf(stderr, "installing the hooks failed\n");
        return 1;
    }
    std::printf("READY\n");
    std::fflush(stdout);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    platform::removeHook(mouse);
    platform::removeHook(keyboard);
    return static_cast<int>(message.wParam);
}
