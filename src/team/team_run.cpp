/*
 * Keeps the single shared state of a running team, reached through teamRun(), and brings it in
 * line with the system's windows on each tickTeam. A tick lists the game windows front to back and
 * records each new one once in the seen list. It then lets updateTeamWindows match them to the
 * current team's members, tags member windows, gives titles or gives them back, and publishes the
 * member order for the keyboard hook. Setters such as renameMember change the current team in
 * place and return false when there is no team, no such member, or nothing to change. Changes to
 * which team or games are in force republish the game set and order at once.
 */
#include "team/team_run.h"

#include "team/game_set.h"

#include <algorithm>

using platform::WindowId;

namespace {

void collectGameWindow(WindowId window, void* context) {
    // Called by the enumeration for each top-level window; the context is the vector that
    // gameWindowsFrontToBack passes in.
    if (recentWindowKind(window) != GameWindowKind::none) static_cast<std::vector<WindowId>*>(context)->push_back(window);
}

// Game windows in the system's order, front to back.
std::vector<WindowId> gameWindowsFrontToBack() {
    std::vector<WindowId> windows;
    platform::enumerateTopLevelWindows(collectGameWindow, &windows);
    return windows;
}

void putGamesInForce(const Teams& teams) {
    const Team* team = currentTeam(teams);
    // With no team, the default game set is in force.
    publishGameSet(team ? team->games : defaultGameSet());
}

RunningGameWindow* seenWindow(TeamRun& run, WindowId window) {
    for (RunningGameWindow& seen : run.seen)
        if (seen.window == window) return &seen;
    return nullptr;
}

// Process, executable, command line and tag once per window while it lives;
// the title of a window that is no member's again each time, as a client may
// set it late.
void lookAtGameWindows(TeamRun& run, const std::vector<WindowId>& running) {
    // Windows that no longer exist leave the seen list first, so no entry outlives its window.
    std::erase_if(run.seen, [&](const RunningGameWindow& seen) {
        return std::find(running.begin(), running.end(), seen.window) == running.end();
    });
    for (WindowId window : running) {
        RunningGameWindow* seen = seenWindow(run, window);
        if (!seen) {
            seen = &run.seen.emplace_back();
            seen->window = window;
            seen->processId = platform::windowProcessId(window);
            seen->executable = platform::windowExecutableName(window);
            seen->commandLine = platform::processCommandLine(seen->processId);
            seen->tag = platform::windowMemberTag(window);
            seen->title = platform::windowTitle(window);
        } else if (memberOfWindow(run.windows, window) == 0) {
            seen->title = platform::windowTitle(window);
        }
    }
}

// Each member's window carries its number; any other window we tagged, none.
void tagWindows(TeamRun& run) {
    const Team* team = currentTeam(run.teams);
    for (RunningGameWindow& seen : run.seen) {
        const int member = memberOfWindow(run.windows, seen.window);
        // Windows of no member get tag 0, and so do all windows when there is no team.
        const int tag = team && member != 0 ? memberTag(*team, member) : 0;
        // The recorded tag changes only when setting it succeeded, so a failed set is tried again
        // on the next tick.
        if (seen.tag != tag && platform::setWindowMemberTag(seen.window, tag)) seen.tag = tag;
    }
}

void forgetTags(TeamRun& run) {
    for (RunningGameWindow& seen : run.seen)
        if (seen.tag != 0 && platform::setWindowMemberTag(seen.window, 0)) seen.tag = 0;
}

GivenTitle* givenTitle(TeamRun& run, WindowId window) {
    for (GivenTitle& given : run.givenTitles)
        if (given.window == window) return &given;
    return nullptr;
}

void giveBack(const GivenTitle& given) { platform::setWindowTitle(given.window, given.original); }

void applyTitles(TeamRun& run, const Team* team) {
    // A window that closed needs nothing back; one that is no member's any
    // more gets its own title back.
    std::erase_if(run.givenTitles, [&](const GivenTitle& given) {
        // The window closed, so there is nothing to give back.
        if (!seenWindow(run, given.window)) return true;
        if (run.teams.titles.enabled && memberOfWindow(run.windows, given.window) != 0) return false;
        giveBack(given);
        return true;
    });
    if (!run.teams.titles.enabled || !team) return;
    for (const MemberWindow& entry : run.windows.members) {
        // Entries without a window, or whose number is no member of the team, get no title.
        const Member* member = entry.window ? memberByNumber(*team, entry.member) : nullptr;
        if (!member) continue;
        const std::string wanted = memberTitle(run.teams.titles.pattern, *member);
        GivenTitle* given = givenTitle(run, entry.window);
        // The window already shows the wanted title. A rename or a new pattern makes wanted
        // differ, and the title is set again while the first original is kept.
        if (given && given->given == wanted) continue;
        if (!given) {
            const RunningGameWindow* seen = seenWindow(run, entry.window);
            // The original is recorded before the title changes: the seen title, read while the
            // window belonged to no member, or else the live title.
            given = &run.givenTitles.emplace_back(
                GivenTitle{entry.window, seen ? seen->title : platform::windowTitle(entry.window), {}});
        }
        // given changes only on success, so a failed set is retried on the next tick while the
        // original stays recorded.
        if (platform::setWindowTitle(entry.window, wanted)) given->given = wanted;
    }
}

void publishOrder(const TeamRun& run) { publishTeamOrder(memberWindowsByNumber(run.windows)); }

// The member list follows the team's after a member came or went: entries
// after a removed member move up a number, as the members did.
void dropMemberEntry(TeamWindows& windows, int number) {
    // The removed member's window is offered again rather than dropped.
    for (const MemberWindow& entry : windows.members)
        if (entry.member == number && entry.window != 0) windows.offered.push_back(entry.window);
    std::erase_if(windows.members, [number](const MemberWindow& entry) { return entry.member == number; });
    // Removing 2 from entries 1, 2, 3 leaves 1 and 2, with the old 3 now 2, just as removeMember
    // renumbered the team.
    for (MemberWindow& entry : windows.members)
        if (entry.member > number) --entry.member;
}

void clearMembersWindows(TeamRun& run) {
    // Tags are cleared before the windows are forgotten; the new team has no windows yet, and
    // later ticks assign them.
    forgetTags(run);
    run.windows = TeamWindows{};
}

}  // namespace

