// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_volumes.h"

#include <cmath>

namespace korvane {

VolumeRows ConvertedVolumeRows(const VolumeRows& rows, const SurveyConversion& conversion)
{
    VolumeRows converted;
    converted.Reserve(rows.Count());
    Text depth, volume, givenDepth, givenVolume;
    for (std::size_t r = 0; r < rows.Count(); ++r) {
        const TextView given = rows.Volume(r).View(givenVolume);
        const double shown = conversion.Volume(ParseLeadingNumber(given));
        // Unscaled volumes, and the table's first row (the running total's
        // start, nothing yet cut), are written as the volume table wrote them.
        if (conversion.volumeFactor == 1 || (r == 0 && shown == 0))
            volume.assign(given);
        else
            FormatOneDecimalTo(shown, volume);
        std::optional<double> at;
        try {
            at = LeadingNumber(rows.Depth(r).View(givenDepth));
        } catch (const ConversionError&) {
        }
        if (at && std::isfinite(*at)) {
            const double level = conversion.Level(*at);
            FormatFixedTo(level, rows.DepthDecimals(), depth);
            converted.AddLevel(depth, level, volume, shown);
        } else {
            converted.Add(rows.Depth(r).View(givenDepth), volume, shown);
        }
    }
    if (const std::optional<CurvePoint>& end = rows.CurveEnd())
        converted.AddCurveEnd({conversion.Level(end->depth), conversion.Volume(end->volume)});
    converted.SetLevels(conversion.levels);
    return converted;
}

bool CutVolumesLookLikeDecimalCommas(const DepthRecords& records)
{
    DecimalCommaTally tally;
    Text widened;
    const std::size_t n = records.Exists() ? records.UpperBound() : 0;
    for (std::size_t i = 1; i <= n && !tally.Decided(); ++i)
        tally.Add(records[i].CutVolume.View(widened));
    return tally.Looks();
}

}  // namespace korvane
