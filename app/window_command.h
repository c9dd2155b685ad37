// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: a report to open, a basin file
// (--basin FILE), or --help or
// --version, or a usage mistake named in one line. The window system takes
// its own options (-platform, -style, ...) out first; --help and --version
// are answered before it starts, so they need no display.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korvane {

struct OpenWindow {
    std::optional<std::string> report;
    std::optional<std::string> basin;  // --basin FILE: the basin window opened on it
};
struct ShowWindowHelp {};
struct ShowWindowVersion {};
struct WindowUsageMistake {
    std::string what;
};
using WindowCommand = std::variant<OpenWindow, ShowWindowHelp, ShowWindowVersion, WindowUsageMistake>;

// `arguments` without the program's name.
WindowCommand ParseWindowCommand(const std::vector<std::string>& arguments);

extern const char kWindowUsage[];

}  // namespace korvane