TeamRun& teamRun() {
    // Created on first use and never destroyed, so it stays usable until the process exits.
    static TeamRun& run = *new TeamRun;
    return run;
}

void resetTeamRun() {
    // Replaces all state, teams included, and puts the default game set and an empty order back in
    // force.
    teamRun() = TeamRun{};
    publishGameSet(defaultGameSet());
    publishTeamOrder({});
}

WindowId mainGameWindow() {
    TeamRun& run = teamRun();
    const WindowId front = platform::foregroundWindow();
    // The order of choice is: the foreground window if it may lead, then the last window that led
    // if it is still a game window, then the frontmost window that may lead, else 0.
    if (front != 0 && recentWindowKind(front) == GameWindowKind::mayLead) return front;
    const std::vector<WindowId> running = gameWindowsFrontToBack();
    if (std::find(running.begin(), running.end(), run.lastGameWindowInFront) != running.end())
        return run.lastGameWindowInFront;
    for (WindowId window : running)
        if (recentWindowKind(window) == GameWindowKind::mayLead) return window;
    return 0;
}

void startTeams(Teams teams) {
    teamRun().teams = std::move(teams);
    putGamesInForce(teamRun().teams);
}

void noteGameWindowInFront() {
    const WindowId front = platform::foregroundWindow();
    // Remembers only windows that may lead, for mainGameWindow to fall back on when another window
    // is in front.
    if (front != 0 && recentWindowKind(front) == GameWindowKind::mayLead) teamRun().lastGameWindowInFront = front;
}

void tickTeam() {
    TeamRun& run = teamRun();
    noteGameWindowInFront();
    const Team* team = currentTeam(run.teams);
    // Nothing to do when there is no team and nothing of a former team is left to undo.
    if (!team && run.windows.members.empty() && run.givenTitles.empty() && run.seen.empty()) return;

    lookAtGameWindows(run, gameWindowsFrontToBack());
    if (team) {
        // A copy sorted by window id is handed over; run.seen itself keeps insertion order.
        std::vector<RunningGameWindow> running = run.seen;
        std::sort(running.begin(), running.end(),
                  [](const RunningGameWindow& a, const RunningGameWindow& b) { return a.window < b.window; });
        updateTeamWindows(run.windows, *team, running);
    } else {
        // With no team no member has a window, so the steps below clear tags and give titles back.
        run.windows = TeamWindows{};
    }
    tagWindows(run);
    applyTitles(run, team);
    publishOrder(run);
    // Once nothing is left to give back, the seen list is dropped so that the next tick returns
    // early.
    if (!team && run.givenTitles.empty()) run.seen.clear();
}

