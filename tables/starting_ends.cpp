// SPDX-License-Identifier: GPL-3.0-or-later
#include "starting_ends.h"

#include "column_ends.h"
#include "report_tables.h"

namespace korvane {

std::optional<std::filesystem::path> SettingsFileToRead(std::optional<std::int16_t> end1,
                                                        std::optional<std::int16_t> end2,
                                                        const std::optional<std::filesystem::path>& settings,
                                                        const SettingsPlaces& places)
{
    if (end1 && end2)
        return std::nullopt;
    if (settings)
        return settings;
    if (const auto folder = SettingsFolderToRead(places))
        return SettingsPath(*folder);
    return std::nullopt;
}

std::variant<StartingEnds, SettingsFailure> StartingColumnEnds(std::optional<std::int16_t> end1,
                                                               std::optional<std::int16_t> end2,
                                                               const std::optional<std::filesystem::path>& settings,
                                                               const SettingsPlaces& places)
{
    if (end1 && end2)
        return StartingEnds{*end1, *end2};
    // As the window starts: its ends are 0 until the settings file sets
    // them, and 40 and 60 are typed in only when there is no file at all.
    std::int16_t ends[2] = {kDefaultEnd1, kDefaultEnd2};
    if (const auto file = SettingsFileToRead(end1, end2, settings, places)) {
        ends[0] = ends[1] = 0;
        const auto failure = TryLoadColumnSettingsFile(*file, [&](int index, std::int16_t value) {
            // The window's scroll bars refuse anything outside their range.
            if (value < 0 || value > kLargestColumnEnd)
                throw ConversionError(kColumnEndOutsideReason);
            ends[index - 1] = value;
        });
        if (failure)
            return SettingsFailure{*file, *failure};
    }
    return StartingEnds{end1.value_or(ends[0]), end2.value_or(ends[1])};
}

}  // namespace korvane
