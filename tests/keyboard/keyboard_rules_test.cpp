#include "keyboard/keyboard_rules.h"
#include "keys/key_parser.h"
#include "support/desktop_fixture.h"
#include "support/queue_support.h"
#include "support/test_support.h"

#include <map>

using namespace platform;

namespace {

constexpr std::uint32_t keyUpFlag = 0x80;
constexpr std::uint32_t altDownFlag = 0x20;
constexpr std::uint32_t injectedFlag = 0x10;
constexpr std::uint64_t keyUpBit = 0x80000000;

// The standard desktop (main window in front, two minions); default rules: black
// list mode with an empty list, pause key ENTER, forward key W with follow on.
class KeyboardRules : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        desk::addStandardDesktop();
        storePauseKey(parseKeyList("ENTER").keys.at(0));
        configure(true, true, "");
    }
    static void configure(bool blackListMode, bool emitFollow, const char* list, const char* forwardKey = "W") {
        FeatureSwitches switches;
        switches.blackListMode = blackListMode;
        switches.emitFollow = emitFollow;
        ProgramOptions options;
        options.forwardKey = parseKeyList(forwardKey).keys.at(0);
        storeSwitchesAndOptions(switches, options);
        storeKeyList(parseKeyList(list).keys);
    }
    // One key event with the game in front (inGame) or another window.
    void key(std::uint32_t message, std::uint32_t vk, std::uint32_t flags = 0, bool inGame = true) {
        const KeyboardEvent event{vk, 0, flags, 0, 0};
        if (inGame)
            processKeyEvent(message, event, takeSettingsSnapshot(), state);
        else
            processKeyEventOutsideGame(message, event, state);
    }
    void down(std::uint32_t vk, bool inGame = true) { key(WM_KEYDOWN, vk, 0, inGame); }
    void up(std::uint32_t vk, bool inGame = true) { key(WM_KEYUP, vk, keyUpFlag, inGame); }

    KeyboardState state;
};

using Records = std::vector<SendRequest>;

// F8 down and up to each of the two minions.
constexpr std::size_t postsPerFollow = 4;

TEST_F(KeyboardRules, TypedKeyIsQueuedDownThenUpForTheMinions) {
    down('A');
    up('A');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'A', 0, 1, -1}, {WM_KEYUP, 'A', keyUpBit, 1, -1}}));
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(KeyboardRules, HookFlagsBecomeTheMessageContextBits) {
    key(WM_SYSKEYDOWN, 'A', altDownFlag | injectedFlag | 0x01);
    EXPECT_EQ(takeQueued(), (Records{{WM_SYSKEYDOWN, 'A', 0x31000000, 1, -1}}));
}

// An auto-repeat is queued only when no key-down of its key is still on its
// way to the minions; the release is queued once, whatever was left out.
TEST_F(KeyboardRules, AutoRepeatIsQueuedOnlyWhenTheKeyDownBeforeItHasGone) {
    down('A');
    down('A');
    down('A');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'A', 0, 1, -1}}));
    down('A');  // the worker took the first one
    up('A');
    up('A');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'A', 0, 1, -1}, {WM_KEYUP, 'A', keyUpBit, 1, -1}}));
}

// Only repeats wait: a fresh press of the key is queued even while the
// key-down of its previous press waits, and the repeats of other keys are
// each judged by their own key.
TEST_F(KeyboardRules, FreshPressesAndOtherKeysAreNeverLeftOut) {
    down('A');
    up('A');
    down('A');
    down('B');
    down('A');
    down('B');
    key(WM_SYSKEYDOWN, 'B', altDownFlag);
    up('B');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'A', 0, 1, -1},
                                     {WM_KEYUP, 'A', keyUpBit, 1, -1},
                                     {WM_KEYDOWN, 'A', 0, 1, -1},
                                     {WM_KEYDOWN, 'B', 0, 1, -1},
                                     {WM_KEYUP, 'B', keyUpBit, 1, -1}}));
}

TEST_F(KeyboardRules, KeyPressedElsewhereAndReleasedInTheGameSendsNothing) {
    down('A', false);
    up('A');
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(KeyboardRules, ModifierReleasedOutsideTheGameGoesToEveryGameWindow) {
    up(VK_LSHIFT, false);
    up('A', false);
    state.broadcastPaused = true;
    up(VK_RMENU, false);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYUP, VK_LSHIFT, keyUpBit, 0, 0}, {WM_KEYUP, VK_RMENU, keyUpBit, 0, 0}}));
}

