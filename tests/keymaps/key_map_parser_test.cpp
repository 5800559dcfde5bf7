// The key-map text: what each line gives, map, group, nothing or a problem
// with its reason; a bad line leaves the others alone; and every map and
// group printed reads back as itself.
#include "keymaps/key_map_parser.h"
#include "keymaps/key_map_printers.h"

#include <gtest/gtest.h>

namespace {

using Target = KeyMapTarget;
using TK = KeyMapTarget::Kind;
using Line = ParsedKeyMapLine;

// F(1) gives 0x70 and F(12) gives 0x7B, the codes the table expects for the names "F1" to "F12",
// so cases can write function keys by their number.
constexpr std::int32_t F(int n) { return 0x6F + n; }

// An empty pc matches a member written without "on"; "2 on raid-pc" is expected as member(2,
// "raid-pc"), with the address kept as written.
Target member(int n, std::string pc = {}) { return {TK::member, n, {}, std::move(pc)}; }
// Number 0 and no pc: bare words and quoted text both land here, so "\"7\"" gives named("7") while
// "007" gives member(7).
Target named(std::string name) { return {TK::name, 0, std::move(name), {}}; }
// "minions" and "all but main" carry no number, name or pc, so only the kind is set.
const Target minions{TK::minions};
const Target allButMain{TK::membersButMain};

// Only kind and map are filled; the group and problem fields keep their defaults, which the parsed
// line is expected to leave the same way.
Line mapLine(KeyMap map) {
    Line line;
    line.kind = Line::Kind::map;
    line.map = std::move(map);
    return line;
}

// Without sendAs the trigger itself is what the map sends, and a delay of 0 is what both "after 0
// ms" and no "after" clause are expected to give.
Line send(KeySpec trigger, std::vector<Target> targets, std::optional<KeySpec> as = std::nullopt, int delay = 0) {
    KeyMap map;
    map.trigger = trigger;
    map.targets = std::move(targets);
    map.sendAs = as;
    map.delayMs = delay;
    return mapLine(std::move(map));
}

// Built from send, so trigger and targets are filled the same way; sendAs and delay stay at their
// defaults, and resetKey is set only when the line has "reset".
Line roundRobin(KeySpec trigger, std::vector<Target> targets, std::optional<KeySpec> reset = std::nullopt) {
    Line line = send(trigger, std::move(targets));
    line.map.kind = KeyMapKind::roundRobin;
    line.map.resetKey = reset;
    return line;
}

// The target defaults to an empty one, which is what "focus next" and "focus previous" are
// expected to carry; only FocusStep::member gets a member or name.
Line focus(KeySpec trigger, FocusStep step, Target target = {}) {
    KeyMap map;
    map.trigger = trigger;
    map.kind = KeyMapKind::focus;
    map.focusStep = step;
    map.focusTarget = std::move(target);
    return mapLine(std::move(map));
}

// The group's members use the same Target values as map targets, always of this PC, since "on"
// inside a group is a problem.
Line group(std::string name, std::vector<Target> members) {
    Line line;
    line.kind = Line::Kind::group;
    line.group = {std::move(name), std::move(members)};
    return line;
}

// The reason is compared as a whole string, so any change to a parser message must be mirrored in
// the table below.
Line problem(std::string reason) {
    Line line;
    line.kind = Line::Kind::problem;
    line.problem = std::move(reason);
    return line;
}

// Modifiers are a set, not text order: "as F1 shift" in the table is expected to equal this
// shiftF1.
const KeySpec controlF1{F(1), {modifierControl}};
const KeySpec shiftF1{F(1), {modifierShift}};

// Each case parses one line on its own; an expected value of {} is the default Line, what blank,
// whitespace-only and comment lines must give.
TEST(KeyMapParser, EachLineGivesAMapAGroupNothingOrAProblem) {
    struct Case {
        const char* text;
        Line expected;
    };
    // Keywords and key names are read without regard to case ("AFTER", "f1", "Each Of"), while
    // names keep theirs; a word of the key maps used as a name must be quoted.
    const Case cases[] = {
        // Nothing
        {"", {}},
        {"   \t ", {}},
        {"# F1 -> 2", {}},
        {"   # indented comment", {}},
        // Sending
        {"F1 -> 2", send({F(1)}, {member(2)})},
        {"F1->2", send({F(1)}, {member(2)})},
        {"f1 -> 2 as 1", send({F(1)}, {member(2)}, KeySpec{'1'})},
        {"control 3 -> healers as F1 shift after 200 ms", send({'3', {modifierControl}}, {named("healers")}, shiftF1, 200)},
        {"F1 -> 2 AFTER 20MS As Control F1", send({F(1)}, {member(2)}, controlF1, 20)},
        {"F1 -> 2 after 0 ms", send({F(1)}, {member(2)})},
        {"F1 -> 2 after 1000 ms", send({F(1)}, {member(2)}, std::nullopt, 1000)},
        {"Q -> all but main  # every member's window but the main", send({'Q'}, {allButMain})},
        {"E -> MINIONS", send({'E'}, {minions})},
        {"whatever E -> minions", send({'E', {}, true}, {minions})},
        {"F1 -> 2, Priest, \"the tanks\", 32", send({F(1)}, {member(2), named("Priest"), named("the tanks"), member(32)})},
        {"F1 -> \"minions\"", send({F(1)}, {named("minions")})},
        {"F1 -> \"7\"", send({F(1)}, {named("7")})},
        {"F1 -> Ténèbres", send({F(1)}, {named("Ténèbres")})},
        {"F1 -> 007", send({F(1)}, {member(7)})},
        {"F2 -> 2 on 192.168.1.20, 3 on raid-pc", send({F(2)}, {member(2, "192.168.1.20"), member(3, "raid-pc")})},
        {"alt - -> 1 as =", send({189, {modifierAlt}}, {member(1)}, KeySpec{187})},
        {"F1 -> 2\r", send({F(1)}, {member(2)})},
        // Round robin
        {"F5 -> each of healers reset F6", roundRobin({F(5)}, {named("healers")}, KeySpec{F(6)})},
        {"F5 -> Each Of 2, 3, 4", roundRobin({F(5)}, {member(2), member(3), member(4)})},
        {"F5 -> each of 2, 3 reset whatever F6", roundRobin({F(5)}, {member(2), member(3)}, KeySpec{F(6), {}, true})},
        // Focus
        {"F9 -> focus 3", focus({F(9)}, FocusStep::member, member(3))},
        {"F9 -> focus Priest", focus({F(9)}, FocusStep::member, named("Priest"))},
        {"F10 -> FOCUS NEXT", focus({F(10)}, FocusStep::next)},
        {"F11 -> focus previous", focus({F(11)}, FocusStep::previous)},
        {"F11 -> focus \"next\"", focus({F(11)}, FocusStep::member, named("next"))},
        // Groups
        {"group healers = 2, Priest", group("healers", {member(2), named("Priest")})},
        {"GROUP \"the tanks\"=1,\"Mister T\" # two", group("the tanks", {member(1), named("Mister T")})},
        // Problems
        {"F1", problem("a key map is written \"key -> targets\"; no \"->\" here")},
        {"F1 # -> 2", problem("a key map is written \"key -> targets\"; no \"->\" here")},
        {"-> 2", problem("no key before \"->\"")},
        {"F13 -> 2", problem("\"F13\" is not a key name")},
        {"Ctrl F2 -> 2", problem("\"Ctrl\" is not a key name; write control")},
        {"F1 F2 -> 2", problem("\"F1 F2\" names two keys; a key map takes one before \"->\"")},
        {"F1, F2 -> 2", problem("one key before \"->\"; write a line for each key")},
        {"control -> 2", problem("\"control\" has no key before \"->\"")},
        {"F1 ->", problem("say who gets the key: members, a group, \"minions\" or \"all but main\"")},
        {"F1 -> as 2", problem("say who gets the key: members, a group, \"minions\" or \"all but main\"")},
        {"F1 -> 0", problem("members are numbered 1 to 32, not 0")},
        {"F1 -> 33", problem("members are numbered 1 to 32, not 33")},
        {"F1 -> 99999999999999", problem("members are numbered 1 to 32, not 99999999999999")},
        {"F1 -> 2 3", problem("\"3\": targets are separated by commas")},
        {"F1 -> 2,", problem("expected a member, a group, \"minions\" or \"all but main\" here")},
        {"F1 -> all", problem("write \"all but main\"")},
        {"F1 -> 2, focus", problem("\"focus\" is a word of the key maps; write a name like it in quotes")},
        {"F1 -> \"healers", problem("a quote is not closed")},
        {"F1 -> \"\"", problem("a name in quotes is empty")},
        {"F1 -> Priest on pc2", problem("\"on\" follows a member's number: a member of another PC is named by its number there")},
        {"F1 -> 2 on", problem("\"on\" needs the address of a paired PC")},
        {"F1 -> 2 as whatever 1", problem("the key sent \"as\" cannot be \"whatever\": say its modifiers")},
        {"F1 -> 2 as", problem("no key after \"as\"")},
        {"F1 -> 2 as F1, F2", problem("one key after \"as\"; write a line for each key")},
        {"F1 -> 2 as \"F2\"", problem("a key is not written in quotes (the quote key is ')")},
        {"F1 -> 2 as 1 as 2", problem("\"as\" is given twice")},
        {"F1 -> 2 after 1001 ms", problem("the delay is 0 to 1000 ms")},
        {"F1 -> 2 after 200", problem("write the delay in ms: \"after 200 ms\"")},
        {"F1 -> 2 after soon", problem("write the delay as \"after 200 ms\"")},
        {"F1 -> 2 after -5 ms", problem("write the delay as \"after 200 ms\"")},
        {"F1 -> 2 reset F2", problem("\"reset\" belongs to a round robin: \"each of ...\"")},
        {"F1 -> each 2", problem("a round robin is written \"each of\" and its targets")},
        {"F1 -> focus", problem("expected a member's number or name, \"next\" or \"previous\" here")},
        {"F1 -> focus 2, 3", problem("nothing follows \"focus\" but one member, \"next\" or \"previous\"")},
        {"F1 -> focus 2 on pc2", problem("focus brings a member of this PC to the front")},
        {"group healers", problem("a group is written \"group healers = 2, Priest\"")},
        {"group = 1", problem("a group is written \"group healers = 2, Priest\"")},
        {"group 5 = 1", problem("a group's name is a word, not a number")},
        {"group all = 1", problem("\"all\" is a word of the key maps; write a name like it in quotes")},
        {"group healers =", problem("a group needs at least one member")},
        {"group healers = minions", problem("\"minions\" is a word of the key maps; write a name like it in quotes")},
        {"group healers = 2 on pc2", problem("a group holds members of this PC only")},
        {"group healers = 2 3", problem("\"3\": members are separated by commas")},
    };
    // The failing line's text is streamed so a mismatch names its case.
    for (const Case& c : cases) EXPECT_EQ(parseKeyMapLine(c.text), c.expected) << c.text;
}

TEST(KeyMapParser, LinesAreNumberedAndABadLineChangesNoOther) {
    const std::string good = "group healers = 2, Priest\nF1 -> healers\r\n\n# note\nF5 -> each of 2, 3 reset F6\n";
    const ParsedKeyMaps alone = parseKeyMaps(good);
    const ParsedKeyMaps withBad =
        parseKeyMaps("group healers = 2, Priest\nF1 -> healers\r\nF1 = 2 # -> 3\n# note\nF5 -> each of 2, 3 reset F6\nF1 -> 2 as\n");
    EXPECT_EQ(alone.problems, std::vector<KeyMapProblem>{});
    EXPECT_EQ(withBad.groups, alone.groups);
    EXPECT_EQ(withBad.maps, alone.maps);
    EXPECT_EQ(withBad.problems, (std::vector<KeyMapProblem>{
                                    {3, "a key map is written \"key -> targets\"; no \"->\" here"},
                                    {6, "no key after \"as\""},
                                }));
    EXPECT_EQ(alone.groups, (std::vector<MemberGroupLine>{{1, {"healers", {member(2), named("Priest")}}}}));
    ASSERT_EQ(alone.maps.size(), 2u);
    EXPECT_EQ(alone.maps[0].line, 2);
    EXPECT_EQ(alone.maps[1].line, 5);
}

// Each line is parsed, printed with the printer for its kind and parsed again, and the two parses
// must be equal; names holding "#", "," or "=" and names that are words of the key maps must come
// back quoted for this to hold.
TEST(KeyMapParser, PrintedMapsAndGroupsReadBackAsThemselves) {
    // Hex codes such as "0x-5" and "0x7fffffff" after "as" are expected to parse without a
    // problem; the round trip holds whatever value they give.
    const std::vector<const char*> lines = {
        "F1 -> 2 as 1",
        "control alt shift 3 -> healers, \"the tanks\", \"7\", \"focus\", 4 on 10.0.0.2 as control F1 after 200 ms",
        "whatever Q -> all but main, minions",
        "F5 -> each of 2, 3 as shift 1 after 5 ms reset whatever F6",
        "F9 -> focus \"next\"",
        "F10 -> focus previous",
        "' -> 1 as /",
        "0x7 -> 2 as NUMPAD3",
        "0xE8 -> a=b, \"x#y\", \"a, b\"",
        "MOUSE4 -> 1",
        "F1 -> 2 as 0x-5",
        "F1 -> 2 as 0x7fffffff",
        "group \"the tanks\" = 1, \"Mister T\", \"a=b\", Ténèbres",
    };
    for (const char* text : lines) {
        const Line line = parseKeyMapLine(text);
        // ASSERT stops here on a problem, so the printers never receive a map or group that the
        // parser left unset.
        ASSERT_NE(line.kind, Line::Kind::problem) << text << ": " << line.problem;
        const std::string printed = line.kind == Line::Kind::map ? printKeyMap(line.map) : printMemberGroup(line.group);
        // Whole Lines are compared, not text, so the printed spelling may differ from the input as
        // long as it reads back the same.
        EXPECT_EQ(parseKeyMapLine(printed), line) << text << " printed as " << printed;
    }
    // The printer's own spelling.
    EXPECT_EQ(printKeyMap(parseKeyMapLine("shift control f1 -> Each of 2,Priest As alt 1 AFTER 20ms reset f2").map),
              "control shift F1 -> each of 2, Priest as alt 1 after 20 ms reset F2");
    // The pc address after "on" is printed back exactly as written.
    EXPECT_EQ(printKeyMap(parseKeyMapLine("F1 -> 2 on pc2").map), "F1 -> 2 on pc2");
    // The printer puts spaces around "=" and after each comma whatever spacing the input had.
    EXPECT_EQ(printMemberGroup(parseKeyMapLine("group x=1,y").group), "group x = 1, y");
}

}  // namespace
