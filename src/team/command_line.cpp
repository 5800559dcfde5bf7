#include "team/command_line.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads arguments from position at to the end, by the C runtime's rules.
void appendArguments(std::string_view text, std::size_t at, std::vector<std::string>& arguments) {
    while (true) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) return;
        std::string argument;
        bool inQuotes = false;
        while (at < text.size() && (inQuotes || !isBlank(text[at]))) {
            std::size_t backslashes = 0;
            while (at < text.size() && text[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < text.size() && text[at] == '"') {
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else if (inQuotes && at + 1 < text.size() && text[at + 1] == '"') {
                    // "" inside quotes: one literal quote, still inside.
                    argument += '"';
                    ++at;
                } else {
                    inQuotes = !inQuotes;
                }
                ++at;
            } else {
                argument.append(backslashes, '\\');
                if (backslashes == 0) argument += text[at++];
            }
        }
        arguments.push_back(std::move(argument));
    }
}

bool needsQuotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

}  // namespace

std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    appendArguments(text, 0, arguments);
    return arguments;
}

std::vector<std::string> splitCommandLine(std::string_view text) {
    std::vector<std::string> arguments;
    if (text.empty()) return arguments;
    std::string program;
    std::size_t at = 0;
    bool inQuotes = false;
    for (; at < text.size() && (inQuotes || !isBlank(text[at])); ++at) {
        if (text[at] == '"')
            inQuotes = !inQuotes;
        else
            program += text[at];
    }
    arguments.push_back(std::move(program));
    appendArguments(text, at, arguments);
    return arguments;
}

std::string quoteArgument(std::string_view argument) {
    if (!needsQuotes(argument)) return std::string(argument);
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each must be doubled,
        // and the quote gets one more to make it literal.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote is a quote too.
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

std::optional<std::string> buildCommandLine(std::string_view program, std::string_view arguments) {
    if (program.empty() || program.find('"') != std::string_view::npos) return std::nullopt;
    std::string line = "\"" + std::string(program) + "\"";
    for (const std::string& argument : splitArguments(arguments)) line += " " + quoteArgument(argument);
    return line;
}
