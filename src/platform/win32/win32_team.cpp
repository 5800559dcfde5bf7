// What tells one game client from another: its process and executable, its
// title, a number kept on its window; and flashing it so the player sees
// which it is.
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// The property under which a window keeps its member number.
constexpr wchar_t memberTagProperty[] = L"Herdcaller.MemberNumber";

// Written zero-filled into a caller's buffer, without allocating: the hook
// thread comes here.
void executableNameInto(WindowId window, char* buffer, std::size_t size) {
    std::memset(buffer, 0, size);
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(win32::toHwnd(window), &processId) || processId == 0) return;
    win32::OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
    if (!process.handle) return;
    wchar_t path[MAX_PATH * 4];
    DWORD length = static_cast<DWORD>(std::size(path));
    if (!QueryFullProcessImageNameW(process.handle, 0, path, &length) || length == 0) return;
    const wchar_t* name = path;
    for (DWORD i = 0; i < length; ++i)
        if (path[i] == L'\\' || path[i] == L'/') name = path + i + 1;
    const int nameLength = static_cast<int>(path + length - name);
    if (nameLength <= 0 || size < 2) return;
    WideCharToMultiByte(CP_UTF8, 0, name, nameLength, buffer, static_cast<int>(size - 1), nullptr, nullptr);
}

struct RememberedExecutable {
    WindowId window = 0;
    std::uint32_t readAtTick = 0;
    char name[executableNameBufferSize] = {};
};

}  // namespace

std::uint32_t windowProcessId(WindowId window) {
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(win32::toHwnd(window), &processId)) return 0;
    return processId;
}

std::string windowExecutableName(WindowId window) {
    char name[executableNameBufferSize];
    executableNameInto(window, name, sizeof name);
    return name;
}

void recentWindowExecutableName(WindowId window, char* buffer, std::size_t size) {
    if (size == 0) return;
    // Per thread, so no lock, as the remembered class names.
    thread_local std::array<RememberedExecutable, 32> remembered;
    thread_local std::size_t next = 0;
    const std::uint32_t now = GetTickCount();
    auto copyOut = [&](const RememberedExecutable& slot) {
        std::memset(buffer, 0, size);
        std::memcpy(buffer, slot.name, std::min(std::strlen(slot.name), size - 1));
    };
    for (const RememberedExecutable& slot : remembered)
        if (window != 0 && slot.window == window && now - slot.readAtTick < 1000) {
            copyOut(slot);
            return;
        }
    auto slot = std::find_if(remembered.begin(), remembered.end(),
                             [&](const RememberedExecutable& r) { return r.window == window; });
    if (slot == remembered.end()) {
        slot = remembered.begin() + static_cast<std::ptrdiff_t>(next);
        next = (next + 1) % remembered.size();
    }
    slot->window = window;
    slot->readAtTick = now;
    executableNameInto(window, slot->name, sizeof slot->name);
    copyOut(*slot);
}

std::string windowTitle(WindowId window) {
    // InternalGetWindowText reads the title Windows keeps for the window and
    // sends it no message, so a hung client cannot hold us up.
    wchar_t text[512];
    const int length = InternalGetWindowText(win32::toHwnd(window), text, static_cast<int>(std::size(text)));
    return win32::wideToUtf8(text, static_cast<std::size_t>(std::max(length, 0)));
}

bool setWindowTitle(WindowId window, const std::string& title) {
    // SetWindowText would wait for the client's thread; a client hanging in a
    // loading screen must not hold up ours, which also runs the hooks.
    const std::wstring wide = win32::utf8ToWide(title);
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(win32::toHwnd(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()),
                               SMTO_ABORTIFHUNG | SMTO_NORMAL, 200, &result) != 0 &&
           result != 0;
}

void flashWindow(WindowId window) {
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = win32::toHwnd(window);
    flash.dwFlags = FLASHW_ALL;
    flash.uCount = 4;
    flash.dwTimeout = 0;
    FlashWindowEx(&flash);
}

int windowMemberTag(WindowId window) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(GetPropW(win32::toHwnd(window), memberTagProperty)));
}

bool setWindowMemberTag(WindowId window, int tag) {
    const HWND hwnd = win32::toHwnd(window);
    if (tag == 0) {
        RemovePropW(hwnd, memberTagProperty);
        return true;
    }
    return SetPropW(hwnd, memberTagProperty, reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(tag))) != 0;
}

}  // namespace platform
