/*
 * Checks parseKeyList, which turns a typed key list into KeySpec values plus a record of the
 * entries it dropped, and lookUpKeyName, the name table behind it. Single entries are run against
 * a table of texts and expected specs. List tests cover splitting at commas, line feeds and
 * blanks, and another checks the fault reported for each dropped entry. The last test compares the
 * whole name table, in both directions, with a list written down independently.
 */
#include "keys/key_names.h"
#include "keys/key_parser.h"
#include "support/test_support.h"

#include <ostream>
#include <vector>

// Printable for gtest, found by argument lookup.
void PrintTo(const InvalidKeyEntry& entry, std::ostream* out);
// Writes an entry as {"entry", "word", fault}, with the fault as its enum number, so a failing
// EXPECT_EQ on invalidEntries shows which text and which word were blamed.
void PrintTo(const InvalidKeyEntry& entry, std::ostream* out) {
    *out << '{' << '"' << entry.entry.toStdString() << "\", \"" << entry.word.toStdString() << "\", "
         << static_cast<int>(entry.fault) << '}';
}

namespace {

// One row of the single-entry table: the typed text and the spec it must give. A zero code stands
// for "rejected", so no valid entry with code 0 can be listed here, and "00" is expected to be
// rejected.
struct SingleEntryCase {
    const char* text;
    KeySpec expected;  // keyCode 0: the entry is invalid
};

// Worked readings: "5" is one character, so it is the digit key 0x35, while "65" has two digits
// and is read as decimal 65, the code of A. "2147483648" is one past the largest 32-bit signed
// value and is rejected. "F012" still means F12 because the number after F is read as a value, and
// "F" alone is the letter. Modifiers come back in one fixed order without duplicates, and a tab
// does not separate words.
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

// Eight lines hold 1 + 1 + 1 + 1 + 1 + 3 + 7 + 7 = 22 entries, with line feeds and commas both
// separating, and the keys keep the order of the text.
TEST(KeyParser, DefaultBlackListGivesTwentyTwoEntries) {
    const KeyListParseResult result = parseKeyList(
        "MOUSEWHEEL\nwhatever ESCAPE\nwhatever ENTER\nSPACE\n/\nW, A, D\nB, C, U, P, K, N, Y\nL, M, J, O, T, I, H");
    EXPECT_FALSE(result.hasInvalidEntry);
    ASSERT_EQ(result.keys.size(), 22u);
    EXPECT_EQ(result.keys[0], (KeySpec{7}));
    // "whatever" adds no modifier, but the spec is expected with its third field set, unlike the
    // plain SPACE that follows.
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

// Each dropped entry comes back as typed (case and inner blanks kept), with
// the word that names nothing; the keys that parsed are still all there.
TEST(KeyParser, NamesEachDroppedEntryAndWhy) {
    using enum KeyEntryFault;
    struct Case {
        const char* text;
        std::vector<InvalidKeyEntry> invalid;
    };
    // The entry is kept as typed, so "control  Foo" keeps both spaces, and the word is the one
    // that names nothing. In "alt F13 SPACE" that word is F13, reported as notAKeyName rather than
    // twoKeys. The twoKeys and noKey faults carry an empty word.
    const Case cases[] = {
        {"A, B\nwhatever ESCAPE", {}},
        {"F99", {{"F99", "F99", notAKeyName}}},
        {"a, f99, control  Foo, b", {{"f99", "f99", notAKeyName}, {"control  Foo", "Foo", notAKeyName}}},
        {"A B", {{"A B", "", twoKeys}}},
        {"alt", {{"alt", "", noKey}}},
        {"A, ,B", {{"", "", noKey}}},
        {"alt F13 SPACE", {{"alt F13 SPACE", "F13", notAKeyName}}},
        {"00", {{"00", "00", notAKeyName}}},
    };
    for (const Case& c : cases) {
        const KeyListParseResult result = parseKeyList(QString::fromUtf8(c.text));
        EXPECT_EQ(result.invalidEntries, c.invalid) << '"' << c.text << '"';
        EXPECT_EQ(result.hasInvalidEntry, !c.invalid.empty()) << '"' << c.text << '"';
    }
    // One bad entry in the middle removes only itself; a and b on either side still parse.
    EXPECT_EQ(parseKeyList(QStringLiteral("a, f99, b")).keys, (KeySpecList{{0x41}, {0x42}}));
}

// The whole vocabulary, name by name, written down from the virtual-key codes
// rather than from the table under test: a name missing, misspelt or mapped to
// a neighbouring code shows here, and so does one name too many.
TEST(KeyParser, EveryNameOfTheTableAndNoOther) {
    struct Name {
        const char* name;
        std::int32_t code;
    };
    const Name names[] = {
        {"ENTER", 0x0D},     {"TAB", 0x09},          {"SPACE", 0x20},        {"BACK", 0x08},
        {"BACKSPACE", 0x08}, {"ESCAPE", 0x1B},       {"UP", 0x26},           {"DOWN", 0x28},
        {"LEFT", 0x25},      {"RIGHT", 0x27},        {"/", 0xBF},            {"SLASH", 0xBF},
        {"~", 0xC0},         {"`", 0xC0},            {"TILDA", 0xC0},        {"[", 0xDB},
        {"\\", 0xDC},       {"|", 0xDC},            {"]", 0xDD},            {";", 0xBA},
        {"COMMA", 0xBC},     {".", 0xBE},            {"PERIOD", 0xBE},       {"-", 0xBD},
        {"=", 0xBB},         {"\"", 0xDE},           {"'", 0xDE},            {"INSERT", 0x2D},
        {"DELETE", 0x2E},    {"HOME", 0x24},         {"END", 0x23},          {"PAGEUP", 0x21},
        {"PGUP", 0x21},      {"PAGEDOWN", 0x22},     {"PGDN", 0x22},         {"LALT", 0xA4},
        {"LEFTALT", 0xA4},   {"RALT", 0xA5},         {"RIGHTALT", 0xA5},     {"LCONTROL", 0xA2},
        {"LEFTCONTROL", 0xA2}, {"RCONTROL", 0xA3},   {"RIGHTCONTROL", 0xA3}, {"LSHIFT", 0xA0},
        {"LEFTSHIFT", 0xA0}, {"RSHIFT", 0xA1},       {"RIGHTSHIFT", 0xA1},   {"NUMLOCK", 0x90},
        {"SCROLLLOCK", 0x91}, {"SCROLL", 0x91},      {"SCRLK", 0x91},        {"PAUSE", 0x13},
        {"CAPSLOCK", 0x14},  {"MOUSE3", 4},          {"MB3", 4},             {"MOUSEBUTTON3", 4},
        {"MBUTTON3", 4},     {"MOUSE4", 5},          {"MB4", 5},             {"MOUSEBUTTON4", 5},
        {"MBUTTON4", 5},     {"MOUSE5", 6},          {"MB5", 6},             {"MOUSEBUTTON5", 6},
        {"MBUTTON5", 6},     {"MOUSEWHEEL", 7},      {"MWHEEL", 7},          {"MOUSEMOVE", 11},
        {"MMOVE", 11},
    };
    // Fixes the length of this list at compile time, so that the count compared with keyNameCount
    // below matches the rows written here.
    static_assert(std::size(names) == 69);
    for (const Name& n : names) {
        // lookUpKeyName gets the upper-case spelling, and the parser gets the lower-case one,
        // which it must accept even though lookUpKeyName alone rejects "enter".
        EXPECT_EQ(lookUpKeyName(n.name), n.code) << n.name;
        // Typed in lower case, through the parser, as the user writes it.
        EXPECT_EQ(parseKeyList(QString::fromLatin1(n.name).toLower()).keys, (KeySpecList{{n.code}})) << n.name;
    }
    // Every listed name was found above, so equal counts mean the table holds no name that this
    // list lacks.
    EXPECT_EQ(keyNameCount(), 69) << "a name beyond the table";
    // Near misses that must not resolve: a lower-case spelling, synonyms the table lacks, MOUSE1
    // and MOUSE6, and "PGUP ", whose trailing blank lookUpKeyName does not trim.
    for (const char* notAName : {"enter", "RETURN", "ESC", "MOUSE6", "MOUSE1", "CTRL", "PGUP "})
        EXPECT_EQ(lookUpKeyName(notAName), 0) << notAName;
}

}  // namespace