TEST_F(KeyboardRules, AltTabSendsTheAltButNeverTheTab) {
    holdKey(VK_LMENU);
    key(WM_SYSKEYDOWN, VK_LMENU, altDownFlag);
    key(WM_SYSKEYDOWN, VK_TAB, altDownFlag);
    key(WM_SYSKEYUP, VK_TAB, altDownFlag | keyUpFlag, false);
    holdKey(VK_LMENU, false);
    key(WM_KEYUP, VK_LMENU, keyUpFlag, false);
    EXPECT_EQ(takeQueued(), (Records{{WM_SYSKEYDOWN, VK_LMENU, 0x20000000, 1, -1}, {WM_KEYUP, VK_LMENU, keyUpBit, 0, 0}}));
}

TEST_F(KeyboardRules, PauseKeyStopsAndResumesBroadcasting) {
    down(VK_RETURN);
    EXPECT_TRUE(state.broadcastPaused);
    up(VK_RETURN);
    down('A');
    up('A');
    down('W');
    up('W');
    up(VK_LSHIFT, false);
    down(VK_RETURN);
    EXPECT_FALSE(state.broadcastPaused);
    down('B');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYUP, VK_LSHIFT, keyUpBit, 0, 0}, {WM_KEYDOWN, 'B', 0, 1, -1}}));
    EXPECT_TRUE(sim::posts().empty()) << "no follow macro while paused";
}

TEST_F(KeyboardRules, HoldingThePauseKeyTogglesOnEveryRepeat) {
    for (bool expected : {true, false, true}) {
        down(VK_RETURN);
        EXPECT_EQ(state.broadcastPaused, expected);
    }
    EXPECT_TRUE(takeQueued().empty());
}

TEST_F(KeyboardRules, PauseKeyWithOtherModifiersIsAnOrdinaryKey) {
    holdKey(VK_LSHIFT);
    down(VK_RETURN);
    EXPECT_FALSE(state.broadcastPaused);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_RETURN, 0, 1, -1}}));

    storePauseKey(parseKeyList("whatever ENTER").keys.at(0));
    down(VK_RETURN);
    EXPECT_TRUE(state.broadcastPaused);
}

TEST_F(KeyboardRules, NoPauseKeyParsedYetMatchesNothing) {
    storePauseKey({});
    down(0);
    EXPECT_FALSE(state.broadcastPaused);
}

TEST_F(KeyboardRules, ForwardKeySendsTheFollowMacroOncePerPress) {
    configure(true, true, "W");
    down('W');
    down('W');
    up('W');
    down('W');
    EXPECT_TRUE(takeQueued().empty());
    const std::vector<std::string> followOnce{"post 0x20 WM_KEYDOWN w=0x77 l=0x0", "post 0x30 WM_KEYDOWN w=0x77 l=0x0",
                                              "post 0x20 WM_KEYUP w=0x77 l=0x0", "post 0x30 WM_KEYUP w=0x77 l=0x0"};
    std::vector<std::string> followTwice = followOnce;
    followTwice.insert(followTwice.end(), followOnce.begin(), followOnce.end());
    EXPECT_EQ(sim::posts(), followTwice);
}

// The forward key matches as any key specification does: its modifiers held
// exactly, or whatever is held with "whatever"; otherwise W is an ordinary key.
TEST_F(KeyboardRules, ForwardKeyWithModifiersFollowsOnlyWhenTheyMatch) {
    struct Case {
        const char* forwardKey;
        std::vector<int> held;
        bool follows;
    };
    const Case cases[] = {
        {"shift W", {VK_LSHIFT}, true},         {"shift W", {VK_RSHIFT}, true},
        {"shift W", {}, false},                 {"shift W", {VK_LSHIFT, VK_LCONTROL}, false},
        {"whatever W", {}, true},               {"whatever W", {VK_RCONTROL, VK_LMENU}, true},
        {"W", {VK_LSHIFT}, false},              {"control alt W", {VK_LCONTROL, VK_RMENU}, true},
    };
    for (const auto& c : cases) {
        SetUp();
        state = KeyboardState{};
        configure(true, true, "", c.forwardKey);
        for (int key : c.held) holdKey(key);
        down('W');
        const std::string row = std::string(c.forwardKey) + " with " + std::to_string(c.held.size()) + " held";
        EXPECT_EQ(sim::posts().size(), c.follows ? postsPerFollow : 0u) << row;
        const Records ordinaryKey = {{WM_KEYDOWN, 'W', 0, 1, -1}};
        EXPECT_EQ(takeQueued(), c.follows ? Records{} : ordinaryKey) << row;
        EXPECT_EQ(state.followLatched, c.follows) << row;
    }
}

