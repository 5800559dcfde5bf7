/*
 * Turns the key-map text into maps, groups and problems kept by line number, and prints keys,
 * targets, maps and groups back as text this parser reads. parseKeyMaps splits the text at
 * newlines and hands each line to parseKeyMapLine. That function drops blank and comment lines,
 * sends a line starting with the word group to parseGroup, and splits any other line at its first
 * arrow for parseMap. Both tokenize their part into words, quoted names and separators, then walk
 * the tokens with a Reader that keeps only the first failure. Each key goes through parseKeyList,
 * the key fields' own parser, one key at a time.
 */
#include "keymaps/key_map_parser.h"

#include "keys/key_parser.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

using Kind = ParsedKeyMapLine::Kind;

// Words that keep their meaning wherever they stand, so a name that is one of
// them is written in quotes.
constexpr std::array<std::string_view, 12> reservedWords = {
    "minions", "all", "each", "of", "focus", "as", "after", "reset", "on", "group", "next", "previous"};

// Only space and tab are blanks; parseKeyMapLine has already turned every carriage return and tab
// into a space.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Lowers ASCII letters only, by adding 32 ('A' becomes 'a'); any other byte, UTF-8 included, is
// kept, so words match without regard to case only in ASCII.
std::string lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
}

// Empty text is not all digits, so an empty word never reads as a number.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Compared lowered, so "Focus" and "FOCUS" are as reserved as "focus".
bool isReserved(std::string_view word) {
    const std::string lower = lowered(word);
    return std::find(reservedWords.begin(), reservedWords.end(), lower) != reservedWords.end();
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A quoted token is always a name, never a word, and a separator is never either: this is how a
// name in quotes escapes the reserved words.
struct Token {
    std::string text;
    bool quoted = false;
    bool separator = false;  // "," (or "=" in a group line)

    // The word must be given in lowercase, as the token's text is lowered before the comparison.
    bool is(std::string_view word) const { return !quoted && !separator && lowered(text) == word; }
    bool isSeparator(char c) const { return separator && text.size() == 1 && text[0] == c; }
};

// Words, quoted names and separators up to a comment; nullopt when a quote is
// left open.
std::optional<std::vector<Token>> tokenize(std::string_view text, std::string_view separators) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (separators.find(c) != std::string_view::npos) {
            tokens.push_back({std::string(1, c), false, true});
            ++i;
        } else if (c == '"') {
            // A quote runs to the next quote with no escape, so "\"Big Bob\" on" gives the quoted
            // name Big Bob, then the word on.
            const std::size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            tokens.push_back({std::string(text.substr(i + 1, end - i - 1)), true, false});
            i = end + 1;
        } else {
            std::size_t end = i;
            // A word stops at a blank, '#', a quote or a separator, so Bob"x" gives the word Bob,
            // then the quoted name x.
            while (end < text.size() && !isBlank(text[end]) && text[end] != '#' && text[end] != '"' &&
                   separators.find(text[end]) == std::string_view::npos)
                ++end;
            tokens.push_back({std::string(text.substr(i, end - i)), false, false});
            i = end;
        }
    }
    return tokens;
}

std::string quotedWord(std::string_view text) { return "\"" + std::string(text) + "\""; }

// One key in the key fields' syntax, or why it is none.
struct KeyResult {
    KeySpec key;
    std::string problem;
};

