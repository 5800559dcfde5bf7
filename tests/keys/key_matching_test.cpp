/*
 * Checks key matching against a simulated key state that each case resets with resetWorld and sets
 * with holdKey or sim::setKeyDown. keySpecMatches tests one parsed spec, keyListBlocks and
 * keyListMatches test a list through the index that indexKeyList builds, and buttonStateMask
 * builds a mouse-state mask. Every call takes a ModifierReading, which the read-count test shows
 * reads each modifier at most once. The tests make a new reading for each event, so no reading
 * carries modifier state from one case into the next.
 */
#include "keys/key_list_index.h"
#include "keys/key_matching.h"
#include "keys/key_parser.h"
#include "support/test_support.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

class KeyMatching : public SimTest {};

// Parses text expected to hold one key. at throws if the list is empty, so a bad spec fails the
// test rather than reading past the list.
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
    // Either side of shift matches shift, and an extra modifier spoils the match. whatever ignores
    // modifiers, a held Windows key does not count, and a held right alt does count.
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
        ModifierReading modifiers;
        EXPECT_EQ(keySpecMatches(0x41, only(c.spec), modifiers), c.matches)
            << c.spec << " with " << c.held.size() << " held";
    }
}

TEST_F(KeyMatching, CodeZeroNeverMatches) {
    ModifierReading modifiers;
    EXPECT_FALSE(keySpecMatches(0, KeySpec{}, modifiers));
    EXPECT_FALSE(keySpecMatches(0, KeySpec{0, {}, true}, modifiers));
}

TEST_F(KeyMatching, ListFilterInBothModes) {
    struct Case {
        const char* list;
        bool blackListMode;
        std::vector<int> held;
        std::int32_t code;
        bool blocked;
    };
    // An empty black list blocks nothing and an empty white list blocks everything. Without
    // whatever, a held modifier takes the event outside an entry, so ESCAPE with shift held passes
    // a black list.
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
        ModifierReading modifiers;
        EXPECT_EQ(keyListBlocks(c.code, indexKeyList(parseKeyList(c.list).keys), c.blackListMode, modifiers), c.blocked)
            << '"' << c.list << "\" black=" << c.blackListMode << " code=" << c.code;
    }
}

// The index answers exactly as matching the entries one by one does, for
// every code an event can carry and every combination of alt, shift and
// control held.
TEST_F(KeyMatching, TheListIndexAgreesWithTheEntriesOneByOne) {
    // The numeric entries include 0, -5 and codes above 255, while the sweep covers codes 0 to 255
    // only. For these entries the test checks that the index agrees with the entries; for example,
    // 0x141 shares its low byte with 0x41.
    const char* const lists[] = {
        "",
        "A",
        "shift A",
        "whatever A",
        "A, shift A, control alt A",
        "alt shift control A, whatever B, shift B",
        "whatever shift A, control A",
        "MOUSEMOVE, shift MOUSE4, alt MOUSEWHEEL",
        "0x41, 300, 0, -5, 0x141",
        "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H",
    };
    const int modifierKeysByCode[modifierCodeCount] = {VK_LMENU, VK_LSHIFT, VK_LCONTROL};
    for (const char* text : lists) {
        const KeySpecList list = parseKeyList(text).keys;
        const KeyListIndex index = indexKeyList(list);
        std::vector<std::string> byEntries;
        std::vector<std::string> byIndex;
        // held runs through all eight combinations; bit m holds the key that modifierKeysByCode
        // gives for ModifierCode m.
        for (std::uint8_t held = 0; held < 8; ++held) {
            resetWorld();
            for (ModifierCode m = 0; m < modifierCodeCount; ++m)
                if (held & (1u << m)) holdKey(modifierKeysByCode[m]);
            for (std::int32_t code = 0; code <= 255; ++code) {
                // The two paths get separate readings, so neither sees values the other cached.
                ModifierReading one;
                ModifierReading other;
                const bool entryMatches =
                    std::any_of(list.begin(), list.end(), [&](const KeySpec& s) { return keySpecMatches(code, s, one); });
                const std::string row = "code " + std::to_string(code) + " held " + std::to_string(held);
                if (entryMatches) byEntries.push_back(row);
                if (keyListMatches(index, code, other)) byIndex.push_back(row);
            }
        }
        EXPECT_EQ(byIndex, byEntries) << '"' << text << '"';
    }
}

// However long the list, an event reads each modifier once at most, and an
// event whose key no entry names reads none.
TEST_F(KeyMatching, TheListReadsEachModifierOnceWhateverItsLength) {
    // Ten thousand copies of shift Q. A match reads shift, control and alt once each, through
    // their generic codes, even with right shift held; '1', which no entry names, reads none.
    const KeyListIndex index = indexKeyList(KeySpecList(10000, KeySpec{'Q', {modifierShift}}));
    holdKey(VK_RSHIFT);
    sim::clearKeyStateReads();
    ModifierReading modifiers;
    EXPECT_TRUE(keyListMatches(index, 'Q', modifiers));
    EXPECT_EQ(sim::keyStateReads(), (std::map<int, int>{{VK_SHIFT, 1}, {VK_CONTROL, 1}, {VK_MENU, 1}}));

    sim::clearKeyStateReads();
    ModifierReading another;
    EXPECT_FALSE(keyListMatches(index, '1', another));
    EXPECT_EQ(sim::keyStateReads(), (std::map<int, int>{}));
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

// Each call with a reading of its own: the mask reads what is down now.
std::uint32_t freshMask(std::uint64_t message, std::uint32_t mouseData, std::uint32_t extra) {
    ModifierReading modifiers;
    return buttonStateMask(message, mouseData, extra, modifiers);
}

TEST_F(KeyMatching, ButtonStateMask) {
    holdKey(VK_LCONTROL);
    sim::setKeyDown(VK_LBUTTON, true);
    // Control and the left button give 0x0009, with none of the mouseData high word that the move
    // carries.
    EXPECT_EQ(freshMask(WM_MOUSEMOVE, 0xFFFF0000u, 0), 0x0009u);

    resetWorld();
    // For the wheel and X-button messages, mouseData passes through as given; a middle-button
    // message drops it.
    EXPECT_EQ(freshMask(WM_MOUSEWHEEL, 0xFF880000u, 0), 0xFF880000u);
    EXPECT_EQ(freshMask(WM_XBUTTONDOWN, 0x00020000u, 0), 0x00020000u);
    EXPECT_EQ(freshMask(WM_MBUTTONDOWN, 0x00020000u, 0), 0u);

    // The extra flag is added, so it carries into the next bit.
    resetWorld();
    sim::setKeyDown(VK_LBUTTON, true);
    EXPECT_EQ(freshMask(WM_LBUTTONUP, 0, 1), 2u);

    resetWorld();
    for (int key : {VK_LBUTTON, VK_RBUTTON, VK_SHIFT, VK_CONTROL, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
        sim::setKeyDown(key, true);
    // Seven keys and buttons held give 0x7F, one bit each.
    EXPECT_EQ(freshMask(WM_MOUSEMOVE, 0, 0), 0x7Fu);
}

}  // namespace
