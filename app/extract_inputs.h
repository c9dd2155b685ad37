// SPDX-License-Identifier: GPL-3.0-or-later
// The files a run of korvane-extract reads, which --output never names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "extract_options.h"
#include "input_files.h"
#include "survey_list.h"

namespace korvane {

// Every report, OTHER, the survey list or the basin file and each survey
// it lists, the level list, AFTER and `settingsFile`, the settings file the column ends are
// read from where the run needs one.
std::vector<InputFile> FilesTheRunReads(const ExtractOptions& options, const std::vector<SurveyEntry>& listed,
                                        const std::optional<std::filesystem::path>& settingsFile);

// The usage mistake of an --output that names one of `inputs`; nothing
// where it names none or no --output is given.
std::optional<std::string> OutputMistake(const ExtractOptions& options, const std::vector<InputFile>& inputs);

}  // namespace korvane
