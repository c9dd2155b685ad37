// SPDX-License-Identifier: GPL-3.0-or-later
// A table to be written to a file people take away: a header row and rows
// of text cells, read by row and column, as the windows' grids and
// korvane-extract hold them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

#include "export_formats.h"

namespace korvane {

struct ExportTable {
    std::vector<Text> header;
    std::size_t rows = 0;
    // Row 0 is the first data row. The text stays valid while the table's
    // source is unchanged, so a million rows are written without a copy.
    std::function<TextView(std::size_t row, std::size_t col)> cell;
    // Told the share of the rows written now and then, when set; it may
    // throw to stop the writing.
    std::function<void(double done)> progress = {};
    static constexpr std::size_t kRowsBetweenProgress = 1 << 15;
    void RowsWritten(std::size_t r) const
    {
        if (progress && r % kRowsBetweenProgress == 0)
            progress(static_cast<double>(r) / static_cast<double>(rows));
    }
    // Told once every row is written, before the file is finished, so a
    // cancel heard then still leaves the old file.
    void AllRowsWritten() const
    {
        if (progress)
            progress(1.0);
    }
};

// A table with the name of the sheet it takes in a workbook.
struct NamedTable {
    std::string name;
    ExportTable table;
};

// The whole table as CSV or TSV text, header first.
std::string DelimitedText(const ExportTable& table, ExportFormat format);
// The same handed to `sink` in large pieces; false when any piece failed.
bool WriteDelimited(const ExportTable& table, ExportFormat format, const std::function<bool(std::string_view)>& sink);

}  // namespace korvane
