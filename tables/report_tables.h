// SPDX-License-Identifier: GPL-3.0-or-later
// The tables a report gives, as the windows show them and korvane-extract
// writes them, each with its headings and its sheet's name: the records,
// the volume table, and the capacity tables of core/capacity.h. Also the
// column ends a report is cut at when nothing else says, and the survey to
// compare with, read and summed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "depth_records.h"
#include "export_table.h"
#include "messages.h"
#include "survey_facts.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

// The column ends typed in when there is no settings file at all.
inline constexpr std::int16_t kDefaultEnd1 = 40;
inline constexpr std::int16_t kDefaultEnd2 = 60;

inline constexpr const char16_t* kRecordHeadings[] = {KORVANE_TEXT("Initial Depth"), KORVANE_TEXT("End Depth"),
                                                      KORVANE_TEXT("Cut Volume"), KORVANE_TEXT("Fill Volume")};
inline constexpr const char16_t* kVolumeHeadings[] = {KORVANE_TEXT("Depth"), KORVANE_TEXT("Volume")};

enum class TableKind { Records, Volumes, Steps, Comparison };
// The sheet a table takes in a workbook.
const char* SheetName(TableKind kind);

// The tables as a writer takes them; each reads its cells where they are
// kept, which must outlive it.
ExportTable RecordsTable(const DepthRecords& records);
ExportTable VolumesTable(const VolumeRows& volumes);
ExportTable RowsTable(const TextRows& rows);

// The records, or with `volume` the volume table, of a report's text as
// the general path makes them (korvane-extract's for any report, which its
// byte path must agree with), written as `format`; nothing where the
// volume table finds no valid data.
std::optional<std::string> GeneralTableText(Text report, std::int16_t end1, std::int16_t end2, bool volume,
                                            ExportFormat format);

// The report's lines, without the empty rest after the last line end.
std::vector<TextView> ReportLines(TextView report);

// A survey to compare with, cut at its own ends and summed: its volume
// rows, or why there are none (the refusal's fixed message).
using SurveyVolumes = std::variant<VolumeRows, const char16_t*>;
SurveyVolumes SurveyVolumesOf(Text report, std::int16_t end1, std::int16_t end2,
                              const std::function<void(double done)>& progress = {});
// The same read with the survey's number convention and written in the
// output units on its datum; a refusal where an output unit is chosen that
// the survey's own unit is not given for.
SurveyVolumes SurveyVolumesOf(Text report, std::int16_t end1, std::int16_t end2, const SurveyFacts& facts,
                              const OutputUnits& output, const std::function<void(double done)>& progress = {});
SurveyVolumes SurveyVolumesOf(const DepthRecords& records, const SurveyFacts& facts, const OutputUnits& output,
                              const std::function<void(double done)>& progress = {});

// A table's headings: those it has always had where no unit is known,
// else with the level's name and the units ("Elevation (ft, NAVD88)",
// "Volume (acre-ft)", "Mean Area (acre)"). The records keep their own: they
// are the report's fields as they stand.
std::vector<Text> TableHeadings(TableKind kind, const std::optional<UnitHeadings>& units);

}  // namespace korvane
