// settings.ini in the program's directory: the two column ends, written as
// a quoted label and an integer, each on its own line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "messages.h"
#include "text.h"

namespace korvane {


std::filesystem::path SettingsPath(const std::filesystem::path& programDir);

// True when the program's directory holds a file stored under exactly the
// name "settings.ini"; a name that differs only in case does not count.
bool SettingsFileExists(const std::filesystem::path& programDir);

// Calls apply(index, value) for every column end found, index 1 or 2, in
// file order, as soon as each is read. An exception from `apply` is a load
// failure like any other. Returns false on failure, with the values applied
// so far left applied.
bool LoadColumnSettings(const std::filesystem::path& programDir,
                        const std::function<void(int index, std::int16_t value)>& apply);

// The same, for a settings file at any path.
bool LoadColumnSettingsFile(const std::filesystem::path& file,
                            const std::function<void(int index, std::int16_t value)>& apply);

// The same, for the decoded contents of a settings file.
bool LoadColumnSettingsText(TextView contents, const std::function<void(int index, std::int16_t value)>& apply);

// Writes both ends; on failure the previous file stays as it was.
bool SaveColumnSettings(const std::filesystem::path& programDir, std::int16_t end1, std::int16_t end2);

}  // namespace korvane
