// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract's command line: what it asks for, or the usage mistake
// it makes, named in one line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "capacity.h"
#include "export_table.h"
#include "levels.h"
#include "series_tables.h"
#include "survey_facts.h"

namespace korvane {

struct ExtractOptions {
    std::optional<std::int16_t> end1, end2;
    std::optional<std::filesystem::path> settings;
    bool volume = false;
    ExportFormat format = ExportFormat::Tsv;
    std::optional<std::filesystem::path> output;
    unsigned threads = 1;
    bool suggest = false;
    // Print the facts REPORT's header gives; or take those not given from
    // the headers of REPORT and OTHER.
    bool showFacts = false;
    bool factsFromHeader = false;
    bool outputUnitsGiven = false;
    // The volumes at regular depth steps, and another survey to compare
    // with, cut at its own column ends where given, else at the report's.
    std::optional<DepthStep> step;
    Text stepText;  // as typed
    std::optional<std::filesystem::path> compare;
    std::optional<std::int16_t> compareEnd1, compareEnd2;
    // The datum, units and number convention of REPORT and of OTHER, and
    // the units the tables are written in.
    SurveyFacts facts, compareFacts;
    OutputUnits outputUnits;
    // A basin's survey series from a survey list: the table asked for, at
    // the reference level and with the target given.
    std::optional<std::filesystem::path> series;
    std::optional<double> at;
    SeriesTarget target;
    std::string seriesTable = "loss";
    std::optional<SurveyDate> projectedDate;
    std::optional<DryDensity> dryDensity;
    // A basin file, whose surveys, levels and choices stand in for the
    // options that give them.
    std::optional<std::filesystem::path> basin;
    // The report read between levels: its zones between the named levels
    // of a list, and the dredging pay volumes of a required depth.
    std::optional<std::filesystem::path> levels;
    std::optional<double> waterLevel;
    std::optional<PayPrism> pay;
    // The survey after dredging, cut at its own ends where given.
    std::optional<std::filesystem::path> after;
    std::optional<std::int16_t> afterEnd1, afterEnd2;
    // One report, or several for one workbook of a sheet each.
    std::vector<std::filesystem::path> reports;
};

// The most threads a report is cut on.
inline constexpr int kMostThreads = 64;

// What the command line says: run with these options, print the help or
// the version, or a usage mistake (its description, without the program's
// name).
struct ShowHelp {};
struct ShowVersion {};
struct UsageMistake {
    std::string what;
};
using ExtractCommand = std::variant<ExtractOptions, ShowHelp, ShowVersion, UsageMistake>;

// `defaultThreads` is the count used when --threads is not given.
ExtractCommand ParseExtractCommand(int argc, const char* const* argv, unsigned defaultThreads);

}  // namespace korvane