// Rejects commas and newlines itself, since a key list would accept several keys, and accepts only
// exactly one key with no invalid entry; where ends each message, as in "no key before \"->\"".
KeyResult parseOneKey(std::string_view text, std::string_view where) {
    const QString entry = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    if (entry.isEmpty()) return {{}, "no key " + std::string(where)};
    if (entry.contains(QLatin1Char(',')) || entry.contains(QLatin1Char('\n')))
        return {{}, "one key " + std::string(where) + "; write a line for each key"};
    const KeyListParseResult parsed = parseKeyList(entry);
    if (parsed.keys.size() == 1 && !parsed.hasInvalidEntry) return {parsed.keys.front(), {}};
    // When parseKeyList names no invalid entry, as when it finds no key or several, the message
    // quotes the whole entry.
    const InvalidKeyEntry invalid = parsed.invalidEntries.empty() ? InvalidKeyEntry{entry} : parsed.invalidEntries.front();
    switch (invalid.fault) {
    case KeyEntryFault::notAKeyName: {
        std::string problem = quotedWord(invalid.word.toStdString()) + " is not a key name";
        // The usual short form of the one modifier whose word is long.
        const QString word = invalid.word.toLower();
        // A word like Ctrl is matched lowered, so the hint appears whatever its case.
        if (word == QLatin1String("ctrl") || word == QLatin1String("ctl")) problem += "; write control";
        return {{}, problem};
    }
    case KeyEntryFault::twoKeys:
        return {{}, quotedWord(invalid.entry.toStdString()) + " names two keys; a key map takes one " + std::string(where)};
    case KeyEntryFault::noKey: break;
    }
    // Reached for noKey and for any fault the switch does not return for.
    return {{}, quotedWord(invalid.entry.toStdString()) + " has no key " + std::string(where)};
}

// Reads the tokens after "->" (or after "=" of a group line) one by one.
struct Reader {
    // A reference: parseGroup and parseMap keep the token vector in a local that outlives the
    // Reader.
    const std::vector<Token>& tokens;
    std::size_t at = 0;
    // Only the first failure is kept, so the reason shown is the earliest one, not a follow-on
    // failure.
    std::string problem;

    bool done() const { return at >= tokens.size(); }
    const Token* peek() const { return done() ? nullptr : &tokens[at]; }
    // Returns false so that a caller can stop and fail in one statement: return fail(...).
    bool fail(std::string reason) {
        if (problem.empty()) problem = std::move(reason);
        return false;
    }
    bool nextIs(std::string_view word) const { return !done() && tokens[at].is(word); }
    // A clause word ends a target list and the words of a key.
    bool atClause() const { return nextIs("as") || nextIs("after") || nextIs("reset"); }

    // A number or a name of this PC: a member, or (in a target) a group.
    bool readMemberOrName(KeyMapTarget& target, std::string_view what) {
        const Token* token = peek();
        if (!token || token->separator) return fail("expected " + std::string(what) + " here");
        if (token->quoted) {
            if (token->text.empty()) return fail("a name in quotes is empty");
            target.kind = KeyMapTarget::Kind::name;
            target.name = token->text;
        } else if (allDigits(token->text)) {
            const std::string& digits = token->text;
            // Leading zeros are dropped: "007" gives "7" and the value 7; "000" gives "0", which
            // fails the range check.
            const std::size_t significant = digits.find_first_not_of('0');
            const std::string_view number =
                significant == std::string::npos ? std::string_view("0") : std::string_view(digits).substr(significant);
            // Four or more significant digits mean at least 1000, so the value is set above the
            // limit without calling stoi, which would throw on a number too large for int.
            const int value = number.size() > 3 ? keyMapMemberLimit + 1 : std::stoi(std::string(number));
            // Example: "33" gives 33, above 32, and fails with "members are numbered 1 to 32, not
            // 33".
            if (value < 1 || value > keyMapMemberLimit)
                return fail("members are numbered 1 to " + std::to_string(keyMapMemberLimit) + ", not " + digits);
            target.kind = KeyMapTarget::Kind::member;
            target.member = value;
        } else if (isReserved(token->text)) {
            return fail(quotedWord(token->text) + " is a word of the key maps; write a name like it in quotes");
        } else {
            target.kind = KeyMapTarget::Kind::name;
            target.name = token->text;
        }
        ++at;
        return true;
    }

