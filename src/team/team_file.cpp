/*
 * Writes a team as sectioned "key = value" text and reads such text back line by line through a
 * Reader that tracks the current section. Each line is trimmed, skipped when blank or a comment,
 * and either opens a section or sets a key in the current one. A [member] header appends a member,
 * so that section's settings go to the last member, while a [game] entry is gathered and kept only
 * when the next section starts or the text ends. A line that cannot be used is recorded with its
 * number and the read goes on. Member numbers are not written: they follow from the order of the
 * [member] sections.
 */
#include "team/team_file.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Swap keys are numbered 1 to this when reading; when writing, slots past it are not written.
constexpr int swapKeyCount = 10;

std::string_view trimmed(std::string_view text) {
    // Line breaks are split off by the caller, so only a '\r' left from a CRLF line reaches here,
    // and it is trimmed as trailing space.
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A value is one line: a line break the player typed into a field becomes a space.
std::string oneLine(const std::string& text) {
    // Values are trimmed when read back, so spaces at either end of a value do not survive a round
    // trip.
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    // Rejects empty text and any trailing characters: "5s" or "5 " gives nullopt, while "-3"
    // parses and is left to each caller's range check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

enum class Section { none, team, game, member, layout, keyMaps, unknown };

struct Reader {
    TeamFileResult result;
    Section section = Section::none;
    // The line of the current section's header, so a discarded game is reported at its [game]
    // line.
    int sectionLine = 0;
    // The first [game] section clears the default game set, so a file's games replace the defaults
    // rather than add to them; a file with no [game] keeps the defaults.
    bool sawGame = false;
    // Puts '\n' only between key map lines, so a single "line = a" gives "a" with no trailing
    // break.
    bool sawKeyMapLine = false;
    // The [game] entry being gathered; reset at every section start.
    GameEntry game;

    void problem(int line, std::string reason) { result.problems.push_back({line, std::move(reason)}); }

    // A game is complete at the next section or the end of the file.
    void endSection() {
        // Only a game section holds pending state; other sections write to the team as each
        // setting is read.
        if (section != Section::game) return;
        if (isUsableGameEntry(game))
            result.team.games.push_back(game);
        else
            problem(sectionLine, "a game needs a class or an executable; ignored");
    }

    void startSection(int line, std::string_view name) {
        endSection();
        sectionLine = line;
        game = GameEntry{};
        if (name == "team") {
            section = Section::team;
        } else if (name == "game") {
            if (!sawGame) result.team.games.clear();
            sawGame = true;
            section = Section::game;
        } else if (name == "member") {
            section = Section::member;
            // The member exists from its header on, with an empty name and the next number, so the
            // settings can target members.back() and a section without settings still adds a
            // member.
            addMember(result.team, "");
        } else if (name == "layout") {
            section = Section::layout;
        } else if (name == "key maps") {
            section = Section::keyMaps;
        } else {
            section = Section::unknown;
            // Settings under this header land in Section::unknown and are dropped without further
            // reports.
            problem(line, "unknown section [" + std::string(name) + "]");
        }
    }

    void setting(int line, std::string_view key, std::string_view value) {
        const std::string text(value);
        // Each case returns once it has handled a key (return void(...) assigns, then returns); a
        // key no case handles breaks out to the unknown-setting report at the end.
        switch (section) {
        case Section::none: problem(line, "a setting before any section"); return;
        case Section::unknown: return;  // the section's own line was reported
        case Section::team:
            if (key == "name") return void(result.team.name = text);
            if (key == "launch delay") {
                const std::optional<int> seconds = number(value);
                // Accepts 0 to maxLaunchDelaySeconds; a bad value leaves the default of 5, or
                // whatever an earlier line set.
                if (!seconds || *seconds < 0 || *seconds > maxLaunchDelaySeconds)
                    return problem(line, "launch delay is a number of seconds from 0 to " +
                                             std::to_string(maxLaunchDelaySeconds));
                return void(result.team.launchDelaySeconds = *seconds);
            }
            break;
        case Section::game:
            if (key == "class") return void(game.windowClass = text);
            if (key == "executable") return void(game.executable = text);
            if (key == "role") {
                // Role values are matched exactly, case included.
                if (value == "may lead") return void(game.role = GameRole::mayLead);
                if (value == "minion only") return void(game.role = GameRole::minionOnly);
                return problem(line, "role is \"may lead\" or \"minion only\"");
            }
            break;
        case Section::member: {
            // Never empty here, because entering Section::member added a member.
            Member& member = result.team.members.back();
            if (key == "name") return void(member.name = text);
            if (key == "program") return void(member.launch.program = text);
            if (key == "arguments") return void(member.launch.arguments = text);
            if (key == "folder") return void(member.launch.workingFolder = text);
            if (key == "title") return void(member.windowTitle = text);
            break;
        }
        case Section::keyMaps:
            // Each line of the text as it was, a line that does not parse as
            // a key map included: the Key maps window marks it.
            if (key == "line") {
                // An empty "line =" still adds a break, so blank lines in the player's text come
                // back.
                if (sawKeyMapLine) result.team.keyMaps += '\n';
                sawKeyMapLine = true;
                return void(result.team.keyMaps += text);
            }
            break;
        case Section::layout:
            if (key == "layout") return void(result.team.layout.layout = text);
            if (key == "monitor") {
                const std::optional<int> monitor = number(value);
                if (!monitor || *monitor < 1) return problem(line, "monitor is a number from 1");
                return void(result.team.layout.monitor = *monitor);
            }
            if (key.starts_with("swap key ")) {
                // The key was trimmed, so "swap key 3" yields "3"; "swap key 0", "swap key 11" or
                // "swap key x" is reported.
                const std::optional<int> slot = number(key.substr(9));
                if (!slot || *slot < 1 || *slot > swapKeyCount) return problem(line, "swap keys are numbered 1 to 10");
                std::vector<std::string>& keys = result.team.layout.swapKeys;
                // Grows to the slot so that keys may come in any order: a lone "swap key 3 = F3"
                // gives {"", "", "F3"}, and empty slots are skipped when written.
                if (keys.size() < static_cast<std::size_t>(*slot)) keys.resize(static_cast<std::size_t>(*slot));
                return void(keys[static_cast<std::size_t>(*slot - 1)] = text);
            }
            break;
        }
        problem(line, "unknown setting \"" + std::string(key) + "\"");
    }

    void readLine(int line, std::string_view text) {
        text = trimmed(text);
        // Blank lines are skipped, as are lines starting with '#' or ';', which are comments.
        if (text.empty() || text.front() == '#' || text.front() == ';') return;
        if (text.front() == '[') {
            if (text.back() != ']') return problem(line, "a section line ends with ]");
            // Spaces inside the brackets are trimmed: "[ game ]" opens a game section, and "[]" is
            // an unknown section.
            return startSection(line, trimmed(text.substr(1, text.size() - 2)));
        }
        // Only the first '=' splits the line, so a value may itself contain '='.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) return problem(line, "not a section and no \"name = value\"");
        setting(line, trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
};

}  // namespace

std::string writeTeamFile(const Team& team) {
    // The team name and launch delay are always written, even when empty or at their defaults.
    std::string text = "# A Herdcaller team. Importing it runs nothing.\n\n[team]\nname = " + oneLine(team.name) + "\n" +
                       "launch delay = " + std::to_string(team.launchDelaySeconds) + "\n";
    for (const GameEntry& game : team.games) {
        text += "\n[game]\n";
        if (!game.windowClass.empty()) text += "class = " + oneLine(game.windowClass) + "\n";
        if (!game.executable.empty()) text += "executable = " + oneLine(game.executable) + "\n";
        // The role is always written, so reading it back restores the role whatever GameEntry
        // defaults to.
        text += game.role == GameRole::mayLead ? "role = may lead\n" : "role = minion only\n";
    }
    for (const Member& member : team.members) {
        // On reading, the [member] header alone recreates the member, and its number comes from
        // its place among these sections.
        text += "\n[member]\nname = " + oneLine(member.name) + "\n";
        if (!member.launch.program.empty()) text += "program = " + oneLine(member.launch.program) + "\n";
        if (!member.launch.arguments.empty()) text += "arguments = " + oneLine(member.launch.arguments) + "\n";
        if (!member.launch.workingFolder.empty()) text += "folder = " + oneLine(member.launch.workingFolder) + "\n";
        if (!member.windowTitle.empty()) text += "title = " + oneLine(member.windowTitle) + "\n";
    }
    text += "\n[layout]\n";
    if (!team.layout.layout.empty()) text += "layout = " + oneLine(team.layout.layout) + "\n";
    text += "monitor = " + std::to_string(team.layout.monitor) + "\n";
    // Only slots 1 to swapKeyCount that hold a key are written; each line carries its slot number,
    // so gaps survive.
    for (std::size_t i = 0; i < team.layout.swapKeys.size() && i < swapKeyCount; ++i)
        if (!team.layout.swapKeys[i].empty())
            text += "swap key " + std::to_string(i + 1) + " = " + oneLine(team.layout.swapKeys[i]) + "\n";
    if (!team.keyMaps.empty()) {
        text += "\n[key maps]\n";
        std::string_view maps = team.keyMaps;
        // Writes one line per '\n'-separated piece, the last piece included even when empty: "a\n"
        // gives "line = a" and "line =", which reads back as "a\n".
        while (true) {
            const std::size_t end = maps.find('\n');
            const std::string line = oneLine(std::string(maps.substr(0, end)));
            // An empty line is written as "line =" with no trailing space; reading trims either
            // form to empty.
            text += line.empty() ? "line =\n" : "line = " + line + "\n";
            if (end == std::string_view::npos) break;
            maps.remove_prefix(end + 1);
        }
    }
    return text;
}

TeamFileResult readTeamFile(std::string_view text) {
    Reader reader;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
    int line = 0;
    // The line == 0 test sends empty text through one empty line; a final '\n' ends the loop
    // without an extra empty line.
    while (!text.empty() || line == 0) {
        ++line;
        const std::size_t end = text.find('\n');
        reader.readLine(line, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    // Commits a [game] section that runs to the end of the text.
    reader.endSection();
    return std::move(reader.result);
}
