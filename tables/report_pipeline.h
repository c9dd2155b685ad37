// SPDX-License-Identifier: GPL-3.0-or-later
// From a report to the table a run asks of it: the records, the volume
// table, the step table or the comparison with another survey, made whole
// before anything is written, so a sum that overflows part-way writes
// nothing. korvane-extract asks it for each report and hands the tables to
// a writer.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "capacity_tables.h"
#include "depth_records.h"
#include "export_table.h"
#include "report_tables.h"
#include "survey_facts.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

// The table a run asks of each report.
struct TableRequest {
    bool volume = false;  // the volume table, or with a step or comparison a capacity table
    std::optional<DepthStep> step;
    Text stepText;  // as typed, for the note where no step depth lies in the table
    // The survey to compare with, asked for only once a report's volumes
    // are there (it may still be read aside meanwhile): none when there is
    // no comparison; nothing when it failed, once told why.
    std::function<std::optional<const VolumeRows*>()> compared;
    // The report's datum, units and number convention, and the units the
    // tables are written in; the compared survey comes in those units.
    SurveyFacts facts;
    OutputUnits output;
};

// One report's table with what it is made of; the table reads its cells
// where they are kept, so it does not move.
struct ReportTable {
    DepthRecords records;
    VolumeRows volumes;
    TextRows capacity;
    ExportTable table;
    TableKind kind = TableKind::Records;
    // What the user is told beside a capacity table: the report's rows the
    // curve leaves out, and why the step table has no row.
    Text curveGaps;
    Text emptySteps;
    // The depths and volumes look written with decimal commas but were read with
    // the full stop (kDecimalCommaWarning).
    bool decimalCommas = false;
};

// Why a report gives no table: a fixed message, or none where the compared
// survey's failure was told already; with the rows the curve left out,
// which may be why.
struct TableRefusal {
    const char16_t* message = nullptr;
    Text curveGaps;
};
using TableOutcome = std::variant<std::unique_ptr<ReportTable>, TableRefusal>;
TableOutcome MakeReportTable(DepthRecords records, const TableRequest& request);

// A report's text read from its file, or why it could not be read (the
// file error's reason, or "not enough memory").
std::variant<Text, std::string> ReadReportText(const std::filesystem::path& file);

// The line that says a report could not be opened, and why.
std::string OpenErrorLine(const std::filesystem::path& file, const std::string& reason);

// The report in `file` cut into records at the column ends, or the line
// that says what failed (the open's names the file).
std::variant<DepthRecords, std::string> CutReportFile(const std::filesystem::path& file, std::int16_t end1,
                                                      std::int16_t end2);

}  // namespace korvane
