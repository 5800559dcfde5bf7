// Another process's command line: what a client started by hand was given,
// so that two clients of one program are told apart by their arguments.
// Windows 8.1 and later hand it out in one query; where that query is not
// answered (Wine 8 says STATUS_INVALID_INFO_CLASS), it is read from the
// process's own memory, where the system put it when the process was created.
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_windows.h"

#include <winternl.h>

#include <cstddef>
#include <vector>

namespace platform {

namespace {

using QueryInformationProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

constexpr auto processCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
constexpr auto infoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
constexpr auto bufferOverflow = static_cast<NTSTATUS>(0x80000005L);
constexpr auto bufferTooSmall = static_cast<NTSTATUS>(0xC0000023L);
// UNICODE_STRING counts bytes in 16 bits.
constexpr std::size_t longestLineBytes = 0xFFFE;

QueryInformationProcess queryInformationProcess() {
    // ntdll is mapped into every process for its whole life, so the handle
    // needs no release; the query is looked up by name because the import
    // libraries do not promise it.
    static const auto query = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    return query;
}

std::optional<std::string> byCommandLineQuery(QueryInformationProcess query, DWORD processId) {
    win32::OwnedHandle process{OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)};
    if (!process.handle) return std::nullopt;
    ULONG size = 1024;
    // The line can only grow between the two calls if the process rewrites
    // it, so a few tries are plenty.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // In pointer-sized units so the UNICODE_STRING at its start is aligned.
        std::vector<ULONG_PTR> buffer(size / sizeof(ULONG_PTR) + 1);
        ULONG needed = 0;
        const NTSTATUS status = query(process.handle, processCommandLineInformation, buffer.data(),
                                      static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR)), &needed);
        if ((status == infoLengthMismatch || status == bufferOverflow || status == bufferTooSmall) && needed > size) {
            size = needed;
            continue;
        }
        if (status < 0) return std::nullopt;
        const auto* line = reinterpret_cast<const UNICODE_STRING*>(buffer.data());
        if (!line->Buffer || line->Length == 0) return std::string();
        return win32::wideToUtf8(line->Buffer, line->Length / sizeof(wchar_t));
    }
    return std::nullopt;
}

template <typename T>
bool readFrom(HANDLE process, const void* address, T& value) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, &value, sizeof value, &read) && read == sizeof value;
}

// The process environment block holds the process parameters, and they the
// command line. The query for the block answers the block of our own width;
// a 32-bit client under a 64-bit Herdcaller has a 64-bit one as well.
std::optional<std::string> fromEnvironmentBlock(QueryInformationProcess query, DWORD processId) {
    win32::OwnedHandle process{OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)};
    if (!process.handle) return std::nullopt;
    PROCESS_BASIC_INFORMATION basic{};
    if (query(process.handle, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 || !basic.PebBaseAddress)
        return std::nullopt;
    const auto* block = reinterpret_cast<const std::byte*>(basic.PebBaseAddress);
    PRTL_USER_PROCESS_PARAMETERS parameters = nullptr;
    if (!readFrom(process.handle, block + offsetof(PEB, ProcessParameters), parameters) || !parameters)
        return std::nullopt;
    UNICODE_STRING line{};
    if (!readFrom(process.handle, reinterpret_cast<const std::byte*>(parameters) +
                                      offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine),
                  line))
        return std::nullopt;
    if (!line.Buffer || line.Length == 0) return std::string();
    if (line.Length > longestLineBytes) return std::nullopt;
    std::wstring text(line.Length / sizeof(wchar_t), L'\0');
    SIZE_T read = 0;
    if (!ReadProcessMemory(process.handle, line.Buffer, text.data(), text.size() * sizeof(wchar_t), &read) ||
        read != text.size() * sizeof(wchar_t))
        return std::nullopt;
    return win32::wideToUtf8(text);
}

}  // namespace

std::optional<std::string> processCommandLine(std::uint32_t processId) {
    const QueryInformationProcess query = queryInformationProcess();
    if (processId == 0 || !query) return std::nullopt;
    if (std::optional<std::string> line = byCommandLineQuery(query, processId)) return line;
    return fromEnvironmentBlock(query, processId);
}

}  // namespace platform
