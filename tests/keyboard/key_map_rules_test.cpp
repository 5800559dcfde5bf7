// Key maps on the keyboard hook, as the records it queues: sent to members,
// to paired PCs, as another key, after a delay, to each member in turn, a
// focus key for the window; their place among the swap keys, the pause key
// and the list; every event still passed on to the main.
#include "broadcast/held_input.h"
#include "broadcast/hook_watchdog.h"
#include "broadcast/keyboard_hook.h"
#include "broadcast/running_broadcast.h"
#include "keyboard/key_map_rule.h"
#include "keymaps/key_map_publish.h"
#include "keys/key_parser.h"
#include "layout/swap_key_rule.h"
#include "layout/swap_keys.h"
#include "support/queue_support.h"
#include "support/test_support.h"
#include "support/world.h"
#include "team/published_members.h"

using namespace platform;

namespace {

using Records = std::vector<SendRequest>;

constexpr std::uint32_t keyUpFlag = 0x80;
constexpr std::uint64_t up = 0x80000000;
constexpr std::uint64_t alt = 0x20000000;
constexpr std::uint32_t F1 = 0x70, F2 = 0x71, F3 = 0x72, F5 = 0x74, F6 = 0x75, F9 = 0x78;
constexpr std::uint32_t ENTER = 0x0D;

// Member 1 is the main (in front), 2 to 4 its minions; one paired PC.
constexpr WindowId main1 = 0x10, member2 = 0x20, member3 = 0x30, member4 = 0x50;
const std::string pairedPc = "192.168.1.20";

// A record as a key map queues it: minions only, with its recipients.
SendRequest rec(std::uint32_t message, std::uint32_t vk, std::uint64_t lParam, std::int32_t delay,
                std::uint32_t members, std::uint8_t pc = 0) {
    return {message, vk, lParam, 1, delay, members, pc};
}

KeySpec key(const char* text) { return parseKeyList(text).keys.at(0); }

KeyMapRecipients toMembers(std::uint32_t members) {
    KeyMapRecipients r;
    r.members = members;
    return r;
}

ResolvedKeyMap sendMap(const char* trigger, KeyMapRecipients recipients, const char* as = nullptr,
                       std::int32_t delayMs = 0) {
    ResolvedKeyMap map;
    map.trigger = key(trigger);
    map.recipients = std::move(recipients);
    if (as) map.sendAs = key(as);
    map.delayMs = delayMs;
    return map;
}

ResolvedKeyMap roundRobin(const char* trigger, std::uint32_t members, const char* reset = nullptr) {
    ResolvedKeyMap map = sendMap(trigger, toMembers(members));
    map.kind = KeyMapKind::roundRobin;
    if (reset) map.resetKey = key(reset);
    return map;
}

ResolvedKeyMap focusMap(const char* trigger, FocusStep step, int member = 0) {
    ResolvedKeyMap map;
    map.trigger = key(trigger);
    map.kind = KeyMapKind::focus;
    map.focusStep = step;
    map.focusMember = member;
    return map;
}

void fire(std::uint32_t message, std::uint32_t vk, std::uint32_t flags = 0) {
    const KeyboardEvent event{vk, 0, flags, 0, 0};
    keyboardHookProc(0, message, reinterpret_cast<std::intptr_t>(&event));
}
void down(std::uint32_t vk) { fire(WM_KEYDOWN, vk); }
void release(std::uint32_t vk) { fire(WM_KEYUP, vk, keyUpFlag); }
void press(std::uint32_t vk) {
    down(vk);
    release(vk);
}

class KeyMapRules : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::addWindow(main1, "GxWindowClass", {});
        sim::addWindow(member2, "GxWindowClassD3d", {});
        sim::addWindow(member3, "GxWindowClass", {});
        sim::addWindow(member4, "GxWindowClass", {});
        sim::setForeground(main1);
        FeatureSwitches switches;
        switches.blackListMode = true;  // an empty black list: every unmapped key is broadcast
        storeSwitchesAndOptions(switches, {});
        storePauseKey(key("ENTER"));
        publishMemberWindows({{1, main1}, {2, member2}, {3, member3}, {4, member4}});
    }
    static KeyMapState& state() { return runningBroadcast()->keyboard.keyMaps; }
};

TEST_F(KeyMapRules, AMapToOneMemberSendsItTheKeyDownAndUpAndTheMainStillGetsTheKey) {
    publishKeyMaps({sendMap("F1", toMembers(0b10))});
    press(F1);
    press('A');  // no map: the broadcast as always
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b10), rec(WM_KEYUP, F1, up, -1, 0b10),
                                     {WM_KEYDOWN, 'A', 0, 1, -1},
                                     {WM_KEYUP, 'A', up, 1, -1}}));
    EXPECT_EQ(sim::passedOnCount(), 4);
}

