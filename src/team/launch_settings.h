// How a member's client is started: the program, the arguments as the player
// typed them (split as Windows splits a command line), the working folder.
// UTF-8 throughout; the Win32 layer converts.
#pragma once

#include <string>

struct LaunchSettings {
    std::string program;
    std::string arguments;
    std::string workingFolder;
    friend bool operator==(const LaunchSettings&, const LaunchSettings&) = default;
};
