// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract: cuts a report's interval lines into depth records, or
// the depth / cumulative cut volume table, for use in scripts.
#include <charconv>
#include <new>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "column_suggestion.h"
#include "depth_records.h"
#include "file_bytes.h"
#include "file_text.h"
#include "messages.h"
#include "program_directory.h"
#include "report_reader.h"
#include "settings_file.h"
#include "volume_table.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using namespace korvane;

namespace {

constexpr char kUsage[] =
    "Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume] [--csv] REPORT\n"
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
    "  --csv            write comma-separated values instead of tab-separated\n"
    "  --suggest        print the two column ends suggested for REPORT's lines\n"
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

struct Options {
    std::optional<std::int16_t> end1, end2;
    std::optional<std::filesystem::path> settings;
    bool volume = false;
    bool csv = false;
    bool suggest = false;
    std::filesystem::path report;
};

std::optional<std::int16_t> ParseEnd(std::string_view text)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Returns the exit status to stop with, or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool haveReport = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::puts("korvane-extract " KORVANE_VERSION);
            return 0;
        }
        if (arg == "--volume") {
            options.volume = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--suggest") {
            options.suggest = true;
        } else if (arg == "--end1" || arg == "--end2") {
            const auto text = value();
            const auto end = text ? ParseEnd(*text) : std::nullopt;
            if (!end)
                return 2;
            (arg == "--end1" ? options.end1 : options.end2) = end;
        } else if (arg == "--settings") {
            const auto text = value();
            if (!text)
                return 2;
            options.settings = std::filesystem::path(std::string(*text));
        } else if (arg.size() > 1 && arg.front() == '-') {
            return 2;
        } else if (!haveReport) {
            options.report = std::filesystem::path(std::string(arg));
            haveReport = true;
        } else {
            return 2;
        }
    }
    return haveReport ? std::nullopt : std::optional<int>(2);
}

void PrintError(TextView message) { std::fprintf(stderr, "%s\n", EncodeFileText(message).c_str()); }

// The column ends as the window would start with them: those given, the
// rest from the settings file, 40 and 60 when there is none.
std::pair<std::int16_t, std::int16_t> ColumnEnds(const Options& options, const char* argv0)
{
    if (options.end1 && options.end2)
        return {*options.end1, *options.end2};
    std::int16_t ends[2] = {0, 0};
    const SettingsPlaces places{ExecutableDirectory(argv0), UserSettingsFolder()};
    const auto folder = SettingsFolderToRead(places);
    if (!options.settings && !folder) {
        ends[0] = 40;
        ends[1] = 60;
    } else {
        const auto file = options.settings.value_or(folder ? SettingsPath(*folder) : std::filesystem::path());
        const bool loaded = LoadColumnSettingsFile(file, [&](int index, std::int16_t value) {
            // The window's scroll bars refuse anything outside 0 to 80.
            if (value < 0 || value > 80)
                throw ConversionError("column end outside the scroll bar's range");
            ends[index - 1] = value;
        });
        if (!loaded)
            PrintError(kSettingsLoadErrorMessage);
    }
    return {options.end1.value_or(ends[0]), options.end2.value_or(ends[1])};
}

// Writes rows to stdout through a buffer of its own: a million rows are
// mostly ASCII characters copied straight into it.
class TableWriter {
public:
    explicit TableWriter(bool csv) : csv_(csv), buffer_(kSize) {}

    void Row(std::initializer_list<TextView> fields)
    {
        bool first = true;
        for (const TextView field : fields) {
            if (!first)
                PutByte(csv_ ? ',' : '\t');
            first = false;
            if (csv_ && field.find_first_of(u",\"\r\n") != TextView::npos) {
                Text quoted = u"\"";
                for (const char16_t c : field)
                    quoted.append(c == u'"' ? 2 : 1, c);
                Put(quoted.append(1, u'"'));
            } else {
                Put(field);
            }
        }
        PutByte('\n');
    }

    bool Flush()
    {
        const bool ok = std::fwrite(buffer_.data(), 1, used_, stdout) == used_;
        used_ = 0;
        return ok && std::fflush(stdout) == 0 && !failed_;
    }

private:
    static constexpr std::size_t kSize = 1 << 16;

    void PutByte(char byte)
    {
        if (used_ == kSize)
            FlushSome();
        buffer_[used_++] = byte;
    }

    void Put(TextView field)
    {
        if (kSize - used_ < field.size())
            FlushSome();
        std::size_t i = 0;
        if (field.size() <= kSize - used_) {
            char* const out = buffer_.data() + used_;
            for (; i < field.size() && field[i] < 0x80; ++i)
                out[i] = static_cast<char>(field[i]);
            used_ += i;
        }
        if (i < field.size()) {
            const std::string rest = EncodeFileText(field.substr(i));
            for (const char byte : rest)
                PutByte(byte);
        }
    }

    void FlushSome()
    {
        failed_ = std::fwrite(buffer_.data(), 1, used_, stdout) != used_ || failed_;
        used_ = 0;
    }

    bool csv_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace

static int Run(int argc, char** argv)
{
#ifdef _WIN32
    // The table and the messages go out with LF line ends, as on every
    // other system.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Options options;
    if (const auto status = ParseOptions(argc, argv, options)) {
        if (*status == 2)
            std::fputs(kUsage, stderr);
        return *status;
    }

    Text report;
    try {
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

    if (options.suggest) {
        std::vector<TextView> lines = DivideLines(report);
        if (!lines.empty())
            lines.pop_back();  // the empty rest after the last line end
        const auto suggestion = SuggestColumnEnds(lines);
        if (!suggestion) {
            PrintError(kNoSuggestionMessage);
            return 1;
        }
        std::printf("%d %d\n", suggestion->end1, suggestion->end2);
        return 0;
    }

    const auto [end1, end2] = ColumnEnds(options, argv[0]);
    DepthRecords records;
    if (ExtractRecords(records, std::move(report), end1, end2) == ExtractResult::ColumnsOutOfOrder) {
        PrintError(kColumnsOutOfOrderMessage);
        return 1;
    }

    TableWriter out(options.csv);
    if (options.volume) {
        // A sum can still overflow part-way; nothing is printed unless the
        // whole table can be built.
        if (BuildVolumeRows(records, [](TextView, TextView) {}) != VolumeResult::Success) {
            PrintError(kNoValidDataMessage);
            return 1;
        }
        out.Row({u"Depth", u"Volume"});
        BuildVolumeRows(records, [&](TextView depth, TextView volume) { out.Row({depth, volume}); });
    } else {
        out.Row({u"Initial Depth", u"End Depth", u"Cut Volume", u"Fill Volume"});
        for (std::size_t i = 1; i <= records.UpperBound(); ++i) {
            const DepthRecord record = records[i];
            out.Row({record.InitialDepth, record.EndDepth, record.CutVolume, record.FillVolume});
        }
    }
    if (!out.Flush()) {
        std::perror("korvane-extract: writing the table failed");
        return 1;
    }
    return 0;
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
