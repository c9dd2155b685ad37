// SPDX-License-Identifier: GPL-3.0-or-later
// Fill Grid, Calculate, exporting the records, saving the column ends, and
// closing the window.
#include "form_korvane.h"
#include "long_command.h"

#include <QDir>
#include <QFileInfo>

#include "form_basin.h"
#include "form_calculate.h"
#include "file_detail.h"
#include "handler_trap.h"
#include "long_work.h"
#include "messages.h"
#include "translated.h"
#include "settings_file.h"
#include "report_tables.h"
#include "table_export.h"
#include "text_conversion.h"

namespace korvane {

namespace {

// The record grid shows the records as the table keeps them, in the
// columns "Initial Depth", "End Depth", "Cut Volume", "Fill Volume".
class RecordGridRows : public GridRows {
public:
    explicit RecordGridRows(const DepthRecords& records) : records_(records) {}
    std::size_t Count() const override { return records_.UpperBound(); }
    std::u16string_view Cell(std::size_t row, int col) const override
    {
        const auto column = static_cast<std::size_t>(col);
        return ColumnView(records_.GridField(row + 1, column), column);
    }
    std::u16string_view LongestCell(int col) const override
    {
        const std::size_t slot = records_.LongestGridField(static_cast<std::size_t>(col));
        return slot == 0 ? std::u16string_view() : Cell(slot - 1, col);
    }

private:
    const DepthRecords& records_;
};

}  // namespace

void Form_Korvane::ComFillGrid_Click()
{
    // The records are cut from the report box's lines as they are taken,
    // so its text is never held whole beside them, and take the table's
    // place in one step, with the grid; a Fill Grid cancelled leaves both
    // as they were.
    std::optional<RecordCutter> cutter = RecordCutter::At(ColumnEnd(1), ColumnEnd(2));
    if (!cutter) {
        dialogs_.Message(Translated(kColumnsOutOfOrderMessage));
        return;
    }
    std::optional<DepthRecords> cut = RunLongCommand(
        *this, tr("Filling the grid"), longWorkTiming_,
        [&](LongWork& work) {
            TextEdit->Lines(
                [&](std::u16string_view line, bool last) {
                    if (last)
                        cutter->Rest(line);
                    else
                        cutter->Line(line);
                },
                [&work](double done) { work.Progress(done); });
            return std::move(*cutter).Finish();
        },
        [](DepthRecords records, const AsideProgress&) { return records; });
    if (!cut)
        return;
    DepthRecords& records = *cut;
    depthRecords_ = std::move(records);
    recordEnds_ = {ColumnEnd(1), ColumnEnd(2)};
    if (calculation_)
        calculation_->DepthRecordsReplaced();
    MSFlexGrid1->SetRows(1);
    MSFlexGrid1->ShowRows(std::make_shared<RecordGridRows>(depthRecords_));
}

void Form_Korvane::Com_Calculate_Click()
{
    // A window closed is gone, even while the event loop has yet to delete it.
    if (!calculation_ || calculation_->Closed())
        calculation_ = new Form_Calculate(forms_, depthRecords_, dialogs_, facts_, [this] { return reportFile_; },
                                          [this] { return recordEnds_; }, [this] { ShowBasin(); });
    calculation_->SetLongWorkTiming(longWorkTiming_);
    calculation_->Show();
}

void Form_Korvane::ShowBasin(const QString& basinFile)
{
    if (!basin_ || basin_->Closed())
        basin_ = new Form_Basin(forms_, dialogs_, facts_, [this] { return reportFile_; }, [this] { return recordEnds_; });
    basin_->SetLongWorkTiming(longWorkTiming_);
    basin_->Show();
    if (!basinFile.isEmpty())
        basin_->OpenBasinFile(basinFile);
}

void Form_Korvane::ComSaveSettings_Click()
{
    const auto failure =
        TrySaveColumnSettings(SettingsPlaces{facts_.directory, facts_.userConfigDirectory}, ColumnEnd(1), ColumnEnd(2));
    if (failure)
        dialogs_.Message(Translated(kSettingsSaveErrorMessage), FileDetail(failure->file, failure->reason));
}

void Form_Korvane::ComExport_Click()
{
    const QFileInfo report(reportFile_);
    // With the calculation or the basin window open, every file they read is kept too.
    std::vector<std::filesystem::path> filesRead = calculation_ && !calculation_->Closed()
                                                       ? calculation_->FilesRead()
                                                       : ReportAndSettingsFiles(reportFile_, facts_);
    if (basin_ && !basin_->Closed())
        for (const std::filesystem::path& file : basin_->FilesRead())
            filesRead.push_back(file);
    RunExport(*this, longWorkTiming_, dialogs_, SaveDialogFormats(false),
              QDir(SaveDialogFolder(reportFile_)).filePath(QStringLiteral("records.csv")),
              [&](const QString& fileName, ExportFormat kind) {
                  return [fileName, kind, table = TableOfGrid(*MSFlexGrid1),
                          title = report.fileName().toStdString()](const ExportProgress& progress) mutable {
                      table.progress = progress;
                      return WriteTableFile(fileName, kind, table, SheetName(TableKind::Records), title);
                  };
              },
              ExportWordsOfExport(), filesRead);
}

void Form_Korvane::Form_Unload()
{
    // The close is never cancelled: a failed save still closes every window.
    RunTrapped(dialogs_, Translated(kSettingsSaveErrorMessage), [this] {
        if (settingsChanged_ && dialogs_.AskYesNo(Translated(kSaveQuestion)))
            ComSaveSettings_Click();
    });
    for (int index = forms_.Count() - 1; index >= 1; --index)
        forms_.At(index)->Unload();
}

}  // namespace korvane
