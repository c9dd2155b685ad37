// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a file about to be written is one that is read: another spelling
// of its path or a link to it names the same file.
#pragma once

#include <filesystem>
#include <vector>

namespace korvane {

// True when `path` names the same file as one of `files`; a path that
// names no file yet is none of them.
bool IsOneOfFiles(const std::filesystem::path& path, const std::vector<std::filesystem::path>& files);

}  // namespace korvane
