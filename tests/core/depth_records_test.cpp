// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "depth_records.h"

using namespace korvane;

namespace {

// Report text is cut at two column ends, counted in characters from the start of each line, and
// the resulting records are compared field by field as text. Extract fills a fresh table and
// copies its records out as Fields values; tests about what a table holds after a refusal or a
// second extraction keep the table and call ExtractRecords themselves. Records are numbered from 1
// to UpperBound(), in line order, and slot 0 belongs to no line.
struct Fields {
    Text initialDepth, endDepth, cutVolume, fillVolume;
    bool operator==(const Fields&) const = default;
};

// Prints a record when a comparison fails. Each UTF-16 unit is narrowed to one char, which can
// garble the message but not the comparison, since equality works on the Text members.
std::ostream& operator<<(std::ostream& out, const Fields& f)
{
    const auto s = [](const Text& t) { return std::string(t.begin(), t.end()); };
    return out << '[' << s(f.initialDepth) << '|' << s(f.endDepth) << '|' << s(f.cutVolume) << '|'
               << s(f.fillVolume) << ']';
}

// The initialiser is positional, so its order must match the members of Fields: cut before fill.
Fields FieldsOf(const DepthRecord& r)
{
    return {r.InitialDepth.ToText(), r.EndDepth.ToText(), r.CutVolume.ToText(), r.FillVolume.ToText()};
}

std::vector<Fields> Extract(const Text& text, std::int16_t end1, std::int16_t end2)
{
    DepthRecords table;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(ExtractRecords(table, text, end1, end2), ExtractResult::Success);
    std::vector<Fields> out;
    // Starts at 1 to skip slot 0 and includes UpperBound(), so a text without lines gives an empty
    // vector.
    for (std::size_t i = 1; i <= table.UpperBound(); ++i)
        out.push_back(FieldsOf(table[i]));
    return out;
}

// 14 characters of depths and 15 blanks put "45.0" at positions 29 to 32, counted from 0. An end2
// of 35 leaves it whole in the cut; an end2 of 30 splits it into "4" and "5.0".
const Text kCutLine = u"-1.000 > 0.000" + Text(15, u' ') + u"45.0";   // 33 characters
// Here "45.0" starts at position 46, past an end2 of 35, so the cut segment holds blanks only.
const Text kFillLine = u"0.000 > 1.000" + Text(33, u' ') + u"45.0";   // 50 characters

}  // namespace

