// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "file_bytes.h"
#include "spreadsheet_cells.h"
#include "text_conversion.h"
#include "wait_cursor.h"
#ifdef KORVANE_XLSX
#include "xlsx_writer.h"
#endif

namespace korvane {

namespace {

struct KindFacts {
    ExportKind kind;
    const char* filter;
    const char* extension;
};

// The filters are shown in the save dialog, in the user's language.
const KindFacts kKinds[] = {
    {ExportKind::Csv, QT_TRANSLATE_NOOP("korvane::Export", "CSV (*.csv)"), "csv"},
    {ExportKind::Tsv, QT_TRANSLATE_NOOP("korvane::Export", "TSV (*.tsv)"), "tsv"},
    {ExportKind::Xlsx, QT_TRANSLATE_NOOP("korvane::Export", "Excel (*.xlsx)"), "xlsx"},
    {ExportKind::Png, QT_TRANSLATE_NOOP("korvane::Export", "PNG image (*.png)"), "png"},
    {ExportKind::Svg, QT_TRANSLATE_NOOP("korvane::Export", "SVG image (*.svg)"), "svg"},
    {ExportKind::Pdf, QT_TRANSLATE_NOOP("korvane::Export", "PDF (*.pdf)"), "pdf"},
};

const KindFacts& FactsOf(ExportKind kind)
{
    return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindFacts& f) { return f.kind == kind; });
}

}  // namespace

QStringList ExportFilters(const std::vector<ExportKind>& kinds)
{
    QStringList filters;
    for (const ExportKind kind : kinds)
        filters << QCoreApplication::translate("korvane::Export", FactsOf(kind).filter);
    return filters;
}

std::pair<QString, ExportKind> ChosenExport(const SaveChoice& choice, const std::vector<ExportKind>& kinds)
{
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    for (const ExportKind kind : kinds)
        if (suffix == QLatin1String(FactsOf(kind).extension))
            return {choice.fileName, kind};
    const ExportKind kind = kinds.at(static_cast<std::size_t>(std::clamp(choice.filter, 0, int(kinds.size()) - 1)));
    return {choice.fileName + QLatin1Char('.') + QLatin1String(FactsOf(kind).extension), kind};
}

ExportTable TableOfGrid(const Grid& grid)
{
    ExportTable table;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        table.header.push_back(grid.TextMatrix(0, c));
    table.rows = static_cast<std::size_t>(grid.Rows() - 1);
    table.cell = [&grid](std::size_t r, std::size_t c) {
        return grid.CellText(static_cast<int>(r + 1), static_cast<int>(c));
    };
    return table;
}

std::optional<QString> WriteTableFile(const QString& fileName, ExportKind kind, const ExportTable& table,
                                      const std::string& sheetName, const std::string& title)
{
    if (kind == ExportKind::Xlsx) {
#ifdef KORVANE_XLSX
        try {
            WriteXlsxFile(std::filesystem::path(fileName.toStdU16String()), table, sheetName, title);
            return std::nullopt;
        } catch (const FileError& error) {
            return QString::fromLocal8Bit(error.what());
        }
#else
        (void)sheetName;
        (void)title;
        return QObject::tr("this build cannot write Excel workbooks");
#endif
    }
    return WriteExportFile(fileName,
                           DelimitedText(table, kind == ExportKind::Csv ? ExportFormat::Csv : ExportFormat::Tsv));
}

std::optional<QString> WriteExportFile(const QString& fileName, std::string_view bytes)
{
    try {
        ReplaceFileContents(std::filesystem::path(fileName.toStdU16String()), bytes);
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

QString SpreadsheetCellText(const QString& cell)
{
    const std::u16string_view text(reinterpret_cast<const char16_t*>(cell.utf16()), static_cast<std::size_t>(cell.size()));
    return ReadsAsFormula(text) ? QLatin1Char(kTextMark) + cell : cell;
}

QString ExportFailedMessage(const QString& fileName, const QString& reason)
{
    return QObject::tr("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

void RunExport(UserDialogs& dialogs, const std::vector<ExportKind>& kinds, const QString& initialFile,
               const ExportWriter& write)
{
    const auto choice = dialogs.SaveFile(ExportFilters(kinds), initialFile, QObject::tr("Export"));
    if (!choice)
        return;
    const auto [fileName, kind] = ChosenExport(*choice, kinds);
    std::optional<WaitCursor> hourglass(std::in_place);
    const std::optional<QString> failure = write(fileName, kind);
    hourglass.reset();  // the pointer is back before the message shows
    if (failure)
        dialogs.Message(ExportFailedMessage(fileName, *failure));
}

}  // namespace korvane
