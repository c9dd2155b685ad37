// SPDX-License-Identifier: GPL-3.0-or-later
#include "level_list.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "csv_rows.h"
#include "file_bytes.h"
#include "file_text.h"

namespace korvane {

namespace {

// Turns a CSV of names and elevations into levels in the tables' length unit, and writes such a
// list back. Reading checks the header, then row after row, and stops at the first it cannot use;
// only once all rows have passed are the elevations converted together. Unusable contents come
// back as an error value with a row number, while a file that cannot be read or written throws.
constexpr std::string_view kElevation = "elevation";

// The header's elevation cell: "elevation", or "elevation (ft)" naming the
// unit the list is written in.
std::optional<std::optional<LengthUnit>> UnitOfHeader(std::string_view cell)
{
    // The outer optional tells whether the header can be used, the inner one whether it names a
    // unit: plain "elevation" is usable, with an empty unit.
    if (cell == kElevation)
        return std::optional<LengthUnit>();
    if (!cell.starts_with(std::string(kElevation) + " (") || !cell.ends_with(")"))
        return std::nullopt;
    // "elevation (ft)" has 14 characters: the name starts at 9 + 2 = 11 and runs for 14 - 9 - 3 =
    // 2, giving "ft".
    const std::string_view name = cell.substr(kElevation.size() + 2, cell.size() - kElevation.size() - 3);
    if (const std::optional<LengthUnit> unit = LengthUnitNamed(name))
        return unit;
    return std::nullopt;
}

}  // namespace

std::variant<std::vector<NamedLevel>, LevelListError> ParseLevelList(std::string_view text,
                                                                     std::optional<LengthUnit> shown)
{
    // Left in, the mark would be part of the first cell, which would then differ from "name".
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const CsvText read = ReadCsvText(text);
    const std::vector<CsvRow>& rows = read.rows;
    if (read.unclosedRow > 0)
        return LevelListError{read.unclosedRow, std::string("the quote that opens its ")
                                                    + (read.unclosedCell == 1 ? "name" : "elevation")
                                                    + " is never closed"};
    const auto unit = rows.empty() || rows.front().size() != 2 || rows.front()[0] != "name"
                          ? std::nullopt
                          : UnitOfHeader(rows.front()[1]);
    if (!unit)
        return LevelListError{1, "the header is not name,elevation or name,elevation (UNIT) of " + LengthUnitNames()};
    std::vector<NamedLevel> levels;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // A row of one empty cell is skipped, yet still counts in the row numbers of later errors.
        if (row.size() == 1 && row[0].empty())
            continue;
        if (row.size() != 2)
            return LevelListError{r + 1, "it has " + std::to_string(row.size()) + " cells, not 2"};
        if (HoldsNul(row))
            return LevelListError{r + 1, "a cell holds a NUL character"};
        if (HoldsTabOrLineBreak(row[0]))
            return LevelListError{r + 1, "name holds a tab or a line break, which a TSV table cannot carry"};
        double level = 0;
        const std::string& cell = row[1];
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), level);
        // from_chars stops at the first character it cannot use, so "12ft" gives 12 and only the
        // end check refuses it; "inf" and "nan" do parse and need the finite check.
        if (cell.empty() || error != std::errc() || end != cell.data() + cell.size() || !std::isfinite(level))
            return LevelListError{r + 1, "elevation '" + cell + "' is not a number"};
        if (row[0].empty())
            return LevelListError{r + 1, "the level has no name"};
        // Decoded name by name, so one that is not UTF-8 is read as Windows-1252 without affecting
        // the others.
        levels.push_back({DecodeFileText(row[0]), level});
    }
    auto shownIn = LevelsShownIn(std::move(levels), *unit, shown);
    if (auto* reason = std::get_if<std::string>(&shownIn))
        return LevelListError{1, std::move(*reason)};
    return std::move(std::get<std::vector<NamedLevel>>(shownIn));
}

std::variant<std::vector<NamedLevel>, std::string> LevelsShownIn(std::vector<NamedLevel> levels,
                                                                 std::optional<LengthUnit> written,
                                                                 std::optional<LengthUnit> shown)
{
    if (!written || written == shown)
        return levels;
    if (!shown)
        return std::string("the levels are in ") + FactsOf(*written).name + ", but the tables' length unit is not given";
    const double factor = LengthFactor(*written, *shown);
    for (NamedLevel& level : levels)
        level.level *= factor;
    return levels;
}

std::variant<std::vector<NamedLevel>, LevelListError> ReadLevelList(const std::filesystem::path& list,
                                                                    std::optional<LengthUnit> shown)
{
    return ParseLevelList(ReadFileBytes(list), shown);
}

void WriteLevelList(const std::filesystem::path& list, const std::vector<NamedLevel>& levels,
                    std::optional<LengthUnit> unit)
{
    std::string text;
    AppendCsvRow(text, {"name", unit ? std::string(kElevation) + " (" + FactsOf(*unit).name + ")" : std::string(kElevation)});
    for (const NamedLevel& level : levels) {
        char number[32];
        // Gives the shortest text that reads back as the same double, which fits in 32 characters.
        // Nothing is converted here, so the levels must already be in `unit`.
        const auto [end, error] = std::to_chars(number, number + sizeof number, level.level);
        AppendCsvRow(text, {EncodeFileText(level.name), error == std::errc() ? std::string(number, end) : std::string()});
    }
    ReplaceFileContents(list, text);
}

}  // namespace korvane
