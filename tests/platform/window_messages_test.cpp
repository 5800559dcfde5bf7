#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;

namespace {

// Every message number up to the end of the mouse range against the whole
// table: a pair mapped to the wrong partner, or a message paired that has no
// partner, shows here.
TEST(WindowMessages, PairedMessageIsExactlyTheDownUpTable) {
    const std::map<std::uint32_t, std::uint32_t> pairs = {
        {WM_KEYDOWN, WM_KEYUP},         {WM_KEYUP, WM_KEYDOWN},         {WM_SYSKEYDOWN, WM_SYSKEYUP},
        {WM_SYSKEYUP, WM_SYSKEYDOWN},   {WM_LBUTTONDOWN, WM_LBUTTONUP}, {WM_LBUTTONUP, WM_LBUTTONDOWN},
        {WM_RBUTTONDOWN, WM_RBUTTONUP}, {WM_RBUTTONUP, WM_RBUTTONDOWN}, {WM_MBUTTONDOWN, WM_MBUTTONUP},
        {WM_MBUTTONUP, WM_MBUTTONDOWN}, {WM_XBUTTONDOWN, WM_XBUTTONUP}, {WM_XBUTTONUP, WM_XBUTTONDOWN},
    };
    for (std::uint32_t m = 0; m <= 0x20F; ++m) {
        const auto found = pairs.find(m);
        EXPECT_EQ(pairedMessage(m), found == pairs.end() ? 0u : found->second) << messageName(m);
    }
    EXPECT_EQ(pairedMessage(0x1'0000'0100ull), 0u) << "only the low bits match WM_KEYDOWN";
}

TEST(WindowMessages, EachMessageFallsInExactlyItsClasses) {
    struct Row {
        bool keyDown, buttonDown, buttonUp, windowed, wheelOrX;
    };
    const std::map<std::uint32_t, Row> classes = {
        {WM_KEYDOWN, {true, false, false, false, false}},       {WM_SYSKEYDOWN, {true, false, false, false, false}},
        {WM_LBUTTONDOWN, {false, true, false, true, false}},    {WM_RBUTTONDOWN, {false, true, false, true, false}},
        {WM_MBUTTONDOWN, {false, true, false, true, false}},    {WM_XBUTTONDOWN, {false, true, false, true, true}},
        {WM_LBUTTONUP, {false, false, true, true, false}},      {WM_RBUTTONUP, {false, false, true, true, false}},
        {WM_MBUTTONUP, {false, false, true, true, false}},      {WM_XBUTTONUP, {false, false, true, true, true}},
        {WM_MOUSEWHEEL, {false, false, false, true, true}},
    };
    for (std::uint32_t m = 0; m <= 0x20F; ++m) {
        const auto found = classes.find(m);
        const Row expected = found == classes.end() ? Row{} : found->second;
        EXPECT_EQ(isKeyDownMessage(m), expected.keyDown) << messageName(m);
        EXPECT_EQ(isButtonDownMessage(m), expected.buttonDown) << messageName(m);
        EXPECT_EQ(isButtonUpMessage(m), expected.buttonUp) << messageName(m);
        EXPECT_EQ(isWindowedMouseMessage(m), expected.windowed) << messageName(m);
        EXPECT_EQ(isWheelOrXButtonMessage(m), expected.wheelOrX) << messageName(m);
    }
}

TEST(WindowMessages, NamesTheMessagesHerdcallerSendsAndHexForTheRest) {
    EXPECT_EQ(messageName(WM_KEYDOWN), "WM_KEYDOWN");
    EXPECT_EQ(messageName(WM_SYSKEYUP), "WM_SYSKEYUP");
    EXPECT_EQ(messageName(WM_XBUTTONUP), "WM_XBUTTONUP");
    EXPECT_EQ(messageName(0x20E), "0x20E");
}

}  // namespace
