#include "keys/key_parser.h"

#include "keys/key_names.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include <QStringList>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(std::string_view text) {
    for (char c : text)
        if (!isDigit(c)) return false;
    return !text.empty();
}

// The decimal value of a string of digits, or -1 when it exceeds the limit.
std::int64_t decimalValue(std::string_view digits, std::int64_t limit) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > limit) return -1;
    }
    return value;
}

// F1 to F12; any other number after F names no key.
std::int32_t functionKeyCode(std::string_view digits) {
    const std::int64_t v = decimalValue(digits, 12);
    return v >= 1 ? static_cast<std::int32_t>(0x6F + v) : 0;
}

std::string_view keypadPrefix(std::string_view token) {
    for (std::string_view prefix : {"NUMPAD", "NUM", "NP"})
        if (token.starts_with(prefix)) return prefix;
    return {};
}

// Read the way strtol reads base 16: optional white space, sign and a further
// "0X", then hexadecimal digits up to the first character that is not one.
std::int32_t hexadecimalCode(std::string_view digits) {
    const std::string text(digits);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 16);
    if (end == text.c_str() || errno == ERANGE) return 0;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t keyCodeFromName(std::string_view token) {
    if (token.size() == 1 && (isDigit(token[0]) || isUpperLetter(token[0]))) return token[0];

    if (token.size() >= 2 && token[0] == 'F' && allDigits(token.substr(1))) return functionKeyCode(token.substr(1));

    const std::string_view prefix = keypadPrefix(token);
    if (!prefix.empty() && token.size() == prefix.size() + 1) {
        const char last = token.back();
        return isDigit(last) ? 0x60 + (last - '0') : 0;
    }

    // Decimal codes that do not fit a signed 32-bit integer are invalid.
    if (token.size() >= 2 && allDigits(token)) {
        const std::int64_t value = decimalValue(token, std::numeric_limits<std::int32_t>::max());
        return value < 0 ? 0 : static_cast<std::int32_t>(value);
    }

    if (token.size() > 2 && token.starts_with("0X")) return hexadecimalCode(token.substr(2));

    return lookUpKeyName(token);
}

namespace {

struct ParsedEntry {
    KeySpec spec;
    KeyEntryFault fault = KeyEntryFault::noKey;
    int faultyWord = -1;  // index of the word that names nothing
};

ParsedEntry parseEntry(const QString& entry) {
    ParsedEntry parsed;
    KeySpec& spec = parsed.spec;
    const QStringList words = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int index = 0; index < words.size(); ++index) {
        const QString& token = words[index];
        if (token == QLatin1String("ALT")) {
            spec.modifiers.insert(modifierAlt);
        } else if (token == QLatin1String("SHIFT")) {
            spec.modifiers.insert(modifierShift);
        } else if (token == QLatin1String("CONTROL")) {
            spec.modifiers.insert(modifierControl);
        } else if (token == QLatin1String("WHATEVER")) {
            spec.anyModifier = true;
        } else if (spec.keyCode != 0) {
            spec.keyCode = 0;  // two keys in one entry
            parsed.fault = KeyEntryFault::twoKeys;
            break;
        } else {
            const QByteArray utf8 = token.toUtf8();
            spec.keyCode = keyCodeFromName(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            if (spec.keyCode == 0) {
                parsed.fault = KeyEntryFault::notAKeyName;
                parsed.faultyWord = index;
                break;
            }
        }
    }
    return parsed;
}

}  // namespace

KeySpec parseKeySpec(const QString& entry) { return parseEntry(entry).spec; }

KeyListParseResult parseKeyList(const QString& text) {
    KeyListParseResult result;
    const QString upper = text.toUpper();
    // A few letters grow when upper-cased; then the player's own spelling
    // cannot be cut at the same places and the messages quote it upper-cased.
    const QString& typed = upper.size() == text.size() ? text : upper;
    // Splitting at line feeds and commas; empty pieces are dropped, a piece of
    // blanks is not empty and fails as an entry.
    int start = 0;
    for (int i = 0; i <= upper.size(); ++i) {
        if (i < upper.size() && upper[i] != QLatin1Char('\n') && upper[i] != QLatin1Char(',')) continue;
        if (i > start) {
            const ParsedEntry parsed = parseEntry(upper.mid(start, i - start).trimmed());
            if (parsed.spec.keyCode != 0) {
                result.keys.push_back(parsed.spec);
            } else {
                result.hasInvalidEntry = true;
                const QString entry = typed.mid(start, i - start).trimmed();
                const QString word = parsed.faultyWord < 0
                                         ? QString()
                                         : entry.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(parsed.faultyWord);
                result.invalidEntries.push_back({entry, word, parsed.fault});
            }
        }
        start = i + 1;
    }
    return result;
}
