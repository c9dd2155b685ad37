// SPDX-License-Identifier: GPL-3.0-or-later
#include "same_file.h"

#include <algorithm>
#include <system_error>

namespace korvane {

// Asks the file system whether both paths reach one file, skipping empty entries and counting a
// failed lookup as no match.
bool IsOneOfFiles(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files)
{
    return std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& file) {
        std::error_code missing;
        return !file.empty() && std::filesystem::equivalent(path, file, missing);
    });
}

}  // namespace korvane
