// Key maps: rules the player writes, one a line, that send a key to chosen
// members, to each of them in turn, or as another key, or bring a member to
// the front. Plain values: the parser makes them from the text, the team keeps
// the text, and resolving them against the team makes what the hooks read.
#pragma once

#include "keys/key_spec.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One target as the player wrote it. Names stay names until the maps are
// resolved against the team, so renaming a member never changes how a line
// parses.
struct KeyMapTarget {
    enum class Kind : std::uint8_t {
        minions,         // every game window but the main: the broadcast as always
        membersButMain,  // every member's window but the main
        member,          // `member` by number
        name,            // a member's or a group's name
    };
    Kind kind = Kind::minions;
    int member = 0;
    std::string name;
    // Empty: this PC. Otherwise the address of a paired PC, as it is paired,
    // whose member (number or name as that PC's team has it) is meant.
    std::string pc;
    friend bool operator==(const KeyMapTarget&, const KeyMapTarget&) = default;
};

enum class KeyMapKind : std::uint8_t {
    send,        // to every target at once
    roundRobin,  // each press to the next running target
    focus,       // brings a member's window to the front
};

enum class FocusStep : std::uint8_t { member, next, previous };

struct KeyMap {
    KeySpec trigger;
    KeyMapKind kind = KeyMapKind::send;
    std::vector<KeyMapTarget> targets;  // send and roundRobin
    // The key the targets receive instead, with its own modifiers; none: the
    // trigger's own key, with the modifiers the player holds.
    std::optional<KeySpec> sendAs;
    // Waited before the key goes out; 0 to keyMapDelayLimitMs.
    std::int32_t delayMs = 0;
    // roundRobin: a key that makes the next press go to the first target again.
    std::optional<KeySpec> resetKey;
    // focus
    FocusStep focusStep = FocusStep::member;
    KeyMapTarget focusTarget;  // FocusStep::member: Kind::member or Kind::name
    friend bool operator==(const KeyMap&, const KeyMap&) = default;
};

// The longest delay a key map may ask for: what the link carries.
inline constexpr std::int32_t keyMapDelayLimitMs = 1000;

// A named set of members, part of the team: "group healers = 2, Priest".
struct MemberGroup {
    std::string name;
    std::vector<KeyMapTarget> members;  // Kind::member or Kind::name, this PC only
    friend bool operator==(const MemberGroup&, const MemberGroup&) = default;
};

// Where a line went wrong, for the Key maps window; such a line is ignored.
struct KeyMapProblem {
    int line = 0;  // 1-based
    std::string reason;
    friend bool operator==(const KeyMapProblem&, const KeyMapProblem&) = default;
};

// Members of a paired PC, by their numbers in that PC's team.
struct RemoteMembers {
    std::string pc;  // the paired PC's address
    std::uint32_t members = 0;  // bit n-1: member n
    friend bool operator==(const RemoteMembers&, const RemoteMembers&) = default;
};

// Targets with every name resolved against the team and its groups.
struct KeyMapRecipients {
    bool minions = false;
    bool membersButMain = false;
    std::uint32_t members = 0;  // this PC's, bit n-1: member n
    std::vector<RemoteMembers> remote;
    friend bool operator==(const KeyMapRecipients&, const KeyMapRecipients&) = default;
};

// The most members a key map can name: one bit each in a record.
inline constexpr int keyMapMemberLimit = 32;
// The most paired PCs one key map can name: a press keeps the targets it
// must release in a fixed place of the hook's state, this PC's one of them.
inline constexpr std::size_t keyMapPcLimit = 7;

// A key map as the rules use it.
struct ResolvedKeyMap {
    int line = 0;  // where it was written, 1-based
    KeySpec trigger;
    KeyMapKind kind = KeyMapKind::send;
    KeyMapRecipients recipients;  // send and roundRobin
    std::optional<KeySpec> sendAs;
    std::int32_t delayMs = 0;
    std::optional<KeySpec> resetKey;
    FocusStep focusStep = FocusStep::member;
    int focusMember = 0;  // FocusStep::member
    friend bool operator==(const ResolvedKeyMap&, const ResolvedKeyMap&) = default;
};
