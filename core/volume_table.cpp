// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_table.h"

namespace korvane {

VolumeResult BuildVolumeRows(const DepthRecords& table, const EmitVolumeRow& emitRow,
                             const ReadVolumeText& readVolume)
{
    const std::size_t n = table.Exists() ? table.UpperBound() : 0;
    if (n < 1)
        return VolumeResult::NoValidData;
    try {
        Text volume = u"0.0";
        double shown = 0.0;
        emitRow(table[1].InitialDepth, volume, shown);
        for (std::size_t i = 2; i <= n; ++i) {
            // The text read back is nearly always the one just emitted,
            // whose value is known.
            const TextView back = readVolume ? readVolume(i - 1) : TextView(volume);
            const double previous = back == volume ? shown : ParseLeadingNumber(back);
            const double cut = ParseLeadingNumber(table[i - 1].CutVolume);
            FormatOneDecimalTo(previous + cut, volume);
            shown = ParseLeadingNumber(volume);
            emitRow(table[i].InitialDepth, volume, shown);
        }
    } catch (const ConversionError&) {
        return VolumeResult::NoValidData;
    }
    return VolumeResult::Success;
}

}  // namespace korvane
