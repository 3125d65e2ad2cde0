/*
 * Checks ReportedName and ReportedText, which keep control characters from breaking a report line,
 * and the one-line-per-result format ConsoleHost writes through them.
 */
#include "control/ReportText.h"

#include <gtest/gtest.h>

#include <sstream>

#include "control/ConsoleHost.h"

namespace quib {
namespace {

// As `ls --quoting-style=shell-escape` shows the same names.
TEST(ReportText, NamesWithControlCharactersAreQuotedAsLsQuotesThem) {
    // Names without control characters, apostrophes and UTF-8 bytes included, pass unquoted.
    // Otherwise plain runs are single-quoted, each run of control characters becomes one $'...'
    // group using \n, \t, \r or three-digit octal, and an apostrophe inside quotes becomes '\''.
    const struct {
        std::string name, shown;
    } cases[] = {
        {"plain name's.png", "plain name's.png"},
        {"caf\xC3\xA9.png", "caf\xC3\xA9.png"},
        {"a\nb.png", "'a'$'\\n''b.png'"},
        {"\ttab", "$'\\t''tab'"},
        {"end\r", "'end'$'\\r'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"esc\x1B[31m\x7F", "'esc'$'\\033''[31m'$'\\177'"},
        {"two\n\n", "'two'$'\\n\\n'"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReportedName(c.name), c.shown) << c.shown;
    // ReportedText escapes only the control characters, in place, and leaves the text around them
    // unquoted.
    EXPECT_EQ(ReportedText("cannot create a\nb.scr: No such file"), "cannot create a$'\\n'b.scr: No such file");
}

// Every report is one line, whatever the names and reasons hold.
TEST(ReportText, ConsoleReportsStayOneLineEach) {
    std::ostringstream report;
    ConsoleHost host(report);
    // A written result prints the input, an arrow and the output. A failed one prints the input,
    // then error: and its detail, with every name escaped.
    host.conversionFinished("a\nb.png", {ConversionResult::Outcome::Written, "a\nb.scr", {}});
    host.conversionFinished("c\n.png", {ConversionResult::Outcome::Failed, {}, "the output c\n.scr is bad"});
    EXPECT_EQ(report.str(),
              "'a'$'\\n''b.png' -> 'a'$'\\n''b.scr'\n"
              "'c'$'\\n''.png': error: the output c$'\\n'.scr is bad\n");
}

}  // namespace
}  // namespace quib
