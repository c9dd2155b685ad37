// SPDX-License-Identifier: GPL-3.0-or-later
// The ASCII path gives byte for byte the general path's table, or leaves
// the report to it.
#include <gtest/gtest.h>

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