// One record for this PC's members, the main's own left out by
// skipForeground; one per paired PC named, numbered by the published list;
// "minions" is today's plain record; "all but main" every running member.
TEST_F(KeyMapRules, GroupsPairedPcsMinionsAndAllButMainEachMakeTheirRecords) {
    KeyMapRecipients group = toMembers(0b110);
    group.remote = {{pairedPc, 0b10}};
    KeyMapRecipients minions;
    minions.minions = true;
    KeyMapRecipients allButMain;
    allButMain.membersButMain = true;
    publishKeyMaps({sendMap("F1", group), sendMap("F2", minions), sendMap("F3", allButMain)});
    press(F1);
    press(F2);
    press(F3);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b110), rec(WM_KEYDOWN, F1, 0, -1, 0b10, 1),
                                     rec(WM_KEYUP, F1, up, -1, 0b110), rec(WM_KEYUP, F1, up, -1, 0b10, 1),
                                     rec(WM_KEYDOWN, F2, 0, -1, 0), rec(WM_KEYUP, F2, up, -1, 0),
                                     rec(WM_KEYDOWN, F3, 0, -1, 0b1111), rec(WM_KEYUP, F3, up, -1, 0b1111)}));
}

// A paired PC keeps its number while maps are in force; maps cleared and
// stored again may number it otherwise. The key-up still reaches the PC that
// got the key-down, or none if the maps no longer name it.
TEST_F(KeyMapRules, AKeyUpReachesThePairedPcOfItsKeyDownWhateverTheMapsNumberItNow) {
    KeyMapRecipients group;
    group.remote = {{pairedPc, 0b10}};
    publishKeyMaps({sendMap("F1", group), sendMap("F2", group), sendMap("F3", group)});
    down(F1);
    down(F2);
    down(F3);
    KeyMapRecipients other;
    other.remote = {{"192.168.1.30", 0b1}};
    publishKeyMaps({sendMap("F5", other)});  // still PC 1, the new one PC 2
    release(F1);
    publishKeyMaps({});
    other.remote.push_back({pairedPc, 0b1});
    publishKeyMaps({sendMap("F5", other)});  // now PC 2
    release(F2);
    publishKeyMaps({});
    release(F3);
    EXPECT_EQ(publishedKeyMaps()->pcs, std::vector<std::string>{});
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b10, 1), rec(WM_KEYDOWN, F2, 0, -1, 0b10, 1),
                                     rec(WM_KEYDOWN, F3, 0, -1, 0b10, 1), rec(WM_KEYUP, F1, up, -1, 0b10, 1),
                                     rec(WM_KEYUP, F2, up, -1, 0b10, 2)}));
}

// "control 3 -> 2, 3 as shift F1 after 200 ms": the targets get shift, then
// F1, then the releases the other way round; the player's control is the
// player's own key and goes as the list says. Alt makes system keys.
TEST_F(KeyMapRules, ARemapSendsTheOtherKeyWithItsOwnModifiersAroundItAfterTheDelay) {
    publishKeyMaps({sendMap("control 3", toMembers(0b110), "shift F1", 200), sendMap("4", toMembers(0b100), "alt control F2")});
    holdKey(VK_LCONTROL);
    down(VK_LCONTROL);
    press('3');
    release(VK_LCONTROL);
    holdKey(VK_LCONTROL, false);
    press('4');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_LCONTROL, 0, 1, -1},
                                     rec(WM_KEYDOWN, VK_SHIFT, 0, 200, 0b110),
                                     rec(WM_KEYDOWN, F1, 0, 0, 0b110),
                                     rec(WM_KEYUP, F1, up, 200, 0b110),
                                     rec(WM_KEYUP, VK_SHIFT, up, 0, 0b110),
                                     {WM_KEYUP, VK_LCONTROL, up, 1, -1},
                                     rec(WM_KEYDOWN, VK_CONTROL, 0, -1, 0b100),
                                     rec(WM_SYSKEYDOWN, VK_MENU, alt, -1, 0b100),
                                     rec(WM_SYSKEYDOWN, F2, alt, -1, 0b100),
                                     rec(WM_SYSKEYUP, F2, up | alt, -1, 0b100),
                                     rec(WM_KEYUP, VK_MENU, up, -1, 0b100),
                                     rec(WM_SYSKEYUP, VK_CONTROL, up | alt, -1, 0b100)}));
}

