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

// Why the cells give no facts: the cell's column (an index into
// kFactColumns) and what is wrong with it ("'yd' is none of m, ft, ftUS").
struct FactMistake {
    std::size_t column = 0;
    std::string reason;
    // As a list names it: "length_unit 'yd' is none of m, ft, ftUS".
    std::string InList() const { return std::string(kFactColumns[column]) + " " + reason; }
};
std::variant<SurveyFacts, FactMistake> FactsOfCells(const FactCells& cells);
FactCells CellsOfFacts(const SurveyFacts& facts);

// A column end as a cell holds it, 0 to 32767; nothing for an empty cell
// or another text.
std::optional<std::int16_t> ColumnEndOfCell(const std::string& cell);

}  // namespace korvane
