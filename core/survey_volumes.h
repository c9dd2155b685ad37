// SPDX-License-Identifier: GPL-3.0-or-later
// A survey's volume rows in the tables' units and on its datum, and the
// warning where a report read with the full stop looks written with
// decimal commas.
#pragma once

#include "depth_records.h"
#include "survey_facts.h"
#include "volume_table.h"

namespace korvane {

// Each depth becomes its level, written with as many decimals as the
// table's depths show; each volume is the shown volume scaled and written
// with one decimal as the volume table writes it ("#.0"). The curve takes
// the numbers before they are written, its end and which way its levels
// rise with them. A depth that is no number stays as it stands, out of the
// curve.
VolumeRows ConvertedVolumeRows(const VolumeRows& rows, const SurveyConversion& conversion);

// LooksLikeDecimalCommas of the records' cut volumes.
bool CutVolumesLookLikeDecimalCommas(const DepthRecords& records);

inline constexpr char16_t kDecimalCommaWarning[] =
    u"The cut volumes look like decimal commas (16,0): they are read as whole numbers. Choose the comma "
    u"convention to read them as decimals.";

}  // namespace korvane
