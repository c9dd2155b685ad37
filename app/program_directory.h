// SPDX-License-Identifier: GPL-3.0-or-later
// The folder the running program was started from.
#pragma once

#include <filesystem>

namespace korvane {

std::filesystem::path ExecutableDirectory(const char* argv0);

}  // namespace korvane
