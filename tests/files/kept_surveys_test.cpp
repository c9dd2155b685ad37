// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "csv_rows.h"
#include "file_bytes.h"
#include "kept_surveys.h"
#include "report_reader.h"
#include "survey_list.h"
#include "test_folder.h"

using namespace korvane;

// Checks the files in CSV form and the start of a report: rows with quoted cells, the facts kept
// for each report, the head cut from a long report, and the list of surveys a series is read from.
// The first test fixes the rules of ReadCsvRows, which the kept-survey test then uses to look at
// the raw rows of its file. Kept facts and survey lists are written, read again and compared, and
// bad rows are tried beside good ones. A kept row that cannot be used is passed over in silence,
// while a survey list is refused as a whole with a row and a reason.
TEST(CsvRows, QuotedFieldsAndLineEnds)
{
    const std::vector<CsvRow> rows = ReadCsvRows("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\nx,\"two\nlines\"\n,\n");
    // A blank line is a row with one empty cell, a lone comma a row with two, and the line end
    // after the last row begins no further row.
    const std::vector<CsvRow> expected = {{"a", "b,c", "say \"hi\""}, {""}, {"x", "two\nlines"}, {"", ""}};
    EXPECT_EQ(rows, expected);
    std::string written;
    for (const CsvRow& row : expected)
        AppendCsvRow(written, row);
    EXPECT_EQ(ReadCsvRows(written), expected) << written;
    EXPECT_EQ(ReadCsvRows("last,row"), (std::vector<CsvRow>{{"last", "row"}}));
    // Where a quote opens that never closes: its row and cell.
    const CsvText open = ReadCsvText("a,b\r\nc,\"d\r\ne,f\r\n");
    // Counted from 1. The quote opens in the second cell of the second row, and the rest of the
    // text, the line "e,f" with it, is swallowed by that cell.
    EXPECT_EQ(open.unclosedRow, 2u);
    EXPECT_EQ(open.unclosedCell, 2u);
    // With each quote closed the row is 0, which no real row has.
    EXPECT_EQ(ReadCsvText("a,\"b\"\r\n").unclosedRow, 0u);
}

TEST(KeptSurveys, EachReportKeepsItsOwnFacts)
{
    TestFolder folder;
    // The test makes no config folder, so the first KeepSurvey has to make it along with the file.
    const auto kept = folder.path() / "config" / kKeptSurveysFileName;
    const auto north = folder.path() / "north.txt";
    const auto south = folder.path() / "south.txt";
    EXPECT_FALSE(KeptSurveyOf(kept, north)) << "nothing kept yet";

    KeptSurvey survey;
    survey.end1 = 22;
    survey.end2 = 36;
    survey.facts.datum = -0.1;
    survey.facts.direction = DepthDirection::Down;
    survey.facts.datumName = u"Höhe \"NN\", 1912";
    survey.facts.lengthUnit = LengthUnit::UsSurveyFoot;
    survey.facts.volumeUnit = VolumeUnit::AcreFoot;
    survey.facts.convention = NumberConvention::Comma;
    KeepSurvey(kept, north, survey);
    KeptSurvey other;
    other.facts.volumeUnit = VolumeUnit::CubicMetre;
    KeepSurvey(kept, south, other);

    const auto back = KeptSurveyOf(kept, north);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->end1, 22);
    EXPECT_EQ(back->end2, 36);
    EXPECT_EQ(back->facts, survey.facts) << "the datum to its last digit, the name with its comma and quotes";
    EXPECT_EQ(KeptSurveyOf(kept, folder.path() / "." / "north.txt")->facts, survey.facts) << "the same file";

    // Keeping again replaces the report's row and leaves the other's.
    survey.facts.datum.reset();
    KeepSurvey(kept, north, survey);
    // The missing datum must replace the old -0.1: the new row takes the old one's place and is
    // not merged with it.
    EXPECT_FALSE(KeptSurveyOf(kept, north)->facts.datum);
    EXPECT_EQ(KeptSurveyOf(kept, south)->facts, other.facts);
    // The heading and one row each for north and south; a second keep that appended its row would
    // give 4.
    EXPECT_EQ(ReadCsvRows(ReadFileBytes(kept)).size(), 3u);

    // A row that cannot be used gives nothing and is left as it stands.
    const auto bad = folder.Write("bad.csv", "file,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention\r\n"
                                             + (folder.path() / "north.txt").generic_string()
                                             + ",1,2,4.1,sideways,,m,m3,point\r\n");
    // One bad cell, the direction, costs the whole row: the good ends and datum beside it are not
    // given either.
    EXPECT_FALSE(KeptSurveyOf(bad, north));
    KeepSurvey(bad, south, other);
    // Keeping another report must carry this row over as plain cells, even though its values
    // cannot be used. Row 1 is the first below the heading, and cell 4, counted from 0, is the
    // direction.
    EXPECT_EQ(ReadCsvRows(ReadFileBytes(bad)).at(1).at(4), "sideways");
}

