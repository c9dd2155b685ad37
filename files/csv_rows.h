// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a small CSV file Korvane keeps for itself (RFC 4180: fields
// in quotes where they hold a comma, a quote or a line end, each quote
// doubled), UTF-8. Its own data, so no cell is marked against formulas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

using CsvRow = std::vector<std::string>;

// Every row, a trailing line end making no empty row; a line that is empty
// is a row of one empty field. Lines may end with CR LF or LF.
std::vector<CsvRow> ReadCsvRows(std::string_view text);
// The same, with where a quote opens that never closes: its row and cell,
// from 1; 0 where every quote closes.
struct CsvText {
    std::vector<CsvRow> rows;
    std::size_t unclosedRow = 0, unclosedCell = 0;
};
CsvText ReadCsvText(std::string_view text);
// A cell a list cannot take: one with a NUL, which ends a name early.
bool HoldsNul(const CsvRow& row);
// A tab or a line break, which splits a TSV table's row.
bool HoldsTabOrLineBreak(const std::string& cell);
void AppendCsvRow(std::string& out, const CsvRow& row);

}  // namespace korvane