// The key-up follows its key-down, whatever happened to the maps in between;
// an auto-repeat goes where the press went, to every target, once while
// the one before it still waits.
TEST_F(KeyMapRules, KeyUpsAndRepeatsGoWhereTheKeyDownWentEvenWhenTheMapsChanged) {
    KeyMapRecipients group = toMembers(0b10);
    group.remote = {{pairedPc, 0b1}};
    publishKeyMaps({sendMap("F1", group, "1")});
    down(F1);
    publishKeyMaps({sendMap("F1", toMembers(0b100))});
    takeQueued();
    down(F1);  // auto-repeats
    down(F1);
    release(F1);
    press(F1);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, '1', 0, -1, 0b10), rec(WM_KEYDOWN, '1', 0, -1, 0b1, 1),
                                     rec(WM_KEYUP, '1', up, -1, 0b10), rec(WM_KEYUP, '1', up, -1, 0b1, 1),
                                     rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
}

// Each press to the next running member, the key-up to that same member;
// a member that closes is skipped, and forgotten if it held the key.
TEST_F(KeyMapRules, RoundRobinGoesToEachRunningMemberInTurnWithItsKeyUp) {
    publishKeyMaps({roundRobin("F5", 0b1110)});
    for (int i = 0; i < 4; ++i) press(F5);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F5, 0, -1, 0b10), rec(WM_KEYUP, F5, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b100), rec(WM_KEYUP, F5, up, -1, 0b100),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b1000), rec(WM_KEYUP, F5, up, -1, 0b1000),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b10), rec(WM_KEYUP, F5, up, -1, 0b10)}));

    // Member 3 closes: its turn passes to 4. Member 4 closes holding the key.
    publishMemberWindows({{1, main1}, {2, member2}, {3, 0}, {4, member4}});
    down(F5);
    publishMemberWindows({{1, main1}, {2, member2}, {3, 0}, {4, 0}});
    release(F5);
    press(F5);
    // Member 3 is back: the turn goes on from 2.
    publishMemberWindows({{1, main1}, {2, member2}, {3, member3}, {4, member4}});
    press(F5);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F5, 0, -1, 0b1000),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b10), rec(WM_KEYUP, F5, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b100), rec(WM_KEYUP, F5, up, -1, 0b100)}));
}

// The reset key sends the next press to the first target and is itself an
// ordinary key; the member in front never gets a second copy of its key.
TEST_F(KeyMapRules, TheResetKeyStartsTheTurnAgainAndTheMainIsNeverATurn) {
    publishKeyMaps({roundRobin("F5", 0b111, "F6")});
    press(F5);
    press(F5);
    press(F6);
    press(F5);
    sim::setForeground(member2);
    press(F5);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F5, 0, -1, 0b10), rec(WM_KEYUP, F5, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b100), rec(WM_KEYUP, F5, up, -1, 0b100),
                                     {WM_KEYDOWN, F6, 0, 1, -1}, {WM_KEYUP, F6, up, 1, -1},
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b10), rec(WM_KEYUP, F5, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F5, 0, -1, 0b100), rec(WM_KEYUP, F5, up, -1, 0b100)}));
}

// A focus key goes to no minion: the hook only records the request.
TEST_F(KeyMapRules, AFocusKeyIsRecordedForTheWindowAndSentToNoOne) {
    publishKeyMaps({focusMap("F9", FocusStep::member, 3), focusMap("shift F9", FocusStep::next)});
    down(F9);
    down(F9);  // auto-repeat: asks for nothing more
    EXPECT_EQ(takeFocusRequest(state()), (FocusRequest{true, FocusStep::member, 3}));
    down(F9);
    EXPECT_EQ(takeFocusRequest(state()), std::nullopt);
    release(F9);
    holdKey(VK_LSHIFT);
    down(F9);
    holdKey(VK_LSHIFT, false);
    EXPECT_EQ(takeFocusRequest(state()), (FocusRequest{true, FocusStep::next, 0}));
    release(F9);
    EXPECT_TRUE(takeQueued().empty());
    EXPECT_EQ(sim::passedOnCount(), 6);
}

