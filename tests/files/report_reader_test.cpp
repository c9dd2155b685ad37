// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "file_bytes.h"
#include "file_text.h"
#include "report_reader.h"
#include "test_folder.h"

using namespace korvane;

// Follows a report from raw bytes to the text that is kept: bytes are decoded as UTF-8, or as
// Windows-1252 where they are not valid UTF-8, then cut into lines, of which those with a '>'
// stay, each ended by CR LF. ReadReportBytes does this in memory and ReadReportFile chunk by
// chunk, so many cases place a sequence, a line or a line end across a chunk's edge. Other tests
// take the units and date from a report's header, refuse binary files and overlong interval lines,
// and check that ReadFileChunks gives a file whole with one or several readers.
TEST(ReportReading, KeepsWholeIntervalLines)
{
    const struct {
        const char* fault;
        std::string bytes;
        Text kept;
    } cases[] = {
        {"only lines with '>' are kept", "-1.000 > 0.000               45.0\r\nTOTAL 450.0\r\n",
         u"-1.000 > 0.000               45.0\r\n"},
        {"commas, quotes and leading blanks stay", "   1,000 > \"2,000\"\r\n", u"   1,000 > \"2,000\"\r\n"},
        {"LF line ends become CR LF", "a > b\nc\nd > e\n", u"a > b\r\nd > e\r\n"},
        {"a lone CR ends a line", "a > b\rc > d\r", u"a > b\r\nc > d\r\n"},
        {"a last line without line end counts", "a > b\r\nc > d", u"a > b\r\nc > d\r\n"},
        {"no line with '>' gives nothing", "HEADER\r\nTOTAL\r\n", u""},
        {"an empty file gives nothing", "", u""},
        {"right-aligned depths keep their columns", "   -5.000 >   -4.750\r\n    0.000 >    0.250\r\n",
         u"   -5.000 >   -4.750\r\n    0.000 >    0.250\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadReportBytes(c.bytes), c.kept) << c.fault;
}

TEST(FileDecoding, Utf8OrWindows1252)
{
    const struct {
        const char* fault;
        // One bad sequence turns its neighbours to Windows-1252 too: E2 82 begins a euro sign but
        // lacks the last byte, so the two are read as U+00E2 and U+201A.
        std::string bytes;
        Text text;
    } cases[] = {
        {"valid UTF-8 is decoded", "m\xC2\xB3 \xE2\x82\xAC", u"m\u00B3 \u20AC"},
        {"a byte-order mark is dropped", "\xEF\xBB\xBF" "a", u"a"},
        {"invalid UTF-8 is Windows-1252", "m\xB3 \x80", u"m\u00B3 \u20AC"},
        {"undefined bytes keep their value", "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {"a cut-off sequence at the end is Windows-1252", "a\xE2\x82", u"a\u00E2\u201A"},
        {"characters beyond 16 bits become surrogate pairs", "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeFileText(c.bytes), c.text) << c.fault;
}

TEST(FileDecoding, ChunksMaySplitASequence)
{
    const std::string bytes = "\xEF\xBB\xBFx\xE2\x82\xACy";
    // The text has 8 bytes, so the cut runs from 0 to 8, with an empty chunk at either extreme.
    // Cuts 1 and 2 split the byte-order mark, 5 and 6 the euro sign; the decoder must hold the
    // begun bytes until the next chunk.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        FileTextDecoder decoder(FileEncoding::Utf8);
        Text text;
        decoder.Decode(bytes.substr(0, cut), text);
        decoder.Decode(bytes.substr(cut), text);
        EXPECT_NO_THROW(decoder.Finish()) << cut;
        EXPECT_EQ(text, u"x\u20ACy") << cut;
    }
}

TEST(ReportReading, AFileThatIsNotUtf8IsReadAsWindows1252)
{
    TestFolder folder;
    // The only byte that is not UTF-8 comes after the first chunk.
    const std::string bytes = std::string(1 << 21, 'x') + "\r\n1 > 2 m\xB3\r\n";
    // The first chunk of 1 MiB is valid UTF-8, so the reader finds out late that it has to begin
    // again as Windows-1252. The long line has no '>' and gives nothing.
    EXPECT_EQ(ReadReportFile(folder.Write("report.txt", bytes)), u"1 > 2 m\u00B3\r\n");
    EXPECT_EQ(ReadReportFile(folder.Write("cut.txt", "1 > 2 \xE2\x82")), u"1 > 2 \u00E2\u201A\r\n");
}

TEST(FileDecoding, EncodingBackToUtf8)
{
    EXPECT_EQ(EncodeFileText(u"m\u00B3\U0001F600"), "m\xC2\xB3\xF0\x9F\x98\x80");
    // Half a surrogate pair stands for no character, so it becomes U+FFFD, whose UTF-8 form is EF
    // BF BD.
    EXPECT_EQ(EncodeFileText(Text(1, char16_t(0xD83D))), "\xEF\xBF\xBD") << "a lone surrogate";
}

TEST(ReportReading, FromAFileAcrossChunkBoundaries)
{
    TestFolder folder;
    // Lines long enough that the 1 MiB chunks end inside lines and between
    // CR and LF.
    std::string bytes;
    Text expected;
    // 3.5 million bytes are a little over three chunks of 1 MiB. The run of blanks grows from 0 to
    // 96 and starts over, so the chunk ends fall at different places in the lines.
    for (int i = 0; bytes.size() < 3'500'000; ++i) {
        const std::string line = std::to_string(i) + " > " + std::string(static_cast<std::size_t>(i % 97), ' ')
                                 + "\xC3\xA9";
        // The three line ends take turns, and each kept line is followed by one without '>', so a
        // missed line end would join the two and show.
        bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        bytes += "dropped\r\n";
        expected += DecodeFileText(line) + u"\r\n";
    }
    const auto path = folder.Write("report.txt", bytes);
    EXPECT_EQ(ReadReportFile(path), expected);

    // The share read is told after each chunk, up to the whole file; a
    // file read again as Windows-1252 is told again from the start.
    for (const std::string& tail : {std::string(), std::string("\xB3 > 1\r\n")}) {
        std::vector<double> shares;
        ReadReportFile(folder.Write("told.txt", bytes + tail), [&](double read) { shares.push_back(read); });
        // Four chunks of 1 MiB or less; the UTF-8 pass over the other file
        // stops at the last, which is not UTF-8.
        ASSERT_EQ(shares.size(), tail.empty() ? 4u : 7u);
        // The last four shares are the pass that reached the end. With the tail, the three of the
        // broken-off UTF-8 pass come before them (3 + 4 = 7), so the list as a whole would not be
        // sorted.
        const std::vector<double> lastPass(shares.end() - 4, shares.end());
        EXPECT_TRUE(std::is_sorted(lastPass.begin(), lastPass.end()));
        EXPECT_GT(lastPass.front(), 0.0);
        EXPECT_EQ(lastPass.back(), 1.0);
    }
}

TEST(ReportReading, HeaderFactsForEveryLineEndAndEncoding)
{
    TestFolder folder;
    const std::string header[] = {"EARTHWORKS VOLUME REPORT", "Section: 0+000   Printed: 2026-11-30 08:15", "",
                                  "  Depth interval (m)     Cut (m3)   Fill (m3)", "  -5.000 >  -4.750   16.0   0.0",
                                  "  -4.750 >  -4.500   37.3   0.0"};
    const auto written = [&](const std::string& start, const std::string& lineEnd) {
        std::string bytes = start;
        for (const std::string& line : header)
            bytes += line + lineEnd;
        return bytes;
    };
    // Only CR LF heads gave their facts: the lines of any other were one.
    const struct {
        const char* what;
        std::string bytes;
        VolumeUnit volume;
    } cases[] = {
        {"CR LF", written("", "\r\n"), VolumeUnit::CubicMetre},
        {"LF", written("", "\n"), VolumeUnit::CubicMetre},
        {"a lone CR", written("", "\r"), VolumeUnit::CubicMetre},
        {"a byte-order mark and LF", written("\xEF\xBB\xBF", "\n"), VolumeUnit::CubicMetre},
        {"a UTF-8 header", "Cut (m\xC2\xB3)  Survey of 2026-11-30\nDepth (m)\n 1 > 2  3\n", VolumeUnit::CubicMetre},
        {"a Windows-1252 header", "Cut (m\xB3)  Survey of 2026-11-30\rDepth (m)\r 1 > 2  3\r", VolumeUnit::CubicMetre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeaderFacts found = ReportHeaderFacts(folder.Write("report.txt", c.bytes));
        ASSERT_TRUE(found.lengthUnit && found.volumeUnit && found.date);
        EXPECT_EQ(found.lengthUnit->fact, LengthUnit::Metre);
        EXPECT_EQ(found.volumeUnit->fact, c.volume);
        EXPECT_EQ(found.date->fact, (SurveyDate{2026, 11, 30}));
    }
}

TEST(ReportReading, FilesThatAreNoReports)
{
    // One over the limit. The limit itself is allowed: the case with kMaxIntervalLineLength - 1
    // blanks and a '>' is exactly that long and is kept.
    const std::string longLine(kMaxIntervalLineLength + 1, 'x');
    const struct {
        const char* fault;
        // The length 12 ends the ELF case right after its first NUL; without a length the string
        // would end before it.
        std::string bytes;
        bool refused;
        Text kept;
    } cases[] = {
        {"NUL bytes mark a binary file", std::string("1 > 2\r\n\x7F" "ELF\0\0", 12), true, u""},
        {"an interval line too long for the report box", "1 > " + longLine + "\r\n", true, u""},
        {"an overlong interval line at the end", "a > b\r\n" + longLine + ">", true, u""},
        {"an overlong line without '>' is dropped", longLine + longLine + "\r\n1 > 2\r\n", false, u"1 > 2\r\n"},
        {"a line just short enough is kept", std::string(kMaxIntervalLineLength - 1, ' ') + ">", false,
         Text(kMaxIntervalLineLength - 1, u' ') + u">\r\n"},
        {"only CR line ends", "a > 1\rb\rc > 3\r", false, u"a > 1\r\nc > 3\r\n"},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        if (c.refused) {
            EXPECT_THROW(ReadReportBytes(c.bytes), FileError) << c.fault;
            EXPECT_THROW(ReadReportFile(folder.Write("r.txt", c.bytes)), FileError) << c.fault;
        } else {
            EXPECT_EQ(ReadReportBytes(c.bytes), c.kept) << c.fault;
            EXPECT_EQ(ReadReportFile(folder.Write("r.txt", c.bytes)), c.kept) << c.fault;
        }
    }
}

TEST(ReportReading, OverlongLinesAcrossChunks)
{
    // Lines far longer than a chunk, with and without '>' before the end.
    TestFolder folder;
    const std::string huge(3 << 20, 'x');
    EXPECT_EQ(ReadReportFile(folder.Write("a.txt", huge + "\n1 > 2\n" + huge)), u"1 > 2\r\n");
    // The '>' is the last byte of a line three chunks long, so the reader cannot drop a line as
    // soon as it is too long: it has to look for a '>' up to the line's end.
    EXPECT_THROW(ReadReportFile(folder.Write("b.txt", huge + ">\n")), FileError);
    EXPECT_THROW(ReadReportFile(folder.Write("c.txt", ">" + huge)), FileError);
}

TEST(ReportReading, FiveMillionEmptyLines)
{
    TestFolder folder;
    std::string bytes;
    for (int i = 0; i < 5'000'000; ++i)
        bytes += "\r\n";
    // Ten million bytes of empty lines give nothing; the five bytes after them are the one line
    // kept, without a line end of its own.
    EXPECT_EQ(ReadReportFile(folder.Write("empty-lines.txt", bytes + "1 > 2")), u"1 > 2\r\n");
}

TEST(ReportReading, AMissingFileIsAFileError)
{
    TestFolder folder;
    EXPECT_THROW(ReadReportFile(folder.path() / "missing.txt"), FileError);
    // On POSIX systems a folder can be opened for reading and the read then fails, so an error of
    // the read must become a FileError too.
    EXPECT_THROW(ReadReportFile(folder.path()), FileError) << "a folder";
}

// Several threads may read each piece, a slice each; the pieces must still
// give the file whole and in order, wherever its end falls.
TEST(FileReading, PiecesReadAtOnceGiveTheWholeFile)
{
    const TestFolder folder;
    constexpr std::size_t kChunk = 256 << 10;  // four slices of 64 KB
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(64 << 10) - 1, std::size_t(64 << 10),
                                   std::size_t(64 << 10) + 1, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 100000}) {
        std::string bytes(size, '\0');
        // The letters shift by one more every 4093 bytes, which does not divide a slice, so slices
        // put in the wrong order differ from the file.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
        const auto path = folder.Write("report.txt", bytes);
        for (const unsigned readers : {1u, 4u, 3u}) {
            std::string read;
            std::size_t pieces = 0;
            const std::uintmax_t total = ReadFileChunks(
                path,
                [&](std::string_view piece) {
                    EXPECT_FALSE(piece.empty());
                    // The string and the count are changed without a lock, so this counts on the
                    // pieces being handed over one at a time and in the file's order.
                    read.append(piece);
                    ++pieces;
                },
                kChunk, readers);
            EXPECT_EQ(total, size) << size << " bytes, " << readers << " readers";
            EXPECT_TRUE(read == bytes) << size << " bytes, " << readers << " readers";
            // Rounds up: 886,432 bytes in chunks of 262,144 give 4 pieces, and an empty file gives
            // none, so the callback is not run for it.
            EXPECT_EQ(pieces, (size + kChunk - 1) / kChunk) << size << " bytes, " << readers << " readers";
        }
    }
    EXPECT_THROW(ReadFileChunks(folder.path() / "missing.txt", [](std::string_view) {}, kChunk, 4), FileError);
}
