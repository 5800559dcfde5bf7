// Key maps on the simulated desktop, the whole road: the team's text parsed
// and resolved against its members, the members' windows recognised by the
// team's tick, key events into the keyboard hook, the worker delivering each
// record, and the window's timer taking focus keys. Each test compares the
// whole trace of posts, sleeps and foreground changes.
#include "broadcast/keyboard_hook.h"
#include "broadcast/running_broadcast.h"
#include "delivery/delivery_worker.h"
#include "keyboard/key_map_rule.h"
#include "keymaps/team_key_maps.h"
#include "layout/arrange.h"
#include "layout/focus_member.h"
#include "layout/swap_key_rule.h"
#include "layout/swap_keys.h"
#include "keys/key_parser.h"
#include "support/desktop_fixture.h"
#include "support/test_support.h"
#include "team/team_run.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr std::uint32_t F1 = 0x70, F2 = 0x71, F3 = 0x72, F5 = 0x74, F6 = 0x75, F9 = 0x78, F10 = 0x79, F11 = 0x7A;
constexpr std::uint32_t ENTER = 0x0D;

// Members 1 to 4 are 0x10 (the main, in front), 0x20, 0x30 and 0x50, each
// client its own program; 0x60 is a game window of no member.
constexpr WindowId main1 = 0x10, member2 = 0x20, member3 = 0x30, member4 = 0x50, stranger = 0x60;

struct Client {
    WindowId window;
    const char* className;
    std::uint32_t process;
    const char* executable;
};
constexpr Client clients[] = {{main1, "GxWindowClass", 100, "one.exe"},
                              {member2, "GxWindowClassD3d", 200, "two.exe"},
                              {member3, "GxWindowClass", 300, "three.exe"},
                              {member4, "GxWindowClass", 400, "four.exe"},
                              {stranger, "GxWindowClass", 500, "other.exe"}};

void openClient(const Client& client) {
    sim::addWindow(client.window, client.className, {});
    sim::setWindowProcess(client.window, client.process, client.executable);
}

Team fourMembers() {
    Team team;
    team.name = "Raid";
    const char* names[] = {"Main", "Priest", "Mage", "Rogue"};
    for (int n = 1; n <= 4; ++n) {
        Member& member = team.members.emplace_back();
        member.number = n;
        member.name = names[n - 1];
        member.launch.program = std::string("C:\\Games\\") + clients[n - 1].executable;
    }
    return team;
}

// A key event of the player's.
struct Key {
    std::uint32_t message;
    std::uint32_t vk;
};
Key dn(std::uint32_t vk) { return {WM_KEYDOWN, vk}; }
Key up(std::uint32_t vk) { return {WM_KEYUP, vk}; }

// One event into the hook (a modifier held or let go as GetKeyState then
// says), then the worker delivers what it queued; the player's next event
// comes a little later, so the worker looks at the desktop afresh.
void play(const Key& key) {
    const bool down = key.message == WM_KEYDOWN || key.message == WM_SYSKEYDOWN;
    if (key.vk == VK_LSHIFT || key.vk == VK_LCONTROL || key.vk == VK_LMENU) holdKey(static_cast<int>(key.vk), down);
    const KeyboardEvent event{key.vk, 0, down ? 0u : 0x80u, 0, 0};
    keyboardHookProc(0, key.message, reinterpret_cast<std::intptr_t>(&event));
    deliverQueuedRequests();
    sim::advance(10);
}
void play(const std::vector<Key>& keys) {
    for (const Key& key : keys) play(key);
}
void press(std::uint32_t vk) { play({dn(vk), up(vk)}); }

// What the layout controller's focus timer does after the hook returned
// (layouts off).
void focusTimer() {
    if (const auto request = takeFocusRequest(runningBroadcast()->keyboard.keyMaps)) focusMember(*request, nullptr);
}