    bool readTarget(std::vector<KeyMapTarget>& targets) {
        KeyMapTarget target;
        if (nextIs("minions")) {
            target.kind = KeyMapTarget::Kind::minions;
            ++at;
        } else if (nextIs("all")) {
            ++at;
            if (!nextIs("but")) return fail("write \"all but main\"");
            ++at;
            if (!nextIs("main")) return fail("write \"all but main\"");
            ++at;
            target.kind = KeyMapTarget::Kind::membersButMain;
        } else if (!readMemberOrName(target, "a member, a group, \"minions\" or \"all but main\"")) {
            return false;
        }
        // Only a member given by number can take "on". The address is the next plain word, kept as
        // written; a quoted address or a reserved word is refused.
        if (nextIs("on")) {
            ++at;
            if (target.kind != KeyMapTarget::Kind::member)
                return fail("\"on\" follows a member's number: a member of another PC is named by its number there");
            const Token* address = peek();
            if (!address || address->separator || address->quoted || isReserved(address->text))
                return fail("\"on\" needs the address of a paired PC");
            target.pc = address->text;
            ++at;
        }
        targets.push_back(std::move(target));
        return true;
    }

    bool readTargets(std::vector<KeyMapTarget>& targets) {
        // A target list must name at least one target before any clause.
        if (done() || atClause()) return fail("say who gets the key: members, a group, \"minions\" or \"all but main\"");
        while (true) {
            if (!readTarget(targets)) return false;
            if (done() || atClause()) return true;
            // Example: "2 3" fails with "\"3\": targets are separated by commas"; peek is not null
            // here, because done() was false.
            if (!peek()->isSeparator(',')) return fail(quotedWord(peek()->text) + ": targets are separated by commas");
            ++at;
        }
    }

    // The words of a key, up to the next clause or the end.
    bool readKey(KeySpec& key, std::string_view where) {
        // The key's words are joined with single spaces up to the next clause: "control shift 1
        // after 50 ms" gives the key text "control shift 1".
        std::string text;
        while (!done() && !atClause()) {
            const Token& token = tokens[at];
            if (token.quoted) return fail("a key is not written in quotes (the quote key is ')");
            if (token.separator) return fail("one key " + std::string(where) + "; write a line for each key");
            if (!text.empty()) text += ' ';
            text += token.text;
            ++at;
        }
        const KeyResult result = parseOneKey(text, where);
        if (!result.problem.empty()) return fail(result.problem);
        key = result.key;
        return true;
    }

    // Accepts "200ms" or "200 ms". The suffix is cut off in any case, but only when something
    // comes before it, so a bare "ms" fails as not a number.
    bool readDelay(std::int32_t& delayMs) {
        const Token* token = peek();
        const std::string limit = "the delay is 0 to " + std::to_string(keyMapDelayLimitMs) + " ms";
        if (!token || token->quoted || token->separator) return fail("write the delay as \"after 200 ms\"");
        std::string digits = token->text;
        bool unitGiven = false;
        if (lowered(digits).ends_with("ms") && digits.size() > 2) {
            digits.resize(digits.size() - 2);
            unitGiven = true;
        }
        if (!allDigits(digits)) return fail("write the delay as \"after 200 ms\"");
        ++at;
        if (!unitGiven) {
            if (!nextIs("ms")) return fail("write the delay in ms: \"after " + digits + " ms\"");
            ++at;
        }
        const std::size_t significant = digits.find_first_not_of('0');
        const std::string number = significant == std::string::npos ? "0" : digits.substr(significant);
        // Six or more significant digits exceed the limit anyway; this is checked before stoi.
        // Example: "after 01500 ms" gives 1500, which is above 1000 and fails.
        if (number.size() > 5) return fail(limit);
        const int value = std::stoi(number);
        if (value > keyMapDelayLimitMs) return fail(limit);
        delayMs = value;
        return true;
    }

