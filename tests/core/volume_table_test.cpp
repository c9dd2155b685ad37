// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "volume_table.h"

using namespace korvane;

namespace {

using Rows = std::vector<std::pair<Text, Text>>;

// A table whose records have the given initial depths d1, d2 ... and cut volumes.
DepthRecords TableWithCuts(const std::vector<Text>& cuts)
{
    Text text;
    // The text `d1 >|` is five characters, so the cut starts at offset 5, the column given to
    // ExtractRecords. That holds for up to nine cuts; the bar of `d10 >|` would itself fall on
    // offset 5.
    for (std::size_t i = 0; i < cuts.size(); ++i)
        text += u"d" + IntToText(static_cast<int>(i + 1)) + u" >|" + cuts[i] + u"\r\n";
    DepthRecords table;
    ExtractRecords(table, text, 5, 40);
    return table;
}

// Copies the views into texts, as the rows outlive the call that hands them over. The number
// passed along with each row has to equal its rounded text exactly.
std::pair<VolumeResult, Rows> Build(const DepthRecords& table)
{
    Rows rows;
    const auto result = BuildVolumeRows(table, [&](TextView depth, TextView volume, double shown) {
        EXPECT_EQ(shown, ParseLeadingNumber(volume)) << "the value of the text shown";
        rows.emplace_back(Text(depth), Text(volume));
    });
    return {result, rows};
}

}  // namespace

TEST(CumulativeVolume, RunningTotalOfEarlierCutVolumes)
{
    const struct {
        const char* fault;
        std::vector<Text> cuts;
        std::vector<Text> volumes;
    } cases[] = {
        {"one record shows 0.0", {u"5.0"}, {u"0.0"}},
        {"the last record's cut is never added", {u"5.0", u"15.0", u"25.0"}, {u"0.0", u"5.0", u"20.0"}},
        {"the total is rounded at every step", {u"0.04", u"0.04", u"9"}, {u"0.0", u".0", u".0"}},
        {"a total below one is read back", {u"0.5", u"0.3", u"1"}, {u"0.0", u".5", u".8"}},
        {"empty and non-numeric cuts count as zero", {u"", u"abc", u"2"}, {u"0.0", u".0", u".0"}},
        {"negative cut volumes subtract", {u"-1.5", u"0.5", u"0"}, {u"0.0", u"-1.5", u"-1.0"}},
    };
    for (const auto& c : cases) {
        // Each row shows the total before its own cut, and each step starts from the rounded text
        // of the row above: 0 + 0.04 is written .0 and read back as 0, so two such cuts never
        // reach 0.08, which would show as .1. The first row shows 0.0, while a zero total further
        // down is written without the leading zero.
        const auto [result, rows] = Build(TableWithCuts(c.cuts));
        EXPECT_EQ(result, VolumeResult::Success) << c.fault;
        ASSERT_EQ(rows.size(), c.volumes.size()) << c.fault;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, u"d" + IntToText(static_cast<int>(i + 1))) << c.fault;
            EXPECT_EQ(rows[i].second, c.volumes[i]) << c.fault << ", row " << i + 1;
        }
    }
}

TEST(CumulativeVolume, NoValidDataWithoutRecords)
{
    DepthRecords missing;
    EXPECT_EQ(Build(missing).first, VolumeResult::NoValidData);
    DepthRecords empty;
    ExtractRecords(empty, u"", 15, 35);
    EXPECT_EQ(Build(empty).first, VolumeResult::NoValidData);
    EXPECT_TRUE(Build(empty).second.empty());
}

TEST(CumulativeVolume, OverflowStopsTheRowsWithNoValidData)
{
    const auto [overflowingNumber, rows1] = Build(TableWithCuts({u"1", u"1e400", u"1"}));
    EXPECT_EQ(overflowingNumber, VolumeResult::NoValidData);
    // The cut 1e400 belongs to row 2 and is first needed for row 3, so 0.0 and 1.0 are already out
    // when it fails.
    EXPECT_EQ(rows1.size(), 2u);  // rows before the failure were emitted
    const auto [overflowingSum, rows2] = Build(TableWithCuts({u"1e308", u"1e308", u"1", u"1"}));
    EXPECT_EQ(overflowingSum, VolumeResult::NoValidData);
    // Here each cut can be held, but 1e308 + 1e308 is beyond the largest double, about 1.8e308, so
    // row 3 fails.
    EXPECT_EQ(rows2.size(), 2u);
}

TEST(CumulativeVolume, PreviousTotalIsReadWhereTheRowsAreKept)
{
    const DepthRecords table = TableWithCuts({u"1", u"2", u"3"});
    std::vector<Text> cells;
    const Text hundred = u"100";
    // The second callback gets the row being built, counted from 0, and returns the total shown in
    // the row above, which the first callback has already pushed into `cells`. Row 0 is not asked
    // for, or `at` would throw. Answering 100 for row 1 gives 100 + 1 = 101.0, and row 2 reads
    // that back: 101.0 + 2 = 103.0.
    const auto result = BuildVolumeRows(
        table,
        [&](TextView, TextView volume, double shown) {
            EXPECT_EQ(shown, ParseLeadingNumber(volume));
            cells.emplace_back(volume);
        },
        [&](std::size_t row) { return row == 1 ? TextView(hundred) : TextView(cells.at(row - 1)); });
    ASSERT_EQ(result, VolumeResult::Success);
    EXPECT_EQ(cells, (std::vector<Text>{u"0.0", u"101.0", u"103.0"}));
}

