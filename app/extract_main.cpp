// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract: cuts a report's interval lines into depth records, or
// the depth / cumulative cut volume table, for use in scripts.
#include <algorithm>
#include <charconv>
#include <new>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include <future>
#include <memory>

#include "column_ends.h"
#include "column_suggestion.h"
#include "extract_options.h"
#include "ascii_report.h"
#include "depth_records.h"
#include "export_table.h"
#include "file_bytes.h"
#include "file_text.h"
#include "messages.h"
#include "this_program.h"
#include "capacity_tables.h"
#include "report_tables.h"
#include "spreadsheet_rules.h"
#include "work_threads.h"
#include "report_reader.h"
#include "settings_file.h"
#include "table_files.h"
#include "volume_table.h"

using namespace korvane;

namespace {

// Each form of the usage on one line, so the manual page made from this
// help lists every one of them under SYNOPSIS.
constexpr char kUsage[] =
    "Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume] [--format tsv|csv|xlsx] [--output FILE] REPORT\n"
    "  or:  korvane-extract --volume [--step S] [--compare OTHER [--compare-end1 N] [--compare-end2 N]] [options] REPORT\n"
    "  or:  korvane-extract [options] --format xlsx --output BOOK.xlsx REPORT...\n"
    "  or:  korvane-extract --suggest REPORT\n"
    "  or:  korvane-extract --help | --version\n"
    "\n"
    "Keeps the lines of REPORT that contain '>' and cuts each into initial depth,\n"
    "end depth, cut volume and fill volume at the two column ends.\n"
    "\n"
    "  --end1 N         last character position of the depth column (0 to 32767)\n"
    "  --end2 N         last character position of the cut volume column\n"
    "  --settings FILE  read missing column ends from FILE instead of settings.ini\n"
    "  --volume         print depth against cumulative cut volume instead\n"
    "  --step S         with --volume: the volume at every depth that is a whole\n"
    "                   multiple of S, and the mean area of each band to the next\n"
    "                   (Depth, Volume, Mean Area)\n"
    "  --compare OTHER  with --volume: REPORT's volumes against those of the\n"
    "                   report OTHER at the depths of both (or the steps, with\n"
    "                   --step) where both have one (Depth, Volume A, Volume B,\n"
    "                   Difference = B - A, Change % = 100 (B - A) / A)\n"
    "  --compare-end1 N, --compare-end2 N\n"
    "                   OTHER's column ends (default: REPORT's)\n"
    "  --format F       tsv (tab-separated, the default), csv (comma-separated)\n"
    "                   or xlsx (an Excel workbook; needs --output)\n"
    "  --csv            the same as --format csv\n"
    "  --output FILE    write the table to FILE, whole or not at all, instead of\n"
    "                   to standard output\n"
    "  REPORT...        several reports make one workbook, a sheet for each,\n"
    "                   named after its file (--format xlsx only)\n"
    "  --suggest        print the two column ends suggested for REPORT's lines\n"
    "  --threads N      cut the report on N threads, 1 to 64 (default: the\n"
    "                   processor's cores, at most 16)\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Column ends not given are read from settings.ini beside this program, or,\n"
    "when there is none, from the one the window program saves in the user's\n"
#ifdef _WIN32
    "folder (%APPDATA%\\Korvane\\settings.ini); without either, 40 and 60.\n";
#else
    "folder ($XDG_CONFIG_HOME/korvane/settings.ini, by default\n"
    "~/.config/korvane/settings.ini); without either, 40 and 60.\n";
#endif

using Options = ExtractOptions;

void PrintError(TextView message) { std::fprintf(stderr, "%s\n", EncodeFileText(message).c_str()); }

void PrintReportError(const std::filesystem::path& file, TextView message)
{
    std::fprintf(stderr, "korvane-extract: %s: %s\n", file.string().c_str(), EncodeFileText(message).c_str());
}

// Rows of a report that the capacity tables leave out, on stderr; the
// table is made all the same.
void PrintCurveGaps(const std::filesystem::path& file, const VolumeRows& rows)
{
    if (const Text note = CurveGapNote(rows); !note.empty())
        std::fprintf(stderr, "korvane-extract: %s: %s\n", file.string().c_str(), EncodeFileText(note).c_str());
}

// The column ends as the window would start with them: those given, the
// rest from the settings file, 40 and 60 when there is none; or, when the
// settings file cannot be loaded, its path and the reason.
struct Ends {
    std::int16_t end1 = 0, end2 = 0;
};

std::variant<Ends, SettingsFailure> ColumnEnds(const Options& options, const char* argv0)
{
    if (options.end1 && options.end2)
        return Ends{*options.end1, *options.end2};
    // As the window starts: its ends are 0 until the settings file sets
    // them, and 40 and 60 are typed in only when there is no file at all.
    std::int16_t ends[2] = {kDefaultEnd1, kDefaultEnd2};
    const SettingsPlaces places{ExecutableDirectory(argv0), UserSettingsFolder()};
    const auto folder = SettingsFolderToRead(places);
    if (options.settings || folder) {
        ends[0] = ends[1] = 0;
        const auto file = options.settings.value_or(folder ? SettingsPath(*folder) : std::filesystem::path());
        const auto failure = TryLoadColumnSettingsFile(file, [&](int index, std::int16_t value) {
            // The window's scroll bars refuse anything outside their range.
            if (value < 0 || value > kLargestColumnEnd)
                throw ConversionError(kColumnEndOutsideReason);
            ends[index - 1] = value;
        });
        if (failure)
            return SettingsFailure{file, *failure};
    }
    return Ends{options.end1.value_or(ends[0]), options.end2.value_or(ends[1])};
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

// A report read and cut into records, or the line that says what failed.
// It runs beside the main thread for the compared survey, so it prints nothing.
using CutOutcome = std::variant<DepthRecords, std::string>;

std::string OpenErrorLine(const std::filesystem::path& file, const char* reason)
{
    return EncodeFileText(kOpenErrorMessage) + ": " + file.string() + ": " + reason;
}

// A report's text, or the line that says why it could not be read.
std::variant<Text, std::string> ReadReport(const std::filesystem::path& file)
{
    try {
        return ReadReportFile(file);
    } catch (const FileError& error) {
        return OpenErrorLine(file, error.what());
    } catch (const std::bad_alloc&) {
        return OpenErrorLine(file, "not enough memory");
    }
}

CutOutcome CutReport(const std::filesystem::path& file, Ends ends)
{
    std::variant<Text, std::string> read = ReadReport(file);
    if (auto* failure = std::get_if<std::string>(&read))
        return std::move(*failure);
    DepthRecords records;
    if (ExtractRecords(records, std::move(std::get<Text>(read)), ends.end1, ends.end2) == ExtractResult::ColumnsOutOfOrder)
        return EncodeFileText(kColumnsOutOfOrderMessage);
    return records;
}

// The compared survey's volume rows, or the line that says what failed.
using ComparedOutcome = std::variant<VolumeRows, std::string>;

// Every failure of the compared report names it: the report's own messages
// would read as if about REPORT.
ComparedOutcome CutComparedSurvey(const std::filesystem::path& file, Ends ends)
{
    const std::string named = "korvane-extract: " + file.string() + ": ";
    if (ends.end1 >= ends.end2)
        return named + EncodeFileText(kColumnsOutOfOrderMessage) + " (its column ends, --compare-end1 "
               + std::to_string(ends.end1) + " and --compare-end2 " + std::to_string(ends.end2) + ")";
    std::variant<Text, std::string> read = ReadReport(file);
    if (auto* failure = std::get_if<std::string>(&read))
        return std::move(*failure);
    SurveyVolumes survey = SurveyVolumesOf(std::move(std::get<Text>(read)), ends.end1, ends.end2);
    if (const auto* refusal = std::get_if<const char16_t*>(&survey))
        return named + EncodeFileText(*refusal);
    return std::move(std::get<VolumeRows>(survey));
}

// One report's table as the options ask for it, with what it is made of;
// the table reads its cells where they are kept, so it does not move.
struct ReportTable {
    DepthRecords records;
    VolumeRows volumes;
    TextRows capacity;
    ExportTable table;
    const char* sheetName = SheetName(TableKind::Records);
};

// The survey to compare with, once it is there: none when there is no
// comparison; nothing when it failed, once told why.
using ComparedSurvey = std::function<std::optional<const VolumeRows*>()>;

// The whole table is made before anything is written, so a sum that
// overflows part-way writes nothing. Nothing once what failed is told.
std::unique_ptr<ReportTable> MakeTable(const Options& options, const std::filesystem::path& file,
                                       DepthRecords records, const ComparedSurvey& comparedSurvey)
{
    auto made = std::make_unique<ReportTable>();
    ReportTable& t = *made;
    t.records = std::move(records);
    if (!options.volume) {
        t.table = RecordsTable(t.records);
        return made;
    }
    if (BuildVolumeRows(t.records, t.volumes) != VolumeResult::Success) {
        // Among several reports, the one that failed is named.
        if (options.reports.size() > 1)
            PrintReportError(file, kNoValidDataMessage);
        else
            PrintError(kNoValidDataMessage);
        return nullptr;
    }
    const std::optional<const VolumeRows*> survey = comparedSurvey();
    if (!survey)
        return nullptr;
    const VolumeRows* compared = *survey;
    if (compared || options.step) {
        PrintCurveGaps(file, t.volumes);
        CapacityTable capacity = compared ? ComparisonTableOf(t.volumes, *compared, options.step)
                                          : StepTableOf(t.volumes, *options.step);
        if (capacity.outcome != CapacityTable::Outcome::Made) {
            PrintError(CapacityRefusal(capacity.outcome));
            return nullptr;
        }
        if (!compared)
            if (const Text empty = EmptyStepTableNote(t.volumes, capacity, options.stepText); !empty.empty())
                std::fprintf(stderr, "korvane-extract: %s\n", EncodeFileText(empty).c_str());
        t.capacity = std::move(capacity.rows);
        t.sheetName = SheetName(compared ? TableKind::Comparison : TableKind::Steps);
        t.table = RowsTable(t.capacity);
        return made;
    }
    t.table = VolumesTable(t.volumes);
    t.sheetName = SheetName(TableKind::Volumes);
    return made;
}

}  // namespace

static int Run(int argc, char** argv)
{
    WriteStandardStreamsAsBytes();  // LF line ends on Windows too
    const ExtractCommand command =
        ParseExtractCommand(argc, argv, ThreadsUpTo(16));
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
    const Options& options = std::get<ExtractOptions>(command);

    // A report that is all ASCII is cut straight from its bytes as they are
    // read; any other is decoded and cut by the general path.
    const auto columnEnds = ColumnEnds(options, argv[0]);
    if (const auto* failure = std::get_if<SettingsFailure>(&columnEnds)) {
        // A file given with --settings is named as given; settings.ini found
        // on its own has the window's message.
        if (options.settings)
            std::fprintf(stderr, "korvane-extract: --settings %s: %s\n", failure->file.string().c_str(),
                         failure->reason.c_str());
        else
            std::fprintf(stderr, "%s: %s: %s\n", EncodeFileText(TrimSpaces(kSettingsLoadErrorMessage)).c_str(),
                         failure->file.string().c_str(), failure->reason.c_str());
        return 1;
    }
    const Ends ends = std::get<Ends>(columnEnds);
    const std::filesystem::path& first = options.reports.front();
    // The byte path cuts one report into one table of records or volumes.
    const bool onePlainTable = options.reports.size() == 1 && !options.step && !options.compare;
    std::optional<AsciiReportCutter> cutter;
    if (onePlainTable && !options.suggest && FactsOf(options.format).delimited && ends.end1 < ends.end2)
        cutter.emplace(AsciiReportCut{ends.end1, ends.end2, options.format, options.volume, kMaxIntervalLineLength,
                                      options.threads});
    if (cutter) {
        bool fastPath = true;
        try {
            // Pieces large enough to share among the threads.
            ReadFileChunks(
                first, [&](std::string_view chunk) { fastPath = fastPath && cutter->Feed(chunk); },
                std::size_t(16) << 20, options.threads);
            fastPath = fastPath && cutter->Complete();
        } catch (const FileError& error) {
            std::fprintf(stderr, "%s\n", OpenErrorLine(first, error.what()).c_str());
            return 1;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "%s\n", OpenErrorLine(first, "not enough memory").c_str());
            return 1;
        }
        if (fastPath)
            return WriteFastTable(options, *cutter);
    }

