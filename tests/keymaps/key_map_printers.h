// Key maps in failure messages as the lines that would write them.
#pragma once

#include "keymaps/key_map_parser.h"

#include <ostream>

// Each operator lets gtest print the value when an EXPECT_EQ fails. Maps and groups go through
// printKeyMap and printMemberGroup, so a mismatch shows them as text lines.
inline std::ostream& operator<<(std::ostream& out, const KeyMap& map) { return out << printKeyMap(map); }
inline std::ostream& operator<<(std::ostream& out, const MemberGroup& group) { return out << printMemberGroup(group); }
inline std::ostream& operator<<(std::ostream& out, const KeyMapProblem& p) {
    return out << "{line " << p.line << ": " << p.reason << "}";
}
inline std::ostream& operator<<(std::ostream& out, const KeyMapLine& l) { return out << "{line " << l.line << ": " << l.map << "}"; }
inline std::ostream& operator<<(std::ostream& out, const MemberGroupLine& l) {
    return out << "{line " << l.line << ": " << l.group << "}";
}
inline std::ostream& operator<<(std::ostream& out, const ParsedKeyMapLine& l) {
    switch (l.kind) {
    case ParsedKeyMapLine::Kind::nothing: return out << "{nothing}";
    case ParsedKeyMapLine::Kind::map: return out << "{map " << l.map << "}";
    case ParsedKeyMapLine::Kind::group: return out << "{group " << l.group << "}";
    case ParsedKeyMapLine::Kind::problem: return out << "{problem " << l.problem << "}";
    }
    // Reached only for a kind outside the four cases, and then nothing is printed.
    return out;
}
// Masks print in hex, and std::dec is restored after each one, so the line numbers, PC masks,
// delay and focus member that follow print in decimal; kind and focus step print as their integer
// values.
inline std::ostream& operator<<(std::ostream& out, const ResolvedKeyMap& m) {
    out << "{line " << m.line << " " << printKeySpec(m.trigger) << " kind " << int(m.kind) << " minions "
        << m.recipients.minions << " butMain " << m.recipients.membersButMain << " members 0x" << std::hex
        << m.recipients.members << std::dec;
    for (const RemoteMembers& r : m.recipients.remote) out << " " << r.pc << ":0x" << std::hex << r.members << std::dec;
    if (m.sendAs) out << " as " << printKeySpec(*m.sendAs);
    if (m.delayMs) out << " after " << m.delayMs;
    if (m.resetKey) out << " reset " << printKeySpec(*m.resetKey);
    return out << " focus " << int(m.focusStep) << "/" << m.focusMember << "}";
}
