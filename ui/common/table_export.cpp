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
    std::shared_ptr<const GridRows> rows = grid.RowsNow();
    table.rows = rows->Count();
    table.cell = [rows](std::size_t r, std::size_t c) { return rows->Cell(r, static_cast<int>(c)); };
    return table;
}

std::optional<QString> WriteTableFile(const QString& fileName, ExportKind kind, const ExportTable& table,
                                      const std::string& sheetName, const std::string& title)
{
    if (kind == ExportKind::Xlsx)
        return WriteWorkbookFile(fileName, {{sheetName, table}}, title);
    // Written as it is made: a million rows need no second copy in memory.
    const ExportFormat format = kind == ExportKind::Csv ? ExportFormat::Csv : ExportFormat::Tsv;
    try {
        ReplaceFileContents(std::filesystem::path(fileName.toStdU16String()),
                            [&](const ByteSink& sink) { return WriteDelimited(table, format, sink); });
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

std::optional<QString> WriteWorkbookFile(const QString& fileName,
                                         const std::vector<std::pair<std::string, ExportTable>>& sheets,
                                         const std::string& title)
{
#ifdef KORVANE_XLSX
    std::vector<XlsxSheet> book;
    for (const auto& [name, table] : sheets)
        book.push_back({name, table});
    try {
        WriteXlsxFile(std::filesystem::path(fileName.toStdU16String()), book, title);
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
#else
    (void)fileName;
    (void)sheets;
    (void)title;
    return QObject::tr("this build cannot write Excel workbooks");
#endif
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

void AppendSpreadsheetCell(std::u16string_view cell, QString& out)
{
    if (ReadsAsFormula(cell))
        out += QLatin1Char(kTextMark);
    out.append(QStringView(cell.data(), static_cast<qsizetype>(cell.size())));
}

QString ExportFailedMessage(const QString& fileName, const QString& reason)
{
    return QObject::tr("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(fileName), reason);
}

ExportWords ExportWordsOfExport() { return {QObject::tr("Export"), QObject::tr("Exporting %1")}; }

void RunExport(Form& window, LongWork::Timing timing, UserDialogs& dialogs, const std::vector<ExportKind>& kinds,
               const QString& initialFile, const ExportWriter& prepare, const ExportWords& words)
{
    const auto choice = dialogs.SaveFile(ExportFilters(kinds), initialFile, words.dialogTitle);
    if (!choice)
        return;
    const auto [fileName, kind] = ChosenExport(*choice, kinds);
    const Form::DeletionHold hold(window);  // closing the window meanwhile ends the export
    std::optional<WaitCursor> hourglass(std::in_place);
    std::optional<QString> failure;
    bool cancelledTooLate = false;
    {
        LongWork work(&window, words.progress.arg(QFileInfo(fileName).fileName()), timing);
        const ExportJob job = prepare(fileName, kind);
        try {
            failure = work.RunAside([&] { return job([&work](double done) { work.ProgressAside(done); }); });
        } catch (const LongWork::Cancelled&) {
            return;
        }
        // A Cancel heard only once the file was whole: it has been replaced.
        cancelledTooLate = work.WasCancelled() && !failure;
    }
    hourglass.reset();  // the pointer is back before the message shows
    if (failure)
        dialogs.Message(ExportFailedMessage(fileName, *failure));
    else if (cancelledTooLate)
        dialogs.Message(QObject::tr("The export to %1 was already finished when it was cancelled.")
                            .arg(QDir::toNativeSeparators(fileName)));
}

}  // namespace korvane
