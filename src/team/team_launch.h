// Launching members' clients: the command for one member, starting it, and
// "Launch team" as a sequence the GUI's timer steps through, so the delay
// between two clients is time passed in, never a sleep on the GUI thread.
#pragma once

#include "team/launch_settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the system is asked to start, worked out from a member's settings.
struct LaunchCommand {
    std::string program;
    std::string commandLine;
    std::string workingFolder;  // the program's own folder when none is set
    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The command, or the reason there is none (no program, or a program not
// given with its full path: Windows would otherwise look for it in whatever
// folder Herdcaller happens to run in).
struct LaunchPlan {
    std::optional<LaunchCommand> command;
    std::string problem;
};
LaunchPlan planLaunch(const LaunchSettings& settings);

// The folder part of a program path, without the last separator; "C:\" for
// a program at the root of a drive.
std::string programFolder(const std::string& program);

// One member's launch: the process started, or the reason it was not.
struct LaunchResult {
    int number = 0;
    std::uint32_t processId = 0;
    std::string failure;
    friend bool operator==(const LaunchResult&, const LaunchResult&) = default;
};
// Starts the member's client now.
LaunchResult launchClient(int number, const LaunchSettings& settings);

// "Launch team" under way: the members still to start, in order, and those
// started whose window has not shown yet (not to be started twice meanwhile).
struct LaunchSequence {
    struct Started {
        int number = 0;
        std::uint32_t tick = 0;
        friend bool operator==(const Started&, const Started&) = default;
    };
    std::vector<int> queued;
    std::vector<Started> starting;
    std::uint32_t delayMs = 0;
    std::optional<std::uint32_t> lastStart;
};

// A launched client that shows no window within this time is taken for one
// that failed after starting: its member may be launched again.
inline constexpr std::uint32_t windowWaitMs = 60000;

// What the sequence asks of the team: whether a member's client runs, and
// starting one (launchClient over the member's settings, and telling the
// team which process is whose).
struct LaunchActions {
    std::function<bool(int number)> isRunning;
    std::function<LaunchResult(int number)> launch;
};

// Queues the members, in order, that are neither running, queued nor
// starting; the delay between two starts applies from now on.
void queueLaunches(LaunchSequence& sequence, const std::vector<int>& numbers, std::uint32_t delayMs,
                   const LaunchActions& actions);
// A member on its own ("Launch"): started at once unless it runs or starts.
std::optional<LaunchResult> launchNow(LaunchSequence& sequence, int number, std::uint32_t now,
                                      const LaunchActions& actions);
// Called on every tick: forgets the starting members whose window showed or
// who waited too long, then starts the next queued member when the delay
// since the last start has passed (the first one at once). A member that
// came up meanwhile by other means is skipped. Returns what it started.
std::vector<LaunchResult> stepLaunches(LaunchSequence& sequence, std::uint32_t now, const LaunchActions& actions);
bool isStarting(const LaunchSequence& sequence, int number);

// The actions over the running team (team_run.h): a member runs when the one
// list of team windows has a window for it; a launch starts the member's
// client from its settings and tells the team the process, so the client is
// that member from its first window on.
LaunchActions runningTeamActions();
