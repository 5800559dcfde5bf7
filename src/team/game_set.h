// Which top-level windows are game clients: the player's set of games, each
// recognised by its window class, its executable file name, or both, and each
// either allowed to lead (in front, it turns the hooks on) or a minion only.
// The hooks and the delivery read the set as an immutable index published by
// a pointer swap, so the hook thread never locks, copies or allocates for it.
#pragma once

#include "platform/platform.h"

#include <string>
#include <vector>

enum class GameRole { mayLead, minionOnly };

struct GameEntry {
    std::string windowClass;  // exact and case-sensitive; empty: any class
    std::string executable;   // file name without folder, ASCII case ignored; empty: any
    GameRole role = GameRole::mayLead;
    friend bool operator==(const GameEntry&, const GameEntry&) = default;
};

using GameSet = std::vector<GameEntry>;

// The three classes Herdcaller has always known: "GxWindowClass" and
// "GxWindowClassD3d" may lead, "triuiScreen" is a minion only.
GameSet defaultGameSet();
// An entry names at least a class or an executable.
bool isUsableGameEntry(const GameEntry& entry);

enum class GameWindowKind { none, minionOnly, mayLead };

// What one window is, given its class name and (when the set asks for it) its
// executable name. A window that several entries match may lead if any of
// them says so.
struct GameSetIndex;
GameWindowKind classifyWindow(const GameSetIndex& index, const char* className, const char* executable);
// Whether any entry names an executable: only then is a window's process
// looked up at all.
bool needsExecutable(const GameSetIndex& index);

// The set in force. Publishing builds the index on the caller's thread (the
// GUI's) and swaps one pointer; an index once published is kept until the
// process ends, so a reader never sees it freed (the player changes games a
// handful of times per session). Before any publish the default set is in force.
void publishGameSet(const GameSet& games);
const GameSetIndex& currentGameSet();
GameSet currentGames();  // the entries of the set in force, for the windows

// The window's kind under the set in force, for a window the system has just
// named (in front, or just listed): class and executable come from the
// platform's per-thread memory, as recentWindowClassName says.
GameWindowKind recentWindowKind(platform::WindowId window);
// The same, asking the system afresh.
GameWindowKind windowKind(platform::WindowId window);