    // Each of as, after and reset may appear once, in any order; any other word after the targets
    // fails.
    bool readClauses(KeyMap& map) {
        bool sawAs = false, sawAfter = false, sawReset = false;
        while (!done()) {
            const Token& token = tokens[at];
            if (!atClause()) return fail(quotedWord(token.text) + " is not understood here");
            const std::string word = lowered(token.text);
            // atClause has passed, so the word is one of the three: a word that is neither as nor
            // after is reset.
            bool& seen = word == "as" ? sawAs : word == "after" ? sawAfter : sawReset;
            if (seen) return fail(quotedWord(word) + " is given twice");
            seen = true;
            ++at;
            if (word == "as") {
                KeySpec key;
                if (!readKey(key, "after \"as\"")) return false;
                // anyModifier, printed as "whatever", says nothing about which modifiers to press
                // on the targets, so it cannot be sent.
                if (key.anyModifier) return fail("the key sent \"as\" cannot be \"whatever\": say its modifiers");
                map.sendAs = key;
            } else if (word == "after") {
                if (!readDelay(map.delayMs)) return false;
            } else {
                // parseMap sets roundRobin before the targets are read, so the kind is already
                // known here.
                if (map.kind != KeyMapKind::roundRobin)
                    return fail("\"reset\" belongs to a round robin: \"each of ...\"");
                KeySpec key;
                if (!readKey(key, "after \"reset\"")) return false;
                map.resetKey = key;
            }
        }
        return true;
    }

    // Accepts "focus next", "focus previous" or exactly one member of this PC, with no clauses
    // after it.
    bool readFocus(KeyMap& map) {
        map.kind = KeyMapKind::focus;
        if (nextIs("next") || nextIs("previous")) {
            map.focusStep = nextIs("next") ? FocusStep::next : FocusStep::previous;
            ++at;
        } else {
            map.focusStep = FocusStep::member;
            if (!readMemberOrName(map.focusTarget, "a member's number or name, \"next\" or \"previous\""))
                return false;
        }
        // Checked before the end test so that "on" gets a reason of its own.
        if (nextIs("on")) return fail("focus brings a member of this PC to the front");
        if (!done()) return fail("nothing follows \"focus\" but one member, \"next\" or \"previous\"");
        return true;
    }
};

ParsedKeyMapLine problemLine(std::string reason) {
    ParsedKeyMapLine line;
    line.kind = Kind::problem;
    line.problem = std::move(reason);
    return line;
}

// rest is the text after the word group. Only here is '=' a separator. Example: "group healers =
// 2, Priest" gives the name healers and the members 2 and Priest.
ParsedKeyMapLine parseGroup(std::string_view rest) {
    const std::optional<std::vector<Token>> tokens = tokenize(rest, ",=");
    if (!tokens) return problemLine("a quote is not closed");
    Reader reader{*tokens};
    ParsedKeyMapLine line;
    line.kind = Kind::group;
    const std::string shape = "a group is written \"group healers = 2, Priest\"";
    const Token* name = reader.peek();
    // The name follows readMemberOrName's rules, except that a group's name may not be a number.
    if (!name || name->separator) return problemLine(shape);
    if (name->quoted && name->text.empty()) return problemLine("a name in quotes is empty");
    if (!name->quoted && allDigits(name->text)) return problemLine("a group's name is a word, not a number");
    if (!name->quoted && isReserved(name->text))
        return problemLine(quotedWord(name->text) + " is a word of the key maps; write a name like it in quotes");
    line.group.name = name->text;
    ++reader.at;
    // The '=' must come right after the name.
    if (!reader.peek() || !reader.peek()->isSeparator('=')) return problemLine(shape);
    ++reader.at;
    if (reader.done()) return problemLine("a group needs at least one member");
    while (true) {
        KeyMapTarget member;
        if (!reader.readMemberOrName(member, "a member's number or name")) return problemLine(reader.problem);
        if (reader.nextIs("on")) return problemLine("a group holds members of this PC only");
        line.group.members.push_back(std::move(member));
        // A trailing comma fails on the next pass, because readMemberOrName finds no token after
        // it.
        if (reader.done()) break;
        if (!reader.peek()->isSeparator(','))
            return problemLine(quotedWord(reader.peek()->text) + ": members are separated by commas");
        ++reader.at;
    }
    return line;
}