bool recogniseNewGameWindows(const std::vector<WindowId>& gameWindows) {
    TeamRun& run = teamRun();
    // Without a team there is nothing to recognise new windows as.
    if (!currentTeam(run.teams)) return false;
    const bool anyNew =
        std::any_of(gameWindows.begin(), gameWindows.end(), [&run](WindowId w) { return !seenWindow(run, w); });
    // Ticks only when some window has not been seen yet, so calls with known windows cost just a
    // scan.
    if (anyNew) tickTeam();
    return anyNew;
}

void restoreTitles() {
    TeamRun& run = teamRun();
    // Gives every title back whether or not titles are enabled.
    for (const GivenTitle& given : run.givenTitles) giveBack(given);
    run.givenTitles.clear();
}

std::vector<MemberRow> memberRows() {
    const TeamRun& run = teamRun();
    std::vector<MemberRow> rows;
    const Team* team = currentTeam(run.teams);
    if (!team) return rows;
    for (const Member& member : team->members) {
        const WindowId window = windowOfMember(run.windows, member.number);
        // One row per member, with or without a window; window 0 means none.
        rows.push_back({member.number, member.name, window != 0, window});
    }
    return rows;
}

std::vector<WindowId> offeredWindows() { return teamRun().windows.offered; }

bool renameMember(int number, std::string name) {
    Team* team = currentTeam(teamRun().teams);
    Member* member = team ? memberByNumber(*team, number) : nullptr;
    if (!member || member->name == name) return false;
    member->name = std::move(name);
    return true;
}

int addTeamMember(std::string name, WindowId window) {
    TeamRun& run = teamRun();
    // Adding a first member with no team creates "Team 1" and switches to it.
    if (!currentTeam(run.teams)) newTeam("Team 1");
    Team& team = *currentTeam(run.teams);
    const int number = addMember(team, std::move(name));
    // The window entry is added under the new number before any window is assigned to it.
    run.windows.members.push_back(MemberWindow{number});
    // reassignWindow tags the window and publishes the order at once.
    if (window != 0) reassignWindow(window, number);
    return number;
}

bool removeTeamMember(int number) {
    TeamRun& run = teamRun();
    Team* team = currentTeam(run.teams);
    if (!team || !memberByNumber(*team, number)) return false;
    removeMember(*team, number);
    // The entry is dropped under the same number after the team was renumbered, so entries and
    // members move up together.
    dropMemberEntry(run.windows, number);
    return true;
}

bool setMemberLaunch(int number, const LaunchSettings& launch) {
    Team* team = currentTeam(teamRun().teams);
    Member* member = team ? memberByNumber(*team, number) : nullptr;
    if (!member || member->launch == launch) return false;
    member->launch = launch;
    return true;
}

bool setMemberWindowTitle(int number, std::string title) {
    Team* team = currentTeam(teamRun().teams);
    Member* member = team ? memberByNumber(*team, number) : nullptr;
    if (!member || member->windowTitle == title) return false;
    member->windowTitle = std::move(title);
    return true;
}

bool setLaunchDelay(int seconds) {
    Team* team = currentTeam(teamRun().teams);
    // The same range the team file reader enforces: 0 to maxLaunchDelaySeconds.
    if (!team || seconds < 0 || seconds > maxLaunchDelaySeconds || team->launchDelaySeconds == seconds) return false;
    team->launchDelaySeconds = seconds;
    return true;
}

bool setKeyMaps(std::string text) {
    Team* team = currentTeam(teamRun().teams);
    if (!team || team->keyMaps == text) return false;
    team->keyMaps = std::move(text);
    return true;
}

void reassignWindow(WindowId window, int number) {
    TeamRun& run = teamRun();
    // Tags and order are updated now rather than at the next tick, so the published windows change
    // at once.
    assignWindow(run.windows, number, window);
    tagWindows(run);
    publishOrder(run);
}

bool identifyMember(int number) {
    const WindowId window = windowOfMember(teamRun().windows, number);
    if (window == 0) return false;
    platform::flashWindow(window);
    return true;
}

