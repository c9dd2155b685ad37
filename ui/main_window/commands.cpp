// SPDX-License-Identifier: GPL-3.0-or-later
// Fill Grid, Calculate, exporting the records, saving the column ends, and
// closing the window.
#include "form_korvane.h"

#include <QDir>
#include <QFileInfo>

#include "form_calculate.h"
#include "file_detail.h"
#include "handler_trap.h"
#include "messages.h"
#include "translated.h"
#include "settings_file.h"
#include "table_export.h"
#include "text_conversion.h"

namespace korvane {

void Form_Korvane::ComFillGrid_Click()
{
    if (ExtractRecords(depthRecords_, TextEdit->Text(), ColumnEnd(1), ColumnEnd(2))
        == ExtractResult::ColumnsOutOfOrder) {
        dialogs_.Message(Translated(kColumnsOutOfOrderMessage));
        return;
    }
    MSFlexGrid1->SetRows(1);
    Text row;
    for (std::size_t i = 1; i <= depthRecords_.UpperBound(); ++i) {
        RecordRowText(depthRecords_[i], row);
        MSFlexGrid1->AddItem(row);
    }
}

void Form_Korvane::Com_Calculate_Click()
{
    // A window closed is gone, even while the event loop has yet to delete it.
    if (!calculation_ || calculation_->Closed())
        calculation_ = new Form_Calculate(forms_, depthRecords_, dialogs_, facts_, [this] { return reportFile_; });
    calculation_->Show();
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
    const QString folder = reportFile_.isEmpty() ? QString() : report.absolutePath();
    RunExport(dialogs_, {ExportKind::Csv, ExportKind::Tsv, ExportKind::Xlsx},
              QDir(folder).filePath(QStringLiteral("records.csv")), [&](const QString& fileName, ExportKind kind) {
                  return WriteTableFile(fileName, kind, TableOfGrid(*MSFlexGrid1), "Records",
                                        report.fileName().toStdString());
              });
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