class KeyMapTrace : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        for (const Client& client : clients) openClient(client);
        sim::addWindow(desk::otherProgram, "Notepad", {});
        sim::setForeground(main1);
        storeSwitchesAndOptions({.blackListMode = true}, {});  // an empty black list: every unmapped key goes
        storePauseKey(parseKeyList(QStringLiteral("ENTER")).keys.at(0));
        Teams teams;
        teams.teams.push_back(fourMembers());
        startTeams(teams);
        tickTeam();
        ASSERT_EQ(memberWindowsByNumber(teamRun().windows), (std::vector<WindowId>{main1, member2, member3, member4}));
        sim::clearTrace();
    }
    // The text kept with the team and put in force, as the Key maps window's
    // Apply does.
    static void useKeyMaps(const std::string& text) {
        setKeyMaps(text);
        publishCurrentTeamKeyMaps();
        ASSERT_TRUE(currentTeamKeyMaps().problems.empty()) << currentTeamKeyMaps().problems.front().reason;
    }
};

// Maps of one shape: the keys, then the whole trace.
TEST_F(KeyMapTrace, SendMapsReachExactlyTheirTargets) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<Key> keys;
        std::string trace;
    };
    const Case cases[] = {
        {"one member; an unmapped key still goes to every minion", "F1 -> 2",
         {dn(F1), up(F1), dn('A'), up('A')},
         "t=0 post 0x20 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=10 post 0x20 WM_KEYUP w=0x70 l=0x80000000\n"
         "t=20 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
         "t=20 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
         "t=20 post 0x50 WM_KEYDOWN w=0x41 l=0x0\n"
         "t=20 post 0x60 WM_KEYDOWN w=0x41 l=0x0\n"
         "t=30 post 0x20 WM_KEYUP w=0x41 l=0x80000000\n"
         "t=30 post 0x30 WM_KEYUP w=0x41 l=0x80000000\n"
         "t=30 post 0x50 WM_KEYUP w=0x41 l=0x80000000\n"
         "t=30 post 0x60 WM_KEYUP w=0x41 l=0x80000000\n"},
        {"a group by number and name, in member order, with an auto-repeat",
         "group healers = Rogue, 2\nF1 -> healers", {dn(F1), dn(F1), up(F1)},
         "t=0 post 0x20 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=0 post 0x50 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=10 post 0x20 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=10 post 0x50 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=20 post 0x20 WM_KEYUP w=0x70 l=0x80000000\n"
         "t=20 post 0x50 WM_KEYUP w=0x70 l=0x80000000\n"},
        // Shift goes down and up around the 1 in member 2's window alone.
        {"a remap with a modifier", "F1 -> 2 as shift 1", {dn(F1), up(F1)},
         "t=0 post 0x20 WM_KEYDOWN w=0x10 l=0x0\n"
         "t=0 post 0x20 WM_KEYDOWN w=0x31 l=0x0\n"
         "t=10 post 0x20 WM_KEYUP w=0x31 l=0x80000000\n"
         "t=10 post 0x20 WM_KEYUP w=0x10 l=0x80000000\n"},
        // The player's control is an ordinary key; the remap waits 200 ms,
        // its key-up too, and brings its own alt.
        {"a remap with its own modifiers after a delay", "control 3 -> Mage as alt F1 after 200 ms",
         {dn(VK_LCONTROL), dn('3'), up('3'), up(VK_LCONTROL)},
         "t=0 post 0x20 WM_KEYDOWN w=0xA2 l=0x0\n"
         "t=0 post 0x30 WM_KEYDOWN w=0xA2 l=0x0\n"
         "t=0 post 0x50 WM_KEYDOWN w=0xA2 l=0x0\n"
         "t=0 post 0x60 WM_KEYDOWN w=0xA2 l=0x0\n"
         "t=10 sleep 200\n"
         "t=210 post 0x30 WM_SYSKEYDOWN w=0x12 l=0x20000000\n"
         "t=210 post 0x30 WM_SYSKEYDOWN w=0x70 l=0x20000000\n"
         "t=220 sleep 200\n"
         "t=420 post 0x30 WM_SYSKEYUP w=0x70 l=0xA0000000\n"
         "t=420 post 0x30 WM_KEYUP w=0x12 l=0x80000000\n"
         "t=430 post 0x20 WM_KEYUP w=0xA2 l=0x80000000\n"
         "t=430 post 0x30 WM_KEYUP w=0xA2 l=0x80000000\n"
         "t=430 post 0x50 WM_KEYUP w=0xA2 l=0x80000000\n"
         "t=430 post 0x60 WM_KEYUP w=0xA2 l=0x80000000\n"},
        {"all but main leaves out a game window of no member", "Q -> all but main", {dn('Q'), up('Q')},
         "t=0 post 0x20 WM_KEYDOWN w=0x51 l=0x0\n"
         "t=0 post 0x30 WM_KEYDOWN w=0x51 l=0x0\n"
         "t=0 post 0x50 WM_KEYDOWN w=0x51 l=0x0\n"
         "t=10 post 0x20 WM_KEYUP w=0x51 l=0x80000000\n"
         "t=10 post 0x30 WM_KEYUP w=0x51 l=0x80000000\n"
         "t=10 post 0x50 WM_KEYUP w=0x51 l=0x80000000\n"},
        {"the main named among the targets gets no second copy", "F1 -> Main, 3", {dn(F1), up(F1)},
         "t=0 post 0x30 WM_KEYDOWN w=0x70 l=0x0\n"
         "t=10 post 0x30 WM_KEYUP w=0x70 l=0x80000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        useKeyMaps(c.text);
        play(c.keys);
        EXPECT_EQ(sim::traceText(), c.trace);
    }
}

