// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract: cuts a report's interval lines into depth records, or
// the depth / cumulative cut volume table, for use in scripts. It reads the
// options, asks the table layer for each report's table and hands the
// tables to a writer, telling on stderr what failed.
#include <cstdio>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ascii_report.h"
#include "basin_file.h"
#include "column_suggestion.h"
#include "extract_basin.h"
#include "extract_inputs.h"
#include "extract_options.h"
#include "extract_usage.h"
#include "file_bytes.h"
#include "file_text.h"
#include "header_facts.h"
#include "messages.h"
#include "report_pipeline.h"
#include "report_reader.h"
#include "report_tables.h"
#include "level_list.h"
#include "level_tables.h"
#include "series_tables.h"
#include "survey_list.h"
#include "spreadsheet_rules.h"
#include "starting_ends.h"
#include "survey_volumes.h"
#include "table_files.h"
#include "this_program.h"
#include "work_threads.h"

using namespace korvane;

namespace {

using Options = ExtractOptions;

void PrintError(TextView message) { std::fprintf(stderr, "%s\n", EncodeFileText(message).c_str()); }

void PrintReportError(const std::filesystem::path& file, TextView message)
{
    std::fprintf(stderr, "korvane-extract: %s: %s\n", file.string().c_str(), EncodeFileText(message).c_str());
}

// A report read with the full stop whose numbers look written with
// decimal commas: told, with the option that reads them so.
void WarnDecimalCommas(const std::filesystem::path& file)
{
    PrintReportError(file, Text(kDecimalCommaWarning) + u" Give --decimal-comma to read them with the comma.");
}

// Rows of a report that the capacity tables leave out, on stderr; the
// table is made all the same.
void PrintCurveGaps(const std::filesystem::path& file, const Text& note)
{
    if (!note.empty())
        PrintReportError(file, note);
}

// The table the ASCII path cut, to standard output or to FILE. Returns the
// exit status.
int WriteFastTable(const Options& options, AsciiReportCutter& cutter)
{
    AsciiReportResult result = AsciiReportResult::Written;
    if (options.output) {
        try {
            ReplaceFileContents(*options.output, [&](const ByteSink& sink) {
                result = cutter.Finish(sink);
                return result == AsciiReportResult::Written;
            });
        } catch (const FileError& error) {
            std::fprintf(stderr, "korvane-extract: the table could not be written to %s: %s\n",
                         options.output->string().c_str(), error.what());
            return 1;
        }
    } else {
        result = cutter.Finish([](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        });
        if (result == AsciiReportResult::Written && std::fflush(stdout) != 0)
            result = AsciiReportResult::WriteFailed;
    }
    switch (result) {
    case AsciiReportResult::NotForThisPath:  // decided before: Complete() said so
    case AsciiReportResult::NoValidData:
        PrintError(kNoValidDataMessage);
        return 1;
    case AsciiReportResult::WriteFailed:
        std::perror("korvane-extract: writing the table failed");
        return 1;
    case AsciiReportResult::Written:
        break;
    }
    return 0;
}

// The tables in the chosen format: TSV or CSV to standard output or to
// FILE, an Excel workbook of one sheet per table to FILE. A file is written
// whole or not at all. Returns the exit status.
int WriteTables(const Options& options, const std::vector<NamedTable>& sheets, const std::string& title)
{
    if (options.output) {
        try {
            WriteTablesFile(*options.output, options.format, sheets, title);
            return 0;
        } catch (const FileError& error) {
            std::fprintf(stderr, "korvane-extract: the table could not be written to %s: %s\n",
                         options.output->string().c_str(), error.what());
            return 1;
        }
    }
    const bool written = WriteTableBytes(sheets.front().table, options.format, [](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    });
    if (!written || std::fflush(stdout) != 0) {
        std::perror("korvane-extract: writing the table failed");
        return 1;
    }
    return 0;
}

// The compared survey's volume rows, or the line that says what failed. It
// runs beside the main thread, so it prints nothing. Every failure names
// the file: the report's own messages would read as if about REPORT.
using ComparedOutcome = std::variant<VolumeRows, std::string>;

ComparedOutcome CutComparedSurvey(const std::filesystem::path& file, StartingEnds ends, const SurveyFacts& facts,
                                  const OutputUnits& output)
{
    const std::string named = "korvane-extract: " + file.string() + ": ";
    if (ends.end1 >= ends.end2)
        return named + EncodeFileText(kColumnsOutOfOrderMessage) + " (its column ends, --compare-end1 "
               + std::to_string(ends.end1) + " and --compare-end2 " + std::to_string(ends.end2) + ")";
    std::variant<Text, std::string> read = ReadReportText(file);
    if (const auto* reason = std::get_if<std::string>(&read))
        return OpenErrorLine(file, *reason);
    SurveyVolumes survey = SurveyVolumesOf(std::move(std::get<Text>(read)), ends.end1, ends.end2, facts, output);
    if (const auto* refusal = std::get_if<const char16_t*>(&survey))
        return named + EncodeFileText(*refusal);
    return std::move(std::get<VolumeRows>(survey));
}

// The byte path: an ASCII report cut straight from its bytes as they are
// read. Nothing where the report is not for it (then the general path cuts
// it), else the exit status.
std::optional<int> RunFastPath(const Options& options, StartingEnds ends)
{
    const std::filesystem::path& file = options.reports.front();
    AsciiReportCutter cutter(
        AsciiReportCut{ends.end1, ends.end2, options.format, options.volume, kMaxIntervalLineLength, options.threads});
    bool fastPath = true;
    try {
        // Pieces large enough to share among the threads.
        ReadFileChunks(
            file, [&](std::string_view chunk) { fastPath = fastPath && cutter.Feed(chunk); }, std::size_t(16) << 20,
            options.threads);
        fastPath = fastPath && cutter.Complete();
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s\n", OpenErrorLine(file, error.what()).c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", OpenErrorLine(file, "not enough memory").c_str());
        return 1;
    }
    if (!fastPath)
        return std::nullopt;
    const int status = WriteFastTable(options, cutter);
    if (status == 0 && options.volume && cutter.NumbersLookLikeDecimalCommas())
        WarnDecimalCommas(file);
    return status;
}

