// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_table.h"

#include <cstdint>
#include <optional>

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
        std::optional<std::int64_t> shownTenths = 0;
        emitRow(table[1].InitialDepth, volume, shown);
        for (std::size_t i = 2; i <= n; ++i) {
            // The text read back is nearly always the one just emitted,
            // whose value is known.
            const TextView back = readVolume ? readVolume(i - 1) : TextView(volume);
            const bool same = back == volume;
            const TextView cutText = table[i - 1].CutVolume;
            const std::optional<std::int64_t> cutTenths = PlainTenths(cutText);
            const std::optional<std::int64_t> previousTenths = same ? shownTenths : PlainTenths(back);
            if (const auto total = previousTenths && cutTenths ? AddTenths(*previousTenths, *cutTenths) : std::nullopt) {
                FormatTenthsTo(*total, volume);
                shown = static_cast<double>(*total) / 10.0;
                shownTenths = total;
            } else {
                const double previous = same ? shown : ParseLeadingNumber(back);
                FormatOneDecimalTo(previous + ParseLeadingNumber(cutText), volume);
                shown = ParseLeadingNumber(volume);
                shownTenths = PlainTenths(volume);
            }
            emitRow(table[i].InitialDepth, volume, shown);
        }
    } catch (const ConversionError&) {
        return VolumeResult::NoValidData;
    }
    return VolumeResult::Success;
}

}  // namespace korvane
