// SPDX-License-Identifier: GPL-3.0-or-later
// A basin's survey list: the reports of its surveys, each with its date,
// column ends and survey facts, as a CSV file the window opens and saves
// and korvane-extract reads. Header file,date,end1,end2,datum,direction,
// datum_name,length_unit,volume_unit,convention,name; one survey a row;
// `file` relative to the list's own folder, or absolute; UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "survey_date.h"
#include "survey_facts.h"

namespace korvane {

struct SurveyEntry {
    std::filesystem::path file;  // read from a list: found from the list's folder
    SurveyDate date;
    std::optional<std::int16_t> end1, end2;
    SurveyFacts facts;
    Text name;
    std::size_t row = 0;  // its row in the list it was read from (2 for the first); 0 where it was not
    bool operator==(const SurveyEntry&) const = default;
};

// The surveys as a window's grid holds them: what is said of one names its
// place in the grid (from 1), no longer the row of the list it was read from.
std::vector<SurveyEntry> Unlisted(std::vector<SurveyEntry> surveys);

// "row 3: " for a survey read from a list, before what is said of it;
// empty for one that was not.
std::string ListedRow(const SurveyEntry& survey);

// Why a list cannot be used: its row (1 for the header, 2 for the first
// survey) and the reason.
struct SurveyListError {
    std::size_t row = 0;
    std::string reason;
};

// The surveys in date order. Two surveys on one date, fewer than two, a
// cell that cannot be read: an error naming the row. Throws FileError where
// the file cannot be read.
std::variant<std::vector<SurveyEntry>, SurveyListError> ReadSurveyList(const std::filesystem::path& list);
// The same from the list's text, each file as the list names it.
std::variant<std::vector<SurveyEntry>, SurveyListError> ParseSurveyList(std::string_view text);

// The survey of the lowest row whose column ends are neither its own nor
// given (`end1Given`, `end2Given`), for a run that has no settings file to
// take them from; nothing where every survey has its ends.
const SurveyEntry* SurveyWithoutEnds(const std::vector<SurveyEntry>& surveys, bool end1Given, bool end2Given);

// A file as a list (or a basin file) names it, UTF-8 with forward
// slashes: relative to the folder of `list` where it lies within it, else
// absolute; and the file a cell names, as written, and found from the
// folder of `list`.
std::string FileCellIn(const std::filesystem::path& list, const std::filesystem::path& file);
std::filesystem::path FileOfCell(const std::string& cell);
std::filesystem::path FoundFrom(const std::filesystem::path& list, const std::filesystem::path& named);

// Writes the list, whole or not at all, each file relative to the list's
// folder where it lies within it. Throws FileError.
void WriteSurveyList(const std::filesystem::path& list, const std::vector<SurveyEntry>& surveys);

// The surveys sorted by date; nothing but why, where two share a date
// ("north.txt and south.txt are both of 1974-06-01").
std::variant<std::vector<SurveyEntry>, std::string> InDateOrder(std::vector<SurveyEntry> surveys);

// Why the surveys cannot be one basin where a file is listed twice (by
// another path or through a link too), naming both rows (a list's own, else
// from 1): "later.txt of row 3 is the survey of row 1 already"; empty where
// each file is once.
std::string SameFileTwice(const std::vector<SurveyEntry>& surveys);
// Why `after` cannot be the survey after dredging where it is one of the
// surveys already (by another path or through a link too), naming its row
// as SameFileTwice does; empty where it is a file of its own.
std::string AfterDredgingListed(const std::vector<SurveyEntry>& surveys, const std::filesystem::path& after);
// Whether two paths name one file: the same path written two ways, or a link.
bool SameSurveyFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace korvane