int PrintSuggestion(const std::filesystem::path& file)
{
    std::variant<Text, std::string> read = ReadReportText(file);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        std::fprintf(stderr, "%s\n", OpenErrorLine(file, *reason).c_str());
        return 1;
    }
    const auto outcome = SuggestColumnEnds(ReportLines(std::get<Text>(read)));
    if (const auto* refused = std::get_if<NoSuggestion>(&outcome)) {
        PrintError(*refused == NoSuggestion::NoIntervalLines ? kNoIntervalLinesMessage : kNoSuggestionMessage);
        return 1;
    }
    const auto& suggestion = std::get<ColumnSuggestion>(outcome);
    std::printf("%d %d\n", suggestion.end1, suggestion.end2);
    return 0;
}

// Every report's table through the general path, then all written at once.
int RunTables(const Options& options, StartingEnds ends)
{
    // The other survey, cut once for every report compared with it, beside
    // the first report.
    std::future<ComparedOutcome> comparing;
    if (options.compare) {
        const StartingEnds otherEnds{options.compareEnd1.value_or(ends.end1), options.compareEnd2.value_or(ends.end2)};
        comparing = StartAside([file = *options.compare, otherEnds, &options] {
            return CutComparedSurvey(file, otherEnds, options.compareFacts, options.outputUnits);
        });
    }
    std::optional<VolumeRows> compared;
    TableRequest request{options.volume, options.step, options.stepText, {}, options.facts, options.outputUnits};
    request.compared = [&]() -> std::optional<const VolumeRows*> {
        if (comparing.valid()) {
            ComparedOutcome outcome = comparing.get();
            if (const auto* failure = std::get_if<std::string>(&outcome)) {
                std::fprintf(stderr, "%s\n", failure->c_str());
                return std::nullopt;
            }
            compared = std::move(std::get<VolumeRows>(outcome));
            PrintCurveGaps(*options.compare, CurveGapNote(*compared));
        }
        return compared ? &*compared : nullptr;
    };

    const bool several = options.reports.size() > 1;
    std::vector<std::unique_ptr<ReportTable>> tables;
    std::vector<std::string> fileNames;
    for (const std::filesystem::path& file : options.reports) {
        auto records = CutReportFile(file, ends.end1, ends.end2);
        if (const auto* failure = std::get_if<std::string>(&records)) {
            // The open's message names its file already.
            if (several && failure->find(file.string()) == std::string::npos)
                std::fprintf(stderr, "korvane-extract: %s: %s\n", file.string().c_str(), failure->c_str());
            else
                std::fprintf(stderr, "%s\n", failure->c_str());
            return 1;
        }
        TableOutcome made = MakeReportTable(std::move(std::get<DepthRecords>(records)), request);
        if (const auto* refusal = std::get_if<TableRefusal>(&made)) {
            PrintCurveGaps(file, refusal->curveGaps);
            // Among several reports, the one without valid data is named.
            if (refusal->message && several && refusal->message == std::u16string_view(kNoValidDataMessage))
                PrintReportError(file, refusal->message);
            else if (refusal->message)
                PrintError(refusal->message);
            return 1;
        }
        auto& table = std::get<std::unique_ptr<ReportTable>>(made);
        PrintCurveGaps(file, table->curveGaps);
        if (table->decimalCommas)
            WarnDecimalCommas(file);
        if (!table->emptySteps.empty())
            std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(table->emptySteps).c_str());
        tables.push_back(std::move(table));
        fileNames.push_back(file.filename().string());
    }
    // One report's sheet is named for its table; several, each for its file.
    const std::vector<std::string> sheetNames =
        several ? XlsxSheetNames(fileNames) : std::vector<std::string>{SheetName(tables.front()->kind)};
    std::vector<NamedTable> sheets;
    std::string title;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        sheets.push_back({sheetNames[i], tables[i]->table});
        title += (i == 0 ? "" : ", ") + fileNames[i];
    }
    return WriteTables(options, sheets, title);
}

