#include "keys/key_names.h"
#include "keys/key_parser.h"
#include "support/test_support.h"

#include <vector>

namespace {

struct SingleEntryCase {
    const char* text;
    KeySpec expected;  // keyCode 0: the entry is invalid
};

const SingleEntryCase singleEntryCases[] = {
    // Letters and digits are their character codes; a lone digit is a key,
    // two digits are a decimal code.
    {"a", {0x41}},
    {"5", {0x35}},
    {"05", {5}},
    {"65", {0x41}},
    {"32", {32}},
    {"00", {0}},
    {"2147483647", {2147483647}},
    {"2147483648", {0}},
    {"99999999999999999999", {0}},
    // Function keys.
    {"f1", {0x70}},
    {"F12", {0x7B}},
    {"F012", {0x7B}},
    {"F0", {0}},
    {"F13", {0}},
    {"F99999999999999999999", {0}},
    {"F", {0x46}},
    // Keypad digits and the names that share their prefixes.
    {"NUMPAD5", {0x65}},
    {"num5", {0x65}},
    {"np5", {0x65}},
    {"NUMPAD0", {0x60}},
    {"NUMPAD", {0}},
    {"NUMPAD10", {0}},
    {"NUMX", {0}},
    {"NUMLOCK", {144}},
    // Hexadecimal, read like strtol after the "0X".
    {"0x20", {32}},
    {"0x1b", {27}},
    {"0X41ZZ", {0x41}},
    {"0X0X41", {0x41}},
    {"0X+41", {0x41}},
    {"0XZZ", {0}},
    {"0X80000000", {0}},
    {"0X7FFFFFFF", {0x7FFFFFFF}},
    {"0X", {0}},
    // Names, with modifier words anywhere and repeated.
    {"ENTER", {13}},
    {"backspace", {8}},
    {"`", {192}},
    {"\\", {220}},
    {"\"", {222}},
    {"mousewheel", {7}},
    {"MMOVE", {11}},
    {"MB5", {6}},
    {"whatever E", {0x45, {}, true}},
    {"control shift F10", {0x79, {modifierShift, modifierControl}}},
    {"shift control F10", {0x79, {modifierShift, modifierControl}}},
    {"ALT ALT A", {0x41, {modifierAlt}}},
    {"A ALT", {0x41, {modifierAlt}}},
    {"alt   A", {0x41, {modifierAlt}}},
    // Invalid entries.
    {"A B", {0}},
    {"SHIFT", {0}},
    {"ALT\tA", {0}},
    {"FOO", {0}},
    {"COMMAS", {0}},
};

TEST(KeyParser, ParsesEachKindOfSingleEntry) {
    for (const auto& c : singleEntryCases) {
        const KeyListParseResult result = parseKeyList(QString::fromUtf8(c.text));
        if (c.expected.keyCode == 0) {
            EXPECT_TRUE(result.hasInvalidEntry) << c.text;
            EXPECT_TRUE(result.keys.empty()) << c.text;
        } else {
            EXPECT_FALSE(result.hasInvalidEntry) << c.text;
            EXPECT_EQ(result.keys, KeySpecList{c.expected}) << c.text;
        }
    }
}

TEST(KeyParser, HelpTextSamples) {
    const KeyListParseResult result = parseKeyList("alt A, shift TAB");
    EXPECT_FALSE(result.hasInvalidEntry);
    EXPECT_EQ(result.keys, (KeySpecList{{0x41, {modifierAlt}}, {9, {modifierShift}}}));
}

TEST(KeyParser, DefaultBlackListGivesTwentyTwoEntries) {
    const KeyListParseResult result = parseKeyList(
        "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H");
    EXPECT_FALSE(result.hasInvalidEntry);
    ASSERT_EQ(result.keys.size(), 22u);
    EXPECT_EQ(result.keys[0], (KeySpec{7}));
    EXPECT_EQ(result.keys[1], (KeySpec{27, {}, true}));
    EXPECT_EQ(result.keys[2], (KeySpec{13, {}, true}));
    EXPECT_EQ(result.keys[3], (KeySpec{32}));
    EXPECT_EQ(result.keys[4], (KeySpec{191}));
    EXPECT_EQ(result.keys[5], (KeySpec{'W'}));
    EXPECT_EQ(result.keys[21], (KeySpec{'H'}));
}

struct ListCase {
    const char* text;
    KeySpecList keys;
    bool hasInvalidEntry;
};

TEST(KeyParser, SplitsAtCommasAndLineFeeds) {
    const ListCase cases[] = {
        {"", {}, false},
        {",,\n,\n\n", {}, false},
        {"A, ,B", {{0x41}, {0x42}}, true},
        {"A,\nB", {{0x41}, {0x42}}, false},
        {"A, ", {{0x41}}, true},
        {"A, FOO, B", {{0x41}, {0x42}}, true},
        {"A, A", {{0x41}, {0x41}}, false},
        {"  b  \r\n c", {{0x42}, {0x43}}, false},
    };
    for (const auto& c : cases) {
        const KeyListParseResult result = parseKeyList(QString::fromUtf8(c.text));
        EXPECT_EQ(result.keys, c.keys) << '"' << c.text << '"';
        EXPECT_EQ(result.hasInvalidEntry, c.hasInvalidEntry) << '"' << c.text << '"';
    }
}

TEST(KeyParser, NameTableHoldsSixtyNineNames) { EXPECT_EQ(keyNameCount(), 69); }

}  // namespace
