// The integrity level of a window's process and of our own: the last
// sub-authority of the token's mandatory label (advapi32).
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

std::optional<IntegrityLevel> integrityOfProcess(HANDLE process) {
    win32::OwnedHandle token;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token.handle)) return std::nullopt;
    // A label is a TOKEN_MANDATORY_LABEL followed by one SID with a single
    // sub-authority: far below this size.
    alignas(TOKEN_MANDATORY_LABEL) unsigned char buffer[128];
    DWORD size = 0;
    if (!GetTokenInformation(token.handle, TokenIntegrityLevel, buffer, sizeof buffer, &size)) return std::nullopt;
    const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer)->Label.Sid;
    if (!sid || !IsValidSid(sid)) return std::nullopt;
    const UCHAR parts = *GetSidSubAuthorityCount(sid);
    if (parts == 0) return std::nullopt;
    return static_cast<IntegrityLevel>(*GetSidSubAuthority(sid, parts - 1u));
}

}  // namespace

std::optional<IntegrityLevel> windowIntegrityLevel(WindowId window) {
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(win32::toHwnd(window), &processId) || processId == 0) return std::nullopt;
    if (processId == GetCurrentProcessId()) return ownIntegrityLevel();
    // The limited right is what an elevated process still grants to others
    // of the same user; its token may then refuse to be opened all the same.
    win32::OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
    if (!process.handle) return std::nullopt;
    return integrityOfProcess(process.handle);
}

std::optional<IntegrityLevel> recentWindowIntegrityLevel(WindowId window) {
    struct Remembered {
        WindowId window = 0;
        std::uint32_t readAtTick = 0;
        std::optional<IntegrityLevel> level;
    };
    // Per thread, so no lock; more slots than game windows, the oldest read
    // again beyond that.
    thread_local std::array<Remembered, 32> remembered;
    thread_local std::size_t next = 0;
    const std::uint32_t now = GetTickCount();
    for (const Remembered& slot : remembered)
        if (window != 0 && slot.window == window && now - slot.readAtTick < 1000) return slot.level;
    const std::optional<IntegrityLevel> level = windowIntegrityLevel(window);
    auto slot = std::find_if(remembered.begin(), remembered.end(),
                             [&](const Remembered& r) { return r.window == window; });
    if (slot == remembered.end()) {
        slot = remembered.begin() + static_cast<std::ptrdiff_t>(next);
        next = (next + 1) % remembered.size();
    }
    *slot = {window, now, level};
    return level;
}

std::optional<IntegrityLevel> ownIntegrityLevel() {
    static const std::optional<IntegrityLevel> own = integrityOfProcess(GetCurrentProcess());
    return own;
}

}  // namespace platform
