// SPDX-License-Identifier: GPL-3.0-or-later
// A table as an Excel workbook of one sheet, written with libxlsxwriter.
// A cell whose whole text reads as a number is written as that number,
// with a number format that shows as many decimals as the text has; every
// other cell is text. The header row is bold and the columns are as wide
// as their longest text.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "export_table.h"

namespace korvane {

// An Excel sheet holds at most 1,048,576 rows, the header row included.
inline constexpr std::size_t kMaxXlsxDataRows = 1048575;

// Writes the workbook to a temporary file beside `path` and only then
// renames it over `path`: on any failure `path` is left as it was. Throws
// FileError with the reason.
void WriteXlsxFile(const std::filesystem::path& path, const ExportTable& table, const std::string& sheetName,
                   const std::string& title);

// A workbook of several sheets, each a table under its name; written as
// the one-sheet workbook is. The tables' progress is told across all rows.
struct XlsxSheet {
    std::string name;
    ExportTable table;
};
void WriteXlsxFile(const std::filesystem::path& path, const std::vector<XlsxSheet>& sheets, const std::string& title);

// Sheet names Excel takes for the names wanted (UTF-8), in order: the
// characters it refuses become "_", at most 31 characters, and a name
// already used gets " (2)", " (3)" ... without regard to case.
std::vector<std::string> XlsxSheetNames(const std::vector<std::string>& wanted);

// The Excel number format for a cell's text ("0.000" for -5.000, "0" for
// 40), or empty when the text is not a plain number.
std::string XlsxNumberFormat(TextView text);

}  // namespace korvane
