// The names a user may type for keys that have no one-character name.
#pragma once

#include <cstdint>
#include <string_view>

// The key code for a name of the table (an upper-case byte string), or 0.
std::int32_t lookUpKeyName(std::string_view name);
// How many names the table holds.
int keyNameCount();
