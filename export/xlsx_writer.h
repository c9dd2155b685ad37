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
#include "spreadsheet_rules.h"

namespace korvane {

// Writes the workbook to a temporary file beside `path` and only then
// renames it over `path`: on any failure `path` is left as it was. Throws
// FileError with the reason.
void WriteXlsxFile(const std::filesystem::path& path, const ExportTable& table, const std::string& sheetName,
                   const std::string& title);

// A workbook of several sheets, each a table under its name; written as
// the one-sheet workbook is. The tables' progress is told across all rows.
using XlsxSheet = NamedTable;
void WriteXlsxFile(const std::filesystem::path& path, const std::vector<XlsxSheet>& sheets, const std::string& title);

}  // namespace korvane
