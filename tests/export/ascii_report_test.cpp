// SPDX-License-Identifier: GPL-3.0-or-later
// The ASCII path gives byte for byte the general path's table, or leaves
// the report to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_path.h"
#include "report_reader.h"

using namespace korvane;

namespace {

AsciiReportCut Cut(int end1, int end2, ExportFormat format = ExportFormat::Tsv, bool volume = false,
                   unsigned threads = 1)
{
    return {static_cast<std::int16_t>(end1), static_cast<std::int16_t>(end2), format, volume, kMaxIntervalLineLength,
            threads};
}

std::string Report(int lines)
{
    std::string report = "VOLUME REPORT\r\n";
    char line[96];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "%10.3f >%10.3f%14.1f%14.1f\r\n", -5.0 + i * 0.25, -4.75 + i * 0.25,
                      (i % 97) * 1.3, (i % 5) * 0.5);
        report += line;
    }
    return report + "TOTAL\r\n";
}

}  // namespace

TEST(AsciiReport, GivesTheGeneralPathsTable)
{
    const struct {
        const char* fault;
        std::string bytes;
        int end1, end2;
    } cases[] = {
        {"CR LF lines with headers", Report(50), 22, 36},
        {"LF and lone CR line ends, no end on the last line", "1 > 2  3  4\n5 > 6  7  8\r9 > 10  11  12", 5, 9},
        {"an empty file", "", 5, 9},
        {"lines shorter than the ends", "1 > 2\r\n>\r\n", 10, 20},
        {"a depth segment without a blank", "1>2  3  4\r\n", 3, 8},
        {"end1 of 0", "1 > 2  3\r\n", 0, 4},
        {"a line exactly end2 long", "1 > 2  345\r\n", 5, 10},
        {"blank-only segments", "1 > 2          \r\n", 5, 10},
        {"tabs and blanks inside fields", "1\t> 2  3 3  4\t4\r\n", 5, 9},
        {"CR LF split across chunks", std::string(3, ' ') + "1 > 2 3\r\n4 > 5 6\r\n", 5, 7},
        {"a line of the longest length kept", "1 >" + std::string(kMaxIntervalLineLength - 3, '9') + "\r\n", 2, 30},
        // Lines up to 64 bytes are cut on a mask of their blanks, longer ones
        // character by character.
        {"lines of 63, 64 and 65 bytes with blanks at their ends",
         std::string(10, ' ') + "1 > 2" + std::string(47, ' ') + "9\r\n" + std::string(9, ' ') + "1 > 2"
             + std::string(49, ' ') + "9\r\n" + std::string(8, ' ') + "1 > 2 " + std::string(49, ' ') + "99 \r\n",
         30, 62},
        // Rows of short lines, quoted in CSV, take more than the room set
        // aside for a piece's rows, part-way through the piece.
        {"rows that outgrow their room",
         Report(2000) + [] {
             std::string shortLines;
             for (int i = 0; i < 30000; ++i)
                 shortLines += "1,>\"2\n";
             return shortLines;
         }(),
         22, 36},
        {"fields a spreadsheet would take for formulas, beside negative numbers",
         "=1+2 > @SUM(A1)  -3+cmd|x  +4\r\n-1 > -2  -3.5  -\r\n", 12, 21},
        {"a field to mark as text that CSV quotes too", "1 > 2  -\"x\",y  4\r\n", 5, 14},
        {"a very long line without '>' is dropped", std::string(20 << 20, 'x') + "\r\n1 > 2  3  4\r\n", 5, 9},
    };
    for (const auto& c : cases) {
        for (const ExportFormat format : {ExportFormat::Tsv, ExportFormat::Csv}) {
            for (const bool volume : {false, true}) {
                const AsciiReportCut cut = Cut(c.end1, c.end2, format, volume, 4);
                const auto general = GeneralPathTable(c.bytes, cut);
                for (const std::size_t chunk : {std::size_t(1) << 20, std::size_t(7)}) {
                    if (chunk == 7 && c.bytes.size() > 100000)
                        continue;
                    const auto [result, text] = AsciiPathTable(c.bytes, cut, chunk);
                    if (!general) {
                        EXPECT_EQ(result, AsciiReportResult::NoValidData) << c.fault;
                        continue;
                    }
                    EXPECT_EQ(result, AsciiReportResult::Written) << c.fault;
                    EXPECT_EQ(text, *general) << c.fault << (volume ? " (volumes)" : "");
                }
            }
        }
    }
}

