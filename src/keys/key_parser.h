// The key-list syntax of the main window's key fields: entries separated by
// commas or line feeds, each a key name with optional modifier words
// ("alt", "shift", "control") or "whatever" for any modifiers.
#pragma once

#include "keys/key_spec.h"

#include <QString>
#include <string_view>
#include <vector>

// Why an entry was dropped.
enum class KeyEntryFault {
    notAKeyName,  // `word` names no key and no modifier
    twoKeys,      // the entry names more than one key
    noKey,        // only modifier words, or only blanks
};

struct InvalidKeyEntry {
    QString entry;  // as the player typed it, trimmed
    QString word;   // the word that does not name a key (notAKeyName only)
    KeyEntryFault fault = KeyEntryFault::notAKeyName;
    friend bool operator==(const InvalidKeyEntry&, const InvalidKeyEntry&) = default;
};

struct KeyListParseResult {
    KeySpecList keys;              // the valid entries, in text order
    bool hasInvalidEntry = false;  // some entry was dropped
    std::vector<InvalidKeyEntry> invalidEntries;  // the dropped ones, in text order
};

KeyListParseResult parseKeyList(const QString& text);
// One entry, already split off and trimmed; keyCode 0 means invalid.
KeySpec parseKeySpec(const QString& entry);
// The code a single upper-case token names, or 0.
std::int32_t keyCodeFromName(std::string_view token);
