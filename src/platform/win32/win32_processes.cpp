// Starting a game client: CreateProcessW with the program named on its own,
// so Windows neither searches for it nor reads the command line to find it.
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

#include <cwchar>

namespace platform {

namespace {

// The system's own text for the error, in the player's language, without
// the line break Windows ends it with.
std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::size_t end = length;
    while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' ')) --end;
    std::string reason = text ? win32::wideToUtf8(text, end) : std::string();
    if (text) LocalFree(text);
    if (reason.empty()) reason = "Windows error " + std::to_string(error);
    return reason;
}

}  // namespace

StartedProcess startProcess(const std::string& program, const std::string& commandLine,
                            const std::string& workingFolder) {
    const std::wstring application = win32::utf8ToWide(program);
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring line = win32::utf8ToWide(commandLine);
    const std::wstring folder = win32::utf8ToWide(workingFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return {0, systemReason(GetLastError())};
    // We follow the client by its windows and process id, never by handle.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {process.dwProcessId, {}};
}

}  // namespace platform
