// Command lines as Windows programs read them. A Windows program gets one
// line of text and splits it itself (the C runtime before main, or
// CommandLineToArgvW); these functions follow the C runtime's documented
// rules, so the arguments a player types reach the game exactly as they
// would from a shortcut, and a line we build splits back into the arguments
// we meant whichever of the two parsers the program uses.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arguments of a command line that has no program name in front (what
// the player types after the program): spaces and tabs separate them, a
// quoted part keeps its spaces, 2n backslashes before a quote give n and the
// quote delimits, 2n+1 give n and a literal quote, other backslashes are
// literal, and "" inside a quoted part is one literal quote.
std::vector<std::string> splitArguments(std::string_view text);

// A whole command line: the program name first, by its own rule (quotes
// only group, with no escapes, since a path holds no quote), then the
// arguments as splitArguments reads them.
std::vector<std::string> splitCommandLine(std::string_view text);

// The argument as it must be written so that both parsers give it back
// unchanged: as it is when nothing in it needs quoting, else in quotes with
// every quote escaped by a backslash (never by doubling, which the two read
// differently) and the backslashes before a quote doubled.
std::string quoteArgument(std::string_view argument);

// The program in quotes, then each argument the player typed, split and
// quoted again: what the program receives is the list the player typed and
// nothing else. Nothing when the program name is empty or holds a quote
// (no Windows path does), as it could not be written unambiguously.
std::optional<std::string> buildCommandLine(std::string_view program, std::string_view arguments);