// Each press to the next running member, each key-down with its key-up (and
// an auto-repeat) on that member alone; a member that closes while it holds
// the key is forgotten and skipped; the reset key starts the turn again and
// is itself an ordinary key; a member back in the game takes its turn again.
TEST_F(KeyMapTrace, RoundRobinOverThreeMembers) {
    useKeyMaps("F5 -> each of Priest, 3, 4 reset F6");
    play({dn(F5), up(F5), dn(F5), dn(F5), up(F5), dn(F5), up(F5), dn(F5), up(F5)});
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=10 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=20 post 0x30 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=30 post 0x30 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=40 post 0x30 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=50 post 0x50 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=60 post 0x50 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=70 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=80 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n");

    sim::clearTrace();
    play(dn(F5));  // member 3's turn; its client closes with the key down
    sim::removeWindow(member3);
    tickTeam();
    play(up(F5));
    press(F5);  // member 4
    press(F5);  // member 2
    press(F5);  // member 3's turn passes to 4
    press(F6);  // the reset key: to every minion, as the list says
    press(F5);  // member 2 again
    openClient(clients[2]);
    tickTeam();
    press(F5);  // member 3 is back
    EXPECT_EQ(sim::traceText(),
              "t=90 post 0x30 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=110 post 0x50 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=120 post 0x50 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=130 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=140 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=150 post 0x50 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=160 post 0x50 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=170 post 0x20 WM_KEYDOWN w=0x75 l=0x0\n"
              "t=170 post 0x50 WM_KEYDOWN w=0x75 l=0x0\n"
              "t=170 post 0x60 WM_KEYDOWN w=0x75 l=0x0\n"
              "t=180 post 0x20 WM_KEYUP w=0x75 l=0x80000000\n"
              "t=180 post 0x50 WM_KEYUP w=0x75 l=0x80000000\n"
              "t=180 post 0x60 WM_KEYUP w=0x75 l=0x80000000\n"
              "t=190 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=200 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n"
              // The tick marks the relaunched client as member 3.
              "t=210 tag 0x30 " + std::to_string(memberTag(*currentTeam(teamRun().teams), 3)) + "\n"
              "t=210 post 0x30 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=220 post 0x30 WM_KEYUP w=0x74 l=0x80000000\n");
}

