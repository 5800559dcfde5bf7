// The one list of the team's windows: which running game window is which
// member. The layouts, the delivery, the team window and the key maps all
// read it; only the GUI thread's tick and the player's actions change it.
//
// A window is recognised, in this order, as the member
// - whose client Herdcaller launched, by the process id the launch returned
//   (so a relaunched client is its member from its first window on);
// - whose number the window carries from an earlier Herdcaller (a tag set on
//   the client's window, which lives exactly as long as the window: a
//   restarted Herdcaller finds its members without storing anything);
// - whose window title the player gave, when the window has that title;
// - whose program has the window's executable file name and whose arguments
//   are the ones the window's process was started with, split by the rules
//   every Windows program uses and compared one by one (so two clients of one
//   program, started by hand with different arguments, are told apart);
// - whose program has the window's executable file name, whatever the
//   arguments (also when the process's command line cannot be read); with
//   several such members the lowest free number is taken.
// A window recognised as no member is offered: the player may make it a new
// member or assign it to one. A member whose window closes stays in the team,
// not running; nothing else changes.
#pragma once

#include "platform/platform.h"
#include "team/team.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A game window as the tick sees it.
struct RunningGameWindow {
    platform::WindowId window = 0;
    std::uint32_t processId = 0;
    std::string executable;  // file name only
    std::string title;
    // The command line its process was started with, read once; nothing when
    // it could not be read.
    std::optional<std::string> commandLine;
    int tag = 0;  // what an earlier Herdcaller wrote on it (memberTag); 0 none
    friend bool operator==(const RunningGameWindow&, const RunningGameWindow&) = default;
};

struct MemberWindow {
    int member = 0;  // its number
    platform::WindowId window = 0;  // 0: not running
    std::uint32_t processId = 0;
    // The process Herdcaller last launched for this member, until a window of
    // it appears or another launch replaces it.
    std::uint32_t launchedProcessId = 0;
    friend bool operator==(const MemberWindow&, const MemberWindow&) = default;
};

struct TeamWindows {
    std::vector<MemberWindow> members;  // one per member, by number
    std::vector<platform::WindowId> offered;  // running, recognised as no member
    friend bool operator==(const TeamWindows&, const TeamWindows&) = default;
};

// What a member's window carries: its number, and a few bits of the team's
// name, so a window of another team's member is not taken for this team's.
int memberTag(const Team& team, int member);

// Brings the list up to date with the game windows running now. Returns the
// windows that became a member's in this call (to be tagged and titled).
std::vector<platform::WindowId> updateTeamWindows(TeamWindows& windows, const Team& team,
                                                  const std::vector<RunningGameWindow>& running);
// The member's window, 0 when not running; the member of a window, 0 if none.
platform::WindowId windowOfMember(const TeamWindows& windows, int member);
int memberOfWindow(const TeamWindows& windows, platform::WindowId window);
// The player's choice: the window is this member's from now on. A window the
// member had before is offered; a member the window belonged to is not running.
void assignWindow(TeamWindows& windows, int member, platform::WindowId window);
// The launch of a member's client returned this process.
void noteLaunched(TeamWindows& windows, int member, std::uint32_t processId);

// The windows of the team in member order, then the others in ascending
// handle order: the order the delivery and the layouts use. Without a team,
// plain ascending handle order, as always.
void orderByTeam(const TeamWindows& windows, std::vector<platform::WindowId>& gameWindows);

// Each member's window by number (entry n-1 is member n's, 0 while it is not
// running), which is also the order above: published for the delivery worker
// and the link (other threads) by a pointer swap; kept lists are never freed
// while the process runs, and a new one is made only when a window changes.
// Empty until a team is running.
void publishTeamOrder(const std::vector<platform::WindowId>& memberWindowsByNumber);
// The team's published windows by number, as publishTeamOrder takes them.
std::vector<platform::WindowId> memberWindowsByNumber(const TeamWindows& windows);
// Sorts the freshly enumerated game windows by the published order without
// locking or allocating.
void orderByPublishedTeam(std::vector<platform::WindowId>& gameWindows);
// Member n's window as last published, 0 when it is not running or there is
// no such member; without locking or allocating.
platform::WindowId publishedMemberWindow(int member);
// The whole published list (entry n-1 is member n's window); empty until a
// team runs. Stays valid until the process ends.
const std::vector<platform::WindowId>& publishedMemberWindows();