// Paused, the maps send nothing; pausing releases every mapped key held, at
// once, on whoever holds it; so does the end of the broadcast.
TEST_F(KeyMapRules, ThePauseKeyPausesTheMapsAndReleasesWhatTheyHold) {
    KeyMapRecipients group = toMembers(0b110);
    group.remote = {{pairedPc, 0b1}};
    publishKeyMaps({sendMap("F1", group), roundRobin("F5", 0b1100), sendMap("F2", toMembers(0b10), "shift 2")});
    down(F1);
    down(F5);
    down(F2);
    takeQueued();
    press(ENTER);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYUP, F1, up, 0, 0b110), rec(WM_KEYUP, F1, up, 0, 0b1, 1),
                                     rec(WM_KEYUP, '2', up, 0, 0b10), rec(WM_KEYUP, VK_SHIFT, up, 0, 0b10),
                                     rec(WM_KEYUP, F5, up, 0, 0b100)}));
    release(F1);
    press(F5);
    press(F2);
    EXPECT_TRUE(takeQueued().empty());
    press(ENTER);
    down(F1);
    EXPECT_EQ(releaseHeldInput(*runningBroadcast()), 2u);  // the end of the broadcast
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b110), rec(WM_KEYDOWN, F1, 0, -1, 0b1, 1),
                                     rec(WM_KEYUP, F1, up, 0, 0b110), rec(WM_KEYUP, F1, up, 0, 0b1, 1)}));
}

// Mapped records keep the Alt-Tab pacing of plain ones (delay -1), unless the
// map sets a delay; the worker then waits before each target's first record.
TEST_F(KeyMapRules, MappedRecordsArePacedLikePlainOnesUnlessTheMapSetsADelay) {
    ProgramOptions options;
    options.imitateAltTab = true;
    FeatureSwitches switches;
    switches.blackListMode = true;
    storeSwitchesAndOptions(switches, options);
    KeyMapRecipients remote;
    remote.remote = {{pairedPc, 0b100}};
    remote.members = 0b10;
    publishKeyMaps({sendMap("F1", toMembers(0b100)), sendMap("F2", remote, nullptr, 300)});
    press(F1);
    press(F2);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100),
                                     rec(WM_KEYDOWN, F2, 0, 300, 0b10), rec(WM_KEYDOWN, F2, 0, 300, 0b100, 1),
                                     rec(WM_KEYUP, F2, up, 300, 0b10), rec(WM_KEYUP, F2, up, 300, 0b100, 1)}));
}

// Swap keys first, then the maps, then the list for the keys no map takes.
TEST_F(KeyMapRules, SwapKeysComeBeforeTheMapsAndTheMapsBeforeTheList) {
    SwapKeyTable table;
    table[2] = {key("control F3")};
    storeSwapKeys(table);
    storeKeyList(parseKeyList("F1, F2, whatever F3").keys);  // a black list
    publishKeyMaps({sendMap("whatever F3", toMembers(0b10)), sendMap("F1", toMembers(0b100))});
    holdKey(VK_LCONTROL);
    down(F3);  // the swap key: recorded, sent to no one
    release(F3);
    holdKey(VK_LCONTROL, false);
    EXPECT_EQ(takeSwapRequest(runningBroadcast()->swapKeys), 3);
    press(F3);  // not a swap key without control: the map takes it
    press(F1);  // blocked by the list, taken by the map
    press(F2);  // blocked by the list, no map
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F3, 0, -1, 0b10), rec(WM_KEYUP, F3, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
    // A white list with nothing on it: the maps still send their keys.
    FeatureSwitches switches;
    switches.blackListMode = false;
    storeSwitchesAndOptions(switches, {});
    storeKeyList({});
    press(F1);
    press('A');
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
}

// The first line whose trigger matches takes the key; a trigger with other
// modifiers than those held leaves the key to the list.
TEST_F(KeyMapRules, TheFirstMatchingLineTakesTheKeyUnderTheModifiersHeld) {
    publishKeyMaps({sendMap("shift F1", toMembers(0b10)), sendMap("whatever F1", toMembers(0b100)),
                    sendMap("F1", toMembers(0b1000)), sendMap("alt F2", toMembers(0b10))});
    press(F1);
    holdKey(VK_LSHIFT);
    press(F1);
    holdKey(VK_LSHIFT, false);
    press(F2);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100),
                                     rec(WM_KEYDOWN, F1, 0, -1, 0b10), rec(WM_KEYUP, F1, up, -1, 0b10),
                                     {WM_KEYDOWN, F2, 0, 1, -1}, {WM_KEYUP, F2, up, 1, -1}}));
}

