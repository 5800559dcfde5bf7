// What several Win32 files of the platform layer share: our UTF-8 text to
// and from the system's UTF-16, and a kernel handle closed when it goes out
// of scope.
#pragma once

#include "platform/win32/win32_windows.h"

#include <cstddef>
#include <string>

namespace platform::win32 {

// Empty for empty text, and for text the system cannot convert.
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const wchar_t* text, std::size_t length);
inline std::string wideToUtf8(const std::wstring& text) { return wideToUtf8(text.data(), text.size()); }

struct OwnedHandle {
    HANDLE handle = nullptr;
    ~OwnedHandle() {
        if (handle) CloseHandle(handle);
    }
};

}  // namespace platform::win32
