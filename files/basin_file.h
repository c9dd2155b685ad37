// SPDX-License-Identifier: GPL-3.0-or-later
// A whole basin in one file: its surveys (each report with its name, date,
// column ends and facts), its named levels, the pay prism and the choices
// its tables are made with. A text file, UTF-8, that a person can read and
// mend: the format line first, then headings with "key = value" lines
// beneath them:
//
//   Korvane basin 1
//   [survey]
//   file = sample-report.txt
//   date = 2026-11-30
//   end1 = 22
//   end2 = 36
//   [level]
//   name = Dead pool
//   elevation = -4
//   [basin]
//   reference = -0.5
//
// One [survey] a survey and one [level] a level, in the order they are
// listed; one [basin] at most. Blank lines and lines that begin with '#'
// are skipped; blanks around keys and values are not part of them, and a
// value in double quotes is what stands between them. Each value is read
// by the rule that reads it in a survey list or on the command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "levels.h"
#include "sediment_mass.h"
#include "survey_list.h"
#include "survey_series.h"

namespace korvane {

inline constexpr char kBasinFormatLine[] = "Korvane basin 1";

// The survey after dredging, cut at its own column ends where given, else
// at those of the survey it is compared with.
struct AfterDredging {
    std::filesystem::path file;
    std::optional<std::int16_t> end1, end2;
    bool operator==(const AfterDredging&) const = default;
};

struct BasinPay {
    PayPrism prism;  // its direction is the survey's, not kept
    std::optional<AfterDredging> after;
    bool operator==(const BasinPay&) const = default;
};

// The units the basin's lengths and its target are typed in, where the
// tables show others: each value stays the quantity typed, converted for
// the tables, and reads back as it was typed.
struct TypedUnits {
    std::optional<LengthUnit> waterLevel, reference, required, overdepth, advance;
    std::optional<VolumeUnit> target;
    bool operator==(const TypedUnits&) const = default;
};

struct Basin {
    std::vector<SurveyEntry> surveys;  // as the file lists them; each with its column ends
    std::vector<NamedLevel> levels;
    std::optional<LengthUnit> levelUnit;  // the levels' unit; none: the unit the tables show
    std::optional<double> waterLevel;
    std::optional<BasinPay> pay;
    std::optional<double> reference;
    std::optional<SeriesTarget> target;
    std::optional<SurveyDate> projectedDate;
    std::optional<DryDensity> dryDensity;
    Text step;  // as typed, which ParseDepthStep reads; empty for none
    std::optional<LengthUnit> stepUnit;  // the unit it is typed in; none: the unit the tables show
    OutputUnits output;
    TypedUnits typedUnits;  // none: each value is in the unit the tables show
    bool operator==(const Basin&) const = default;
};

// The files a basin reads, which nothing saved from its window replaces:
// its surveys and the survey after dredging, with `others` (the basin file,
// the lists it was opened from); `saved` is left out, a file saved over
// itself being what its Save… is for.
std::vector<std::filesystem::path> FilesTheBasinReads(const std::vector<SurveyEntry>& surveys,
                                                      const std::optional<AfterDredging>& after,
                                                      std::vector<std::filesystem::path> others,
                                                      const std::filesystem::path& saved = {});

// Why a basin file cannot be used: its line (from 1) and the reason.
struct BasinFileError {
    std::size_t line = 0;
    std::string reason;
};

// The basin a file's text holds, each file as the text names it.
std::variant<Basin, BasinFileError> ParseBasin(std::string_view text);
// The same from a file, each survey's file (and the survey after dredging)
// found from the basin file's folder. Throws FileError where it cannot be read.
std::variant<Basin, BasinFileError> ReadBasin(const std::filesystem::path& file);

// The basin's levels in the length unit the tables show, converted from
// the unit they are written in; why not where that unit is given and the
// tables' is not. Without a unit of their own they are in the tables'.
std::variant<std::vector<NamedLevel>, std::string> BasinLevelsIn(const Basin& basin, std::optional<LengthUnit> shown);

// The basin's step in the length unit the tables show: its depths are the
// multiples of the step as typed, converted from its own unit where it has
// one and both are known. Nothing where no step is given.
std::optional<DepthStep> BasinStepIn(const Basin& basin, std::optional<LengthUnit> shown);

// The basin with its water level, reference, pay prism and target in the
// units the tables show, converted from those they are typed in where both
// are known (a percent target as it stands); its typed units none.
Basin BasinIn(const Basin& basin, std::optional<LengthUnit> length, std::optional<VolumeUnit> volume);

// The text of the basin as `file` holds it: each survey's file relative to
// the basin file's folder where it lies within it, else absolute.
std::string BasinText(const std::filesystem::path& file, const Basin& basin);
// Writes the basin, whole or not at all. Throws FileError with the reason,
// also where a value cannot be written so that it reads back the same (a
// line break in a name, an overdepth below 0), before anything is written.
void WriteBasin(const std::filesystem::path& file, const Basin& basin);

}  // namespace korvane
