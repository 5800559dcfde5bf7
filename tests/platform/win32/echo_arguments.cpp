// Started by the process test: writes what it received, in UTF-8, one item a
// line, into the file named by its first argument: the working folder, then
// every argument as the C runtime split them, then every argument as
// CommandLineToArgvW split them, a line "--" between the three parts. With
// ECHO_ARGUMENTS_STAY in its environment it then stays up to a minute, for a
// test that looks at the running process.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string result(static_cast<std::size_t>(bytes - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), bytes, nullptr, nullptr);
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    FILE* out = _wfopen(argv[1], L"wb");
    if (!out) return 3;
    wchar_t folder[MAX_PATH * 4];
    GetCurrentDirectoryW(MAX_PATH * 4, folder);
    std::string text = utf8(folder) + "\n--\n";
    for (int i = 0; i < argc; ++i) text += utf8(argv[i]) + "\n";
    text += "--\n";
    int count = 0;
    wchar_t** split = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) text += utf8(split[i]) + "\n";
    LocalFree(split);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    if (_wgetenv(L"ECHO_ARGUMENTS_STAY")) Sleep(60000);
    return 0;
}
