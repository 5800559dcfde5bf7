// One copy per user session: a named mutex in the session's own namespace
// ("Local\"), named after the user's SID, so that another user's session or a
// fast user switch never finds ours; and a window property that marks the
// running copy's main window for a second copy to bring forward.
#include "platform/win32/win32_windows.h"

#include <sddl.h>

#include <string>

namespace platform {

using win32::toHwnd;
using win32::toWindowId;

namespace {

constexpr wchar_t mainWindowMark[] = L"Herdcaller.MainWindow";

// The user's SID as text ("S-1-5-21-..."), or the user name when the token
// cannot be read; empty only when both fail.
std::wstring userTag() {
    std::wstring tag;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        alignas(TOKEN_USER) unsigned char buffer[256];
        DWORD size = 0;
        if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
            LPWSTR text = nullptr;
            if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
                tag = text;
                LocalFree(text);
            }
        }
        CloseHandle(token);
    }
    if (tag.empty()) {
        wchar_t name[257];
        DWORD length = 257;
        if (GetUserNameW(name, &length)) tag = name;
    }
    return tag;
}

struct MarkSearch {
    DWORD ownProcess;
    HWND found;
};

BOOL CALLBACK findMarked(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<MarkSearch*>(context);
    if (!GetPropW(window, mainWindowMark)) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->ownProcess) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

bool claimSession() {
    const std::wstring name = L"Local\\Herdcaller.OneCopy." + userTag();
    // Never closed: the claim is held for as long as this process lives, and
    // Windows lets go of it when the process ends, however it ends.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex) return error != ERROR_ALREADY_EXISTS;
    // Exists, but not ours to open: another copy holds it.
    return error != ERROR_ACCESS_DENIED;
}

void markMainWindow(WindowId window) { SetPropW(toHwnd(window), mainWindowMark, reinterpret_cast<HANDLE>(1)); }

WindowId markedMainWindow() {
    MarkSearch search{GetCurrentProcessId(), nullptr};
    EnumWindows(findMarked, reinterpret_cast<LPARAM>(&search));
    return toWindowId(search.found);
}

}  // namespace platform