void memberLaunched(int number, std::uint32_t processId) { noteLaunched(teamRun().windows, number, processId); }

bool addGame(const GameEntry& entry) {
    TeamRun& run = teamRun();
    if (!currentTeam(run.teams)) newTeam("Team 1");
    Team& team = *currentTeam(run.teams);
    // Unusable or duplicate entries are refused, and the duplicate check compares whole entries.
    if (!isUsableGameEntry(entry) || std::find(team.games.begin(), team.games.end(), entry) != team.games.end())
        return false;
    team.games.push_back(entry);
    putGamesInForce(run.teams);
    return true;
}

bool removeGame(std::size_t index) {
    TeamRun& run = teamRun();
    Team* team = currentTeam(run.teams);
    if (!team || index >= team->games.size()) return false;
    team->games.erase(team->games.begin() + static_cast<std::ptrdiff_t>(index));
    putGamesInForce(run.teams);
    return true;
}

bool newTeam(std::string name) {
    TeamRun& run = teamRun();
    Team team;
    team.name = std::move(name);
    run.teams.teams.push_back(std::move(team));
    // Always succeeds, because the index is the new last one.
    switchTeam(run.teams.teams.size() - 1);
    return true;
}

bool switchTeam(std::size_t index) {
    TeamRun& run = teamRun();
    if (index >= run.teams.teams.size()) return false;
    // Switching forgets the member windows, even when switching to the current team; later ticks
    // find the new team's windows.
    clearMembersWindows(run);
    run.teams.current = index;
    putGamesInForce(run.teams);
    publishOrder(run);
    return true;
}

bool renameTeam(std::string name) {
    Team* team = currentTeam(teamRun().teams);
    if (!team || team->name == name) return false;
    team->name = std::move(name);
    return true;
}

bool removeTeam(std::size_t index) {
    TeamRun& run = teamRun();
    if (index >= run.teams.teams.size()) return false;
    const bool wasCurrent = index == run.teams.current;
    run.teams.teams.erase(run.teams.teams.begin() + static_cast<std::ptrdiff_t>(index));
    // Keeps current on the same team when an earlier team goes: with current 2, removing 0 makes
    // it 1.
    if (index < run.teams.current) --run.teams.current;
    if (wasCurrent) {
        clearMembersWindows(run);
        // The first remaining team becomes current; with none left the index is unused and
        // currentTeam gives null.
        run.teams.current = 0;
        putGamesInForce(run.teams);
        publishOrder(run);
    }
    return true;
}

void setTitlesEnabled(bool enabled) {
    TeamRun& run = teamRun();
    run.teams.titles.enabled = enabled;
    // Turning titles off gives them back now; turning them on takes effect on the next tick.
    if (!enabled) restoreTitles();
}

// The next tick's applyTitles applies the new pattern.
void setTitlePattern(std::string pattern) { teamRun().teams.titles.pattern = std::move(pattern); }

std::string memberTitle(const std::string& pattern, const Member& member) {
    std::string title;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "%name" is tried first so that it is not read as "%n" followed by "ame"; a compare that
        // runs past the end compares the shorter rest and does not match.
        if (pattern.compare(i, 5, "%name") == 0) {
            title += member.name;
            // The loop's ++i completes the skip of five characters. With "%n %name", member 2
            // named Ann gives "2 Ann"; any other text, a lone '%' included, is copied.
            i += 4;
        } else if (pattern.compare(i, 2, "%n") == 0) {
            title += std::to_string(member.number);
            i += 1;
        } else {
            title += pattern[i];
        }
    }
    return title;
}

std::string exportCurrentTeam() {
    const Team* team = currentTeam(teamRun().teams);
    // With no team, the export is empty text.
    return team ? writeTeamFile(*team) : std::string();
}

std::vector<TeamFileProblem> importTeam(std::string_view text) {
    TeamFileResult result = readTeamFile(text);
    // A file without a name gets "Imported team".
    if (result.team.name.empty()) result.team.name = "Imported team";
    TeamRun& run = teamRun();
    run.teams.teams.push_back(std::move(result.team));
    // The imported team is added, never merged, and becomes current; the problems returned are the
    // text's unusable lines.
    switchTeam(run.teams.teams.size() - 1);
    return std::move(result.problems);
}