TEST(ReportHead, OnlyTheStartAndWholeLines)
{
    TestFolder folder;
    std::string report = "VOLUME REPORT (m3)\r\n";
    while (report.size() < 200000)
        report += "   1.000 >   2.000      16.0      0.0\r\n";
    const auto file = folder.Write("long.txt", report);
    // The heading takes 20 characters and a row 39, so two rows end at 98 and a third would reach
    // 137: the head stops at 98, within the limit of 100.
    const Text head = ReadReportHead(file, 100);
    EXPECT_EQ(head.substr(0, 20), u"VOLUME REPORT (m3)\r\n");
    EXPECT_LE(head.size(), 100u);
    EXPECT_TRUE(head.ends_with(u"\r\n")) << "no line cut in two";
    // The cut back to a line end is for a text longer than the limit; a short file is given whole,
    // even without a line end.
    EXPECT_EQ(ReadReportHead(folder.Write("short.txt", "one line"), 100), u"one line");
}

TEST(SurveyList, ReadWrittenAndRefused)
{
    TestFolder folder;
    const std::string header = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    const auto list = folder.Write("basin.csv", header + "later.txt,1993-09-15,22,36,4900,down,,ft,acre-ft,,Resurvey\r\n"
                                                         "first.txt,1974-06-01,,,4900,down,NGVD29,ft,acre-ft,point,\r\n");
    const auto read = ReadSurveyList(list);
    ASSERT_TRUE(std::holds_alternative<std::vector<SurveyEntry>>(read)) << std::get<SurveyListError>(read).reason;
    const auto& surveys = std::get<std::vector<SurveyEntry>>(read);
    ASSERT_EQ(surveys.size(), 2u);
    EXPECT_EQ(surveys[0].file, folder.path() / "first.txt") << "in date order, found from the list's folder";
    EXPECT_EQ(surveys[0].date, (SurveyDate{1974, 6, 1}));
    EXPECT_EQ(surveys[0].facts.datumName, u"NGVD29");
    EXPECT_EQ(surveys[1].end1, 22);
    EXPECT_EQ(surveys[1].name, u"Resurvey");
    EXPECT_FALSE(surveys[0].end1);

    // Written and read again, the files relative to the list.
    const auto copy = folder.path() / "copy.csv";
    WriteSurveyList(copy, surveys);
    // The line break before the name shows that the row begins with it, so no folder is written in
    // front.
    EXPECT_NE(ReadFileBytes(copy).find("\r\nfirst.txt,1974-06-01,"), std::string::npos) << ReadFileBytes(copy);
    const auto again = ReadSurveyList(copy);
    ASSERT_TRUE(std::holds_alternative<std::vector<SurveyEntry>>(again));
    EXPECT_EQ(std::get<std::vector<SurveyEntry>>(again)[1].facts, surveys[1].facts);

    const struct {
        std::string rows;
        // The heading is row 1, so the first survey is row 2. A mistake between two surveys, such
        // as a date or a file given twice, is told with row 0, as no single row is at fault; the
        // reason then names the two.
        std::size_t row;
        std::string reason;
    } refused[] = {
        {"a.txt,1974-06-01,,,,,,,,,\r\nb.txt,1974-06-01,,,,,,,,,\r\n", 0, "a.txt and b.txt are both of 1974-06-01"},
        {"a.txt,1974-06-01,,,,,,,,,\r\n", 2, "a series needs two surveys or more"},
        // One report listed twice under two dates moved the projection by years.
        {"a.txt,1974-06-01,,,,,,,,,\r\n./a.txt,1978-06-01,,,,,,,,,\r\n", 0,
         "a.txt of row 3 is the survey of row 2 already: a basin holds each survey once"},
        {"a.txt,1974-6-1,,,,,,,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2, "date '1974-6-1' is not a date written YYYY-MM-DD"},
        {"a.txt,1974-06-01,,,,,,yd,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2, "length_unit 'yd' is none of m, ft, ftUS"},
        {"a.txt,1974-06-01,,,,,,,,\r\n", 2, "it has 10 cells, not 11"},
        {"a.txt,1974-06-01,x,,,,,,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2, "a column end is not a whole number from 0 to 32767"},
        // A day no calendar has is told as such, not as a slip of form.
        {"a.txt,1974-06-31,,,,,,,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2,
         "date '1974-06-31' is written YYYY-MM-DD but is no day of the calendar"},
        // A quote never closed swallowed the rows after it.
        {"a.txt,1974-06-01,,,,,,,,,\r\n\"b.txt,1975-06-01,,,,,,,,,\r\n", 3, "the quote that opens its file cell is never closed"},
        // A NUL cut the file's name short when it was opened.
        {std::string("a.txt,1974-06-01,,,,,,,,,\r\nb.txt\0z,1975-06-01,,,,,,,,,\r\n", 56), 3, "a cell holds a NUL character"},
        // A tab or a line break in a name split the TSV tables' rows.
        {"a.txt,1974-06-01,,,,,,,,,A\tB\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2,
         "name holds a tab or a line break, which a TSV table cannot carry"},
        {"\"a\nb.txt\",1974-06-01,,,,,,,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n", 2,
         "file holds a tab or a line break, which a TSV table cannot carry"},
    };
    for (const auto& r : refused) {
        const auto parsed = ParseSurveyList(header + r.rows);
        ASSERT_TRUE(std::holds_alternative<SurveyListError>(parsed)) << r.reason;
        EXPECT_EQ(std::get<SurveyListError>(parsed).row, r.row) << r.reason;
        EXPECT_EQ(std::get<SurveyListError>(parsed).reason, r.reason);
    }
    EXPECT_EQ(std::get<SurveyListError>(ParseSurveyList("file,date\r\n")).row, 1u);
}