// A report whose interval lines have these cut volumes, at columns 11 to 30.
std::string VolumeReport(const std::vector<std::string>& cuts)
{
    std::string report = "HEADER\r\n";
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        std::string line = std::to_string(i) + " > " + std::to_string(i + 1);
        line.resize(10, ' ');
        line += cuts[i];
        report += line + "\r\n";
    }
    return report;
}

// The running total is added up in tenths where that is exact and row by
// row elsewhere; both must give the general path's table wherever the
// report switches between them.
TEST(AsciiReport, VolumeTotalsMatchTheGeneralPath)
{
    const std::vector<std::string> repeated(5000, "1.5");
    std::vector<std::string> halvesInside = repeated;
    halvesInside[2500] = "0.05";  // a cut with two decimals, then plain ones again
    halvesInside[2501] = "0.25";
    std::vector<std::string> endsOdd = repeated;
    endsOdd.back() = "1.25";
    const struct {
        const char* fault;
        std::vector<std::string> cuts;
    } cases[] = {
        {"plain tenths", repeated},
        {"two decimals in the middle", halvesInside},
        {"two decimals at the end", endsOdd},
        {"sums around zero", {"-0.1", "0.1", "-0.1", "-0.4", "0.5", "0.0", "-7", "+7."}},
        {"totals beyond a trillion tenths and back",
         {"99999999999.9", "99999999999.9", "1.5", "-99999999999.9", "-99999999999.9", "2.5", "1.1"}},
        {"cuts that are no plain tenths", {"1e3", "", "abc", "12.3x", "4 5", "1.", ".5", "2"}},
        {"many digits", {"123456789012345.6", "0.1", "1234567890123456789", "0.1"}},
        {"a cut too large for a double", {"1.5", "1e400", "2"}},
        {"the total no longer finite", {"1e308", "1e308", "1e308", "1"}},
    };
    for (const auto& c : cases) {
        const std::string report = VolumeReport(c.cuts);
        const auto general = GeneralPathTable(report, Cut(10, 30, ExportFormat::Tsv, true));
        for (const std::size_t chunk : {std::size_t(1) << 20, std::size_t(64), std::size_t(7)}) {
            for (const unsigned threads : {1u, 4u}) {
                const auto [result, text] = AsciiPathTable(report, Cut(10, 30, ExportFormat::Tsv, true, threads), chunk);
                if (!general) {
                    EXPECT_EQ(result, AsciiReportResult::NoValidData) << c.fault;
                    continue;
                }
                EXPECT_EQ(result, AsciiReportResult::Written) << c.fault;
                EXPECT_EQ(text, *general) << c.fault << ", pieces of " << chunk;
            }
        }
    }
}

// Lines are found 64 bytes at a time: lines of every length up to past two
// blocks, starting anywhere in a block, each line end, a '>' early, late
// or missing.
TEST(AsciiReport, LinesOfEveryLengthAcrossBlocks)
{
    const char* const lineEnds[] = {"\r\n", "\n", "\r"};
    std::string report;
    for (std::size_t length = 0; length <= 140; ++length) {
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line.push_back(i % 7 == 3 ? ' ' : static_cast<char>('0' + i % 10));
        if (length > 0)
            line[(length * 5) % length] = length % 4 == 0 ? ' ' : '>';
        report += line + lineEnds[length % 3];
    }
    report += "1 > 2";  // the last line without an end
    for (const bool volume : {false, true})
        for (const auto& [end1, end2] : {std::pair{5, 9}, {30, 62}, {63, 64}, {70, 130}})
            EXPECT_EQ(AsciiPathTable(report, Cut(end1, end2, ExportFormat::Tsv, volume)).second,
                      *GeneralPathTable(report, Cut(end1, end2, ExportFormat::Tsv, volume)))
                << end1 << " " << end2 << (volume ? " volume" : "");
}

