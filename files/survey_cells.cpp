// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_cells.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "csv_rows.h"
#include "file_text.h"

namespace korvane {

namespace {

// Turns a survey's six fact cells into typed facts and back, and reads a column end from a cell.
// Facts are read in column order, and the first cell that cannot be read ends the work with its
// column's index and a reason; an empty cell is no mistake. Going back, a number is written in the
// shortest form that reads back to the same value.
std::string NumberText(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

std::variant<SurveyFacts, FactMistake> FactsOfCells(const FactCells& cells)
{
    SurveyFacts facts;
    const auto& [datum, direction, datumName, length, volume, convention] = cells;
    if (!datum.empty()) {
        double value = 0;
        // Reading must reach the cell's end: "12.5m" stops at the m and is refused. "inf" and
        // "nan" do parse, so isfinite turns them away.
        const auto [end, error] = std::from_chars(datum.data(), datum.data() + datum.size(), value);
        if (error != std::errc() || end != datum.data() + datum.size() || !std::isfinite(value))
            return FactMistake{0, "'" + datum + "' is not a number"};
        // Beyond 15 digits before the point an elevation keeps none of the
        // depth's decimals, and in feet it may be no number at all.
        if (std::fabs(value) >= 1e15)
            return FactMistake{0, "'" + datum + "' is too large: elevations keep 15 significant digits"};
        facts.datum = value;
    }
    if (!direction.empty()) {
        const auto named = DirectionNamed(direction);
        if (!named)
            return FactMistake{1, "'" + direction + "' is neither up nor down"};
        facts.direction = *named;
    }
    // The datum's name is written in the tables' headings.
    if (HoldsTabOrLineBreak(datumName))
        return FactMistake{2, "holds a tab or a line break, which a TSV table cannot carry"};
    facts.datumName = DecodeFileText(datumName);
    // The condition stores the unit as it tests it; an unknown name leaves by the return.
    if (!length.empty() && !(facts.lengthUnit = LengthUnitNamed(length)))
        return FactMistake{3, "'" + length + "' is none of " + LengthUnitNames()};
    if (!volume.empty() && !(facts.volumeUnit = VolumeUnitNamed(volume)))
        return FactMistake{4, "'" + volume + "' is none of " + VolumeUnitNames()};
    if (!convention.empty()) {
        const auto named = ConventionNamed(convention);
        if (!named)
            return FactMistake{5, "'" + convention + "' is neither point nor comma"};
        facts.convention = *named;
    }
    return facts;
}

// The cells follow the order of kFactColumns, the same order FactsOfCells takes them apart in.
FactCells CellsOfFacts(const SurveyFacts& facts)
{
    return {facts.datum ? NumberText(*facts.datum) : std::string(),
            DirectionName(facts.direction),
            EncodeFileText(facts.datumName),
            facts.lengthUnit ? FactsOf(*facts.lengthUnit).name : "",
            facts.volumeUnit ? FactsOf(*facts.volumeUnit).name : "",
            ConventionName(facts.convention)};
}

std::optional<std::int16_t> ColumnEndOfCell(const std::string& cell)
{
    // Read as an int so that 32768 is seen to be out of range before the cast narrows it to 16
    // bits.
    int value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || error != std::errc() || end != cell.data() + cell.size() || value < 0 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace korvane
