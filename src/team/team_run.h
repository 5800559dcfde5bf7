// The team at work: the player's teams, which running window is which member,
// the game window the player was last in, and the titles Herdcaller gave the
// clients. One process-wide object touched only on the GUI thread (the main
// window's tick and the team window's actions), never by a hook; what other
// threads need (the games, the member order) is published from here.
//
// The functions below are what the team window calls; each that changes a
// team returns true so the caller saves the teams (team_store.h).
#pragma once

#include "platform/platform.h"
#include "team/team.h"
#include "team/team_file.h"
#include "team/team_windows.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// A window we gave a title, with its title from before and the one we gave.
struct GivenTitle {
    platform::WindowId window = 0;
    std::string original;
    std::string given;
    friend bool operator==(const GivenTitle&, const GivenTitle&) = default;
};

struct TeamRun {
    Teams teams;
    TeamWindows windows;
    // The game window that was last in front, kept by the tick: the player's
    // main even while Herdcaller's own window is in front. 0 before any.
    platform::WindowId lastGameWindowInFront = 0;
    std::vector<GivenTitle> givenTitles;
    // What was read once of each running game window (process, executable,
    // member tag) while it lives; titles are read again while it is no member's.
    std::vector<RunningGameWindow> seen;
};

TeamRun& teamRun();
// Forgets everything without touching any window, and puts the default games
// back in force (tests).
void resetTeamRun();

// The game window the player is in, or was last in: the window in front when
// it is a game that may lead; else the last such window seen in front while
// it still runs; else the topmost running one (the system lists windows
// front to back). 0 when no game window runs.
platform::WindowId mainGameWindow();
// Remembers the game window in front, if one is, as the one the player was
// last in. The tick does it every time; start-up does it once before
// Herdcaller's own window takes the foreground, since the order of windows
// behind ours is not to be trusted for that (under Wine a game window the
// layouts had moved was seen rising above the one the player had in front).
void noteGameWindowInFront();

// Takes the stored teams at start-up and puts the chosen team's games in force.
void startTeams(Teams teams);
// Every tick of the main window: notes the game window in front, recognises
// the running game windows as members, tags and titles them, publishes the
// member order. Cheap when no team is set up.
void tickTeam();
// With a team, recognises the game windows now if any of them is new to the
// team (the tick may not have come yet), so the layouts give a member's new
// client its member's place from its first look. Nothing without a team;
// true when it looked.
bool recogniseNewGameWindows(const std::vector<platform::WindowId>& gameWindows);
// Gives every retitled window its title back (the option turned off, or
// Herdcaller closing).
void restoreTitles();

// --- for the team window ----------------------------------------------------
struct MemberRow {
    int number = 0;
    std::string name;
    bool running = false;
    platform::WindowId window = 0;
    friend bool operator==(const MemberRow&, const MemberRow&) = default;
};
std::vector<MemberRow> memberRows();
// Running game windows that are no member's (offered as new members).
std::vector<platform::WindowId> offeredWindows();

bool renameMember(int number, std::string name);
// A new member at the end; with a window, that window is its.
int addTeamMember(std::string name, platform::WindowId window = 0);
bool removeTeamMember(int number);
bool setMemberLaunch(int number, const LaunchSettings& launch);
bool setMemberWindowTitle(int number, std::string title);
// The wait between launches of "Launch team", kept with the chosen team.
bool setLaunchDelay(int seconds);
// The chosen team's key-map text; false without a team or when it is unchanged.
bool setKeyMaps(std::string text);
void reassignWindow(platform::WindowId window, int number);
// Flashes the member's window so the player can tell which it is; false when
// it is not running.
bool identifyMember(int number);
// The launch of a member's client returned this process (the launcher calls it).
void memberLaunched(int number, std::uint32_t processId);

bool addGame(const GameEntry& entry);  // false for an entry without class and executable, or a duplicate
bool removeGame(std::size_t index);

bool newTeam(std::string name);  // becomes the chosen team
bool switchTeam(std::size_t index);
bool renameTeam(std::string name);
bool removeTeam(std::size_t index);

void setTitlesEnabled(bool enabled);
void setTitlePattern(std::string pattern);
// The title for a member under a pattern.
std::string memberTitle(const std::string& pattern, const Member& member);

std::string exportCurrentTeam();
// Adds the team read from the text as a new team and chooses it; runs
// nothing. The problems are the lines that were ignored.
std::vector<TeamFileProblem> importTeam(std::string_view text);