// The player lets go of mapped keys after switching to another program: the
// releases still reach exactly the members that got the presses. With a game
// window of no member in front, the turn goes on among the members.
TEST_F(KeyMapTrace, KeyUpsFollowTheirPressesWhateverIsInFrontThen) {
    useKeyMaps("F1 -> 2\nF5 -> each of 2, 3");
    play({dn(F1), dn(F5)});
    sim::setForeground(desk::otherProgram);
    play({up(F1), up(F5)});
    sim::setForeground(stranger);
    press(F5);
    EXPECT_EQ(sim::traceText(),
              "t=0 post 0x20 WM_KEYDOWN w=0x70 l=0x0\n"
              "t=10 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=20 post 0x20 WM_KEYUP w=0x70 l=0x80000000\n"
              "t=30 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=40 post 0x30 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=50 post 0x30 WM_KEYUP w=0x74 l=0x80000000\n");
}

// A focus key goes to no minion: member 3's window comes to the front, and
// the keys after it go out from there, to the main of before among them;
// next and previous go round the member order from the window in front. The
// window that got a focus key's press gets its release, as for a swap key:
// Windows hands the key-up to the new main.
TEST_F(KeyMapTrace, FocusKeysBringAMemberToTheFrontAndBroadcastingFollows) {
    useKeyMaps("F9 -> focus Mage\nF10 -> focus next\nF11 -> focus previous\nQ -> all but main");
    const auto step = [](std::uint32_t vk) {
        play(dn(vk));
        focusTimer();
        play(up(vk));
    };
    step(F9);
    press('Q');
    step(F10);
    press('A');
    step(F11);
    step(F11);
    press('Q');
    EXPECT_EQ(sim::traceText(),
              "t=10 foreground 0x30\n"
              "t=10 post 0x10 WM_KEYUP w=0x78 l=0x80000000\n"
              "t=20 post 0x10 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=20 post 0x20 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=20 post 0x50 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=30 post 0x10 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=30 post 0x20 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=30 post 0x50 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=50 foreground 0x50\n"
              "t=50 post 0x30 WM_KEYUP w=0x79 l=0x80000000\n"
              "t=60 post 0x10 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=60 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=60 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=60 post 0x60 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=70 post 0x10 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=70 post 0x20 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=70 post 0x30 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=70 post 0x60 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=90 foreground 0x30\n"
              "t=90 post 0x50 WM_KEYUP w=0x7A l=0x80000000\n"
              "t=110 foreground 0x20\n"
              "t=110 post 0x30 WM_KEYUP w=0x7A l=0x80000000\n"
              "t=120 post 0x10 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=120 post 0x30 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=120 post 0x50 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=130 post 0x10 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=130 post 0x30 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=130 post 0x50 WM_KEYUP w=0x51 l=0x80000000\n");
}

// The pause key releases every mapped key held, at once, on exactly those
// that hold it (an "as" key with its modifier, a round robin's member);
// paused, the maps send nothing; unpaused they work again.
TEST_F(KeyMapTrace, ThePauseKeyReleasesWhatTheMapsHoldAndPausesThem) {
    useKeyMaps("F1 -> 2, 3\nF2 -> 2 as shift 2\nF5 -> each of 3, 4");
    play({dn(F1), dn(F2), dn(F5)});
    sim::clearTrace();
    press(ENTER);
    play({up(F1), up(F2), up(F5)});
    press(F1);
    press(F5);
    press(ENTER);
    press(F5);
    EXPECT_EQ(sim::traceText(),
              "t=30 post 0x20 WM_KEYUP w=0x70 l=0x80000000\n"
              "t=30 post 0x30 WM_KEYUP w=0x70 l=0x80000000\n"
              "t=30 post 0x20 WM_KEYUP w=0x32 l=0x80000000\n"
              "t=30 post 0x20 WM_KEYUP w=0x10 l=0x80000000\n"
              "t=30 post 0x30 WM_KEYUP w=0x74 l=0x80000000\n"
              "t=140 post 0x50 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=150 post 0x50 WM_KEYUP w=0x74 l=0x80000000\n");
}

