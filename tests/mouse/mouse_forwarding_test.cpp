// Movement, wheel, middle and X buttons: forwarded as they are, through the
// black or white list, and as one pair at the release while the main window
// is framed.
#include "keys/key_parser.h"
#include "mouse_test_support.h"

using namespace mousetest;

namespace {

class MouseForwarding : public MouseTest {
protected:
    static void useList(const char* list, bool blackListMode, const ProgramOptions& options = {}) {
        use({.blackListMode = blackListMode}, options);
        const KeyListParseResult parsed = parseKeyList(list);
        ASSERT_FALSE(parsed.hasInvalidEntry) << list;
        storeKeyList(parsed.keys);
    }
};

struct ForwardedEvent {
    const char* what;
    std::uint32_t message;
    std::uint32_t mouseData;
    const char* keyName;     // how the user names it in a list
    const char* otherNames;  // every other forwarded kind
};

const ForwardedEvent forwardedEvents[] = {
    {"move", WM_MOUSEMOVE, 0, "MOUSEMOVE", "MOUSE3, MOUSEWHEEL, MOUSE4, MOUSE5"},
    {"wheel", WM_MOUSEWHEEL, 0xFF880000, "MWHEEL", "MMOVE, MB3, MB4, MB5"},
    {"middle press", WM_MBUTTONDOWN, 0, "MOUSEBUTTON3", "MOUSEMOVE, MOUSEWHEEL, MOUSEBUTTON4, MOUSEBUTTON5"},
    {"middle release", WM_MBUTTONUP, 0, "MBUTTON3", "MOUSEMOVE, MOUSEWHEEL, MBUTTON4, MBUTTON5"},
    {"X1 press", WM_XBUTTONDOWN, 0x00010000, "MOUSE4", "MOUSEMOVE, MOUSEWHEEL, MOUSE3, MOUSE5"},
    {"X1 release", WM_XBUTTONUP, 0x00010000, "MB4", "MOUSEMOVE, MOUSEWHEEL, MB3, MB5"},
    {"X2 press", WM_XBUTTONDOWN, 0x00020000, "MOUSE5", "MOUSEMOVE, MOUSEWHEEL, MOUSE3, MOUSE4"},
    {"X2 release", WM_XBUTTONUP, 0x00020000, "MOUSEBUTTON5", "MOUSEMOVE, MOUSEWHEEL, MOUSE3, MOUSE4"},
};

TEST_F(MouseForwarding, TheListDecidesInBothModes) {
    struct Mode {
        const char* what;
        bool blackListMode;
        bool ownName;  // the list holds the event's own name, or every other one
        bool empty;
        bool forwarded;
    };
    const Mode modes[] = {
        {"black list naming it", true, true, false, false},
        {"black list naming the others", true, false, false, true},
        {"empty black list", true, false, true, true},
        {"white list naming it", false, true, false, true},
        {"white list naming the others", false, false, false, false},
        {"empty white list", false, false, true, false},
    };
    for (const auto& e : forwardedEvents) {
        for (const auto& m : modes) {
            restart();
            useList(m.empty ? "" : m.ownName ? e.keyName : e.otherNames, m.blackListMode);
            feed(e.message, {300, 400}, e.mouseData);
            // The wheel delta and the X-button number ride in the high word;
            // movement alone is never paced.
            const Records expected = {{e.message, e.mouseData, lParamOf(300, 400), 1,
                                       e.message == WM_MOUSEMOVE ? 0 : -1}};
            EXPECT_EQ(takeQueued(), m.forwarded ? expected : Records{}) << e.what << ", " << m.what;
        }
    }
}

TEST_F(MouseForwarding, KeyCodesOfTheForwardedEvents) {
    struct Case {
        std::uint32_t message;
        std::uint32_t mouseData;
        std::int32_t code;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, 0x00010000, 11}, {WM_MBUTTONDOWN, 0, 4},          {WM_MBUTTONUP, 0, 4},
        {WM_MOUSEWHEEL, 0x00010000, 7}, {WM_XBUTTONDOWN, 0x00010000, 5}, {WM_XBUTTONUP, 0x00010000, 5},
        {WM_XBUTTONDOWN, 0x00020000, 6}, {WM_XBUTTONUP, 0x00020000, 6},  {WM_XBUTTONUP, 0x00030001, 6},
        {WM_XBUTTONUP, 0x00000001, 6},  {WM_LBUTTONDOWN, 0, 0},          {WM_RBUTTONUP, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mouseKeyCode(c.message, c.mouseData), c.code) << platform::messageName(c.message) << " " << std::hex
                                                                << c.mouseData;
}

TEST_F(MouseForwarding, AnEntryWithoutModifiersLetsModifiedMovementThrough) {
    struct Case {
        const char* list;
        int held;
        Records records;
    };
    const Case cases[] = {
        {"MOUSEMOVE", 0, {}},
        {"MOUSEMOVE", VK_LSHIFT, {{WM_MOUSEMOVE, MK_SHIFT, lParamOf(7, 8), 1, 0}}},
        {"whatever MOUSEMOVE", VK_LSHIFT, {}},
        {"shift MOUSEMOVE", VK_RSHIFT, {}},
        {"shift MOUSEMOVE", VK_LCONTROL, {{WM_MOUSEMOVE, MK_CONTROL, lParamOf(7, 8), 1, 0}}},
    };
    for (const auto& c : cases) {
        restart();
        useList(c.list, true);
        if (c.held) holdKey(c.held);
        feed(WM_MOUSEMOVE, {7, 8});
        EXPECT_EQ(takeQueued(), c.records) << c.list << " with " << std::hex << c.held;
    }
}

TEST_F(MouseForwarding, LeftAndRightClicksIgnoreTheList) {
    for (const bool blackListMode : {true, false}) {
        restart();
        useList(blackListMode ? "whatever MOUSE3, whatever MOUSE4, whatever MOUSE5, whatever MWHEEL, whatever MMOVE" : "", blackListMode);
        use({.emitAssist = true, .emitAssistR = true, .blackListMode = blackListMode});
        click(WM_LBUTTONDOWN, 50);
        sim::advance(500);
        click(WM_RBUTTONDOWN, 50);
        EXPECT_EQ(takeQueued(), keyTap(VK_F12, 500) + keyTap(VK_F12, 500)) << "black list " << blackListMode;
    }
}

// A framed main window with the windowed clicks on: middle and X clicks go as
// one pair at the release, with client coordinates; the wheel and movement
// go as they are.
TEST_F(MouseForwarding, WindowedMiddleAndXClicksTravelAsOnePairAtTheRelease) {
    struct Case {
        const char* what;
        std::uint32_t message;
        std::uint32_t mouseData;
        Records records;
    };
    const std::uint64_t client = lParamOf(200, 350);  // (300, 400) on the screen
    const Case cases[] = {
        {"middle press", WM_MBUTTONDOWN, 0, {}},
        {"middle release", WM_MBUTTONUP, 0, {{WM_MBUTTONDOWN, 0, client, 1, -1}, {WM_MBUTTONUP, 0, client, 1, 0}}},
        {"X1 press", WM_XBUTTONDOWN, 0x00010000, {}},
        {"X2 release",
         WM_XBUTTONUP,
         0x00020000,
         {{WM_XBUTTONDOWN, 0x00020000, client, 1, -1}, {WM_XBUTTONUP, 0x00020000, client, 1, 0}}},
        {"wheel", WM_MOUSEWHEEL, 0x00780000, {{WM_MOUSEWHEEL, 0x00780000, client, 1, -1}}},
        {"move", WM_MOUSEMOVE, 0, {{WM_MOUSEMOVE, 0, client, 1, 0}}},
    };
    for (const auto& c : cases) {
        restart();
        useList("", true, {.windowedClicks = true});
        feed(c.message, {300, 400}, c.mouseData);
        EXPECT_EQ(takeQueued(), c.records) << c.what;
    }
}

TEST_F(MouseForwarding, WindowedPairsStillPassTheList) {
    useList("MOUSE4", false, {.windowedClicks = true});
    feed(WM_MBUTTONUP, {300, 400});
    feed(WM_XBUTTONUP, {300, 400}, 0x00020000);
    EXPECT_EQ(takeQueued(), Records{});
    feed(WM_XBUTTONUP, {300, 400}, 0x00010000);
    EXPECT_EQ(takeQueued().size(), 2u);
}

// Full screen, or the option off: every press and release goes as it comes.
TEST_F(MouseForwarding, WithoutAFramedMainWindowMiddleClicksGoAsTheyCome) {
    struct Case {
        const char* what;
        bool windowed;
        bool fullScreen;
        std::uint64_t lParam;
    };
    const Case cases[] = {
        {"option on, full screen", true, true, lParamOf(300, 400)},
        {"option off, framed", false, false, lParamOf(300, 400)},
    };
    for (const auto& c : cases) {
        restart();
        if (c.fullScreen) {
            sim::removeWindow(mainWindow);
            sim::addWindow(mainWindow, "GxWindowClass", sim::defaultMonitor);
        }
        useList("", true, {.windowedClicks = c.windowed});
        feed(WM_MBUTTONDOWN, {300, 400});
        feed(WM_MBUTTONUP, {300, 400});
        const Records expected = {{WM_MBUTTONDOWN, 0, c.lParam, 1, -1}, {WM_MBUTTONUP, 0, c.lParam, 1, -1}};
        EXPECT_EQ(takeQueued(), expected) << c.what;
    }
}

TEST_F(MouseForwarding, ForwardedMasksCarryTheButtonsAndKeysHeldNow) {
    useList("", true);
    holdKey(VK_LCONTROL);
    sim::setKeyDown(VK_MBUTTON, true);
    sim::setKeyDown(VK_XBUTTON2, true);
    feed(WM_MOUSEWHEEL, {0, 0}, 0xFF880000);
    feed(WM_XBUTTONDOWN, {0, 0}, 0x00020000);
    const Records expected = {
        {WM_MOUSEWHEEL, 0xFF880000 | MK_CONTROL | MK_MBUTTON | MK_XBUTTON2, 0, 1, -1},
        {WM_XBUTTONDOWN, 0x00020000 | MK_CONTROL | MK_MBUTTON | MK_XBUTTON2, 0, 1, -1},
    };
    EXPECT_EQ(takeQueued(), expected);
}

}  // namespace
