// SPDX-License-Identifier: GPL-3.0-or-later
// What a spreadsheet asks of a table, beside the list of formats and not
// inside one writer: how many rows a sheet holds, the names it takes for
// sheets, and which cells are numbers (with the format that shows their
// decimals).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text.h"

namespace korvane {

// An Excel sheet holds at most 1,048,576 rows, the header row included.
inline constexpr std::size_t kMaxXlsxDataRows = 1048575;
// And at most 16,384 columns (a capacity table has one a survey).
inline constexpr std::size_t kMaxXlsxColumns = 16384;

// Sheet names Excel takes for the names wanted (UTF-8), in order: the
// characters it refuses become "_", at most 31 characters, and a name
// already used gets " (2)", " (3)" ... without regard to case.
std::vector<std::string> XlsxSheetNames(const std::vector<std::string>& wanted);

// The Excel number format for a cell's text ("0.000" for -5.000, "0" for
// 40), or empty when the text is not a plain number.
std::string XlsxNumberFormat(TextView text);

}  // namespace korvane