// The rows kept for the calculation window are the rows emitted, also past
// the first rows, from which the room for the rest is guessed.
// The volume table keeps every row; the curve only those whose depth is a
// number, and the rows it leaves out are told.
TEST(CumulativeVolume, TheCurveTakesOnlyDepthsThatAreNumbers)
{
    const struct {
        const char* what;
        Text text;
        std::vector<double> depths;
        Text note;
    } cases[] = {
        {"a heading line with \">\"", u"Elevation (m) > datum|1\r\n-5.000 > -4.0|2\r\n-4.0 > -3.0|3\r\n", {-5, -4, -3},
         u"1 row left out of the curve: its depth 'Elevation' is not a number"},
        {"units after the number, a bare fraction", u"-5.000m > x|1\r\n.5 > x|2\r\n", {-5, 0.5}, u""},
        {"a depth too large to hold, an empty one", u"1e400 > x|1\r\n 2 > x|2\r\n > 3|2\r\n", {2, 3},
         u"2 rows left out of the curve: the first one's depth '1e400' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DepthRecords table;
        ExtractRecords(table, c.text, 20, 40);
        VolumeRows rows;
        ASSERT_EQ(BuildVolumeRows(table, rows), VolumeResult::Success);
        EXPECT_EQ(rows.Count(), table.UpperBound()) << "the volume table keeps every row";
        std::vector<double> depths;
        for (const CurvePoint& p : rows.Curve())
            depths.push_back(p.depth);
        EXPECT_EQ(depths, c.depths);
        EXPECT_EQ(CurveGapNote(rows), c.note);
    }
}

// The curve goes on past the volume table's last row to the last
// interval's end depth, with the last interval's cut added as the running
// total adds it; the table itself keeps its rows.
TEST(CumulativeVolume, TheCurveEndsAtTheLastIntervalsEnd)
{
    const struct {
        const char* fault;
        Text text;
        bool commas;
        std::optional<CurvePoint> end;
    } cases[] = {
        // One interval: its cut was on no row, so its capacity was 0 everywhere.
        {"one interval", u"-1 > 0    3.0\r\n", false, CurvePoint{0, 3}},
        {"the sample's last interval, nothing cut", u"-.5 > -.25  10.6\r\n-.25 > 0     0.0\r\n", false,
         CurvePoint{0, 10.6}},
        // The total is rounded at every step, the end's step too.
        {"rounded as the running total", u"0 > 1      0.04\r\n1 > 2      0.04\r\n", false, CurvePoint{2, 0}},
        {"a '>' touching the end depth", u"0 >-1      5.0\r\n", false, CurvePoint{-1, 5}},
        {"decimal commas", u"0 > 1,5    2,5\r\n", true, CurvePoint{1.5, 2.5}},
        {"an end depth that is no number", u"0 > top    5.0\r\n", false, std::nullopt},
        {"a total that does not fit", u"0 > 1      1e308\r\n1 > 2      1e308\r\n", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        DepthRecords table;
        ExtractRecords(table, c.text, 10, 20);
        VolumeRows rows;
        ASSERT_EQ(BuildVolumeRows(table, rows, {}, c.commas), VolumeResult::Success);
        EXPECT_EQ(rows.Count(), table.UpperBound()) << "no row of the table";
        ASSERT_EQ(rows.CurveEnd().has_value(), c.end.has_value());
        ASSERT_EQ(rows.Curve().size(), rows.Count() + (c.end ? 1 : 0));
        if (c.end) {
            EXPECT_EQ(rows.Curve().back().depth, c.end->depth);
            EXPECT_EQ(rows.Curve().back().volume, c.end->volume);
        }
    }
}

TEST(CumulativeVolume, KeptRowsAreTheRowsEmitted)
{
    for (const std::size_t count : {1u, 3u, 2000u}) {
        // The .25 in every seventh cut makes the total round, so a total carried on unrounded
        // would drift from the rows emitted.
        std::vector<Text> cuts;
        for (std::size_t i = 0; i < count; ++i)
            cuts.push_back(i % 7 == 0 ? u"1234567.25" : IntToText(static_cast<int>(i % 100)) + u".5");
        // Depths 1, 2, 3 ..., so every row is on the curve too; one far down
        // with a mark beyond one byte widens the rows kept so far.
        Text text;
        for (std::size_t i = 0; i < count; ++i) {
            const Text depth = IntToText(static_cast<int>(i + 1)) + (i == 1500 ? u"\u2032 > x" : u" > x");
            // Padding to 12 puts the cut at the column given below. A depth text longer than 12
            // would make the unsigned subtraction wrap; the longest, with the mark, has 9
            // characters.
            text += depth + Text(12 - depth.size(), u' ') + cuts[i] + u"\r\n";
        }
        DepthRecords table;
        ExtractRecords(table, text, 12, 40);
        const auto [result, emitted] = Build(table);
        VolumeRows kept;
        std::vector<double> shares;
        ASSERT_EQ(BuildVolumeRows(table, kept, [&](double done) { shares.push_back(done); }), result);
        ASSERT_EQ(kept.Count(), emitted.size());
        ASSERT_EQ(kept.Curve().size(), emitted.size());
        for (std::size_t r = 0; r < emitted.size(); ++r) {
            EXPECT_EQ(kept.Depth(r).ToText(), emitted[r].first) << r;
            EXPECT_EQ(kept.Volume(r).ToText(), emitted[r].second) << r;
            EXPECT_EQ(kept.Curve()[r].volume, ParseLeadingNumber(emitted[r].second)) << r;
        }
        EXPECT_FALSE(shares.empty());
        // Progress must be told at least once, even for a single row, and must not go back.
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    }
    VolumeRows none;
    EXPECT_EQ(BuildVolumeRows(DepthRecords(), none), VolumeResult::NoValidData);
    EXPECT_EQ(none.Count(), 0u);
}
