// SPDX-License-Identifier: GPL-3.0-or-later
// A basin's named levels (dead pool, conservation, flood control ...), a
// small CSV file with the header name,elevation, one level a row, UTF-8.
// The header may name the length unit the elevations are written in,
// "name,elevation (ft)"; without one they are in the units the tables show.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "levels.h"

namespace korvane {

struct LevelListError {
    std::size_t row = 0;  // 1 for the header
    std::string reason;
};
// The levels as listed, in `shown`, the length unit the tables show (none
// where it is not given); an error naming the row where one cannot be used,
// and the header where the list names a unit and the tables have none.
// Throws FileError where the file cannot be read.
std::variant<std::vector<NamedLevel>, LevelListError> ReadLevelList(const std::filesystem::path& list,
                                                                    std::optional<LengthUnit> shown = std::nullopt);
std::variant<std::vector<NamedLevel>, LevelListError> ParseLevelList(std::string_view text,
                                                                     std::optional<LengthUnit> shown = std::nullopt);
// Levels written in `written` in the length unit the tables show,
// `shown`; without a unit of their own they are in the tables' already.
// Why not where they name a unit and the tables have none.
std::variant<std::vector<NamedLevel>, std::string> LevelsShownIn(std::vector<NamedLevel> levels,
                                                                 std::optional<LengthUnit> written,
                                                                 std::optional<LengthUnit> shown);
// Written whole or not at all, the header naming `unit` where it is given;
// throws FileError.
void WriteLevelList(const std::filesystem::path& list, const std::vector<NamedLevel>& levels,
                    std::optional<LengthUnit> unit = std::nullopt);

}  // namespace korvane
