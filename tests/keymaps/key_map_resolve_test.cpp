// Key maps resolved against a small team: numbers, names in any letter case,
// groups, "all but main", members of a paired PC; and each line that names
// what the team does not have, or a key mapped before, reported by its number
// while the other lines resolve as if it were not there.
#include "keymaps/key_map_printers.h"
#include "keymaps/key_map_resolve.h"

#include <gtest/gtest.h>

namespace {

// Gives the key code the tests expect the parser to give Fn, since the trigger of an "Fn ->" line
// is compared with F(n); for example, F(1) is 0x70.
constexpr std::int32_t F(int n) { return 0x6F + n; }

// Adds four members, numbered 1 to 4 in the order added. Member n is bit n-1 of a recipients mask,
// so Ténèbres, member 3, is 0b100.
Team smallTeam() {
    Team team;
    team.name = "Raid";
    addMember(team, "Healer");
    addMember(team, "Tank");
    addMember(team, "Ténèbres");
    addMember(team, "Mage");
    return team;
}

// Builds a plain send map with no sendAs, delay, reset key or focus; tests set those fields
// afterwards where a line has them.
ResolvedKeyMap sendMap(int line, std::int32_t key, KeyMapRecipients recipients) {
    ResolvedKeyMap map;
    map.line = line;
    map.trigger = {key};
    map.recipients = std::move(recipients);
    return map;
}

// Recipients that name only local members: not minions, not all but main, and no remote PCs.
KeyMapRecipients members(std::uint32_t bits) { return {false, false, bits, {}}; }

using Maps = std::vector<ResolvedKeyMap>;
using Problems = std::vector<KeyMapProblem>;

TEST(KeyMapResolve, TargetsBecomeMemberNumbers) {
    const Team team = smallTeam();
    const KeyMapResolution result = resolveKeyMapText(
        "F1 -> 2\n"
        "F2 -> healer, TANK, ténÈbres\n"  // any letter case, in any alphabet
        "F3 -> casters\n"                 // a group defined below its use
        "group casters = 4, Ténèbres\n"
        "F4 -> minions\n"
        "F5 -> all but main, 1\n"
        "F6 -> 2 on 10.0.0.2, 3 on 10.0.0.2, 1 on pc3, 32 on pc3\n"
        "F7 -> each of casters, 1 as 1 after 200 ms reset F8\n"
        "F9 -> focus mage\n"
        "F10 -> focus next\n",
        &team);
    EXPECT_EQ(result.problems, Problems{});

    ResolvedKeyMap roundRobin = sendMap(8, F(7), members(0b1101));
    roundRobin.kind = KeyMapKind::roundRobin;
    roundRobin.sendAs = KeySpec{'1'};
    roundRobin.delayMs = 200;
    roundRobin.resetKey = KeySpec{F(8)};
    ResolvedKeyMap focusMage = sendMap(9, F(9), {});
    focusMage.kind = KeyMapKind::focus;
    focusMage.focusMember = 4;
    ResolvedKeyMap focusNext = sendMap(10, F(10), {});
    focusNext.kind = KeyMapKind::focus;
    focusNext.focusStep = FocusStep::next;
    const Maps expected = {
        sendMap(1, F(1), members(0b10)),
        sendMap(2, F(2), members(0b111)),
        sendMap(3, F(3), members(0b1100)),
        sendMap(5, F(4), {true, false, 0, {}}),
        sendMap(6, F(5), {false, true, 0b1, {}}),
        sendMap(7, F(6), {false, false, 0, {{"10.0.0.2", 0b110}, {"pc3", 0x80000001u}}}),
        roundRobin,
        focusMage,
        focusNext,
    };
    EXPECT_EQ(result.maps, expected);
}

TEST(KeyMapResolve, LinesNamingWhatTheTeamLacksAreReportedAndTheOthersStand) {
    const Team team = smallTeam();
    const KeyMapResolution result = resolveKeyMapText(
        "F1 -> 5\n"
        "F2 -> Priest\n"
        "F3 -> 1\n"
        "group tanks = 2, Warrior\n"
        "F4 -> tanks\n"
        "group healer = 1\n"
        "group casters = 3\n"
        "group Casters = 4\n"
        "F5 -> focus casters\n"
        "F3 -> 2\n"            // mapped on line 3 already
        "F6 -> 1, nobody\n"    // one bad target spoils the line
        "F7 -> 2 on pc2\n"     // another PC's member: its number as written
        "F8 -> focus 9\n"
        "F1 -> 1\n"            // line 1 did not resolve, yet it came first
        "F9 -> Casters\n"
        "F10 -> 1 on a, 1 on b, 1 on c, 1 on d, 1 on e, 1 on f, 1 on g, 1 on h\n",
        &team);
    EXPECT_EQ(result.problems, (Problems{
                                   {1, "there is no member 5: the team has 4"},
                                   {2, "no member or group is called \"Priest\""},
                                   {4, "no member is called \"Warrior\""},
                                   {5, "the group \"tanks\" is ignored: see line 4"},
                                   {6, "a member is called \"healer\" already"},
                                   {8, "there is a group \"Casters\" already"},
                                   {9, "\"casters\" is a group; name one member here"},
                                   {10, "F3 is mapped on line 3 already"},
                                   {11, "no member or group is called \"nobody\""},
                                   {13, "there is no member 9: the team has 4"},
                                   {14, "F1 is mapped on line 1 already"},
                                   {16, "a key map can name at most 7 paired PCs"},
                               }));
    EXPECT_EQ(result.maps, (Maps{sendMap(3, F(3), members(0b1)),
                                 sendMap(12, F(7), {false, false, 0, {{"pc2", 0b10}}}),
                                 sendMap(15, F(9), members(0b100))}));
}

TEST(KeyMapResolve, ParseAndResolveProblemsComeTogetherInLineOrder) {
    const Team team = smallTeam();
    const KeyMapResolution result = resolveKeyMapText("F1 -> 7\nF2 ->\nF3 -> 1\n", &team);
    EXPECT_EQ(result.problems, (Problems{{1, "there is no member 7: the team has 4"},
                                         {2, "say who gets the key: members, a group, \"minions\" or \"all but main\""}}));
    EXPECT_EQ(result.maps, Maps{sendMap(3, F(3), members(0b1))});
}

TEST(KeyMapResolve, WithoutATeamOnlyMinionsResolve) {
    const KeyMapResolution result =
        resolveKeyMapText("F1 -> minions\nF2 -> 1\nF3 -> all but main\nF4 -> focus next\ngroup g = 1\n", nullptr);
    const std::string noTeam = "key maps name members of a team; set up a team first";
    EXPECT_EQ(result.problems, (Problems{{2, noTeam}, {3, noTeam}, {4, noTeam}, {5, noTeam}}));
    EXPECT_EQ(result.maps, Maps{sendMap(1, F(1), {true, false, 0, {}})});
}

TEST(KeyMapResolve, MembersPastTheLimitCannotBeNamed) {
    Team team;
    // m32 resolves to bit 31, 0x80000000, while m33 is reported as an unknown name, not as a
    // member out of range.
    for (int i = 1; i <= keyMapMemberLimit + 1; ++i) addMember(team, "m" + std::to_string(i));
    const KeyMapResolution result = resolveKeyMapText("F1 -> m32\nF2 -> m33\n", &team);
    EXPECT_EQ(result.problems, (Problems{{2, "no member or group is called \"m33\""}}));
    EXPECT_EQ(result.maps, Maps{sendMap(1, F(1), members(0x80000000u))});
}

}  // namespace
