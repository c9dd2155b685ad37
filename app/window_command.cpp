// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_command.h"


namespace korvane {

// Turns the arguments into one WindowCommand in two passes: the first looks only for help and
// version, the second collects a report and a basin or stops at the first mistake. main parses
// twice and ignores a mistake from the first call, when the window system's own options are still
// among the arguments.
const char kWindowUsage[] =
    "Usage: korvane [--basin FILE] [REPORT]\n"
    "  or:  korvane --help | --version\n"
    "\n"
    "Opens the Korvane window, with REPORT in it when one is given: the lines of\n"
    "a volume report that contain '>', to be cut at two column ends into initial\n"
    "depth, end depth, cut volume and fill volume.\n"
    "\n"
    "  REPORT     a report to open at start-up\n"
    "  --basin FILE  open the basin window on a basin file\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "korvane-extract does the same cutting in scripts.\n";

WindowCommand ParseWindowCommand(const std::vector<std::string>& arguments)
{
    // --help and --version are answered wherever they stand.
    for (const std::string& arg : arguments) {
        // After "--" even "--help" is a report name.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return ShowWindowHelp{};
        if (arg == "--version")
            return ShowWindowVersion{};
    }
    OpenWindow open;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && arg == "--basin") {
            if (i + 1 == arguments.size())
                return WindowUsageMistake{"--basin needs a basin file"};
            if (open.basin)
                return WindowUsageMistake{"one basin at a time"};
            // Takes the next argument whatever it looks like, so "--basin -x" names the file "-x";
            // the size check above keeps ++i in range.
            open.basin = arguments[++i];
            continue;
        }
        // A lone "-" has size 1 and passes on as a report name.
        if (!optionsEnded && arg.size() > 1 && arg.starts_with("-"))
            return WindowUsageMistake{"unknown option " + arg};
        if (open.report)
            return WindowUsageMistake{"one report at a time, not " + *open.report + " and " + arg};
        open.report = arg;
    }
    // With no arguments both fields stay empty, which is no mistake.
    return open;
}

}  // namespace korvane