// Only ',' is a separator in the action, so an '=' there stays part of a word.
ParsedKeyMapLine parseMap(std::string_view trigger, std::string_view action) {
    ParsedKeyMapLine line;
    line.kind = Kind::map;
    KeyMap& map = line.map;
    const KeyResult key = parseOneKey(trigger, "before \"->\"");
    if (!key.problem.empty()) return problemLine(key.problem);
    map.trigger = key.key;

    const std::optional<std::vector<Token>> tokens = tokenize(action, ",");
    if (!tokens) return problemLine("a quote is not closed");
    Reader reader{*tokens};
    if (reader.nextIs("focus")) {
        ++reader.at;
        if (!reader.readFocus(map)) return problemLine(reader.problem);
        return line;
    }
    // Without "each of" the map keeps the default kind, send; a round robin's kind is set before
    // the targets and clauses are read.
    if (reader.nextIs("each")) {
        ++reader.at;
        if (!reader.nextIs("of")) return problemLine("a round robin is written \"each of\" and its targets");
        ++reader.at;
        map.kind = KeyMapKind::roundRobin;
    }
    // Targets come first, then the clauses; either step stops at its first failure.
    if (!reader.readTargets(map.targets) || !reader.readClauses(map)) return problemLine(reader.problem);
    return line;
}

bool startsWithGroupWord(std::string_view text) {
    // Matches group in any case when followed by the end, a blank or a quote, so "groupies -> 2"
    // is read as a key map, not a group.
    return text.size() >= 5 && lowered(text.substr(0, 5)) == "group" && (text.size() == 5 || isBlank(text[5]) || text[5] == '"');
}

// Codes with a name of their own, in the name the printer gives them.
constexpr std::array<std::string_view, 40> printedNames = {
    "ENTER", "TAB", "SPACE", "BACKSPACE", "ESCAPE", "UP", "DOWN", "LEFT", "RIGHT", "/",
    "`", "[", "\\", "]", ";", "COMMA", ".", "-", "=", "'",
    "INSERT", "DELETE", "HOME", "END", "PAGEUP", "PAGEDOWN", "LALT", "RALT", "LCONTROL", "RCONTROL",
    "LSHIFT", "RSHIFT", "NUMLOCK", "SCROLLLOCK", "PAUSE", "CAPSLOCK", "MOUSE3", "MOUSE4", "MOUSE5", "MOUSEWHEEL",
};

// Digits and capital letters print as themselves; 0x70 to 0x7B print F1 to F12 (0x70 - 0x6F = 1);
// 0x60 to 0x69 print NUMPAD0 to NUMPAD9.
std::string keyName(std::int32_t code) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return std::string(1, static_cast<char>(code));
    if (code >= 0x70 && code <= 0x7B) return "F" + std::to_string(code - 0x6F);
    if (code >= 0x60 && code <= 0x69) return "NUMPAD" + std::to_string(code - 0x60);
    if (code == 11) return "MOUSEMOVE";
    // Searches the table through keyCodeFromName, and the first name whose code matches wins.
    for (std::string_view name : printedNames)
        if (keyCodeFromName(name) == code) return std::string(name);
    // Written in hexadecimal, which the key fields read back for any code.
    static constexpr char digits[] = "0123456789ABCDEF";
    // Widened to 64 bits so the most negative int32 can be negated; the sign follows 0x, so -26
    // prints as "0x-1A".
    std::int64_t value = code;
    const bool negative = value < 0;
    if (negative) value = -value;
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return negative ? "0x-" + hex : "0x" + hex;
}

// A name gets quotes when it is empty, all digits or a reserved word, or holds a blank, comma,
// quote, '#' or '='. Unquoted, such a name would be split up or read as a number or a word.
bool needsQuotes(std::string_view name) {
    if (name.empty() || allDigits(name) || isReserved(name)) return true;
    return std::any_of(name.begin(), name.end(), [](char c) { return isBlank(c) || c == ',' || c == '"' || c == '#' || c == '='; });
}

std::string printName(const std::string& name) { return needsQuotes(name) ? quotedWord(name) : name; }

}  // namespace

