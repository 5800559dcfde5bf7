#include "team/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct SplitCase {
    const char* text;
    Arguments expected;
};

// The documented examples of the C runtime's parsing, then the corners
// around them.
const SplitCase argumentCases[] = {
    {R"("abc" d e)", {"abc", "d", "e"}},
    {R"(a\\b d"e f"g h)", {R"(a\\b)", "de fg", "h"}},
    {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
    {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
    {R"(a"b"" c d)", {R"(ab" c d)"}},
    // Blanks: spaces and tabs separate, runs of them count once, none at the
    // ends makes an argument; other control characters are kept.
    {"", {}},
    {" \t ", {}},
    {"  a\t\tb  ", {"a", "b"}},
    {"a\nb", {"a\nb"}},
    // Empty arguments exist only in quotes.
    {R"("")", {""}},
    {R"(a "" b)", {"a", "", "b"}},
    {R"("""")", {"\""}},
    // A quote ends the quoted part but not the argument.
    {R"("a b"c)", {"a bc"}},
    {R"(a"b c)", {"ab c"}},  // the line ends inside quotes: what was read counts
    // Backslashes are literal unless a quote follows.
    {R"(C:\Games\Wow\ x)", {R"(C:\Games\Wow\)", "x"}},
    {R"("C:\Program Files\\" x)", {R"(C:\Program Files\)", "x"}},
    {R"(\"a\")", {R"("a")"}},
    {R"(\\\\\" x)", {R"(\\")", "x"}},
    {R"(-config "C:\My Games\x.cfg" -nosound)", {"-config", R"(C:\My Games\x.cfg)", "-nosound"}},
    // UTF-8 passes through as bytes.
    {"\"Zoë Ærøskøbing\" 名前", {"Zoë Ærøskøbing", "名前"}},
};

TEST(CommandLine, ArgumentsSplitByTheRuntimeRules) {
    for (const SplitCase& c : argumentCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitArguments(c.text), c.expected);
    }
}

// The program name: quotes group but escape nothing, and the first blank
// outside them ends it.
const SplitCase commandLineCases[] = {
    {R"("C:\Program Files\Game\game.exe" -a)", {R"(C:\Program Files\Game\game.exe)", "-a"}},
    {R"(C:\Games\game.exe "x y")", {R"(C:\Games\game.exe)", "x y"}},
    {R"("C:\dir\" a)", {R"(C:\dir\)", "a"}},  // the backslash escapes nothing here
    {R"(C:\a\\"b c" d)", {R"(C:\a\\b c)", "d"}},
    {R"("a b"c d)", {"a bc", "d"}},
    {"", {}},
};

TEST(CommandLine, TheProgramNameHasItsOwnRule) {
    for (const SplitCase& c : commandLineCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitCommandLine(c.text), c.expected);
    }
}

struct QuoteCase {
    const char* argument;
    const char* quoted;
};

const QuoteCase quoteCases[] = {
    {"plain", "plain"},
    {R"(C:\Games\)", R"(C:\Games\)"},  // no quote: backslashes stay single
    {"", R"("")"},
    {"a b", R"("a b")"},
    {"a\tb", "\"a\tb\""},
    {R"(say "hi")", R"("say \"hi\"")"},
    {R"(a"b)", R"("a\"b")"},
    {R"(C:\My Games\)", R"("C:\My Games\\")"},
    {R"(a\"b)", R"("a\\\"b")"},
    {R"(\\" x)", R"("\\\\\" x")"},
    {"Zoë", "Zoë"},
};

TEST(CommandLine, ArgumentsAreQuotedOnlyWhenNeeded) {
    for (const QuoteCase& c : quoteCases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(quoteArgument(c.argument), c.quoted);
    }
}

// Whatever the argument, quoting it and reading it back gives it unchanged,
// alone or between others.
TEST(CommandLine, QuotedArgumentsReadBackUnchanged) {
    const Arguments awkward{"", " ", "\"", "\"\"", "\\", "\\\\", "\\\"", "a\\", "a b\\", "a\\\\ b", "\"a b\"",
                            "a\"\"b", "\t", "x\\\\\"", "-name=Zoë \"the\" Ærø\\", "& | > calc.exe"};
    for (const std::string& argument : awkward) {
        SCOPED_TRACE(argument);
        const std::string quoted = quoteArgument(argument);
        EXPECT_EQ(splitArguments(quoted), Arguments{argument});
        EXPECT_EQ(splitArguments("a " + quoted + " b"), (Arguments{"a", argument, "b"}));
    }
}

TEST(CommandLine, BuiltLinesCarryExactlyTheTypedArguments) {
    struct Case {
        const char* program;
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {R"(C:\Games\game.exe)", "", R"("C:\Games\game.exe")"},
        {R"(C:\Program Files\Game\game.exe)", R"(-config "C:\My Games\x.cfg"  -nosound)",
         R"("C:\Program Files\Game\game.exe" -config "C:\My Games\x.cfg" -nosound)"},
        // A typed quote that the game would read as a literal one stays one;
        // "" inside quotes is rewritten with a backslash.
        {R"(D:\g.exe)", R"("a""b" c\"d)", R"("D:\g.exe" "a\"b" "c\"d")"},
        {R"(D:\g.exe)", R"("" "x\\")", R"("D:\g.exe" "" x\)"},
        // Shell characters are ordinary text: no shell reads the line.
        {R"(D:\g.exe)", "& calc.exe | del x", R"("D:\g.exe" & calc.exe | del x)"},
        {R"(C:\Spiele\Zoë\spiel.exe)", "-name Zoë", R"("C:\Spiele\Zoë\spiel.exe" -name Zoë)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto line = buildCommandLine(c.program, c.arguments);
        ASSERT_TRUE(line);
        EXPECT_EQ(*line, c.line);
        Arguments expected{c.program};
        for (const std::string& argument : splitArguments(c.arguments)) expected.push_back(argument);
        EXPECT_EQ(splitCommandLine(*line), expected);
    }
}

TEST(CommandLine, AProgramNameThatCannotBeWrittenIsRefused) {
    EXPECT_EQ(buildCommandLine("", "-a"), std::nullopt);
    EXPECT_EQ(buildCommandLine(R"(C:\a"b.exe)", ""), std::nullopt);
}

}  // namespace