// The facts a report's header offers, one a line, as a survey list names
// them: "length_unit m", "volume_unit m3", "date 2026-11-30".
// The facts of a report's header, or nothing once the failure is told.
std::optional<HeaderFacts> HeaderFactsOf(const std::filesystem::path& file)
{
    try {
        return ReportHeaderFacts(file);
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s\n", OpenErrorLine(file, error.what()).c_str());
        return std::nullopt;
    }
}

int PrintHeaderFacts(const std::filesystem::path& file)
{
    const std::optional<HeaderFacts> header = HeaderFactsOf(file);
    if (!header)
        return 1;
    const HeaderFacts& found = *header;
    if (found.lengthUnit)
        std::printf("length_unit %s\n", FactsOf(found.lengthUnit->fact).name);
    if (found.volumeUnit)
        std::printf("volume_unit %s\n", FactsOf(found.volumeUnit->fact).name);
    if (found.date)
        std::printf("date %s\n", EncodeFileText(DateText(found.date->fact)).c_str());
    return 0;
}

// The units a report's header names, taken where none is given and told
// on stderr with the line they come from. False once a failure is told.
bool TakeHeaderFacts(const std::filesystem::path& file, SurveyFacts& facts)
{
    const std::optional<HeaderFacts> header = HeaderFactsOf(file);
    if (!header)
        return false;
    const HeaderFacts& found = *header;
    const auto told = [&](const char* what, const char* name, const Text& line) {
        std::fprintf(stderr, "korvane-extract: %s: %s %s from the header line '%s'\n", file.string().c_str(), what, name,
                     EncodeFileText(line).c_str());
    };
    if (!facts.lengthUnit && found.lengthUnit) {
        facts.lengthUnit = found.lengthUnit->fact;
        told("length unit", FactsOf(found.lengthUnit->fact).name, found.lengthUnit->line);
    }
    if (!facts.volumeUnit && found.volumeUnit) {
        facts.volumeUnit = found.volumeUnit->fact;
        told("volume unit", FactsOf(found.volumeUnit->fact).name, found.volumeUnit->line);
    }
    return true;
}

// The level list in the length unit the tables show, or nothing once what
// failed is told.
std::optional<std::vector<NamedLevel>> LevelsOf(const std::filesystem::path& list, std::optional<LengthUnit> shown)
{
    std::variant<std::vector<NamedLevel>, LevelListError> levels;
    try {
        levels = ReadLevelList(list, shown);
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s\n", OpenErrorLine(list, error.what()).c_str());
        return std::nullopt;
    }
    if (const auto* mistake = std::get_if<LevelListError>(&levels)) {
        std::fprintf(stderr, "korvane-extract: %s: row %zu: %s\n", list.string().c_str(), mistake->row,
                     mistake->reason.c_str());
        return std::nullopt;
    }
    return std::move(std::get<std::vector<NamedLevel>>(levels));
}

