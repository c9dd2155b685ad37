// SPDX-License-Identifier: GPL-3.0-or-later
// A survey's facts as the cells of the CSV files Korvane keeps (the kept
// facts, the survey list): datum, direction, datum_name, length_unit,
// volume_unit, convention; an empty cell is a fact not given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "survey_facts.h"

namespace korvane {

inline constexpr std::array<const char*, 6> kFactColumns = {"datum",       "direction",   "datum_name",
                                                            "length_unit", "volume_unit", "convention"};
using FactCells = std::array<std::string, 6>;

// The facts, or why the cells give none ("length_unit 'yd' is none of m, ft, ftUS").
std::variant<SurveyFacts, std::string> FactsOfCells(const FactCells& cells);
FactCells CellsOfFacts(const SurveyFacts& facts);

// A column end as a cell holds it, 0 to 32767; nothing for an empty cell
// or another text.
std::optional<std::int16_t> ColumnEndOfCell(const std::string& cell);

}  // namespace korvane
