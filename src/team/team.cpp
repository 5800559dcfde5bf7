/*
 * Keeps a team's members numbered 1 to N in vector order and finds them by number: adding or
 * removing a member renumbers the whole list, so afterwards each number is the member's position
 * plus one. It also compares executable file names the way Windows does for ASCII letters.
 */
#include "team/team.h"

#include <algorithm>

const Team* currentTeam(const Teams& teams) {
    // An index past the end, which includes any index into an empty list, gives null.
    return teams.current < teams.teams.size() ? &teams.teams[teams.current] : nullptr;
}

Team* currentTeam(Teams& teams) { return teams.current < teams.teams.size() ? &teams.teams[teams.current] : nullptr; }

void renumberMembers(Team& team) {
    int number = 0;
    for (Member& member : team.members) member.number = ++number;
}

int addMember(Team& team, std::string name) {
    Member& member = team.members.emplace_back();
    member.name = std::move(name);
    renumberMembers(team);
    // The reference is still valid because renumbering changes numbers, not the vector, so this is
    // the new last number, N.
    return member.number;
}

void removeMember(Team& team, int number) {
    // An unknown number erases nothing, but the list is still renumbered.
    std::erase_if(team.members, [number](const Member& m) { return m.number == number; });
    renumberMembers(team);
}

Member* memberByNumber(Team& team, int number) {
    for (Member& member : team.members)
        if (member.number == number) return &member;
    return nullptr;
}

const Member* memberByNumber(const Team& team, int number) {
    for (const Member& member : team.members)
        if (member.number == number) return &member;
    return nullptr;
}

std::string executableFileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFileName(const std::string& a, const std::string& b) {
    // Adding 32 maps 'A' to 'Z' onto 'a' to 'z'; every other byte, non-ASCII included, is compared
    // as it is.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}