// The hook keeps alt, shift and control from the key events it sees, so a
// trigger's modifiers cost no key-state read: the simulated keyboard state
// never says shift is down here, yet the shift key's events decide. Left and
// right are kept apart; a generic code counts as the left key.
TEST_F(KeyMapRules, TriggersMatchTheModifiersTheHookSawWithoutReadingTheKeyState) {
    publishKeyMaps({sendMap("shift F1", toMembers(0b10)), sendMap("F1", toMembers(0b100)),
                    sendMap("control shift F1", toMembers(0b1000))});
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, bool>> events;  // key, down
        std::uint32_t members;                               // who gets F1; 0: the list's broadcast
    };
    const Case cases[] = {
        {"nothing held", {}, 0b100},
        {"left shift", {{VK_LSHIFT, true}}, 0b10},
        {"right shift", {{VK_RSHIFT, true}}, 0b10},
        {"left shift down and up", {{VK_LSHIFT, true}, {VK_LSHIFT, false}}, 0b100},
        {"both shifts, the left let go", {{VK_LSHIFT, true}, {VK_RSHIFT, true}, {VK_LSHIFT, false}}, 0b10},
        {"both shifts, both let go",
         {{VK_LSHIFT, true}, {VK_RSHIFT, true}, {VK_RSHIFT, false}, {VK_LSHIFT, false}}, 0b100},
        {"an injected generic shift", {{VK_SHIFT, true}}, 0b10},
        {"generic shift down, left shift up", {{VK_SHIFT, true}, {VK_LSHIFT, false}}, 0b100},
        {"right control and left shift", {{VK_RCONTROL, true}, {VK_LSHIFT, true}}, 0b1000},
        {"alt: no trigger matches", {{VK_LMENU, true}}, 0},
    };
    for (const Case& c : cases) {
        beginBroadcast();
        sim::clearKeyStateReads();
        for (const auto& [vk, isDown] : c.events) isDown ? down(vk) : release(vk);
        takeQueued();
        down(F1);
        const Records expected = c.members != 0 ? Records{rec(WM_KEYDOWN, F1, 0, -1, c.members)}
                                                : Records{{WM_KEYDOWN, F1, 0, 1, -1}};
        EXPECT_EQ(takeQueued(), expected) << c.name;
        EXPECT_EQ(sim::keyStateReads(), (std::map<int, int>{})) << c.name;
    }
}

// A modifier held before the broadcast began sent no event the hook could
// see: the state it starts from is read from the keyboard, once. A key-up
// missed while no broadcast ran is put right by that reading too.
TEST_F(KeyMapRules, AModifierHeldBeforeTheBroadcastBeganIsReadWhereItBegins) {
    publishKeyMaps({sendMap("shift F1", toMembers(0b10)), sendMap("F1", toMembers(0b100))});
    sim::setKeyDown(VK_RSHIFT, true);
    sim::setKeyDown(VK_SHIFT, true);
    sim::clearKeyStateReads();
    beginBroadcast();
    const std::map<int, int> seedReads = sim::keyStateReads();
    sim::clearKeyStateReads();
    press(F1);
    release(VK_RSHIFT);
    press(F1);  // the keyboard state still says shift: the hook's own count decides
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b10), rec(WM_KEYUP, F1, up, -1, 0b10),
                                     rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
    EXPECT_EQ(sim::keyStateReads(), (std::map<int, int>{}));
    EXPECT_EQ(seedReads, (std::map<int, int>{{VK_LSHIFT, 1}, {VK_RSHIFT, 1}, {VK_LCONTROL, 1},
                                             {VK_RCONTROL, 1}, {VK_LMENU, 1}, {VK_RMENU, 1}}));
    sim::setKeyDown(VK_RSHIFT, false);  // the keyboard state says so only now
    sim::setKeyDown(VK_SHIFT, false);

    // Shift goes down again and up while no broadcast runs: the next one starts without it.
    holdKey(VK_LSHIFT);
    endBroadcast();
    holdKey(VK_LSHIFT, false);
    beginBroadcast();
    press(F1);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
}

// While the hooks were out (the system took them away) the shift key went up
// unseen: the reinstall reads the keyboard state again.
TEST_F(KeyMapRules, ReinstalledHooksReadTheModifiersAgain) {
    publishKeyMaps({sendMap("shift F1", toMembers(0b10)), sendMap("F1", toMembers(0b100))});
    down(VK_LSHIFT);  // seen; its release is not
    press(F1);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_LSHIFT, 0, 1, -1}, rec(WM_KEYDOWN, F1, 0, -1, 0b10),
                                     rec(WM_KEYUP, F1, up, -1, 0b10)}));
    reinstallHooks(*runningBroadcast());
    takeQueued();
    press(F1);
    EXPECT_EQ(takeQueued(), (Records{rec(WM_KEYDOWN, F1, 0, -1, 0b100), rec(WM_KEYUP, F1, up, -1, 0b100)}));
}

}  // namespace
