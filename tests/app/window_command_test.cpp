// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "window_command.h"

using namespace korvane;

// Runs each argument list through ParseWindowCommand and flattens the variant it returns into one
// string, so that a row can state its outcome as plain text. The rows fix the precedence: help or
// the version wins over a report name or an unknown option beside it, and after "--" an argument
// that starts with a dash is a report name.
TEST(WindowCommand, AsksForAReportHelpOrTheVersion)
{
    const struct {
        std::vector<std::string> arguments;
        std::string what;  // "open REPORT", "open", "help", "version" or the mistake
    } cases[] = {
        {{}, "open"},
        {{"survey.txt"}, "open survey.txt"},
        {{"--help"}, "help"},
        {{"survey.txt", "-h"}, "help"},
        {{"--bogus", "--version"}, "version"},
        {{"--", "--help"}, "open --help"},
        {{"--", "-odd name.txt"}, "open -odd name.txt"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x", "survey.txt"}, "unknown option -x"},
        {{"a.txt", "b.txt"}, "one report at a time, not a.txt and b.txt"},
        // The basin file is the option's, never taken for the report.
        {{"--basin", "two.basin"}, "open basin two.basin"},
        {{"--basin", "two.basin", "survey.txt"}, "open survey.txt basin two.basin"},
        {{"--basin"}, "--basin needs a basin file"},
        {{"--basin", "a.basin", "--basin", "b.basin"}, "one basin at a time"},
    };
    for (const auto& c : cases) {
        const WindowCommand command = ParseWindowCommand(c.arguments);
        std::string what;
        // The report and the basin are optional independently of each other, so the text is built
        // in two parts: a basin alone gives "open" and " basin two.basin".
        if (const auto* open = std::get_if<OpenWindow>(&command))
            what = (open->report ? "open " + *open->report : "open") + (open->basin ? " basin " + *open->basin : "");
        else if (std::holds_alternative<ShowWindowHelp>(command))
            what = "help";
        else if (std::holds_alternative<ShowWindowVersion>(command))
            what = "version";
        else
            what = std::get<WindowUsageMistake>(command).what;
        EXPECT_EQ(what, c.what) << ::testing::PrintToString(c.arguments);
    }
}
