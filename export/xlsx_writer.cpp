// SPDX-License-Identifier: GPL-3.0-or-later
#include "xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "file_bytes.h"
#include "file_text.h"

namespace korvane {

std::string XlsxNumberFormat(TextView text)
{
    if (!ReadsAsNumber(text) || text.find_first_of(u"eE") != TextView::npos)
        return {};
    const std::size_t point = text.find(u'.');
    const std::size_t decimals = point == TextView::npos ? 0 : text.size() - point - 1;
    return decimals == 0 ? "0" : "0." + std::string(decimals, '0');
}

namespace {

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const
    {
        if (workbook)
            workbook_close(workbook);
    }
};

[[noreturn]] void Fail(lxw_error error) { throw FileError(lxw_strerror(error)); }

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

void WriteWorkbook(const std::filesystem::path& file, const ExportTable& rowsOf, const std::string& sheetName,
                   const std::string& title)
{
    ExportTable table = rowsOf;
    if (rowsOf.progress)
        table.progress = [&rowsOf](double done) { rowsOf.progress(done * kRowsShare); };
    // Rows go to the file as they are written, so a million rows need
    // little memory.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const std::string name = file.string();
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(name.c_str(), &options));
    if (!workbook)
        throw FileError("the workbook could not be started");
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.c_str());
    Check(workbook_set_properties(workbook.get(), &properties));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), sheetName.c_str());
    if (!sheet)
        throw FileError("the sheet could not be added");

    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);
    std::map<std::string, lxw_format*> numberFormats;
    const auto numberFormat = [&](const std::string& code) {
        auto& format = numberFormats[code];
        if (!format) {
            format = workbook_add_format(workbook.get());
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
    table.AllRowsWritten();
    const lxw_error closed = workbook_close(workbook.release());
    Check(closed);
}

}  // namespace

void WriteXlsxFile(const std::filesystem::path& path, const ExportTable& table, const std::string& sheetName,
                   const std::string& title)
{
    if (table.rows > kMaxXlsxDataRows)
        throw FileError("an Excel sheet holds at most " + std::to_string(kMaxXlsxDataRows) + " rows besides the header");
    ReplaceFileByName(path, [&](const std::filesystem::path& temporary) {
        WriteWorkbook(temporary, table, sheetName, title);
    });
}

}  // namespace korvane
