// Starting a program for real: the command lines we build, read back by
// Windows' own parser, and a started program that reports what it received,
// from a folder whose name has spaces and non-ASCII letters.
#include "platform/win32/win32_windows.h"
#include "team/command_line.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

std::wstring wide(const std::string& text) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(units > 0 ? units - 1 : 0), L'\0');
    if (units > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), units);
    return result;
}

std::string utf8(const std::wstring& text) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
    if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, result.data(), bytes, nullptr, nullptr);
    return result;
}

Arguments windowsSplit(const std::string& line) {
    int count = 0;
    wchar_t** split = CommandLineToArgvW(wide(line).c_str(), &count);
    Arguments arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8(split[i]));
    LocalFree(split);
    return arguments;
}

// What the player may type after the program, awkward on purpose.
const char* const typedArguments[] = {
    "",
    "-login Zoë -realm \"Argent Dawn\"",
    R"(-config "C:\My Games\x.cfg" -dir "C:\Program Files\\")",
    R"(a\\b d"e f"g h a\\\"b "a""b" c\"d "" "x\\")",
    "tab\there  \"名前 ✓\" & | > calc.exe %PATH% ^x",
};

TEST(Win32Process, WindowsReadsBuiltLinesAsTheTypedArguments) {
    const std::string program = R"(C:\Program Files (x86)\Spiel Zoë\game.exe)";
    for (const char* typed : typedArguments) {
        SCOPED_TRACE(typed);
        const auto line = buildCommandLine(program, typed);
        ASSERT_TRUE(line);
        Arguments expected{program};
        for (const std::string& argument : splitArguments(typed)) expected.push_back(argument);
        EXPECT_EQ(windowsSplit(*line), expected);
    }
}

std::string folderOfThisProgram() {
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring text(path, length);
    return utf8(text.substr(0, text.find_last_of(L'\\')));
}

std::string readFile(const std::string& path) {
    std::string text;
    FILE* in = _wfopen(wide(path).c_str(), L"rb");
    if (!in) return text;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, in)) text.append(buffer, got);
    std::fclose(in);
    return text;
}

// A folder with spaces and non-ASCII letters, holding a copy of the echo
// program and a working folder of its own.
class Win32ProcessStart : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH * 4];
        GetTempPathW(MAX_PATH * 4, temp);
        folder = utf8(temp) + "Herdcaller Zoë 名前";
        workFolder = folder + "\\Arbeits Ordner ✓";
        program = folder + "\\echo arguments ß.exe";
        report = folder + "\\report é.txt";
        CreateDirectoryW(wide(folder).c_str(), nullptr);
        CreateDirectoryW(wide(workFolder).c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(wide(folderOfThisProgram() + "\\echo_arguments.exe").c_str(), wide(program).c_str(),
                              FALSE));
        DeleteFileW(wide(report).c_str());
    }
    void TearDown() override {
        DeleteFileW(wide(report).c_str());
        DeleteFileW(wide(program).c_str());
        RemoveDirectoryW(wide(workFolder).c_str());
        RemoveDirectoryW(wide(folder).c_str());
    }

    // Starts the program and waits for it to end.
    platform::StartedProcess run(const std::string& typed, const std::string& working) {
        const auto line = buildCommandLine(program, quoteArgument(report) + " " + typed);
        EXPECT_TRUE(line);
        const platform::StartedProcess started = platform::startProcess(program, line.value_or(""), working);
        if (started.processId != 0) {
            HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, started.processId);
            EXPECT_NE(process, nullptr);
            if (process) {
                EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
                CloseHandle(process);
            }
        }
        return started;
    }

    std::string folder;
    std::string workFolder;
    std::string program;
    std::string report;
};

TEST_F(Win32ProcessStart, TheProgramGetsExactlyTheTypedArgumentsInItsFolder) {
    for (const char* typed : typedArguments) {
        SCOPED_TRACE(typed);
        const platform::StartedProcess started = run(typed, workFolder);
        ASSERT_NE(started.processId, 0u) << started.failure;
        EXPECT_EQ(started.failure, "");
        std::string arguments = program + "\n" + report + "\n";
        for (const std::string& argument : splitArguments(typed)) arguments += argument + "\n";
        // The C runtime and CommandLineToArgvW agree on every line we build.
        EXPECT_EQ(readFile(report), workFolder + "\n--\n" + arguments + "--\n" + arguments);
        DeleteFileW(wide(report).c_str());
    }
}

// The command line of another running process reads back exactly as it was
// started, spaces, quotes and non-ASCII letters included; a process that has
// ended has none.
TEST_F(Win32ProcessStart, AnotherProcesssCommandLineReadsBackAsItWasStarted) {
    SetEnvironmentVariableW(L"ECHO_ARGUMENTS_STAY", L"1");
    for (const char* typed : typedArguments) {
        SCOPED_TRACE(typed);
        const auto line = buildCommandLine(program, quoteArgument(report) + " " + typed);
        ASSERT_TRUE(line);
        const platform::StartedProcess started = platform::startProcess(program, *line, workFolder);
        ASSERT_NE(started.processId, 0u) << started.failure;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started.processId);
        ASSERT_NE(process, nullptr);
        // Once it has written its report the program is well under way.
        for (int wait = 0; wait < 200 && readFile(report).empty(); ++wait) Sleep(50);
        EXPECT_FALSE(readFile(report).empty());
        EXPECT_EQ(platform::processCommandLine(started.processId), line);
        TerminateProcess(process, 0);
        EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
        CloseHandle(process);
        EXPECT_EQ(platform::processCommandLine(started.processId), std::nullopt) << "ended";
        DeleteFileW(wide(report).c_str());
    }
    SetEnvironmentVariableW(L"ECHO_ARGUMENTS_STAY", nullptr);
    EXPECT_EQ(platform::processCommandLine(0), std::nullopt);
}

TEST_F(Win32ProcessStart, AProgramThatCannotStartSaysTheSystemsReason) {
    struct Case {
        std::string program;
        std::string working;
    };
    const Case cases[] = {
        {folder + "\\missing.exe", workFolder},  // no such program
        {program, folder + "\\no such folder"},   // no such working folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " in " + c.working);
        const platform::StartedProcess started =
            platform::startProcess(c.program, buildCommandLine(c.program, "").value_or(""), c.working);
        EXPECT_EQ(started.processId, 0u);
        EXPECT_FALSE(started.failure.empty());
        EXPECT_EQ(started.failure.find("Windows error"), std::string::npos) << started.failure;
        EXPECT_EQ(started.failure.find_last_of("\r\n"), std::string::npos) << "no line break at the end";
    }
}

}  // namespace
