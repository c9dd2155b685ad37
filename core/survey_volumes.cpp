// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_volumes.h"

#include <cmath>

namespace korvane {

namespace {

// The "#.0" pattern with more zeros where the unit takes more decimals:
// no leading zero (.00015), as the volume table writes its volumes.
void WriteVolumeTableNumber(double value, int decimals, Text& out)
{
    if (decimals == 1) {
        FormatOneDecimalTo(value, out);
        return;
    }
    FormatQuantityTo(value, decimals, out);
    const std::size_t zero = out[0] == u'-' ? 1 : 0;
    if (out.size() > zero + 1 && out[zero] == u'0' && out[zero + 1] == u'.')
        out.erase(zero, 1);
}

}  // namespace

VolumeRows ConvertedVolumeRows(const VolumeRows& rows, const SurveyConversion& conversion)
{
    VolumeRows converted;
    converted.SetDecimals(conversion.volumeDecimals, conversion.areaDecimals);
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
            WriteVolumeTableNumber(shown, conversion.volumeDecimals, volume);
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

bool NumbersLookLikeDecimalCommas(const DepthRecords& records)
{
    DecimalCommaTally tally;
    Text widened[4];
    const std::size_t n = records.Exists() ? records.UpperBound() : 0;
    for (std::size_t i = 1; i <= n && !tally.Decided(); ++i) {
        const DepthRecord record = records[i];
        tally.Add(record.InitialDepth.View(widened[0]), record.EndDepth.View(widened[1]),
                  record.CutVolume.View(widened[2]), record.FillVolume.View(widened[3]));
    }
    return tally.Looks();
}

}  // namespace korvane
