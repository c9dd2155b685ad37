// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract_inputs.h"

namespace korvane {

// Gathers the files a run reads, each with words for its role, then turns an --output that names
// one of them into a usage message. Run calls both before any table is written, so the mistake
// ends with status 2 and no input replaced.
std::vector<InputFile> FilesTheRunReads(const ExtractOptions& options, const std::vector<SurveyEntry>& listed,
                                        const std::optional<std::filesystem::path>& settingsFile)
{
    std::vector<InputFile> inputs;
    for (const std::filesystem::path& report : options.reports)
        inputs.push_back({report, "the report"});
    if (options.compare)
        inputs.push_back({*options.compare, "the report"});
    if (options.series)
        inputs.push_back({*options.series, "the survey list"});
    if (options.basin)
        inputs.push_back({*options.basin, "the basin file"});
    // Empty unless Run has already read a survey list or basin file.
    for (const SurveyEntry& survey : listed)
        inputs.push_back({survey.file, "the survey"});
    if (options.levels)
        inputs.push_back({*options.levels, "the level list"});
    // Run copies a basin file's own after-survey into options.after first, so it is covered too.
    if (options.after)
        inputs.push_back({*options.after, "the survey after dredging"});
    if (settingsFile)
        inputs.push_back({*settingsFile, "the settings file"});
    return inputs;
}

std::optional<std::string> OutputMistake(const ExtractOptions& options, const std::vector<InputFile>& inputs)
{
    // The tables then go to standard output, which replaces no file.
    if (!options.output)
        return std::nullopt;
    const std::optional<InputFile> named = InputNamedBy(*options.output, inputs);
    if (!named)
        return std::nullopt;
    // Roles carry their article to fit here: "--output a.txt is the report a.txt; choose another
    // file".
    return "--output " + options.output->string() + " is " + named->role + " " + named->file.string()
           + "; choose another file";
}

}  // namespace korvane
