// SPDX-License-Identifier: GPL-3.0-or-later
// The writers of the files people take away: CSV and TSV text, and Excel
// workbooks read back from their package.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "export_table.h"
#include "file_bytes.h"
#include "saves_fail.h"
#include "test_folder.h"
#ifdef KORVANE_XLSX
#include "xlsx_writer.h"
#endif

using namespace korvane;

namespace {

ExportTable TableOf(std::vector<Text> header, const std::vector<std::vector<Text>>& rows)
{
    return {std::move(header), rows.size(), [&rows](std::size_t r, std::size_t c) { return TextView(rows[r][c]); }};
}

}  // namespace

TEST(DelimitedText, QuotesOnlyWhereCsvNeedsIt)
{
    const std::vector<std::vector<Text>> rows = {
        {u"-5.000", u"16.0"},
        {u"1,000", u"say \"45\""},  // a comma, quotes
        {u"a\r\nb", u""},            // a line end inside a field, an empty field
        {u"m\u00B3", u"x\ty"},       // UTF-8 out; a tab needs no quotes in CSV
    };
    const ExportTable table = TableOf({u"Depth", u"Volume"}, rows);
    EXPECT_EQ(DelimitedText(table, ExportFormat::Csv),
              "Depth,Volume\n-5.000,16.0\n\"1,000\",\"say \"\"45\"\"\"\n\"a\r\nb\",\nm\xC2\xB3,x\ty\n");
    EXPECT_EQ(DelimitedText(table, ExportFormat::Tsv),
              "Depth\tVolume\n-5.000\t16.0\n1,000\tsay \"45\"\na\r\nb\t\nm\xC2\xB3\tx\ty\n");
    EXPECT_EQ(DelimitedText(TableOf({u"A"}, {}), ExportFormat::Csv), "A\n");
}

// A spreadsheet opening the file shows these fields as text, not formulas.
TEST(DelimitedText, MarksFormulasAsText)
{
    const std::vector<std::vector<Text>> rows = {
        {u"=HYPERLINK(\"x\",\"y\")", u"@SUM(A1)"},
        {u"-2+3+cmd|' /C calc'!A0", u"+1-1"},
        {u"\tx", u"-3.5"},  // a negative number stays a number
        {u"+4", u"-"},       // so does a signed one, and a lone dash
    };
    const ExportTable table = TableOf({u"A", u"B"}, rows);
    EXPECT_EQ(DelimitedText(table, ExportFormat::Csv),
              "A,B\n\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\",'@SUM(A1)\n'-2+3+cmd|' /C calc'!A0,'+1-1\n'\tx,-3.5\n+4,-\n");
    EXPECT_EQ(DelimitedText(table, ExportFormat::Tsv),
              "A\tB\n'=HYPERLINK(\"x\",\"y\")\t'@SUM(A1)\n'-2+3+cmd|' /C calc'!A0\t'+1-1\n'\tx\t-3.5\n+4\t-\n");
}

TEST(ExportFormat, FromTheFileNamesExtension)
{
    const struct {
        const char16_t* name;
        std::optional<ExportFormat> format;
    } cases[] = {{u"records.csv", ExportFormat::Csv}, {u"R.CSV", ExportFormat::Csv},
                 {u"records.tsv", ExportFormat::Tsv}, {u"book.xlsx", ExportFormat::Xlsx},
                 {u"a.b/records", std::nullopt},      {u"records.xls", std::nullopt},
                 {u"records", std::nullopt},          {u"records.", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ExportFormatOf(c.name), c.format) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

// A large table is written in pieces on several threads: byte for byte what
// one writer gives (with progress to tell, a table is written by one), and
// a sink that fails is heard.
TEST(DelimitedText, LargeTablesWrittenInPiecesAsByOne)
{
    constexpr std::size_t kRows = 300007;
    std::vector<std::vector<Text>> rows;
    for (std::size_t r = 0; r < kRows; ++r)
        rows.push_back({IntToText(static_cast<std::int64_t>(r)), r % 7 == 0 ? Text(u"=a,b") : Text(u"x\"y")});
    ExportTable pieces = TableOf({u"N", u"Text"}, rows);
    ExportTable byOne = pieces;
    std::size_t told = 0;
    byOne.progress = [&](double) { ++told; };
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Tsv})
        EXPECT_EQ(DelimitedText(pieces, format), DelimitedText(byOne, format));
    EXPECT_GT(told, 0u);

    std::size_t handed = 0;
    EXPECT_FALSE(WriteDelimited(pieces, ExportFormat::Tsv, [&](std::string_view) { return ++handed < 3; }));
}