ParsedKeyMapLine parseKeyMapLine(std::string_view text) {
    // A copy, so the replacements below leave the caller's text untouched.
    std::string line(text);
    // A carriage return (of a CR LF line end or astray) reads as a blank, so
    // no name can end in one that the printer would lose at the line's end.
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    const std::string_view body = trimmed(line);
    // A blank line, or one holding only a comment, gives a default-constructed line.
    if (body.empty() || body.front() == '#') return {};
    if (startsWithGroupWord(body)) return parseGroup(body.substr(5));
    // No key is named "#" and none holds "->", so before the arrow either
    // can only be a comment or the arrow.
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A '#' before any arrow starts a comment, so "F1 # -> 2" is reported as having no arrow.
        if (body[i] == '#') break;
        // The split is at the first arrow; a later "->" is left to the action's tokenizer.
        if (body.compare(i, 2, "->") == 0) return parseMap(body.substr(0, i), body.substr(i + 2));
    }
    return problemLine("a key map is written \"key -> targets\"; no \"->\" here");
}

// Lines are split only at '\n' and numbered from 1, blank lines included, so each number is the
// line's place in the text. A final newline adds no line, and empty text gives nothing.
ParsedKeyMaps parseKeyMaps(std::string_view text) {
    ParsedKeyMaps parsed;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        ParsedKeyMapLine line = parseKeyMapLine(text.substr(0, end));
        switch (line.kind) {
        case Kind::nothing: break;
        case Kind::map: parsed.maps.push_back({number, std::move(line.map)}); break;
        case Kind::group: parsed.groups.push_back({number, std::move(line.group)}); break;
        case Kind::problem: parsed.problems.push_back({number, std::move(line.problem)}); break;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parsed;
}

// The modifiers print in a fixed order: whatever first, then control, alt and shift.
std::string printKeySpec(const KeySpec& key) {
    std::string text;
    if (key.anyModifier) text += "whatever ";
    if (key.modifiers.contains(modifierControl)) text += "control ";
    if (key.modifiers.contains(modifierAlt)) text += "alt ";
    if (key.modifiers.contains(modifierShift)) text += "shift ";
    return text + keyName(key.keyCode);
}

std::string printKeyMapTarget(const KeyMapTarget& target) {
    std::string text;
    switch (target.kind) {
    case KeyMapTarget::Kind::minions: text = "minions"; break;
    case KeyMapTarget::Kind::membersButMain: text = "all but main"; break;
    case KeyMapTarget::Kind::member: text = std::to_string(target.member); break;
    case KeyMapTarget::Kind::name: text = printName(target.name); break;
    }
    if (!target.pc.empty()) text += " on " + target.pc;
    return text;
}

// Clauses print in the order as, after, reset. A delay of 0 is left out, because a map read
// without "after" has a delay of 0.
std::string printKeyMap(const KeyMap& map) {
    std::string text = printKeySpec(map.trigger) + " -> ";
    if (map.kind == KeyMapKind::focus) {
        switch (map.focusStep) {
        case FocusStep::next: return text + "focus next";
        case FocusStep::previous: return text + "focus previous";
        case FocusStep::member: return text + "focus " + printKeyMapTarget(map.focusTarget);
        }
    }
    if (map.kind == KeyMapKind::roundRobin) text += "each of ";
    // Targets are joined with ", ", the separator readTargets requires.
    for (std::size_t i = 0; i < map.targets.size(); ++i) text += (i ? ", " : "") + printKeyMapTarget(map.targets[i]);
    if (map.sendAs) text += " as " + printKeySpec(*map.sendAs);
    if (map.delayMs != 0) text += " after " + std::to_string(map.delayMs) + " ms";
    if (map.resetKey) text += " reset " + printKeySpec(*map.resetKey);
    return text;
}

std::string printMemberGroup(const MemberGroup& group) {
    std::string text = "group " + printName(group.name) + " =";
    // The first member follows "=" after a space and the rest follow ", ", as in "group healers =
    // 2, Priest".
    for (std::size_t i = 0; i < group.members.size(); ++i) text += (i ? ", " : " ") + printKeyMapTarget(group.members[i]);
    return text;
}
