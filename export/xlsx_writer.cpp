// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <cctype>

#include "file_bytes.h"
#include "file_text.h"
#include "system_files.h"

#include "this_program.h"

namespace korvane {

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

// A failure to write the package is told by the system's reason ("No
// space left on device"), which libxlsxwriter leaves in errno; its own
// words ("Zip generic error ZIP_ERRNO") for all else.
[[noreturn]] void Fail(lxw_error error, int systemError = 0)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (systemError != 0)
            throw FileError(std::generic_category().message(systemError), systemError);
        break;
    default:
        break;
    }
    throw FileError(lxw_strerror(error));
}

void Check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        Fail(error);
}

// Column widths in characters: the longest text of the column, a little
// room besides, and no wider than a screen.
std::vector<double> ColumnWidths(const ExportTable& table)
{
    std::vector<std::size_t> longest(table.header.size(), 0);
    for (std::size_t c = 0; c < longest.size(); ++c)
        longest[c] = table.header[c].size();
    for (std::size_t r = 0; r < table.rows; ++r)
        for (std::size_t c = 0; c < longest.size(); ++c)
            longest[c] = std::max(longest[c], table.cell(r, c).size());
    std::vector<double> widths;
    for (const std::size_t chars : longest)
        widths.push_back(static_cast<double>(std::min<std::size_t>(chars + 2, 80)));
    return widths;
}

// Writing the rows takes about half the time; packing the workbook, the rest.
constexpr double kRowsShare = 0.5;

// One sheet's columns and rows; its rows fill `share` of the progress bar
// from `before` on.
void WriteSheet(lxw_workbook* workbook, lxw_format* bold, const XlsxSheet& sheetOf, double before, double share)
{
    ExportTable table = sheetOf.table;
    if (sheetOf.table.progress)
        table.progress = [&](double done) { sheetOf.table.progress(before + done * share); };
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetOf.name.c_str());
    if (!sheet)
        throw FileError("the sheet could not be added");

    std::map<std::string, lxw_format*> numberFormats;
    const auto numberFormat = [&](const std::string& code) {
        auto& format = numberFormats[code];
        if (!format) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, code.c_str());
        }
        return format;
    };

    const std::vector<double> widths = ColumnWidths(table);
    for (std::size_t c = 0; c < widths.size(); ++c)
        Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr));
    for (std::size_t c = 0; c < table.header.size(); ++c)
        Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), EncodeFileText(table.header[c]).c_str(), bold));
    for (std::size_t r = 0; r < table.rows; ++r) {
        table.RowsWritten(r);
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (std::size_t c = 0; c < table.header.size(); ++c) {
            const TextView text = table.cell(r, c);
            const auto col = static_cast<lxw_col_t>(c);
            if (text.empty())
                continue;
            const std::string utf8 = EncodeFileText(text);
            if (const std::string code = XlsxNumberFormat(text); !code.empty())
                Check(worksheet_write_number(sheet, row, col, std::strtod(utf8.c_str(), nullptr), numberFormat(code)));
            else
                Check(worksheet_write_string(sheet, row, col, utf8.c_str(), nullptr));
        }
    }
}

void WriteWorkbook(const std::filesystem::path& file, const std::vector<XlsxSheet>& sheets, const std::string& title)
{
    // Rows go to the file as they are written, so a million rows need
    // little memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // libxlsxwriter opens the file by a narrow name.
    const std::optional<std::string> name = NarrowFileName(file);
    if (!name)
        throw FileError("the workbook cannot be written under a name outside the system's code page");
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(name->c_str(), &options));
    if (!workbook)
        throw FileError("the workbook could not be started");
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.c_str());
    Check(workbook_set_properties(workbook.get(), &properties));
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    // Each sheet's rows take their share of the half the rows fill.
    std::size_t allRows = 0;
    for (const XlsxSheet& sheet : sheets)
        allRows += sheet.table.rows;
    double before = 0;
    for (const XlsxSheet& sheet : sheets) {
        const double share = kRowsShare * static_cast<double>(sheet.table.rows) / static_cast<double>(std::max<std::size_t>(allRows, 1));
        WriteSheet(workbook.get(), bold, sheet, before, share);
        before += share;
    }
    // Every row is in: a cancel heard now still leaves the old file. The
    // packing that follows fills the rest of the bar.
    for (const XlsxSheet& sheet : sheets)
        if (sheet.table.progress)
            sheet.table.progress(kRowsShare);
    errno = 0;
    const lxw_error closed = workbook_close(workbook.release());
    const int reason = errno;
    if (closed != LXW_NO_ERROR)
        Fail(closed, reason);
}

}  // namespace

void WriteXlsxFile(const std::filesystem::path& path, const ExportTable& table, const std::string& sheetName,
                   const std::string& title)
{
    WriteXlsxFile(path, {{sheetName, table}}, title);
}

void WriteXlsxFile(const std::filesystem::path& path, const std::vector<XlsxSheet>& sheets, const std::string& title)
{
    for (const XlsxSheet& sheet : sheets) {
        if (sheet.table.rows > kMaxXlsxDataRows)
            throw FileError("an Excel sheet holds at most " + std::to_string(kMaxXlsxDataRows) +
                            " rows besides the header");
        if (sheet.table.header.size() > kMaxXlsxColumns)
            throw FileError("an Excel sheet holds at most " + std::to_string(kMaxXlsxColumns) + " columns; the table "
                            + sheet.name + " has " + std::to_string(sheet.table.header.size()));
    }
    ReplaceFileByName(path, [&](const std::filesystem::path& temporary) {
        // libxlsxwriter prints its errors itself; they are told once, in
        // Korvane's words with the system's reason.
        const SilencedStandardError quiet;
        WriteWorkbook(temporary, sheets, title);
    });
}

}  // namespace korvane
