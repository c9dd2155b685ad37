// SPDX-License-Identifier: GPL-3.0-or-later
// The survey facts the window keeps for each report file, with the column
// ends it was cut at, in a CSV file of the user's configuration folder
// (never in settings.ini): header file,end1,end2,datum,direction,
// datum_name,length_unit,volume_unit,convention, one report a row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "survey_facts.h"
#include "survey_list.h"

namespace korvane {

inline constexpr char kKeptSurveysFileName[] = "survey-facts.csv";

struct KeptSurvey {
    std::optional<std::int16_t> end1, end2;
    SurveyFacts facts;
};

// The facts kept for `report`; nothing where none are, the file is not
// there or cannot be read, or its row cannot be used.
std::optional<KeptSurvey> KeptSurveyOf(const std::filesystem::path& keptFile, const std::filesystem::path& report);
// Keeps `survey` for `report`, in place of what was kept for it; the other
// rows stay as they stand. Throws FileError with the reason.
void KeepSurvey(const std::filesystem::path& keptFile, const std::filesystem::path& report, const KeptSurvey& survey);
// `surveys` with the facts kept for each one whose row gives no fact at
// all; a row with facts keeps its own, and one with none kept stays as it is.
std::vector<SurveyEntry> WithKeptFacts(std::vector<SurveyEntry> surveys, const std::filesystem::path& keptFile);

}  // namespace korvane