// A line about the survey list, or one of its rows where `row` is not 0.
void PrintListError(const std::filesystem::path& list, std::size_t row, const std::string& reason)
{
    if (row > 0)
        std::fprintf(stderr, "korvane-extract: %s: row %zu: %s\n", list.string().c_str(), row, reason.c_str());
    else
        std::fprintf(stderr, "korvane-extract: %s: %s\n", list.string().c_str(), reason.c_str());
}

// The surveys the list names, or nothing once what failed is told.
std::optional<std::vector<SurveyEntry>> ListedSurveys(const std::filesystem::path& list)
{
    std::variant<std::vector<SurveyEntry>, SurveyListError> read;
    try {
        read = ReadSurveyList(list);
    } catch (const FileError& error) {
        std::fprintf(stderr, "korvane-extract: %s\n", OpenErrorLine(list, error.what()).c_str());
        return std::nullopt;
    }
    if (const auto* mistake = std::get_if<SurveyListError>(&read)) {
        PrintListError(list, mistake->row, mistake->reason);
        return std::nullopt;
    }
    return std::move(std::get<std::vector<SurveyEntry>>(read));
}

// The basin's levels in the unit its tables show, or nothing once why not is told.
std::optional<std::vector<NamedLevel>> BasinLevels(const std::filesystem::path& file, const Basin& basin,
                                                   std::optional<LengthUnit> shown)
{
    auto levels = BasinLevelsIn(basin, shown);
    if (const auto* reason = std::get_if<std::string>(&levels)) {
        PrintListError(file, 0, *reason);
        return std::nullopt;
    }
    return std::move(std::get<std::vector<NamedLevel>>(levels));
}

// A survey list's series: the table asked for to standard output or FILE,
// or with --format xlsx every table, a sheet each; with a level list the
// zones of every survey.
int RunSeries(const Options& options, const std::vector<SurveyEntry>& listed, StartingEnds ends)
{
    const std::filesystem::path& list = *options.series;
    auto loaded = LoadSeries(listed, ends,
                             options.outputUnitsGiven ? options.outputUnits
                                                      : OutputUnits{{}, {}, options.outputUnits.volumeDecimals});
    if (const auto* failure = std::get_if<std::string>(&loaded)) {
        PrintListError(list, 0, *failure);
        return 1;
    }
    const Series& series = std::get<Series>(loaded);
    // A date no table is projected to is a slip all the same.
    if (options.projectedDate)
        if (const std::optional<Text> refusal = ProjectedDateRefusal(series, *options.projectedDate)) {
            std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(*refusal).c_str());
            return 1;
        }
    for (const SeriesMember& member : series.surveys)
        PrintCurveGaps(member.entry.file, CurveGapNote(*member.rows));
    Text note;
    const bool workbook = FactsOf(options.format).severalSheets;
    std::vector<std::pair<std::string, SeriesTable>> made;
    // With a level list the zones of every survey are the table, or a sheet
    // beside the others.
    const bool zonesOnly = options.levels.has_value();
    const auto wanted = [&](std::string_view table) {
        return workbook || (zonesOnly ? table == "zones" : options.seriesTable == table);
    };
    if (wanted("capacity"))
        made.push_back({kSeriesSheets[0], CapacityBySurveyTable(series, options.step)});
    if (wanted("loss"))
        made.push_back({kSeriesSheets[1], LossTable(series, options.at, options.dryDensity)});
    if (wanted("projection"))
        made.push_back({kSeriesSheets[2], ProjectionTable(series, options.at, options.target, note)});
    Text zero;
    if (wanted("distribution"))
        made.push_back({kSeriesSheets[3], DistributionTable(series, options.step, options.at, zero)});
    if (options.projectedDate && wanted("projected-curve"))
        made.push_back({kSeriesSheets[4], ProjectedCapacityTable(series, options.step, *options.projectedDate)});
    if (options.levels) {
        const std::optional<std::vector<NamedLevel>> levels = LevelsOf(*options.levels, series.output.length);
        if (!levels)
            return 1;
        made.push_back({kZonesSheet, SeriesZones(series, *levels, options.waterLevel)});
    }
    std::vector<NamedTable> sheets;
    for (const auto& [name, table] : made) {
        if (const Text* refusal = std::get_if<Text>(&table)) {
            std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(*refusal).c_str());
            return 1;
        }
        sheets.push_back({name, RowsTable(std::get<TextRows>(table))});
    }
    for (const Text& said : {note, zero})
        if (!said.empty())
            std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(said).c_str());
    return WriteTables(options, sheets, list.filename().string());
}

