// SPDX-License-Identifier: GPL-3.0-or-later
// Fill Grid, Calculate, saving the column ends, and closing the window.
#include "form_korvane.h"

#include "form_calculate.h"
#include "handler_trap.h"
#include "messages.h"
#include "settings_file.h"
#include "text_conversion.h"

namespace korvane {

void Form_Korvane::ComFillGrid_Click()
{
    if (ExtractRecords(depthRecords_, TextEdit->Text(), ColumnEnd(1), ColumnEnd(2))
        == ExtractResult::ColumnsOutOfOrder) {
        dialogs_.Message(ToQString(kColumnsOutOfOrderMessage));
        return;
    }
    MSFlexGrid1->SetRows(1);
    for (std::size_t i = 1; i <= depthRecords_.UpperBound(); ++i)
        MSFlexGrid1->AddItem(RecordRowText(depthRecords_[i]));
}

void Form_Korvane::Com_Calculate_Click()
{
    if (!calculation_)
        calculation_ = new Form_Calculate(forms_, depthRecords_, dialogs_, facts_);
    calculation_->Show();
}

void Form_Korvane::ComSaveSettings_Click()
{
    if (!SaveColumnSettings(SettingsPlaces{facts_.directory, facts_.userConfigDirectory}, ColumnEnd(1), ColumnEnd(2)))
        dialogs_.Message(ToQString(kSettingsSaveErrorMessage));
}

void Form_Korvane::Form_Unload()
{
    // The close is never cancelled: a failed save still closes every window.
    RunTrapped(dialogs_, ToQString(kSettingsSaveErrorMessage), [this] {
        if (settingsChanged_ && dialogs_.AskYesNo(ToQString(kSaveQuestion)))
            ComSaveSettings_Click();
    });
    for (int index = forms_.Count() - 1; index >= 1; --index)
        forms_.At(index)->Unload();
}

}  // namespace korvane
