// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_calculate.h"

#include "fixed_pitch_font.h"
#include "handler_trap.h"
#include "messages.h"
#include "text_conversion.h"
#include "twips.h"
#include "volume_table.h"

namespace korvane {

Form_Calculate::Form_Calculate(FormCollection& forms, const DepthRecords& depthRecords, UserDialogs& dialogs,
                               AppFacts facts)
    : Form(forms, 4770, 8160), depthRecords_(depthRecords), dialogs_(dialogs), facts_(std::move(facts))
{
    SetCaption(u"Calculate");
    MSFlexGrid1 = new Grid(this);
    PlaceInTwips(*MSFlexGrid1, 0, 0, 4755, 8115);
    MSFlexGrid1->setFont(FixedPitchFont(9));
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(tr("Volumes"));
    RememberPlacement(QStringLiteral("Form_Calculate"));
}

void Form_Calculate::SetupGrid()
{
    MSFlexGrid1->SetFixedCols(0);
    MSFlexGrid1->SetCols(2);
    MSFlexGrid1->SetRows(2);
    MSFlexGrid1->SetFixedRows(1);
    MSFlexGrid1->SetTextMatrix(0, 0, u"Depth");
    MSFlexGrid1->SetTextMatrix(0, 1, u"Volume");
    const int width = RoundHalfEven32((static_cast<float>(MSFlexGrid1->Width()) - 480) / 2);
    MSFlexGrid1->SetColWidth(0, width);
    MSFlexGrid1->SetColWidth(1, width);
}

void Form_Calculate::Form_Load()
{
    RunTrapped(dialogs_, ToQString(kNoValidDataMessage), [this] {
        SetCaption(u"Calculation of: " + facts_.title + u" v:" + IntToText(facts_.major) + u"."
                   + IntToText(facts_.minor) + u"." + IntToText(facts_.revision));
        SetupGrid();
    });
}

void Form_Calculate::Form_Activate()
{
    // One trap for the whole rebuild: no valid data and any other failure
    // end in the same message, and the window closes.
    bool built = false;
    RunTrapped(dialogs_, ToQString(kNoValidDataMessage), [&] {
        built = RebuildVolumeRows();
        if (!built)
            dialogs_.Message(ToQString(kNoValidDataMessage));
    });
    if (!built)
        Unload();
}

bool Form_Calculate::RebuildVolumeRows()
{
    MSFlexGrid1->Clear();
    SetupGrid();
    std::size_t emitted = 0;
    const auto emitRow = [&](TextView depth, TextView volume) {
        if (++emitted == 1) {
            MSFlexGrid1->SetTextMatrix(1, 0, depth);
            MSFlexGrid1->SetTextMatrix(1, 1, volume);
        } else {
            Text row;
            row.reserve(depth.size() + 1 + volume.size());
            MSFlexGrid1->AddItem(row.append(depth).append(1, u'\t').append(volume));
        }
    };
    const auto readVolume = [&](std::size_t r) { return MSFlexGrid1->TextMatrix(static_cast<int>(r), 1); };
    return BuildVolumeRows(depthRecords_, emitRow, readVolume) == VolumeResult::Success;
}

}  // namespace korvane
