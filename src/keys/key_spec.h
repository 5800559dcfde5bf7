// A key as the user names it: a key code with the modifiers that must be held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// 0 = alt, 1 = shift, 2 = control.
using ModifierCode = std::uint8_t;
inline constexpr ModifierCode modifierAlt = 0;
inline constexpr ModifierCode modifierShift = 1;
inline constexpr ModifierCode modifierControl = 2;
inline constexpr int modifierCodeCount = 3;

// An ordered set of modifier codes kept as three bits: copying it on the hook
// thread never allocates, and iteration is always in ascending order.
class ModifierSet {
public:
    constexpr ModifierSet() = default;
    constexpr ModifierSet(std::initializer_list<ModifierCode> codes) {
        for (ModifierCode code : codes) insert(code);
    }
    constexpr void insert(ModifierCode code) { bits_ |= static_cast<std::uint8_t>(1u << code); }
    constexpr bool contains(ModifierCode code) const { return (bits_ >> code) & 1u; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr int size() const { return (bits_ & 1) + ((bits_ >> 1) & 1) + ((bits_ >> 2) & 1); }
    // The codes in ascending order.
    std::vector<ModifierCode> codes() const {
        std::vector<ModifierCode> result;
        for (ModifierCode code = 0; code < modifierCodeCount; ++code)
            if (contains(code)) result.push_back(code);
        return result;
    }
    constexpr std::uint8_t bits() const { return bits_; }
    friend constexpr bool operator==(ModifierSet, ModifierSet) = default;

private:
    std::uint8_t bits_ = 0;
};

struct KeySpec {
    std::int32_t keyCode = 0;  // 0: no key, matches nothing
    ModifierSet modifiers;     // empty: no modifier may be held
    bool anyModifier = false;  // matches whatever modifiers are held
    friend bool operator==(const KeySpec&, const KeySpec&) = default;
};

using KeySpecList = std::vector<KeySpec>;

// An immutable list shared by pointer: a store replaces it whole, so a reader
// always holds the old or the new list, never a mixture, and copying it is a
// reference-count increment rather than an allocation.
using KeyListSnapshot = std::shared_ptr<const KeySpecList>;

// "{0x41 alt,shift}" or "{0x45 whatever}", for test failure messages.
std::string describeKeySpec(const KeySpec& spec);
