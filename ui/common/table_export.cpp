// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

#include "file_bytes.h"
#include "input_files.h"
#include "settings_file.h"
#include "spreadsheet_cells.h"
#include "table_files.h"
#include "text_conversion.h"
#include "translated.h"
#include "wait_cursor.h"

namespace korvane {

// Carries tables and ready-made bytes into files the user names, and reports how that went.
// RunExport leads the way: it asks for a name, settles name and format with ChosenExport, refuses
// files the tables are read from, and runs the writing as long work. The writers return an empty
// optional on success and the reason as text on failure. Filters must keep the order of the
// formats, because ChosenExport uses the chosen filter's index to find the format.
QStringList ExportFilters(const std::vector<ExportFormat>& formats)
{
    QStringList filters;
    for (const ExportFormat format : formats)
        filters << Translated(FactsOf(format).filter);
    return filters;
}

// An extension that matches one of the formats, in upper or lower case, decides the format even
// against the chosen filter. The filter counts only when the extension is missing or unknown.
std::pair<QString, ExportFormat> ChosenExport(const SaveChoice& choice, const std::vector<ExportFormat>& formats)
{
    const QString suffix = QFileInfo(choice.fileName).suffix().toLower();
    for (const ExportFormat format : formats)
        if (suffix == QLatin1String(FactsOf(format).extension))
            return {choice.fileName, format};
    // The clamp brings an index outside the list, such as -1, to the nearest format. It needs at
    // least one format in the list.
    const ExportFormat format =
        formats.at(static_cast<std::size_t>(std::clamp(choice.filter, 0, int(formats.size()) - 1)));
    // A name with an extension of its own (later-survey.txt) is the file
    // the user chose, and was asked about replacing: it is written under
    // that name. Only a bare name is completed.
    if (!suffix.isEmpty())
        return {choice.fileName, format};
    return {choice.fileName + QLatin1Char('.') + QLatin1String(FactsOf(format).extension), format};
}

// Header texts are copied now, while cells are fetched when the writer asks for them. The cell
// function holds a shared pointer to the rows, so they live as long as the table does, whatever
// rows the grid turns to later.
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

std::optional<QString> WriteTableFile(const QString& fileName, ExportFormat format, const ExportTable& table,
                                      const std::string& sheetName, const std::string& title)
{
    return WriteWorkbookFile(fileName, format, {{sheetName, table}}, title);
}

// Only a FileError becomes a returned reason; other exceptions pass on to the caller.
std::optional<QString> WriteWorkbookFile(const QString& fileName, ExportFormat format,
                                         const std::vector<NamedTable>& sheets, const std::string& title)
{
    try {
        WriteTablesFile(std::filesystem::path(fileName.toStdU16String()), format, sheets, title);
        return std::nullopt;
    } catch (const FileError& error) {
        return QString::fromLocal8Bit(error.what());
    }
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

// Adds to the end of out, so a caller can build a whole text in one string. A cell that would read
// as a formula gets the mark in front; its own characters stay unchanged.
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

// The report's folder is offered only if new files can be made there, otherwise the documents
// folder. Without a report there is no folder to try.
QString SaveDialogFolder(const QString& reportFile)
{
    const QFileInfo report(reportFile);
    if (!reportFile.isEmpty() && FolderTakesNewFiles(std::filesystem::path(report.absolutePath().toStdU16String())))
        return report.absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::vector<std::filesystem::path> ReportAndSettingsFiles(const QString& reportFile, const AppFacts& facts)
{
    std::vector<std::filesystem::path> files = {std::filesystem::path(reportFile.toStdU16String()),
                                                SettingsPath(facts.directory)};
    if (!facts.userConfigDirectory.empty())
        files.push_back(SettingsPath(facts.userConfigDirectory));
    return files;
}

// True means that the export must stop and the user has already been told why, so the caller only
// has to return.
bool RefusedAsRead(UserDialogs& dialogs, const QString& fileName, const std::vector<std::filesystem::path>& filesRead)
{
    if (!IsOneOfFiles(std::filesystem::path(fileName.toStdU16String()), filesRead))
        return false;
    dialogs.Message(QObject::tr("The file %1 is read for these tables: it was not replaced. Choose another name.")
                        .arg(QDir::toNativeSeparators(fileName)));
    return true;
}

// The progress text must keep its %1, where RunExport puts the file's name without its folder.
ExportWords ExportWordsOfExport() { return {QObject::tr("Export"), QObject::tr("Exporting %1")}; }

void RunExport(Form& window, LongWork::Timing timing, UserDialogs& dialogs, const std::vector<ExportFormat>& kinds,
               const QString& initialFile, const ExportWriter& prepare, const ExportWords& words,
               const std::vector<std::filesystem::path>& filesRead)
{
    const auto choice = dialogs.SaveFile(ExportFilters(kinds), initialFile, words.dialogTitle);
    if (!choice)
        return;
    const auto [fileName, kind] = ChosenExport(*choice, kinds);
    // Checks the completed name, not the typed one: a bare name may become the name of a file
    // being read only once its extension is added.
    if (RefusedAsRead(dialogs, fileName, filesRead))
        return;
    // The dialog asked about the bare name typed, not the file its extension
    // completes it to.
    if (fileName != choice->fileName && QFileInfo::exists(fileName)
        && !dialogs.AskYesNo(QObject::tr("%1 already exists. Do you want to replace it?")
                                 .arg(QDir::toNativeSeparators(fileName))))
        return;
    const Form::DeletionHold hold(window);  // closing the window meanwhile ends the export
    // Held in an optional so that the wait pointer can be ended before the function does. On an
    // early return its destructor ends it.
    std::optional<WaitCursor> hourglass(std::in_place);
    std::optional<QString> failure;
    // Set inside the block and read after it, because the LongWork must be gone before a message
    // shows. A failure takes precedence: a cancelled export that also failed is reported as
    // failed.
    bool cancelledTooLate = false;
    {
        LongWork work(&window, words.progress.arg(QFileInfo(fileName).fileName()), timing);
        // The preparation runs here, before the work goes aside; only the job it returns is handed
        // to RunAside.
        const ExportJob job = prepare(fileName, kind);
        try {
            failure = work.RunAside([&] { return job([&work](double done) { work.ProgressAside(done); }); });
        } catch (const LongWork::Cancelled&) {
            // A cancel that stopped the work needs no message, since the user asked for it.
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