// Wherever a byte this path does not take lies (in a short line, a long
// one, a line end's block, the last bytes), the report is left.
TEST(AsciiReport, FindsAForeignByteAnywhere)
{
    // Headers of several lengths put the lines at every place in a block.
    for (std::size_t header = 0; header < 64; header += 5) {
        for (const std::string lastEnd : {"", "\r\n"}) {
            const std::string report = std::string(header, 'H') + "\r\n1 > 2  3  4\r\n" + std::string(150, ' ') +
                                       "\r\n  5 > 6  7  8\r\n" + std::string(70, '-') + "\n9 > 10  11" + lastEnd;
            ASSERT_EQ(AsciiPathTable(report, Cut(5, 9)).first, AsciiReportResult::Written);
            for (const char foreign : {'\xB3', '\0'}) {
                for (std::size_t at = 0; at < report.size(); ++at) {
                    std::string bytes = report;
                    bytes[at] = foreign;
                    EXPECT_EQ(AsciiPathTable(bytes, Cut(5, 9)).first, AsciiReportResult::NotForThisPath)
                        << "header " << header << ", at " << at << (foreign == 0 ? ", NUL" : ", 0xB3");
                }
            }
        }
    }
}

TEST(AsciiReport, ThreadsChangeNothing)
{
    const std::string report = Report(200000);  // several blocks of lines
    const auto [single, one] = AsciiPathTable(report, Cut(22, 36, ExportFormat::Csv, false, 1));
    const auto [several, many] = AsciiPathTable(report, Cut(22, 36, ExportFormat::Csv, false, 8));
    EXPECT_EQ(single, AsciiReportResult::Written);
    EXPECT_EQ(several, AsciiReportResult::Written);
    EXPECT_EQ(one, many);
    EXPECT_EQ(one, *GeneralPathTable(report, Cut(22, 36, ExportFormat::Csv)));
    const auto [volumesSingle, volumesOne] = AsciiPathTable(report, Cut(22, 36, ExportFormat::Tsv, true, 1));
    const auto [volumesSeveral, volumesMany] = AsciiPathTable(report, Cut(22, 36, ExportFormat::Tsv, true, 8));
    EXPECT_EQ(volumesSeveral, AsciiReportResult::Written);
    EXPECT_EQ(volumesOne, volumesMany);
    EXPECT_EQ(volumesOne, *GeneralPathTable(report, Cut(22, 36, ExportFormat::Tsv, true)));
}

TEST(AsciiReport, LeavesOtherReportsToTheGeneralPath)
{
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"a byte above 0x7F, even in a dropped line", "HEAD \xB3\r\n1 > 2  3  4\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "1 > 2  3  4\r\n"},
        {"a NUL byte", std::string("1 > 2\0 3", 8)},
        {"an interval line too long to keep", "1 >" + std::string(kMaxIntervalLineLength, '9') + "\r\n"},
        {"a very long line with a '>' far in", std::string(20 << 20, 'x') + ">\r\n"},
    };
    for (const auto& c : cases)
        for (const bool volume : {false, true})
            EXPECT_EQ(AsciiPathTable(c.bytes, Cut(5, 9, ExportFormat::Tsv, volume)).first,
                      AsciiReportResult::NotForThisPath)
                << c.why;
}

// Fields beyond ASCII go through the general path, whose record table keeps
// them in one byte a character while every field fits in one, and widens
// them at the first that does not: the file's bytes are the same either way.
TEST(AsciiReport, TheGeneralPathWritesWideAndNarrowFieldsAlike)
{
    // The columns end at characters 12 and 20, whatever bytes a character takes.
    const std::string latin = "1.0 > 2.0   5,5     \xC3\xA9" "0.1\r\n2.0 > 3.0   \xC2\xB5" "7      0\r\n";
    const std::string wider = latin + "3.0 > 4.0   \xE2\x82\xAC" "9      \xF0\x9F\x98\x80\r\n";
    const std::string header = "Initial Depth,End Depth,Cut Volume,Fill Volume\n";
    const std::string latinRows = "1.0,2.0,\"5,5\",\xC3\xA9" "0.1\n2.0,3.0,\xC2\xB5" "7,0\n";
    EXPECT_EQ(GeneralPathTable(latin, Cut(12, 20, ExportFormat::Csv)), header + latinRows);
    EXPECT_EQ(GeneralPathTable(wider, Cut(12, 20, ExportFormat::Csv)),
              header + latinRows + "3.0,4.0,\xE2\x82\xAC" "9,\xF0\x9F\x98\x80\n");
}
