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
// as the volume table writes it ("#.0"), with the decimals the conversion
// keeps the report's resolution with ("#.00000" in acre-ft). The curve
// takes the numbers before they are written, its end and which way its
// levels rise with them. A depth that is no number stays as it stands, out
// of the curve.
VolumeRows ConvertedVolumeRows(const VolumeRows& rows, const SurveyConversion& conversion);

// LooksLikeDecimalCommas of the records' depths and volumes.
bool NumbersLookLikeDecimalCommas(const DepthRecords& records);

// What is told of such a report; each front end goes on to name its own way
// to read it with the comma.
inline constexpr char16_t kDecimalCommaWarning[] =
    u"The depths and volumes look written with decimal commas (-4,750, 16,0, 1.000,0) but are read with the "
    u"full stop: -4,750 as -4, 1.000,0 as 1.0.";

}  // namespace korvane
