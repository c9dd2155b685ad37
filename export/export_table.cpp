// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_table.h"

#include <algorithm>

#include "delimited_writer.h"

namespace korvane {

std::optional<ExportFormat> ExportFormatOf(std::u16string_view fileName)
{
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return std::nullopt;
    Text extension(fileName.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
    if (extension == u"csv")
        return ExportFormat::Csv;
    if (extension == u"tsv")
        return ExportFormat::Tsv;
    if (extension == u"xlsx")
        return ExportFormat::Xlsx;
    return std::nullopt;
}

std::string DelimitedText(const ExportTable& table, ExportFormat format)
{
    std::string text;
    WriteDelimited(table, format, [&](std::string_view bytes) {
        text.append(bytes);
        return true;
    });
    return text;
}

bool WriteDelimited(const ExportTable& table, ExportFormat format, const std::function<bool(std::string_view)>& sink)
{
    DelimitedWriter writer(format == ExportFormat::Csv ? Delimiter::Comma : Delimiter::Tab, sink);
    writer.Row(table.header);
    std::vector<TextView> row(table.header.size());
    for (std::size_t r = 0; r < table.rows; ++r) {
        table.RowsWritten(r);
        for (std::size_t c = 0; c < row.size(); ++c)
            row[c] = table.cell(r, c);
        writer.Row(row);
    }
    table.AllRowsWritten();
    return writer.Finish();
}

}  // namespace korvane