TEST_F(KeyboardRules, UnblockedForwardKeyRepeatsAreBroadcast) {
    down('W');
    down('W');
    up('W');
    EXPECT_EQ(sim::posts().size(), postsPerFollow);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'W', 0, 1, -1}, {WM_KEYUP, 'W', keyUpBit, 1, -1}}));
}

TEST_F(KeyboardRules, WithFollowOffTheForwardKeyIsOrdinary) {
    configure(true, false, "");
    down('W');
    EXPECT_TRUE(sim::posts().empty());
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'W', 0, 1, -1}}));
}

TEST_F(KeyboardRules, ListDecidesWhichKeyDownsPass) {
    struct Case {
        bool blackListMode;
        const char* list;
        std::vector<int> held;
        std::uint32_t vk;
        bool passes;
    };
    const Case cases[] = {
        {true, "A", {}, 'A', false},
        {true, "A", {VK_LSHIFT}, 'A', true},
        {true, "whatever A", {VK_LSHIFT}, 'A', false},
        {false, "", {}, 'A', false},
        {false, "alt A", {VK_LMENU}, 'A', true},
        {false, "alt A", {VK_LMENU}, VK_LMENU, false},
        {false, "alt A, whatever LALT", {VK_LMENU}, VK_LMENU, true},
    };
    for (const auto& c : cases) {
        resetWorld();
        SetUp();
        state = {};
        configure(c.blackListMode, false, c.list);
        for (int held : c.held) holdKey(held);
        down(c.vk);
        EXPECT_EQ(takeQueued().size(), c.passes ? 1u : 0u) << c.list << " vk " << c.vk;
    }
}

// The pause key, the forward key and 10,000 list entries all name Q with
// modifiers: one key-down still reads alt, shift and control once each, and a
// key that none of them names reads none.
TEST_F(KeyboardRules, OneKeyDownReadsEachModifierOnceWhateverTheList) {
    storePauseKey(parseKeyList("alt Q").keys.at(0));
    configure(true, true, "", "control Q");
    storeKeyList(KeySpecList(10000, KeySpec{'Q', {modifierShift}}));
    struct Case {
        std::vector<int> held;
        std::uint32_t vk;
        std::map<int, int> reads;
        Records records;
    };
    const std::map<int, int> eachOnce{{VK_MENU, 1}, {VK_SHIFT, 1}, {VK_CONTROL, 1}};
    const Case cases[] = {
        {{VK_LSHIFT}, 'Q', eachOnce, {}},                                    // blocked by the list
        {{}, 'Q', eachOnce, {{WM_KEYDOWN, 'Q', 0, 1, -1}}},                  // passes
        {{VK_RMENU}, VK_TAB, {{VK_MENU, 1}}, {}},                            // Alt+Tab
        {{VK_LCONTROL}, '1', {}, {{WM_KEYDOWN, '1', 0, 1, -1}}},             // no entry names it
    };
    for (const auto& c : cases) {
        state = {};
        for (int key : c.held) holdKey(key);
        sim::clearKeyStateReads();
        down(c.vk);
        for (int key : c.held) holdKey(key, false);
        EXPECT_EQ(sim::keyStateReads(), c.reads) << "vk " << c.vk;
        EXPECT_EQ(takeQueued(), c.records) << "vk " << c.vk;
    }
    EXPECT_TRUE(sim::posts().empty()) << "control Q was never pressed";
}

TEST_F(KeyboardRules, KeyReleasedWhilePausedIsReleasedOnTheMinions) {
    down('S');
    down(VK_RETURN);
    up('S');
    down(VK_RETURN);
    down('S');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'S', 0, 1, -1},
                                     {WM_KEYUP, 'S', keyUpBit, 1, -1},
                                     {WM_KEYDOWN, 'S', 0, 1, -1}}));
}

