// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_files.h"

#include <algorithm>
#include <system_error>

namespace korvane {

namespace {

// Another spelling of the path or a link to the file names the same file; a
// path that names no file yet is none of them.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code missing;
    return !b.empty() && std::filesystem::equivalent(a, b, missing);
}

}  // namespace

std::optional<InputFile> InputNamedBy(const std::filesystem::path& output, const std::vector<InputFile>& inputs)
{
    const auto named = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const InputFile& input) { return SameFile(output, input.file); });
    return named == inputs.end() ? std::nullopt : std::optional<InputFile>(*named);
}

bool IsOneOfFiles(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files)
{
    return std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& file) { return SameFile(path, file); });
}

}  // namespace korvane
