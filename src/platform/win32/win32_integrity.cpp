// The integrity level of a window's process and of our own: the last
// sub-authority of the token's mandatory label (advapi32).
#include "platform/win32/win32_windows.h"

namespace platform {

namespace {

// Closes a kernel handle when it goes out of scope.
struct OwnedHandle {
    HANDLE handle = nullptr;
    ~OwnedHandle() {
        if (handle) CloseHandle(handle);
    }
};

std::optional<IntegrityLevel> integrityOfProcess(HANDLE process) {
    OwnedHandle token;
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
    OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
    if (!process.handle) return std::nullopt;
    return integrityOfProcess(process.handle);
}

std::optional<IntegrityLevel> ownIntegrityLevel() { return integrityOfProcess(GetCurrentProcess()); }

}  // namespace platform
