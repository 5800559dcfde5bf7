// The key-list syntax of the main window's key fields: entries separated by
// commas or line feeds, each a key name with optional modifier words
// ("alt", "shift", "control") or "whatever" for any modifiers.
#pragma once

#include "keys/key_spec.h"

#include <QString>
#include <string_view>

struct KeyListParseResult {
    KeySpecList keys;              // the valid entries, in text order
    bool hasInvalidEntry = false;  // some entry was dropped
};

KeyListParseResult parseKeyList(const QString& text);
// One entry, already split off and trimmed; keyCode 0 means invalid.
KeySpec parseKeySpec(const QString& entry);
// The code a single upper-case token names, or 0.
std::int32_t keyCodeFromName(std::string_view token);