// The report read between levels: the zones table, the pay table, or both
// in a workbook.
int RunLevels(const Options& options, StartingEnds ends)
{
    const std::filesystem::path& file = options.reports.front();
    auto records = CutReportFile(file, ends.end1, ends.end2);
    if (const auto* failure = std::get_if<std::string>(&records)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
        return 1;
    }
    const DepthRecords& cut = std::get<DepthRecords>(records);
    const std::optional<UnitHeadings> units = HeadingsOf(options.facts, options.outputUnits);
    std::vector<TextRows> made;
    std::vector<NamedTable> sheets;
    made.reserve(2);
    std::optional<VolumeRows> volumes;
    if (options.levels) {
        const std::optional<std::vector<NamedLevel>> levels = LevelsOf(*options.levels, options.outputUnits.length);
        if (!levels)
            return 1;
        SurveyVolumes survey = SurveyVolumesOf(cut, options.facts, options.outputUnits);
        if (const auto* refusal = std::get_if<const char16_t*>(&survey)) {
            PrintError(*refusal);
            return 1;
        }
        volumes = std::move(std::get<VolumeRows>(survey));
        auto zones = ZonesTable(*volumes, *levels, options.waterLevel, units);
        if (const Text* refusal = std::get_if<Text>(&zones)) {
            PrintReportError(file, *refusal);
            return 1;
        }
        made.push_back(std::move(std::get<TextRows>(zones)));
        sheets.push_back({kZonesSheet, RowsTable(made.back())});
    }
    if (options.pay) {
        // The prism is typed in the tables' units and on their datum.
        const std::optional<SurveyConversion> conversion = ConversionOf(options.facts, options.outputUnits);
        if (!conversion) {
            PrintError(kUnitsNotGivenMessage);
            return 1;
        }
        PayPrism prism = *options.pay;
        prism.direction = ShownDirection(options.facts);
        const PayVolumes pay = PayVolumesOf(cut, prism, options.facts.convention, *conversion);
        if (pay.intervalsRead == 0) {
            PrintError(kNoValidDataMessage);
            return 1;
        }
        Text split = PaySplitNote(pay);
        if (options.after) {
            if (SameSurveyFile(file, *options.after)) {
                std::fprintf(stderr, "korvane-extract: --after %s is REPORT: the survey after dredging is a file of its own\n",
                             options.after->string().c_str());
                return 1;
            }
            // The survey after dredging, on the same facts, at its own ends where given.
            auto afterRecords = CutReportFile(*options.after, options.afterEnd1.value_or(ends.end1),
                                              options.afterEnd2.value_or(ends.end2));
            if (const auto* failure = std::get_if<std::string>(&afterRecords)) {
                std::fprintf(stderr, "%s\n", failure->c_str());
                return 1;
            }
            const auto both =
                PayVolumesBeforeAfter(cut, std::get<DepthRecords>(afterRecords), prism,
                                      options.facts.convention, *conversion);
            if (const auto* refusal = std::get_if<const char16_t*>(&both)) {
                if (*refusal == std::u16string_view(kNoValidDataMessage))
                    PrintReportError(*options.after, *refusal);
                else
                    PrintError(*refusal);
                return 1;
            }
            const PayBeforeAfter& paid = std::get<PayBeforeAfter>(both);
            made.push_back(PayTableBeforeAfter(paid.before, paid.after, prism, units, conversion->volumeDecimals));
            split = PaySplitNote(paid.before, &paid.after);
            if (!paid.leftOut.empty())
                std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(paid.leftOut).c_str());
        } else {
            made.push_back(PayTable(pay, prism, units, conversion->volumeDecimals));
        }
        sheets.push_back({kPaySheet, RowsTable(made.back())});
        if (!split.empty())
            std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(split).c_str());
    }
    return WriteTables(options, sheets, file.filename().string());
}

