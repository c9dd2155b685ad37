// SPDX-License-Identifier: GPL-3.0-or-later
// The files a command reads, so that what it writes never takes the place
// of one: a report, a survey list and its surveys, a level list, a
// settings file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct InputFile {
    std::filesystem::path file;
    std::string role;  // how a message names it: "the report", "the survey list"
};

// The input that `output` names, by another path or through a link too;
// nothing where it names none (or is not there yet).
std::optional<InputFile> InputNamedBy(const std::filesystem::path& output, const std::vector<InputFile>& inputs);
// The same where the files need no names: whether `path` is one of `files`.
bool IsOneOfFiles(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files);

}  // namespace korvane
