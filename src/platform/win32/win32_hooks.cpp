// The system-wide low-level keyboard and mouse hooks.
#include "platform/win32/win32_windows.h"

#include <cstddef>
#include <type_traits>

namespace platform {

// A hook procedure reads lParam as our event types, so they must be laid out
// exactly like the system's structures.
static_assert(sizeof(KeyboardEvent) == sizeof(KBDLLHOOKSTRUCT));
static_assert(offsetof(KeyboardEvent, vkCode) == offsetof(KBDLLHOOKSTRUCT, vkCode));
static_assert(offsetof(KeyboardEvent, scanCode) == offsetof(KBDLLHOOKSTRUCT, scanCode));
static_assert(offsetof(KeyboardEvent, flags) == offsetof(KBDLLHOOKSTRUCT, flags));
static_assert(offsetof(KeyboardEvent, time) == offsetof(KBDLLHOOKSTRUCT, time));
static_assert(offsetof(KeyboardEvent, extraInfo) == offsetof(KBDLLHOOKSTRUCT, dwExtraInfo));
static_assert(sizeof(KeyboardEvent::extraInfo) == sizeof(KBDLLHOOKSTRUCT::dwExtraInfo));

static_assert(sizeof(Point) == sizeof(POINT));
static_assert(offsetof(Point, x) == offsetof(POINT, x) && offsetof(Point, y) == offsetof(POINT, y));
static_assert(sizeof(MouseEvent) == sizeof(MSLLHOOKSTRUCT));
static_assert(offsetof(MouseEvent, pt) == offsetof(MSLLHOOKSTRUCT, pt));
static_assert(offsetof(MouseEvent, mouseData) == offsetof(MSLLHOOKSTRUCT, mouseData));
static_assert(offsetof(MouseEvent, flags) == offsetof(MSLLHOOKSTRUCT, flags));
static_assert(offsetof(MouseEvent, time) == offsetof(MSLLHOOKSTRUCT, time));
static_assert(offsetof(MouseEvent, extraInfo) == offsetof(MSLLHOOKSTRUCT, dwExtraInfo));
static_assert(sizeof(MouseEvent::extraInfo) == sizeof(MSLLHOOKSTRUCT::dwExtraInfo));

static_assert(WH_KEYBOARD_LL == 13 && WH_MOUSE_LL == 14);

namespace {

// Our HookProc has HOOKPROC's parameter and result types; on x64 there is a
// single calling convention, so the two pointer types call identically.
static_assert(sizeof(void*) == 8, "the hook procedure shape is checked for 64-bit Windows only");
static_assert(std::is_same_v<LRESULT, std::intptr_t>);
static_assert(std::is_same_v<WPARAM, std::uintptr_t>);
static_assert(std::is_same_v<LPARAM, std::intptr_t>);
static_assert(std::is_same_v<HookProc, LRESULT (*)(int, WPARAM, LPARAM)>);

HOOKPROC asSystemHookProc(HookProc proc) {
    if constexpr (std::is_same_v<HOOKPROC, HookProc>)
        return proc;
    else
        return reinterpret_cast<HOOKPROC>(proc);
}

}  // namespace

HookHandle installHook(HookKind kind, HookProc proc) {
    const int type = kind == HookKind::keyboard ? WH_KEYBOARD_LL : WH_MOUSE_LL;
    return SetWindowsHookExA(type, asSystemHookProc(proc), nullptr, 0);
}

void removeHook(HookHandle hook) {
    if (hook) UnhookWindowsHookEx(static_cast<HHOOK>(hook));
}

HookHandle reinstallHook(HookHandle hook, HookKind kind, HookProc proc) {
    // Out first: were the old hook still in place, both would see every event.
    removeHook(hook);
    return installHook(kind, proc);
}

std::intptr_t callNextHook(HookHandle hook, int code, std::uintptr_t wParam, std::intptr_t lParam) {
    return CallNextHookEx(static_cast<HHOOK>(hook), code, wParam, lParam);
}

}  // namespace platform
