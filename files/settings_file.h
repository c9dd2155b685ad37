// SPDX-License-Identifier: GPL-3.0-or-later
// settings.ini: the two column ends, written as a quoted label and an
// integer, each on its own line. It is kept beside the program; where the
// program's folder cannot be written (an installed program), in the user's
// own configuration folder instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "text.h"

namespace korvane {


// The two folders a settings.ini may be kept in, the program's first.
struct SettingsPlaces {
    std::filesystem::path programDir;
    std::filesystem::path userDir;  // empty when the user has no configuration folder
};

// The user's configuration folder for Korvane: %APPDATA%\Korvane on
// Windows, $XDG_CONFIG_HOME/korvane or ~/.config/korvane elsewhere; empty
// when the environment names none.
std::filesystem::path UserSettingsFolder();

std::filesystem::path SettingsPath(const std::filesystem::path& programDir);

// The folder whose settings.ini is read: the program's when it holds one,
// else the user's when that holds one; nothing when neither does.
std::optional<std::filesystem::path> SettingsFolderToRead(const SettingsPlaces& places);

// True when the program's directory holds a file stored under exactly the
// name "settings.ini"; a name that differs only in case does not count.
bool SettingsFileExists(const std::filesystem::path& programDir);
// True when either place holds one.
bool SettingsFileExists(const SettingsPlaces& places);

// Calls apply(index, value) for every column end found, index 1 or 2, in
// file order, as soon as each is read. An exception from `apply` is a load
// failure like any other. Returns false on failure, with the values applied
// so far left applied.
bool LoadColumnSettings(const std::filesystem::path& programDir,
                        const std::function<void(int index, std::int16_t value)>& apply);

// The same, from the settings file SettingsFolderToRead picks.
bool LoadColumnSettings(const SettingsPlaces& places, const std::function<void(int index, std::int16_t value)>& apply);

// The same, for a settings file at any path.
bool LoadColumnSettingsFile(const std::filesystem::path& file,
                            const std::function<void(int index, std::int16_t value)>& apply);

// The same, for the decoded contents of a settings file.
bool LoadColumnSettingsText(TextView contents, const std::function<void(int index, std::int16_t value)>& apply);

// The same two, giving why the file could not be loaded in plain words
// (the system's reason, or what is wrong with its contents); nothing when
// it was loaded.
std::optional<std::string> TryLoadColumnSettingsFile(const std::filesystem::path& file,
                                                     const std::function<void(int index, std::int16_t value)>& apply);
std::optional<std::string> TryLoadColumnSettingsText(TextView contents,
                                                     const std::function<void(int index, std::int16_t value)>& apply);

// Writes both ends; on failure the previous file stays as it was.
bool SaveColumnSettings(const std::filesystem::path& programDir, std::int16_t end1, std::int16_t end2);

// Writes both ends beside the program when a settings.ini is there or the
// folder takes new files; when the folder cannot be written, into the
// user's folder, made when missing. A settings.ini beside the program is
// always the one replaced, since it is the one read.
bool SaveColumnSettings(const SettingsPlaces& places, std::int16_t end1, std::int16_t end2);

// The settings file a save could not write, and why.
struct SettingsFailure {
    std::filesystem::path file;
    std::string reason;
};
// The same, giving what failed; nothing when the ends were saved.
std::optional<SettingsFailure> TrySaveColumnSettings(const SettingsPlaces& places, std::int16_t end1,
                                                     std::int16_t end2);

}  // namespace korvane