    if (options.suggest) {
        Text report;
        try {
            report = ReadReportFile(first);
        } catch (const FileError& error) {
            std::fprintf(stderr, "%s\n", OpenErrorLine(first, error.what()).c_str());
            return 1;
        }
        const auto outcome = SuggestColumnEnds(ReportLines(report));
        if (const auto* refused = std::get_if<NoSuggestion>(&outcome)) {
            PrintError(*refused == NoSuggestion::NoIntervalLines ? kNoIntervalLinesMessage : kNoSuggestionMessage);
            return 1;
        }
        const auto& suggestion = std::get<ColumnSuggestion>(outcome);
        std::printf("%d %d\n", suggestion.end1, suggestion.end2);
        return 0;
    }

    // The other survey, cut once for every report compared with it, beside
    // the first report.
    std::future<ComparedOutcome> comparing;
    if (options.compare) {
        const Ends otherEnds{options.compareEnd1.value_or(ends.end1), options.compareEnd2.value_or(ends.end2)};
        comparing = StartAside([file = *options.compare, otherEnds] { return CutComparedSurvey(file, otherEnds); });
    }
    std::optional<VolumeRows> compared;

    std::vector<std::unique_ptr<ReportTable>> tables;
    std::vector<std::string> fileNames;
    const ComparedSurvey comparedSurvey = [&]() -> std::optional<const VolumeRows*> {
        if (comparing.valid()) {
            ComparedOutcome outcome = comparing.get();
            if (const auto* failure = std::get_if<std::string>(&outcome)) {
                std::fprintf(stderr, "%s\n", failure->c_str());
                return std::nullopt;
            }
            compared = std::move(std::get<VolumeRows>(outcome));
            PrintCurveGaps(*options.compare, *compared);
        }
        return compared ? &*compared : nullptr;
    };
    for (const std::filesystem::path& file : options.reports) {
        CutOutcome records = CutReport(file, ends);
        if (const auto* failure = std::get_if<std::string>(&records)) {
            // The open's message names its file already.
            if (options.reports.size() > 1 && failure->find(file.string()) == std::string::npos)
                std::fprintf(stderr, "korvane-extract: %s: %s\n", file.string().c_str(), failure->c_str());
            else
                std::fprintf(stderr, "%s\n", failure->c_str());
            return 1;
        }
        tables.push_back(MakeTable(options, file, std::move(std::get<DepthRecords>(records)), comparedSurvey));
        if (!tables.back())
            return 1;
        fileNames.push_back(file.filename().string());
    }
    // One report's sheet is named for its table; several, each for its file.
    const std::vector<std::string> sheetNames =
        tables.size() == 1 ? std::vector<std::string>{tables.front()->sheetName} : XlsxSheetNames(fileNames);
    std::vector<NamedTable> sheets;
    std::string title;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        sheets.push_back({sheetNames[i], tables[i]->table});
        title += (i == 0 ? "" : ", ") + fileNames[i];
    }
    return WriteTables(options, sheets, title);
}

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
