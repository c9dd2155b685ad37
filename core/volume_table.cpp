// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_table.h"

#include "running_volume.h"

namespace korvane {

VolumeResult BuildVolumeRows(const DepthRecords& table, const EmitVolumeRow& emitRow,
                             const ReadVolumeText& readVolume)
{
    const std::size_t n = table.Exists() ? table.UpperBound() : 0;
    if (n < 1)
        return VolumeResult::NoValidData;
    try {
        RunningVolume<Text> total;
        emitRow(table[1].InitialDepth, total.Text(), total.Shown());
        for (std::size_t i = 2; i <= n; ++i) {
            // The text read back is nearly always the one just emitted.
            if (readVolume)
                total.ReadBack(readVolume(i - 1));
            if (!total.Add(table[i - 1].CutVolume))
                return VolumeResult::NoValidData;
            emitRow(table[i].InitialDepth, total.Text(), total.Shown());
        }
    } catch (const ConversionError&) {
        return VolumeResult::NoValidData;
    }
    return VolumeResult::Success;
}

}  // namespace korvane
