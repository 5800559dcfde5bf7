/*
 * Turns a member's launch settings into a command, starts it, and runs "Launch team" as a queue
 * that the caller's ticks step through. queueLaunches fills the queue, stepLaunches starts at most
 * one member per call once the delay since the last successful start has passed, and launchNow
 * starts one member at once. None of the three starts a member that is running or already
 * starting, as judged through the isRunning and launch callbacks in LaunchActions.
 * runningTeamActions binds those callbacks to the shared team run state.
 */
#include "team/team_launch.h"

#include "platform/platform.h"
#include "team/command_line.h"
#include "team/team_run.h"

#include <algorithm>

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\..." or "C:/...", or a network path "\\server\share\...".
bool isFullPath(const std::string& path) {
    // Only ASCII letters count as drive letters: "C:\a.exe" and "c:/a.exe" pass, while "C:a.exe"
    // and "a.exe" do not.
    const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && isSeparator(path[2]);
    // The third character must not be a separator, so a path opening with three separators is not
    // taken for a network path.
    const bool network = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
    return drive || network;
}

bool contains(const std::vector<int>& numbers, int number) {
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// Ticks wrap after 49 days: a difference in unsigned arithmetic stays right.
bool hasWaited(std::uint32_t since, std::uint32_t now, std::uint32_t wait) { return now - since >= wait; }

}  // namespace

std::string programFolder(const std::string& program) {
    const std::size_t last = program.find_last_of("\\/");
    // With no separator there is no folder part.
    if (last == std::string::npos) return {};
    // The root of a drive keeps its separator: "C:" alone means that drive's
    // current folder.
    if (last == 2 && program[1] == ':') return program.substr(0, 3);
    // "C:\Games\a.exe" gives "C:\Games"; "C:\a.exe" was caught above and gives "C:\".
    return program.substr(0, last);
}

LaunchPlan planLaunch(const LaunchSettings& settings) {
    // The checks run in this order, and the first that fails gives the reason.
    if (settings.program.empty()) return {std::nullopt, "No program is set."};
    if (!isFullPath(settings.program)) return {std::nullopt, "The program must be given with its full path."};
    const auto line = buildCommandLine(settings.program, settings.arguments);
    if (!line) return {std::nullopt, "The program's path cannot contain a quote."};
    // A folder the player set is used as given, without checks.
    const std::string folder = settings.workingFolder.empty() ? programFolder(settings.program) : settings.workingFolder;
    return {LaunchCommand{settings.program, *line, folder}, {}};
}

LaunchResult launchClient(int number, const LaunchSettings& settings) {
    const LaunchPlan plan = planLaunch(settings);
    // A failed plan starts nothing and reports process id 0 with the plan's reason.
    if (!plan.command) return {number, 0, plan.problem};
    const platform::StartedProcess started =
        platform::startProcess(plan.command->program, plan.command->commandLine, plan.command->workingFolder);
    return {number, started.processId, started.failure};
}

bool isStarting(const LaunchSequence& sequence, int number) {
    return std::any_of(sequence.starting.begin(), sequence.starting.end(),
                       [number](const LaunchSequence::Started& s) { return s.number == number; });
}

void queueLaunches(LaunchSequence& sequence, const std::vector<int>& numbers, std::uint32_t delayMs,
                   const LaunchActions& actions) {
    // The new delay applies to every member still queued, not only to those added now.
    sequence.delayMs = delayMs;
    for (int number : numbers)
        if (!contains(sequence.queued, number) && !isStarting(sequence, number) && !actions.isRunning(number))
            sequence.queued.push_back(number);
}

namespace {

LaunchResult start(LaunchSequence& sequence, int number, std::uint32_t now, const LaunchActions& actions) {
    LaunchResult result = actions.launch(number);
    // A client that could not start takes no time: the next may go at once.
    if (result.processId != 0) {
        sequence.lastStart = now;
        sequence.starting.push_back({number, now});
    }
    return result;
}

}  // namespace

std::optional<LaunchResult> launchNow(LaunchSequence& sequence, int number, std::uint32_t now,
                                      const LaunchActions& actions) {
    if (isStarting(sequence, number) || actions.isRunning(number)) return std::nullopt;
    // Taking the member out of the queue keeps stepLaunches from starting it again; start sets
    // lastStart, so the next queued member waits the delay from this launch.
    std::erase(sequence.queued, number);
    return start(sequence, number, now, actions);
}

std::vector<LaunchResult> stepLaunches(LaunchSequence& sequence, std::uint32_t now, const LaunchActions& actions) {
    std::erase_if(sequence.starting, [&](const LaunchSequence::Started& s) {
        // A starting entry ends once the member's window shows, or after windowWaitMs, after which
        // the member may be queued or launched again.
        return actions.isRunning(s.number) || hasWaited(s.tick, now, windowWaitMs);
    });
    std::vector<LaunchResult> started;
    while (!sequence.queued.empty()) {
        // Before any start lastStart is empty, so the first member goes at once. The unsigned
        // difference survives tick wrap-around: since 0xFFFFFF00 and now 0x100 give 0x200, that is
        // 512 ms.
        if (sequence.lastStart && !hasWaited(*sequence.lastStart, now, sequence.delayMs)) break;
        const int number = sequence.queued.front();
        sequence.queued.erase(sequence.queued.begin());
        // Skipped members leave the queue without using up this step: the loop moves on to the
        // next one.
        if (actions.isRunning(number) || isStarting(sequence, number)) continue;
        // A failed start leaves lastStart as it was, so only the break below holds the next member
        // back, not the delay.
        started.push_back(start(sequence, number, now, actions));
        // One start per step: the next waits for the delay, even at zero it
        // waits for the next tick, so the clients do not start all at once.
        break;
    }
    return started;
}

LaunchActions runningTeamActions() {
    return {
        [](int number) { return windowOfMember(teamRun().windows, number) != 0; },
        [](int number) {
            // The member is looked up at launch, not when queued: if it was removed or renumbered
            // in between, the launch gives "no such member" or starts whoever now holds that
            // number.
            const Team* team = currentTeam(teamRun().teams);
            const Member* member = team ? memberByNumber(*team, number) : nullptr;
            if (!member) return LaunchResult{number, 0, "There is no such member."};
            LaunchResult result = launchClient(number, member->launch);
            // Only a started process is recorded, so the run can match the client's first window
            // to this member.
            if (result.processId != 0) memberLaunched(number, result.processId);
            return result;
        },
    };
}