TEST(ColumnExtraction, CutsEveryLineAtTheTwoColumnEnds)
{
    // The expected fields depend on these exact lengths, so a changed constant stops the test
    // here.
    ASSERT_EQ(kCutLine.size(), 33u);
    ASSERT_EQ(kFillLine.size(), 50u);
    // For "1 > 2  3" with ends 5 and 8, the first five characters give the depths, the next three
    // give "3" once the blanks are trimmed, and nothing remains for the fill.
    const struct {
        const char* fault;
        Text text;
        std::int16_t end1, end2;
        std::vector<Fields> records;
    } cases[] = {
        {"a line not longer than end2 has no fill volume", kCutLine + u"\r\n", 15, 35,
         {{u"-1.000", u"0.000", u"45.0", u""}}},
        {"a blank-only cut segment gives an empty field", kFillLine + u"\r\n", 15, 35,
         {{u"0.000", u"1.000", u"", u"45.0"}}},
        {"the cut is positional and may cut through a number", kCutLine + u"\r\n", 15, 30,
         {{u"-1.000", u"0.000", u"4", u"5.0"}}},
        {"the last line without CR LF is cut too", u"1 > 2  3\r\n4 > 5  6", 5, 8,
         {{u"1", u"2", u"3", u""}, {u"4", u"5", u"6", u""}}},
        {"the empty rest after the final CR LF is no line", u"1 > 2  3\r\n", 5, 8, {{u"1", u"2", u"3", u""}}},
        {"a line shorter than end1 leaves cut and fill empty", u"1 > 2\r\n", 10, 20,
         {{u"1", u"2", u"", u""}}},
        {"a line exactly end2 long has no fill volume", u"1 > 2  3\r\n", 5, 8,
         {{u"1", u"2", u"3", u""}}},
        {"one blank gives the tokens on either side", u"1 2\r\n", 3, 5, {{u"1", u"2", u"", u""}}},
        {"no blank in the depth segment leaves both depths empty", u"-1.000>0.000  7\r\n\r\n", 12, 20,
         {{u"", u"", u"7", u""}, {u"", u"", u"", u""}}},
        {"end1 of 0 gives an empty depth segment", u"1 > 2  3\r\n", 0, 8, {{u"", u"", u"1 > 2  3", u""}}},
        {"blank-only fill segment gives an empty field", u"1 > 2  3     \r\n", 5, 8, {{u"1", u"2", u"3", u""}}},
        {"lines keep their order", u"a b\r\nc d\r\n", 3, 4, {{u"a", u"b", u"", u""}, {u"c", u"d", u"", u""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extract(c.text, c.end1, c.end2), c.records) << c.fault;
}

// A successful extraction of no lines still creates the table, so Exists() tells it from a table
// that was never filled, while UpperBound() is 0.
TEST(ColumnExtraction, EmptyTextGivesSlotZeroOnly)
{
    DepthRecords table;
    EXPECT_FALSE(table.Exists());
    ASSERT_EQ(ExtractRecords(table, u"", 15, 35), ExtractResult::Success);
    EXPECT_TRUE(table.Exists());
    EXPECT_EQ(table.UpperBound(), 0u);
    EXPECT_EQ(FieldsOf(table[0]), Fields{});
}

TEST(ColumnExtraction, ColumnsOutOfOrderLeaveTheTableAsItWas)
{
    DepthRecords table;
    ASSERT_EQ(ExtractRecords(table, u"1 > 2  3\r\n", 5, 8), ExtractResult::Success);
    // Equal ends are refused as well as reversed ones. The refused text has two lines with other
    // fields, so a partly replaced table would show in the bound or in record 1.
    for (const auto& [end1, end2] : {std::pair{8, 8}, std::pair{9, 8}}) {
        EXPECT_EQ(ExtractRecords(table, u"x y\r\nz w\r\n", end1, end2), ExtractResult::ColumnsOutOfOrder);
        ASSERT_EQ(table.UpperBound(), 1u);
        // The parentheses around Fields{...} keep the macro from splitting the braces at their
        // commas.
        EXPECT_EQ(FieldsOf(table[1]), (Fields{u"1", u"2", u"3", u""}));
    }
    DepthRecords none;
    // The order of the ends is checked even for empty text, which would otherwise have created the
    // table.
    EXPECT_EQ(ExtractRecords(none, u"", 3, 3), ExtractResult::ColumnsOutOfOrder);
    EXPECT_FALSE(none.Exists());
}

TEST(ColumnExtraction, ANegativeColumnEndIsRefusedBeforeTheTableChanges)
{
    DepthRecords table;
    ASSERT_EQ(ExtractRecords(table, u"1 > 2  3\r\n", 5, 8), ExtractResult::Success);
    // -1 and 8 are in ascending order, so this is an exception and not the ColumnsOutOfOrder
    // result.
    EXPECT_THROW(ExtractRecords(table, u"a b\r\n", -1, 8), ConversionError);
    EXPECT_EQ(FieldsOf(table[1]), (Fields{u"1", u"2", u"3", u""}));
}

TEST(ColumnExtraction, EachExtractionReplacesThePreviousRecords)
{
    DepthRecords table;
    ExtractRecords(table, u"1 > 2\r\n3 > 4\r\n", 5, 8);
    // The second text is shorter, so a record left over from the first would raise the bound to 2.
    ExtractRecords(table, u"5 > 6\r\n", 5, 8);
    ASSERT_EQ(table.UpperBound(), 1u);
    EXPECT_EQ(table[1].InitialDepth, u"5");
}

// 40,000 lines exceed 32,767, the largest signed 16-bit value. Numbering starts at 1, so record
// 40000 comes from i = 39999.
TEST(ColumnExtraction, MoreLinesThanASixteenBitCounterHolds)
{
    Text text;
    for (int i = 0; i < 40000; ++i)
        text += u"a > " + IntToText(i) + u"\r\n";
    DepthRecords table;
    ASSERT_EQ(ExtractRecords(table, text, 20, 30), ExtractResult::Success);
    ASSERT_EQ(table.UpperBound(), 40000u);
    EXPECT_EQ(table[40000].EndDepth, u"39999");
}

TEST(ColumnExtraction, RecordRowTextPutsCutBeforeFill)
{
    DepthRecords table;
    ExtractRecords(table, u"1 > 2  3  4\r\n", 5, 8);
    EXPECT_EQ(RecordRowText(table[1]), u"1\t2\t3\t4");
    // An empty record still gives three tabs, so a row keeps its four cells.
    EXPECT_EQ(RecordRowText(DepthRecord{}), u"\t\t\t");
}

// The table keeps only the fields, in pieces that grow from 65,536
// characters, one byte a character until a field needs two: records on both
// sides of a piece's end, fields that grow on later lines, a line longer
// than a piece, Latin-1 text kept in bytes, and a later line beyond
// Latin-1 that widens every piece; all read back as cut.
TEST(ColumnExtraction, FieldsReadBackAcrossThePiecesTheyAreKeptIn)
{
    const struct {
        const char* fault;
        int wideFrom;  // the first line with a character beyond one byte; -1 for none
    } cases[] = {{"Latin-1 only", -1}, {"widened at line 50,000", 50000}, {"wide from the first line", 0}};
    for (const auto& c : cases) {
        Text report;
        std::vector<Fields> expected;
        // A line of the columns 30 and 50 end: the depths, the cut, the fill.
        const auto add = [&](const Text& initial, const Text& end, const Text& cut, const Text& fill) {
            Text line = initial + u" > " + end;
            // resize would also truncate, so the depths must fit in 30 characters and the cut in
            // 20. The longest made here take 20 and 15.
            line.resize(30, u' ');
            line += cut;
            line.resize(50, u' ');
            report += line + fill + u"\r\n";
            expected.push_back({initial, end, cut, fill});
        };
        for (int i = 0; i < 70000; ++i) {
            // Widths that change from line to line, so the pieces end inside no pattern.
            const Text digits(static_cast<std::size_t>(1 + i % 7), static_cast<char16_t>(u'0' + i % 10));
            // For i = 13 the digits are "3333333". Every third fill begins with a character beyond
            // ASCII that still fits one byte.
            add(u"-" + digits, digits + u".5", digits + u"." + digits, i % 3 == 0 ? u"\u00e9" + digits : digits);
            if (i == 40000)
                add(u"1", u"2", u"3", Text(std::size_t(1) << 21, u'7'));  // longer than a piece
            // U+00FF is the last character that fits one byte. The no-break space must survive the
            // trimming of blanks.
            if (i % 9000 == 0)
                add(u"\u00b5", u"\u00ff", u"12.5", u"\u00a0x");
            // The last fill is a surrogate pair, two UTF-16 units that must stay together. A
            // wideFrom of -1 matches no line.
            if (i == c.wideFrom)
                add(u"\u4e00", u"\u00b5", u"\u20ac12.5", u"\U0001F600");
        }
        DepthRecords table;
        ASSERT_EQ(ExtractRecords(table, Text(report), 30, 50), ExtractResult::Success) << c.fault;
        ASSERT_EQ(table.UpperBound(), expected.size()) << c.fault;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(FieldsOf(table[i + 1]), expected[i]) << c.fault << ", record " << i + 1;
        // One byte a character where every field allows it.
        EXPECT_EQ(table[1].CutVolume.Narrow(), c.wideFrom < 0) << c.fault;
    }
}