#ifdef KORVANE_XLSX
TEST(XlsxNumberFormat, ShowsTheTextsDecimals)
{
    const struct {
        const char16_t* text;
        const char* format;  // empty: written as text
    } cases[] = {{u"-5.000", "0.000"}, {u"16.0", "0.0"}, {u".0", "0.0"}, {u"40", "0"}, {u"-0.5", "0.0"},
                 {u"1e3", ""},         {u"abc", ""},     {u"", ""},       {u"1 5", ""}, {u"12abc", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(XlsxNumberFormat(c.text), c.format);
}

TEST(XlsxWriter, ReadsBackAsWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "the package is read back by Python, which runs outside Wine";
#endif
    TestFolder folder;
    const auto path = folder.path() / "records.xlsx";
    const std::vector<std::vector<Text>> rows = {{u"-5.000", u".0", u"m\u00B3"}, {u"-4.750", u"16.0", u""}};
    WriteXlsxFile(path, TableOf({u"Depth", u"Volume", u"Unit name"}, rows), "Volumes", "report.txt");
    const std::string command = std::string("python3 ") + KORVANE_READ_XLSX + " " + path.string() + " >"
                                + (folder.path() / "read.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(folder.Read("read.txt"),
              "title: report.txt\n"
              "sheet: Volumes\n"
              // The longest text and two characters of room; Excel stores a
              // width with its cell padding (5/7 of a character) added.
              "width: 1-1 8.71\n"
              "width: 2-2 8.71\n"
              "width: 3-3 11.71\n"
              "A1 text Depth format=General bold\n"
              "B1 text Volume format=General bold\n"
              "C1 text Unit name format=General bold\n"
              "A2 number -5 format=0.000\n"
              "B2 number 0 format=0.0\n"
              "C2 text m\xC2\xB3 format=General\n"
              "A3 number -4.75 format=0.000\n"
              "B3 number 16 format=0.0\n");
}

TEST(XlsxWriter, AFailedWriteLeavesTheOldFile)
{
    TestFolder folder;
    folder.Write("records.xlsx", "old workbook");
    const std::vector<std::vector<Text>> rows = {{u"1"}};
    {
        const SavesFail blocked(folder.path() / "records.xlsx");
        EXPECT_THROW(WriteXlsxFile(folder.path() / "records.xlsx", TableOf({u"A"}, rows), "Records", "r"), FileError);
    }
    EXPECT_EQ(folder.Read("records.xlsx"), "old workbook");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"records.xlsx"});

    // More rows than a sheet holds: refused before anything is written.
    const ExportTable huge{{u"A"}, kMaxXlsxDataRows + 1, [](std::size_t, std::size_t) { return TextView(u"1"); }};
    EXPECT_THROW(WriteXlsxFile(folder.path() / "records.xlsx", huge, "Records", "r"), FileError);
    EXPECT_EQ(folder.Read("records.xlsx"), "old workbook");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"records.xlsx"});

    // More columns than a sheet holds (a capacity table of 16,384 surveys):
    // refused in Korvane's words before anything is written.
    const ExportTable wide{std::vector<Text>(kMaxXlsxColumns + 1, u"Capacity"), 1,
                           [](std::size_t, std::size_t) { return TextView(u"1"); }};
    try {
        WriteXlsxFile(folder.path() / "records.xlsx", wide, "Capacity by survey", "r");
        ADD_FAILURE() << "a sheet of 16,385 columns was written";
    } catch (const FileError& error) {
        EXPECT_STREQ(error.what(), "an Excel sheet holds at most 16384 columns; the table Capacity by survey has 16385");
    }
    EXPECT_EQ(folder.Read("records.xlsx"), "old workbook");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"records.xlsx"});
}

TEST(XlsxWriter, OneSheetPerTable)
{
#ifdef _WIN32
    GTEST_SKIP() << "the package is read back by Python, which runs outside Wine";
#endif
    TestFolder folder;
    const auto path = folder.path() / "book.xlsx";
    const std::vector<std::vector<Text>> volumes = {{u"-5.000", u".0"}}, steps = {{u"-5.0", u"x"}, {u"-4.0", u"y"}};
    std::vector<double> told;
    ExportTable first = TableOf({u"Depth", u"Volume"}, volumes);
    first.progress = [&](double done) { told.push_back(done); };
    ExportTable second = TableOf({u"Depth", u"Note"}, steps);
    second.progress = first.progress;
    WriteXlsxFile(path, {{"Volumes", first}, {"Steps", second}}, "a.txt");
    const std::string command = std::string("python3 ") + KORVANE_READ_XLSX + " " + path.string() + " >"
                                + (folder.path() / "read.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = folder.Read("read.txt");
    EXPECT_NE(read.find("sheet: Volumes\n"), std::string::npos) << read;
    EXPECT_NE(read.find("sheet: Steps\n"), std::string::npos) << read;
    EXPECT_LT(read.find("sheet: Volumes"), read.find("sheet: Steps"));
    EXPECT_NE(read.find("sheet: Steps\n" "width: 1-1 7.71\n" "width: 2-2 6.71\n" "A1 text Depth format=General bold\n"
                        "B1 text Note format=General bold\n" "A2 number -5 format=0.0\n" "B2 text x format=General\n"
                        "A3 number -4 format=0.0\n"),
              std::string::npos)
        << read;
    // The rows of both sheets fill the first half of the bar, in order.
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 1.0);
}

TEST(XlsxSheetNames, ValidAndUnique)
{
    const struct {
        std::vector<std::string> wanted, names;
    } cases[] = {
        {{"survey-2025.txt", "survey-2026.txt"}, {"survey-2025.txt", "survey-2026.txt"}},
        {{"a.txt", "A.TXT", "a.txt"}, {"a.txt", "A.TXT (2)", "a.txt (3)"}},
        {{"what[1]:*?/\\.txt"}, {"what_1______.txt"}},
        {{"'quoted'", "", "History"}, {"quoted", "Sheet", "Sheet (2)"}},
        {{std::string(40, 'x'), std::string(40, 'x')}, {std::string(31, 'x'), std::string(27, 'x') + " (2)"}},
        {{"m\xC2\xB3 \xE2\x80\x94 caf\xC3\xA9 r\xC3\xA9servoir lev\xC3\xA9 2026.txt"},
         {"m\xC2\xB3 \xE2\x80\x94 caf\xC3\xA9 r\xC3\xA9servoir lev\xC3\xA9 2026.t"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XlsxSheetNames(c.wanted), c.names);
}
#endif