TEST_F(KeyboardRules, KeyReleasedAfterSwitchingAwayIsReleasedInEveryGameWindow) {
    down('S');
    up('S', false);
    up('S');
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'S', 0, 1, -1}, {WM_KEYUP, 'S', keyUpBit, 0, 0}}));
}

TEST_F(KeyboardRules, BroadcastPauseKeyIsReleasedEvenWhenTheReleaseLooksLikeThePauseKey) {
    holdKey(VK_LSHIFT);
    down(VK_RETURN);  // shift+Enter: an ordinary key
    holdKey(VK_LSHIFT, false);
    up(VK_RETURN);  // plain Enter released
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, VK_RETURN, 0, 1, -1}, {WM_KEYUP, VK_RETURN, keyUpBit, 1, -1}}));
    EXPECT_FALSE(state.broadcastPaused);
}

// The player edits the forward key from W to E while holding W: the release
// of W still ends the latch, so the first press of E sends the follow macro.
TEST_F(KeyboardRules, TheLatchEndsWithTheKeyThatSetItAfterAnEdit) {
    configure(true, true, "", "W");
    down('W');
    configure(true, true, "", "E");
    down('W');  // now an ordinary key
    up('W');
    EXPECT_FALSE(state.followLatched);
    down('E');
    const std::vector<std::string> follow{"post 0x20 WM_KEYDOWN w=0x77 l=0x0", "post 0x30 WM_KEYDOWN w=0x77 l=0x0",
                                          "post 0x20 WM_KEYUP w=0x77 l=0x0", "post 0x30 WM_KEYUP w=0x77 l=0x0"};
    std::vector<std::string> twice = follow;
    twice.insert(twice.end(), follow.begin(), follow.end());
    EXPECT_EQ(sim::posts(), twice);
    EXPECT_EQ(takeQueued(), (Records{{WM_KEYDOWN, 'W', 0, 1, -1}, {WM_KEYUP, 'W', keyUpBit, 1, -1}}));

    // The other way round: a release of the new forward key does not end a
    // latch that the old one set.
    configure(true, true, "", "W");
    up('E');
    down('W');
    configure(true, true, "", "E");
    up('E');
    EXPECT_TRUE(state.followLatched);
}

// Codes outside 1 to 255 name no key: nothing is queued or remembered for
// them, in the game or outside it, and the codes at both ends still pass.
TEST_F(KeyboardRules, KeyCodesOutside1To255AreNeitherBroadcastNorRecorded) {
    struct Case {
        std::uint32_t vk;
        bool inGame;
        Records records;
    };
    const Case cases[] = {
        {0, true, {}},
        {256, true, {}},
        {0x1A0, true, {}},
        {0xFFFFFFFF, true, {}},
        {0, false, {}},
        {0x1A0, false, {}},
        {1, true, {{WM_KEYDOWN, 1, 0, 1, -1}, {WM_KEYUP, 1, keyUpBit, 1, -1}}},
        {255, true, {{WM_KEYDOWN, 255, 0, 1, -1}, {WM_KEYUP, 255, keyUpBit, 1, -1}}},
    };
    for (const auto& c : cases) {
        state = {};
        down(c.vk, c.inGame);
        EXPECT_EQ(state.keysDownSent.count(), c.records.empty() ? 0u : 1u) << c.vk;
        up(c.vk, c.inGame);
        EXPECT_EQ(takeQueued(), c.records) << c.vk << (c.inGame ? " in the game" : " outside");
        EXPECT_TRUE(state.keysDownSent.none()) << c.vk;
    }
}

TEST_F(KeyboardRules, ForwardKeyReleasedWhilePausedEndsTheLatch) {
    configure(true, true, "W");
    down('W');
    down(VK_RETURN);
    up('W');
    down(VK_RETURN);
    down('W');
    EXPECT_EQ(sim::posts().size(), 2 * postsPerFollow) << "the follow macro again at the second press";

    up('W', false);
    down('W');
    EXPECT_EQ(sim::posts().size(), 3 * postsPerFollow) << "and after a release outside the game";
}

}  // namespace
