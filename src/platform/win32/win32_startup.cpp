// Start with Windows: the current user's Run key, read and written as wide
// text so that a program folder under a user name with accents stays intact.
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

#include <vector>

namespace platform {

namespace {

constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

}  // namespace

std::optional<std::string> startupEntry(const char* name) {
    const std::wstring value = win32::utf8ToWide(name);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, runKey, value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return win32::wideToUtf8(std::wstring(text.data()));
}

bool setStartupEntry(const char* name, const std::string& command) {
    const std::wstring value = win32::utf8ToWide(name);
    const std::wstring data = win32::utf8ToWide(command);
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetKeyValueW(HKEY_CURRENT_USER, runKey, value.c_str(), REG_SZ, data.c_str(), bytes) == ERROR_SUCCESS;
}

bool removeStartupEntry(const char* name) {
    const LSTATUS status = RegDeleteKeyValueW(HKEY_CURRENT_USER, runKey, win32::utf8ToWide(name).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace platform
