// SPDX-License-Identifier: GPL-3.0-or-later
// A basin's named levels (dead pool, conservation, flood control ...), a
// small CSV file with the header name,elevation, one level a row, UTF-8.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "levels.h"

namespace korvane {

struct LevelListError {
    std::size_t row = 0;  // 1 for the header
    std::string reason;
};
// The levels as listed; an error naming the row where one cannot be used.
// Throws FileError where the file cannot be read.
std::variant<std::vector<NamedLevel>, LevelListError> ReadLevelList(const std::filesystem::path& list);
std::variant<std::vector<NamedLevel>, LevelListError> ParseLevelList(std::string_view text);
// Written whole or not at all; throws FileError.
void WriteLevelList(const std::filesystem::path& list, const std::vector<NamedLevel>& levels);

}  // namespace korvane
