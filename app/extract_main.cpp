// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract: cuts a report's interval lines into depth records, or
// the depth / cumulative cut volume table, for use in scripts.
#include <algorithm>
#include <array>
#include <thread>
#include <charconv>
#include <new>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "column_ends.h"
#include "column_suggestion.h"
#include "extract_options.h"
#include "ascii_report.h"
#include "depth_records.h"
#include "export_table.h"
#include "file_bytes.h"
#include "file_text.h"
#include "messages.h"
#include "program_directory.h"
#include "report_reader.h"
#include "settings_file.h"
#include "volume_table.h"
#ifdef KORVANE_XLSX
#include "xlsx_writer.h"
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace korvane;

namespace {

constexpr char kUsage[] =
    "Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume]\n"
    "                       [--format tsv|csv|xlsx] [--output FILE] REPORT\n"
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
    "  --format F       tsv (tab-separated, the default), csv (comma-separated)\n"
    "                   or xlsx (an Excel workbook; needs --output)\n"
    "  --csv            the same as --format csv\n"
    "  --output FILE    write the table to FILE, whole or not at all, instead of\n"
    "                   to standard output\n"
    "  --suggest        print the two column ends suggested for REPORT's lines\n"
    "  --threads N      cut the report on N threads, 1 to 64 (default: the\n"
    "                   processor's cores)\n"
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
    std::int16_t ends[2] = {40, 60};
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

// The table in the chosen format: TSV or CSV to standard output or to
// FILE, an Excel workbook to FILE. A file is written whole or not at all.
// Returns the exit status.
int WriteTable(const Options& options, const ExportTable& table, const char* sheetName)
{
    const ExportFormat format = options.format;
    try {
        if (format == ExportFormat::Xlsx) {
#ifdef KORVANE_XLSX
            WriteXlsxFile(*options.output, table, sheetName, options.report.filename().string());
            return 0;
#else
            (void)sheetName;
            PrintError(u"korvane-extract: this build cannot write Excel workbooks");
            return 1;
#endif
        }
        if (options.output) {
            ReplaceFileContents(*options.output, [&](const ByteSink& sink) { return WriteDelimited(table, format, sink); });
            return 0;
        }
    } catch (const FileError& error) {
        std::fprintf(stderr, "korvane-extract: the table could not be written to %s: %s\n",
                     options.output->string().c_str(), error.what());
        return 1;
    }
    const bool written = WriteDelimited(table, format, [](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    });
    if (!written || std::fflush(stdout) != 0) {
        std::perror("korvane-extract: writing the table failed");
        return 1;
    }
    return 0;
}

}  // namespace

static int Run(int argc, char** argv)
{
#ifdef _WIN32
    // The table and the messages go out with LF line ends, as on every
    // other system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const ExtractCommand command =
        ParseExtractCommand(argc, argv, std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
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
        std::fprintf(stderr, "%s: %s: %s\n", EncodeFileText(TrimSpaces(kSettingsLoadErrorMessage)).c_str(),
                     failure->file.string().c_str(), failure->reason.c_str());
        return 1;
    }
    const Ends ends = std::get<Ends>(columnEnds);
    std::optional<AsciiReportCutter> cutter;
    if (!options.suggest && options.format != ExportFormat::Xlsx && ends.end1 < ends.end2)
        cutter.emplace(AsciiReportCut{ends.end1, ends.end2, options.format, options.volume, kMaxIntervalLineLength,
                                      options.threads});
    bool fastPath = cutter.has_value();
    Text report;
    try {
        if (cutter) {
            // Pieces large enough to share among the threads.
            ReadFileChunks(
                options.report, [&](std::string_view chunk) { fastPath = fastPath && cutter->Feed(chunk); },
                std::size_t(16) << 20, options.threads);
            fastPath = fastPath && cutter->Complete();
        }
        if (!fastPath)
            report = ReadReportFile(options.report);
    } catch (const FileError& error) {
        std::fprintf(stderr, "%s: %s: %s\n", EncodeFileText(kOpenErrorMessage).c_str(),
                     options.report.string().c_str(), error.what());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: %s: not enough memory\n", EncodeFileText(kOpenErrorMessage).c_str(),
                     options.report.string().c_str());
        return 1;
    }

    const auto [end1, end2] = ends;
    if (fastPath)
        return WriteFastTable(options, *cutter);

    if (options.suggest) {
        std::vector<TextView> lines = DivideLines(report);
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();  // the empty rest after the last line end
        const auto outcome = SuggestColumnEnds(lines);
        if (const auto* refused = std::get_if<NoSuggestion>(&outcome)) {
            PrintError(*refused == NoSuggestion::NoIntervalLines ? kNoIntervalLinesMessage : kNoSuggestionMessage);
            return 1;
        }
        const auto& suggestion = std::get<ColumnSuggestion>(outcome);
        std::printf("%d %d\n", suggestion.end1, suggestion.end2);
        return 0;
    }

    DepthRecords records;
    if (ExtractRecords(records, std::move(report), end1, end2) == ExtractResult::ColumnsOutOfOrder) {
        PrintError(kColumnsOutOfOrderMessage);
        return 1;
    }

    if (options.volume) {
        // The whole table is built before anything is written, so a sum
        // that overflows part-way writes nothing.
        std::vector<std::array<Text, 2>> rows;
        if (BuildVolumeRows(records, [&](TextView depth, TextView volume, double) {
                rows.push_back({Text(depth), Text(volume)});
            }) != VolumeResult::Success) {
            PrintError(kNoValidDataMessage);
            return 1;
        }
        return WriteTable(options,
                          {{u"Depth", u"Volume"}, rows.size(),
                           [&](std::size_t r, std::size_t c) { return TextView(rows[r][c]); }},
                          "Volumes");
    }
    const ExportTable table{{u"Initial Depth", u"End Depth", u"Cut Volume", u"Fill Volume"},
                            records.UpperBound(), [&](std::size_t r, std::size_t c) {
                                const DepthRecord record = records[r + 1];
                                const TextView fields[] = {record.InitialDepth, record.EndDepth, record.CutVolume,
                                                           record.FillVolume};
                                return fields[c];
                            }};
    return WriteTable(options, table, "Records");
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
