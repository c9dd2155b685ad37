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
void AppendCsvRow(std::string& out, const CsvRow& row);

}  // namespace korvane
