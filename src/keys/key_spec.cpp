/*
 * Formats a KeySpec as text: the key code in upper-case hex, the names of the held modifiers, then
 * the whatever flag.
 */
#include "keys/key_spec.h"

#include <cstdio>

std::string describeKeySpec(const KeySpec& spec) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(spec.keyCode));
    std::string text = std::string("{") + code;
    static const char* const names[] = {"alt", "shift", "control"};
    // A space comes before the first name and commas before the rest, so control alone gives
    // "{0x45 control}".
    const char* separator = " ";
    for (ModifierCode modifier : spec.modifiers.codes()) {
        text += separator;
        text += names[modifier];
        separator = ",";
    }
    if (spec.anyModifier) text += " whatever";
    return text + "}";
}
