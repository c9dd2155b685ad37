// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_files.h"

#include <stdexcept>

#ifdef KORVANE_XLSX
#include "xlsx_writer.h"
#endif

namespace korvane {

// Sends tables to the writer that fits their format, either into a file or piece by piece into a
// caller's sink. Delimited text goes through the same WriteDelimited on both paths; only the file
// path can also make a workbook. A wrong call, such as no tables or a picture format, throws
// logic_error, while a build without the Excel writer throws FileError.
void WriteTablesFile(const std::filesystem::path& file, ExportFormat format, const std::vector<NamedTable>& tables,
                     const std::string& title)
{
    if (tables.empty())
        throw std::logic_error("a table file without a table");
    switch (format) {
    case ExportFormat::Csv:
    case ExportFormat::Tsv:
        // Written as it is made: a million rows need no second copy in memory.
        ReplaceFileContents(file, [&](const ByteSink& sink) { return WriteDelimited(tables.front().table, format, sink); });
        return;
    case ExportFormat::Xlsx:
#ifdef KORVANE_XLSX
        WriteXlsxFile(file, tables, title);
        return;
#else
        (void)title;
        throw FileError("this build cannot write Excel workbooks");
#endif
    case ExportFormat::Png:
    case ExportFormat::Svg:
    case ExportFormat::Pdf:
        break;
    }
    throw std::logic_error("a table written as a format that holds none");
}

// The format is checked before the sink gets a byte, so a refused format leaves the output
// untouched.
bool WriteTableBytes(const ExportTable& table, ExportFormat format, const ByteSink& sink)
{
    if (!FactsOf(format).delimited)
        throw std::logic_error("a table handed on as bytes in a format that is no text");
    return WriteDelimited(table, format, sink);
}

}  // namespace korvane