// With the Alt-Tab imitation on, the worker pauses before each target of a
// mapped key, as it does before each minion; a map's own delay replaces the
// pacing: one wait, then every target at once.
TEST_F(KeyMapTrace, AltTabPacingPausesBeforeEachTargetOfAMappedKey) {
    storeProgramOptions({.imitateAltTab = true});
    sim::scriptRand({0, 32767, 250});
    useKeyMaps("F1 -> 2, 4\nF2 -> 3, 4 after 300 ms\nF5 -> each of 2, 3");
    play({dn(F1), up(F1)});
    play({dn(F2), up(F2)});
    play({dn(F5), up(F5)});
    EXPECT_EQ(sim::traceText(),
              "t=0 sleep 500\n"
              "t=500 post 0x20 WM_KEYDOWN w=0x70 l=0x0\n"
              "t=500 sleep 767\n"
              "t=1267 post 0x50 WM_KEYDOWN w=0x70 l=0x0\n"
              "t=1277 sleep 750\n"
              "t=2027 post 0x20 WM_KEYUP w=0x70 l=0x80000000\n"
              "t=2027 sleep 500\n"
              "t=2527 post 0x50 WM_KEYUP w=0x70 l=0x80000000\n"
              "t=2537 sleep 300\n"
              "t=2837 post 0x30 WM_KEYDOWN w=0x71 l=0x0\n"
              "t=2837 post 0x50 WM_KEYDOWN w=0x71 l=0x0\n"
              "t=2847 sleep 300\n"
              "t=3147 post 0x30 WM_KEYUP w=0x71 l=0x80000000\n"
              "t=3147 post 0x50 WM_KEYUP w=0x71 l=0x80000000\n"
              "t=3157 sleep 500\n"
              "t=3657 post 0x20 WM_KEYDOWN w=0x74 l=0x0\n"
              "t=3667 sleep 500\n"
              "t=4167 post 0x20 WM_KEYUP w=0x74 l=0x80000000\n");

    // A remap's modifier is a record of its own, paced like the player's
    // own shift before a key: a pause before each window, shift first.
    sim::clearTrace();
    useKeyMaps("F1 -> 2, 3 as shift 1");
    play({dn(F1), up(F1)});
    EXPECT_EQ(sim::traceText(),
              "t=4177 sleep 500\n"
              "t=4677 post 0x20 WM_KEYDOWN w=0x10 l=0x0\n"
              "t=4677 sleep 500\n"
              "t=5177 post 0x30 WM_KEYDOWN w=0x10 l=0x0\n"
              "t=5177 sleep 500\n"
              "t=5677 post 0x20 WM_KEYDOWN w=0x31 l=0x0\n"
              "t=5677 sleep 500\n"
              "t=6177 post 0x30 WM_KEYDOWN w=0x31 l=0x0\n"
              "t=6187 sleep 500\n"
              "t=6687 post 0x20 WM_KEYUP w=0x31 l=0x80000000\n"
              "t=6687 sleep 500\n"
              "t=7187 post 0x30 WM_KEYUP w=0x31 l=0x80000000\n"
              "t=7187 sleep 500\n"
              "t=7687 post 0x20 WM_KEYUP w=0x10 l=0x80000000\n"
              "t=7687 sleep 500\n"
              "t=8187 post 0x30 WM_KEYUP w=0x10 l=0x80000000\n");
}

