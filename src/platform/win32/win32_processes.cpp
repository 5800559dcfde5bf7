// Starting a game client: CreateProcessW with the program named on its own,
// so Windows neither searches for it nor reads the command line to find it.
#include "platform/win32/win32_windows.h"

#include <cwchar>

namespace platform {

namespace {

std::wstring widened(const std::string& text) {
    if (text.empty()) return {};
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (units <= 0) return {};
    std::wstring result(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), units);
    return result;
}

std::string narrowed(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    const int wide = static_cast<int>(length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wide, result.data(), bytes, nullptr, nullptr);
    return result;
}

// The system's own text for the error, in the player's language, without
// the line break Windows ends it with.
std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::size_t end = length;
    while (end > 0 && (text[end - 1] == L'\r' || text[end - 1] == L'\n' || text[end - 1] == L' ')) --end;
    std::string reason = text ? narrowed(text, end) : std::string();
    if (text) LocalFree(text);
    if (reason.empty()) reason = "Windows error " + std::to_string(error);
    return reason;
}

}  // namespace

StartedProcess startProcess(const std::string& program, const std::string& commandLine,
                            const std::string& workingFolder) {
    const std::wstring application = widened(program);
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring line = widened(commandLine);
    const std::wstring folder = widened(workingFolder);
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
