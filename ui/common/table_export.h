// SPDX-License-Identifier: GPL-3.0-or-later
// What both windows need to export: the save dialog's filters, the format
// the user chose, a grid as a table to export, and writing a table file
// whole or not at all.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app_facts.h"
#include "export_table.h"
#include "form.h"
#include "grid.h"
#include "long_work.h"
#include "user_dialogs.h"

namespace korvane {

// The save dialog's filters of `formats`, in the user's language.
QStringList ExportFilters(const std::vector<ExportFormat>& formats);

// The file name and kind for the user's choice: the kind the name's
// extension names when it is one offered, else the chosen filter's kind;
// the name stays as it was chosen, but for a name without any extension,
// which gets the kind's.
std::pair<QString, ExportFormat> ChosenExport(const SaveChoice& choice, const std::vector<ExportFormat>& formats);

// The grid's header row and data rows, as it shows them now; the rows may
// be read aside.
ExportTable TableOfGrid(const Grid& grid);

// Writes `table` in a table format (CSV, TSV, Excel); nothing on success,
// else the reason.
std::optional<QString> WriteTableFile(const QString& fileName, ExportFormat kind, const ExportTable& table,
                                      const std::string& sheetName, const std::string& title);

// Writes the tables in a table format, in a workbook as its sheets, each
// under its name; nothing on success, else the reason.
std::optional<QString> WriteWorkbookFile(const QString& fileName, ExportFormat format,
                                         const std::vector<NamedTable>& sheets, const std::string& title);

// Replaces the file with `bytes`, whole or not at all: every write, the
// flush and the close are checked before the old file goes. Nothing on
// success, else the reason.
std::optional<QString> WriteExportFile(const QString& fileName, std::string_view bytes);

// A cell's text as the clipboard's plain text carries it: marked as text
// where a spreadsheet would take it for a formula.
void AppendSpreadsheetCell(std::u16string_view cell, QString& out);

// The message for a file that could not be written.
QString ExportFailedMessage(const QString& fileName, const QString& reason);

// The folder a save dialog starts in: the report's where a file can be
// saved there, else the user's documents.
QString SaveDialogFolder(const QString& reportFile);

// The files every window reads, which nothing it saves replaces: the
// report open and the settings files.
std::vector<std::filesystem::path> ReportAndSettingsFiles(const QString& reportFile, const AppFacts& facts);

// True where `fileName` is one of `filesRead`: the user is told it was not
// replaced, and nothing is to be written.
bool RefusedAsRead(UserDialogs& dialogs, const QString& fileName, const std::vector<std::filesystem::path>& filesRead);

// An export as both windows run it: the save dialog offers `kinds`, then
// `prepare` takes what the file needs from the window and gives the job
// that writes it, which runs aside as a long command of `window`, telling
// its progress. The job gives the reason when it failed, which the user is
// then told; cancelled, the file is left as it was. A file chosen that is
// one of `filesRead` is refused, told, and left as it was; a bare name
// completed to a file that is there is replaced only when the user says so.
using ExportProgress = std::function<void(double done)>;
using ExportJob = std::function<std::optional<QString>(const ExportProgress& progress)>;
using ExportWriter = std::function<ExportJob(const QString& fileName, ExportFormat kind)>;
// What the save dialog is titled and the progress says ("%1": the file's name).
struct ExportWords {
    QString dialogTitle;
    QString progress;
};
ExportWords ExportWordsOfExport();
void RunExport(Form& window, LongWork::Timing timing, UserDialogs& dialogs, const std::vector<ExportFormat>& kinds,
               const QString& initialFile, const ExportWriter& prepare, const ExportWords& words = ExportWordsOfExport(),
               const std::vector<std::filesystem::path>& filesRead = {});

}  // namespace korvane
