// A team as the player sets it up: its members (number, name, how each client
// is started and how a client started by hand is told apart), the games whose
// windows count, and the window layout with its swap keys. Plain values: the
// store, the team file and the team window read and write them.
#pragma once

#include "team/game_set.h"
#include "team/launch_settings.h"

#include <cstddef>
#include <string>
#include <vector>

struct Member {
    // 1 to N, the member's place in the team: slot order, delivery order,
    // the number shown in titles and lists.
    int number = 0;
    std::string name;
    LaunchSettings launch;
    // A client started by hand whose window has exactly this title is this
    // member; empty: not recognised by title.
    std::string windowTitle;
    friend bool operator==(const Member&, const Member&) = default;
};

// The layout choice kept with a team, in the texts of the layout settings
// group ("bottomStrip", "rightStrip", "grid", "saved"; swap keys as typed).
struct TeamLayout {
    std::string layout;
    int monitor = 1;
    std::vector<std::string> swapKeys;  // by slot, slot 1 first
    friend bool operator==(const TeamLayout&, const TeamLayout&) = default;
};

// The longest wait between two launches the player can set.
inline constexpr int maxLaunchDelaySeconds = 300;

struct Team {
    std::string name;
    std::vector<Member> members;  // ordered by number, numbers 1 to N
    GameSet games = defaultGameSet();
    TeamLayout layout;
    // "Launch team" waits this long between two members' launches.
    int launchDelaySeconds = 5;
    // The key maps and groups as the player wrote them, one rule a line
    // (keymaps/key_map_parser.h reads them). Kept as text, lines that do not
    // parse included, so nothing the player typed is lost.
    std::string keyMaps;
    friend bool operator==(const Team&, const Team&) = default;
};

// Whether each member's client gets the title "<number> <name>" (or the
// player's pattern: "%n" the number, "%name" the name). Off by default.
struct TitleOptions {
    bool enabled = false;
    std::string pattern = "%n %name";
    friend bool operator==(const TitleOptions&, const TitleOptions&) = default;
};

// The player's teams and the one chosen. No team at all is the state of a
// player who never set one up: Herdcaller then behaves as it always has.
struct Teams {
    std::vector<Team> teams;
    std::size_t current = 0;  // index into teams; meaningless when empty
    TitleOptions titles;
    friend bool operator==(const Teams&, const Teams&) = default;
};

// The chosen team, or null when there is none.
const Team* currentTeam(const Teams& teams);
Team* currentTeam(Teams& teams);

// Renumbers the members 1 to N in their order.
void renumberMembers(Team& team);
// Adds a member at the end with the next number; returns its number.
int addMember(Team& team, std::string name);
// Removes the member; the members after it move up a number.
void removeMember(Team& team, int number);
Member* memberByNumber(Team& team, int number);
const Member* memberByNumber(const Team& team, int number);

// The executable file name of a path: what follows the last '\' or '/'.
std::string executableFileName(const std::string& path);
// Equal ignoring ASCII case, as Windows compares file names for the usual
// letters (other characters are compared exactly).
bool sameFileName(const std::string& a, const std::string& b);