// With window layouts on, a focus key swaps its member into the main place,
// as a swap key does; the keys after it go out from there, and a swap key
// still comes before a map of the same key.
TEST_F(KeyMapTrace, WithLayoutsOnAFocusKeySwapsTheMemberIntoTheMainPlace) {
    LayoutOptions layouts;  // the bottom strip: slots in member order, then 0x60
    arrangeWindows(layouts, ArrangeReason::playerAsked);
    SwapKeyTable table;
    table[3] = {parseKeyList(QStringLiteral("control F3")).keys.at(0)};  // slot 4
    storeSwapKeys(table);
    useKeyMaps("F9 -> focus 3\nF3 -> 2");
    sim::clearTrace();
    play(dn(F9));
    if (const auto request = takeFocusRequest(runningBroadcast()->keyboard.keyMaps)) focusMember(*request, &layouts);
    play(up(F9));
    press('A');
    // Slot 4 is member 4's: it comes into the main place; F3's release goes
    // to the window that got its press, the main of before.
    play({dn(VK_LCONTROL), dn(F3)});
    swapIntoMainPlace(takeSwapRequest(runningBroadcast()->swapKeys), layouts);
    play({up(F3), up(VK_LCONTROL)});
    press(F3);
    EXPECT_EQ(sim::traceText(),
              "t=10 foreground 0x30\n"
              "t=10 move 0x30 0,0,1920,810\n"
              "t=10 move 0x10 480,810,960,1080\n"
              "t=10 post 0x10 WM_KEYUP w=0x78 l=0x80000000\n"
              "t=20 post 0x10 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=20 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=20 post 0x50 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=20 post 0x60 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=30 post 0x10 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=30 post 0x20 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=30 post 0x50 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=30 post 0x60 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=40 post 0x10 WM_KEYDOWN w=0xA2 l=0x0\n"
              "t=40 post 0x20 WM_KEYDOWN w=0xA2 l=0x0\n"
              "t=40 post 0x50 WM_KEYDOWN w=0xA2 l=0x0\n"
              "t=40 post 0x60 WM_KEYDOWN w=0xA2 l=0x0\n"
              "t=60 foreground 0x50\n"
              "t=60 move 0x50 0,0,1920,810\n"
              "t=60 move 0x30 960,810,1440,1080\n"
              "t=60 post 0x30 WM_KEYUP w=0x72 l=0x80000000\n"
              "t=70 post 0x10 WM_KEYUP w=0xA2 l=0x80000000\n"
              "t=70 post 0x20 WM_KEYUP w=0xA2 l=0x80000000\n"
              "t=70 post 0x30 WM_KEYUP w=0xA2 l=0x80000000\n"
              "t=70 post 0x60 WM_KEYUP w=0xA2 l=0x80000000\n"
              "t=80 post 0x20 WM_KEYDOWN w=0x72 l=0x0\n"
              "t=90 post 0x20 WM_KEYUP w=0x72 l=0x80000000\n");
}

// Swap keys first (no map and no minion sees one), then the maps, then the
// black or white list for the keys no map takes.
TEST_F(KeyMapTrace, SwapKeysThenMapsThenTheList) {
    SwapKeyTable table;
    table[2] = {parseKeyList(QStringLiteral("control F3")).keys.at(0)};
    storeSwapKeys(table);
    storeKeyList(parseKeyList(QStringLiteral("F1, F2, whatever LCONTROL")).keys);  // a black list
    useKeyMaps("whatever F3 -> 2\nF1 -> 3");
    play({dn(VK_LCONTROL), dn(F3), up(F3), up(VK_LCONTROL)});
    EXPECT_EQ(takeSwapRequest(runningBroadcast()->swapKeys), 3);
    press(F3);  // no swap key without control: the map's
    press(F1);  // on the black list, taken by the map
    press(F2);  // on the black list, no map: nobody
    EXPECT_EQ(sim::traceText(),
              "t=40 post 0x20 WM_KEYDOWN w=0x72 l=0x0\n"
              "t=50 post 0x20 WM_KEYUP w=0x72 l=0x80000000\n"
              "t=60 post 0x30 WM_KEYDOWN w=0x70 l=0x0\n"
              "t=70 post 0x30 WM_KEYUP w=0x70 l=0x80000000\n");

    // A white list with nothing on it: only what the maps take goes out.
    sim::clearTrace();
    storeSwitchesAndOptions({.blackListMode = false}, {});
    storeKeyList({});
    press(F1);
    press('A');
    EXPECT_EQ(sim::traceText(),
              "t=100 post 0x30 WM_KEYDOWN w=0x70 l=0x0\n"
              "t=110 post 0x30 WM_KEYUP w=0x70 l=0x80000000\n");
}