// The basin file, or nothing once what failed is told.
std::optional<Basin> BasinOf(const std::filesystem::path& file)
{
    std::variant<Basin, BasinFileError> read;
    try {
        read = ReadBasin(file);
    } catch (const FileError& error) {
        std::fprintf(stderr, "korvane-extract: %s\n", OpenErrorLine(file, error.what()).c_str());
        return std::nullopt;
    }
    if (const auto* mistake = std::get_if<BasinFileError>(&read)) {
        std::fprintf(stderr, "korvane-extract: %s: line %zu: %s\n", file.string().c_str(), mistake->line,
                     mistake->reason.c_str());
        return std::nullopt;
    }
    return std::move(std::get<Basin>(read));
}

// A basin file's tables, made as the basin window makes them: the table
// --table names, or with --format xlsx every one that can be made, a sheet
// each. What the window's message strip says is told on stderr: the
// defaults chosen and each table's note once the tables are written; why a
// table asked for cannot be made, and then nothing is written (a workbook
// leaves such a table out, and is written while any other can be made).
int RunBasin(const Options& options, const Basin& basin)
{
    const std::filesystem::path& file = *options.basin;
    std::variant<Series, Text> read = BasinSeries(basin.surveys, basin.output);
    std::shared_ptr<const Series> series;
    Text seriesWhy;
    if (Text* why = std::get_if<Text>(&read))
        seriesWhy = std::move(*why);
    else
        series = std::make_shared<const Series>(std::move(std::get<Series>(read)));
    const bool workbook = FactsOf(options.format).severalSheets;
    std::vector<NamedLevel> levels;
    if (series) {
        for (const SeriesMember& member : series->surveys)
            PrintCurveGaps(member.entry.file, CurveGapNote(*member.rows));
        // Levels in a unit the tables cannot show are a mistake of the file where the zones are asked for.
        if (workbook || options.seriesTable == "zones") {
            std::optional<std::vector<NamedLevel>> shown = BasinLevels(file, basin, series->output.length);
            if (!shown)
                return 1;
            levels = std::move(*shown);
        }
    }
    const BasinTables made = MakeBasinTables(series.get(), seriesWhy, basin, levels);
    std::vector<NamedTable> sheets;
    std::vector<Text> told;
    for (const BasinTable* table : BasinTablesAsked(made, options.seriesTable, workbook)) {
        // Among several sheets each line names its table, as the strip does.
        const char* name = BasinTableName(table->kind);
        const Text named = workbook ? DecodeFileText(name) + u": " : Text();
        if (!table->rows) {
            if (!workbook) {
                // Named by file and table: the strip's words alone say nothing of which run failed.
                std::fprintf(stderr, "korvane-extract: %s: %s: %s\n", file.string().c_str(), name,
                             EncodeFileText(table->why).c_str());
                return 1;
            }
            told.push_back(named + table->why);
            continue;
        }
        sheets.push_back({name, RowsTable(*table->rows)});
        if (!table->note.empty())
            told.push_back(named + table->note);
    }
    if (!sheets.empty())
        told.insert(told.begin(), made.defaults.begin(), made.defaults.end());
    for (const Text& line : told)
        std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(line).c_str());
    if (sheets.empty())
        return 1;
    return WriteTables(options, sheets, file.filename().string());
}

int PrintSettingsFailure(const Options& options, const SettingsFailure& failure)
{
    // A file given with --settings is named as given; settings.ini found on
    // its own has the window's message.
    if (options.settings)
        std::fprintf(stderr, "korvane-extract: --settings %s: %s\n", failure.file.string().c_str(),
                     failure.reason.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", EncodeFileText(TrimSpaces(kSettingsLoadErrorMessage)).c_str(),
                     failure.file.string().c_str(), failure.reason.c_str());
    return 1;
}

