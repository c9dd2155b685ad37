// SPDX-License-Identifier: GPL-3.0-or-later
// The column ends a run of korvane-extract cuts at, found as the window
// starts with them: those given, the rest from the settings file, 40 and 60
// when there is none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>

#include "settings_file.h"

namespace korvane {

struct StartingEnds {
    std::int16_t end1 = 0, end2 = 0;
};

// The settings file the ends not given are read from: `settings`, a file
// named by the user, else the one found in `places`; nothing where both
// ends are given or there is no file.
std::optional<std::filesystem::path> SettingsFileToRead(std::optional<std::int16_t> end1,
                                                        std::optional<std::int16_t> end2,
                                                        const std::optional<std::filesystem::path>& settings,
                                                        const SettingsPlaces& places);

// The ends given, the rest from SettingsFileToRead. When the file cannot
// be loaded: its path and why.
std::variant<StartingEnds, SettingsFailure> StartingColumnEnds(std::optional<std::int16_t> end1,
                                                               std::optional<std::int16_t> end2,
                                                               const std::optional<std::filesystem::path>& settings,
                                                               const SettingsPlaces& places);

}  // namespace korvane