// With no key maps in force (a team running, its text only a comment and a
// line that is ignored, and a map to "minions", which is the broadcast as
// always), the keys give the very trace they give without any team: the
// Alt-Tab pacing's pauses as the delivery tests expect them, then the rest.
std::string unmappedTrace(const char* keyMapText) {
    resetWorld();
    desk::addStandardDesktop();
    sim::setWindowProcess(desk::mainWindow, 100, "one.exe");
    sim::setWindowProcess(desk::minionA, 200, "two.exe");
    sim::setWindowProcess(desk::minionB, 300, "three.exe");
    storeSwitchesAndOptions({.blackListMode = true}, {.imitateAltTab = true});
    storePauseKey(parseKeyList(QStringLiteral("ENTER")).keys.at(0));
    if (keyMapText) {
        Team team = fourMembers();
        team.members.pop_back();
        team.keyMaps = keyMapText;
        Teams teams;
        teams.teams.push_back(team);
        startTeams(teams);
        tickTeam();
        publishCurrentTeamKeyMaps();
        EXPECT_EQ(memberWindowsByNumber(teamRun().windows),
                  (std::vector<WindowId>{desk::mainWindow, desk::minionA, desk::minionB}));
    }
    sim::scriptRand({0, 32767});
    sim::clearTrace();
    play({dn('A'), dn('A'), up('A'), dn('Q'), up('Q'), dn(ENTER), up(ENTER), dn('B'), up('B'), dn(ENTER), up(ENTER),
          dn(VK_LSHIFT), dn('B'), up('B'), up(VK_LSHIFT)});
    return sim::traceText();
}

TEST(KeyMapTraceWithoutMaps, TheKeysGiveTheTraceTheyGaveBefore) {
    const std::string before = unmappedTrace(nullptr);
    EXPECT_EQ(before,
              // As the delivery tests expect a paced key-down with these pauses.
              "t=0 sleep 500\n"
              "t=500 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=500 sleep 767\n"
              "t=1267 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=1277 sleep 500\n"
              "t=1777 post 0x20 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=1777 sleep 500\n"
              "t=2277 post 0x30 WM_KEYDOWN w=0x41 l=0x0\n"
              "t=2287 sleep 500\n"
              "t=2787 post 0x20 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=2787 sleep 500\n"
              "t=3287 post 0x30 WM_KEYUP w=0x41 l=0x80000000\n"
              "t=3297 sleep 500\n"
              "t=3797 post 0x20 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=3797 sleep 500\n"
              "t=4297 post 0x30 WM_KEYDOWN w=0x51 l=0x0\n"
              "t=4307 sleep 500\n"
              "t=4807 post 0x20 WM_KEYUP w=0x51 l=0x80000000\n"
              "t=4807 sleep 500\n"
              "t=5307 post 0x30 WM_KEYUP w=0x51 l=0x80000000\n"
              // Paused: the B between the pause key's presses goes nowhere.
              "t=5377 sleep 500\n"
              "t=5877 post 0x20 WM_KEYDOWN w=0xA0 l=0x0\n"
              "t=5877 sleep 500\n"
              "t=6377 post 0x30 WM_KEYDOWN w=0xA0 l=0x0\n"
              "t=6387 sleep 500\n"
              "t=6887 post 0x20 WM_KEYDOWN w=0x42 l=0x0\n"
              "t=6887 sleep 500\n"
              "t=7387 post 0x30 WM_KEYDOWN w=0x42 l=0x0\n"
              "t=7397 sleep 500\n"
              "t=7897 post 0x20 WM_KEYUP w=0x42 l=0x80000000\n"
              "t=7897 sleep 500\n"
              "t=8397 post 0x30 WM_KEYUP w=0x42 l=0x80000000\n"
              "t=8407 sleep 500\n"
              "t=8907 post 0x20 WM_KEYUP w=0xA0 l=0x80000000\n"
              "t=8907 sleep 500\n"
              "t=9407 post 0x30 WM_KEYUP w=0xA0 l=0x80000000\n");
    EXPECT_EQ(unmappedTrace("# no maps yet\nA -> Nobody\nQ -> minions"), before);
    EXPECT_EQ(currentTeamKeyMaps().problems.size(), 1u);
    EXPECT_EQ(unmappedTrace(""), before);
}

}  // namespace
