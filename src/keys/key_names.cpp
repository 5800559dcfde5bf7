/*
 * Maps typed key names to key codes through a hash table built once from namedKeys during static
 * initialisation. Several names may share one code, as BACK and BACKSPACE do.
 */
#include "keys/key_names.h"

#include <unordered_map>

namespace {

struct NamedKey {
    std::string_view name;
    std::int32_t code;
};

// Codes 4, 5 and 6 are the system's middle and extra mouse buttons; 7 and 11
// are left unassigned by the system and stand for the wheel and movement here.
constexpr NamedKey namedKeys[] = {
    {"ENTER", 13}, {"TAB", 9}, {"SPACE", 32}, {"BACK", 8}, {"BACKSPACE", 8}, {"ESCAPE", 27},
    {"UP", 38}, {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39},
    {"/", 191}, {"SLASH", 191}, {"~", 192}, {"`", 192}, {"TILDA", 192},
    {"[", 219}, {"\\", 220}, {"|", 220}, {"]", 221}, {";", 186}, {"COMMA", 188},
    {".", 190}, {"PERIOD", 190}, {"-", 189}, {"=", 187}, {"\"", 222}, {"'", 222},
    {"INSERT", 45}, {"DELETE", 46}, {"HOME", 36}, {"END", 35},
    {"PAGEUP", 33}, {"PGUP", 33}, {"PAGEDOWN", 34}, {"PGDN", 34},
    {"LALT", 164}, {"LEFTALT", 164}, {"RALT", 165}, {"RIGHTALT", 165},
    {"LCONTROL", 162}, {"LEFTCONTROL", 162}, {"RCONTROL", 163}, {"RIGHTCONTROL", 163},
    {"LSHIFT", 160}, {"LEFTSHIFT", 160}, {"RSHIFT", 161}, {"RIGHTSHIFT", 161},
    {"NUMLOCK", 144}, {"SCROLLLOCK", 145}, {"SCROLL", 145}, {"SCRLK", 145},
    {"PAUSE", 19}, {"CAPSLOCK", 20},
    {"MOUSE3", 4}, {"MB3", 4}, {"MOUSEBUTTON3", 4}, {"MBUTTON3", 4},
    {"MOUSE4", 5}, {"MB4", 5}, {"MOUSEBUTTON4", 5}, {"MBUTTON4", 5},
    {"MOUSE5", 6}, {"MB5", 6}, {"MOUSEBUTTON5", 6}, {"MBUTTON5", 6},
    {"MOUSEWHEEL", 7}, {"MWHEEL", 7}, {"MOUSEMOVE", 11}, {"MMOVE", 11},
};

// Names are stored as spelled in namedKeys, so look-up is exact and case-sensitive, and callers
// pass upper-case text.
const std::unordered_map<std::string_view, std::int32_t> keyNameTable = [] {
    std::unordered_map<std::string_view, std::int32_t> table;
    // emplace keeps the first code if a name repeats.
    for (const NamedKey& key : namedKeys) table.emplace(key.name, key.code);
    return table;
}();

}  // namespace

std::int32_t lookUpKeyName(std::string_view name) {
    const auto found = keyNameTable.find(name);
    // Returns 0 for an unknown name, the same code that means no key elsewhere.
    return found == keyNameTable.end() ? 0 : found->second;
}

// Counts names, not codes: BACK and BACKSPACE are two entries.
int keyNameCount() { return static_cast<int>(keyNameTable.size()); }