int Run(int argc, char** argv)
{
    WriteStandardStreamsAsBytes();  // LF line ends on Windows too
    const Utf8Arguments arguments(argc, argv);  // files named in any letters, on Windows too
    const ExtractCommand command = ParseExtractCommand(arguments.Count(), arguments.Values(), ThreadsUpTo(16));
    if (std::holds_alternative<ShowHelp>(command)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::holds_alternative<ShowVersion>(command)) {
        std::puts("korvane-extract " KORVANE_VERSION);
        return 0;
    }
    if (const auto* mistake = std::get_if<UsageMistake>(&command)) {
        std::fprintf(stderr, "korvane-extract: %s\nTry 'korvane-extract --help'.\n", mistake->what.c_str());
        return 2;
    }
    Options options = std::get<ExtractOptions>(command);
    const SettingsPlaces places{ExecutableDirectory(argv[0]), UserSettingsFolder()};
    const std::optional<std::filesystem::path> settingsFile =
        SettingsFileToRead(options.end1, options.end2, options.settings, places);
    std::vector<SurveyEntry> listed;
    if (options.series) {
        std::optional<std::vector<SurveyEntry>> read = ListedSurveys(*options.series);
        if (!read)
            return 1;
        listed = std::move(*read);
    }
    std::optional<Basin> basin;
    if (options.basin) {
        if (!(basin = BasinOf(*options.basin)))
            return 1;
        listed = basin->surveys;
        if (basin->pay && basin->pay->after)
            options.after = basin->pay->after->file;
    }
    // The table never takes the place of a file it is made from.
    if (const std::optional<std::string> mistake = OutputMistake(options, FilesTheRunReads(options, listed, settingsFile))) {
        std::fprintf(stderr, "korvane-extract: %s\nTry 'korvane-extract --help'.\n", mistake->c_str());
        return 2;
    }
    if (basin)
        return RunBasin(options, *basin);
    if (options.series) {
        // Without a settings file, 40 and 60 would be a guess no survey asked for.
        if (const SurveyEntry* survey = settingsFile ? nullptr
                                                     : SurveyWithoutEnds(listed, options.end1.has_value(),
                                                                         options.end2.has_value())) {
            PrintListError(*options.series, survey->row,
                           survey->file.filename().string()
                               + " has no column ends: give them in its end1 and end2 cells, with --end1 and "
                                 "--end2, or in a settings file");
            return 1;
        }
        const auto seriesEnds = StartingColumnEnds(options.end1, options.end2, options.settings, places);
        if (const auto* failure = std::get_if<SettingsFailure>(&seriesEnds))
            return PrintSettingsFailure(options, *failure);
        return RunSeries(options, listed, std::get<StartingEnds>(seriesEnds));
    }
    if (options.showFacts)
        return PrintHeaderFacts(options.reports.front());
    if (options.factsFromHeader) {
        if (!TakeHeaderFacts(options.reports.front(), options.facts))
            return 1;
        if (options.compare && !TakeHeaderFacts(*options.compare, options.compareFacts))
            return 1;
        if (!options.outputUnitsGiven)
            options.outputUnits = {options.facts.lengthUnit, options.facts.volumeUnit,
                                   options.outputUnits.volumeDecimals};
    }

    const auto columnEnds = StartingColumnEnds(options.end1, options.end2, options.settings, places);
    if (const auto* failure = std::get_if<SettingsFailure>(&columnEnds))
        return PrintSettingsFailure(options, *failure);
    const StartingEnds ends = std::get<StartingEnds>(columnEnds);

    if (options.levels || options.pay)
        return RunLevels(options, ends);
    // The byte path cuts one report into one table of records or volumes;
    // a report that is not all ASCII is cut by the general path.
    const bool onePlainTable = options.reports.size() == 1 && !options.step && !options.compare
                               && !AnyFact(options.facts) && options.facts.convention == NumberConvention::Point
                               && !options.outputUnits.length && !options.outputUnits.volume;
    if (onePlainTable && !options.suggest && FactsOf(options.format).delimited && ends.end1 < ends.end2)
        if (const std::optional<int> status = RunFastPath(options, ends))
            return *status;
    if (options.suggest)
        return PrintSuggestion(options.reports.front());
    return RunTables(options, ends);
}

}  // namespace

int main(int argc, char** argv)
{
    // Running out of memory anywhere is a failure like any other, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("korvane-extract: not enough memory\n", stderr);
        return 1;
    }
}
