#include "keys/key_matching.h"
#include "keys/key_parser.h"
#include "support/test_support.h"

using namespace platform;

namespace {

class KeyMatching : public SimTest {};

KeySpec only(const char* text) {
    const KeyListParseResult result = parseKeyList(text);
    EXPECT_EQ(result.keys.size(), 1u) << text;
    return result.keys.at(0);
}

TEST_F(KeyMatching, ModifiersMustBeHeldExactly) {
    struct Case {
        const char* spec;
        std::vector<int> held;
        bool matches;
    };
    const Case cases[] = {
        {"shift A", {VK_LSHIFT}, true},
        {"shift A", {VK_RSHIFT}, true},
        {"shift A", {VK_LSHIFT, VK_LCONTROL}, false},
        {"shift A", {}, false},
        {"whatever shift A", {}, true},
        {"whatever A", {VK_LSHIFT, VK_RCONTROL, VK_LMENU}, true},
        {"A", {VK_LWIN}, true},
        {"A", {VK_RMENU}, false},
        {"control shift A", {VK_RCONTROL, VK_LSHIFT}, true},
    };
    for (const auto& c : cases) {
        resetWorld();
        for (int key : c.held) holdKey(key);
        EXPECT_EQ(keySpecMatches(0x41, only(c.spec)), c.matches) << c.spec << " with " << c.held.size() << " held";
    }
}

TEST_F(KeyMatching, CodeZeroNeverMatches) {
    EXPECT_FALSE(keySpecMatches(0, KeySpec{}));
    EXPECT_FALSE(keySpecMatches(0, KeySpec{0, {}, true}));
}

TEST_F(KeyMatching, ListFilterInBothModes) {
    struct Case {
        const char* list;
        bool blackListMode;
        std::vector<int> held;
        std::int32_t code;
        bool blocked;
    };
    const Case cases[] = {
        {"", true, {}, 0x41, false},
        {"", false, {}, 0x41, true},
        {"whatever ESCAPE", true, {}, VK_ESCAPE, true},
        {"whatever ESCAPE", true, {VK_LSHIFT, VK_LCONTROL}, VK_ESCAPE, true},
        {"ESCAPE", true, {VK_LSHIFT}, VK_ESCAPE, false},
        {"ESCAPE", true, {}, VK_ESCAPE, true},
        {"alt A", false, {VK_LMENU}, 0x41, false},
        {"alt A", false, {}, 0x41, true},
        {"whatever LALT", false, {VK_LMENU}, VK_LMENU, false},
        {"MOUSEMOVE", true, {}, 11, true},
        {"MOUSEMOVE", true, {VK_LSHIFT}, 11, false},
    };
    for (const auto& c : cases) {
        resetWorld();
        for (int key : c.held) holdKey(key);
        EXPECT_EQ(keyListBlocks(c.code, parseKeyList(c.list).keys, c.blackListMode), c.blocked)
            << '"' << c.list << "\" black=" << c.blackListMode << " code=" << c.code;
    }
}

TEST_F(KeyMatching, AnyModifierKeyDownSeesOnlyTheSixSideSpecificKeys) {
    EXPECT_FALSE(anyModifierKeyDown());
    sim::setKeyDown(VK_SHIFT, true);  // the generic code alone is not a hook-reported key
    EXPECT_FALSE(anyModifierKeyDown());
    for (std::uint32_t key : modifierKeys) {
        resetWorld();
        sim::setKeyDown(static_cast<int>(key), true);
        EXPECT_TRUE(anyModifierKeyDown()) << key;
    }
}

TEST_F(KeyMatching, ButtonStateMask) {
    holdKey(VK_LCONTROL);
    sim::setKeyDown(VK_LBUTTON, true);
    EXPECT_EQ(buttonStateMask(WM_MOUSEMOVE, 0xFFFF0000u, 0), 0x0009u);

    resetWorld();
    EXPECT_EQ(buttonStateMask(WM_MOUSEWHEEL, 0xFF880000u, 0), 0xFF880000u);
    EXPECT_EQ(buttonStateMask(WM_XBUTTONDOWN, 0x00020000u, 0), 0x00020000u);
    EXPECT_EQ(buttonStateMask(WM_MBUTTONDOWN, 0x00020000u, 0), 0u);

    // The extra flag is added, so it carries into the next bit.
    resetWorld();
    sim::setKeyDown(VK_LBUTTON, true);
    EXPECT_EQ(buttonStateMask(WM_LBUTTONUP, 0, 1), 2u);

    resetWorld();
    for (int key : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
        sim::setKeyDown(key, true);
    EXPECT_EQ(buttonStateMask(WM_MOUSEMOVE, 0, 0), 0x7Fu);
}

}  // namespace
