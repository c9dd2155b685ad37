// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "depth_records.h"
#include "level_tables.h"
#include "levels.h"

using namespace korvane;

namespace {

// Records cut at 11 and 21 from "from > to, cut, fill" lines.
DepthRecords RecordsOf(const Text& lines)
{
    DepthRecords records;
    // The depths fill the first 11 characters and the cut the next 10, as in " 0.0 > -1.0
    // 10.0". Lines passed in must keep that layout, or the cut runs through a number.
    ExtractRecords(records, lines, 11, 21);
    return records;
}

// The bands as the pay table writes them, in tenths.
std::vector<std::int64_t> WrittenTenths(const PayVolumes& pay)
{
    std::vector<std::int64_t> tenths;
    for (const double band : RoundedSummingTo(pay.bands, pay.total, 1))
        tenths.push_back(std::llround(band * 10));
    return tenths;
}

}  // namespace

TEST(PayVolumes, BandsOfTheCut)
{
    // Three intervals of 10 each, from level 0 down to -3 (levels rising upwards).
    const DepthRecords up = RecordsOf(u" 0.0 > -1.0      10.0  1.0\r\n-1.0 > -2.0      10.0  0.0\r\n"
                                      u"-2.0 > -3.0      10.0  0.5\r\n");
    const struct {
        const char* what;
        PayPrism prism;
        std::vector<std::int64_t> bands;  // tenths, as written
    } cases[] = {
        {"the edges on rows", {-1.0, std::nullopt, 1.0, DepthDirection::Up}, {100, 100, 100}},
        {"both edges inside one interval", {-1.25, std::nullopt, 0.5, DepthDirection::Up}, {125, 50, 125}},
        {"above the table", {5.0, std::nullopt, 1.0, DepthDirection::Up}, {0, 0, 300}},
        {"below the table", {-10.0, std::nullopt, 1.0, DepthDirection::Up}, {300, 0, 0}},
        {"advance maintenance", {-0.5, 1.0, 0.5, DepthDirection::Up}, {50, 100, 50, 100}},
    };
    for (const auto& c : cases) {
        const PayVolumes pay = PayVolumesOf(up, c.prism, NumberConvention::Point);
        EXPECT_EQ(WrittenTenths(pay), c.bands) << c.what;
        EXPECT_EQ(pay.total, 30) << c.what;
        EXPECT_EQ(pay.fill, 1.5) << c.what;
    }
    // Depths growing downwards: deeper is the larger depth.
    const DepthRecords down = RecordsOf(u" 0.0 >  1.0      10.0  0.0\r\n 1.0 >  2.0      20.0  0.0\r\n");
    EXPECT_EQ(WrittenTenths(PayVolumesOf(down, {0.5, std::nullopt, 1.0, DepthDirection::Down}, NumberConvention::Point)),
              (std::vector<std::int64_t>{50, 150, 100}));
    // The bands add up to the total, to the written decimal, whatever the rounding.
    const DepthRecords thirds = RecordsOf(u" 0.0 > -3.0      10.0  0.0\r\n");
    const PayVolumes split = PayVolumesOf(thirds, {-1.0, std::nullopt, 1.0, DepthDirection::Up}, NumberConvention::Point);
    const std::vector<std::int64_t> thirdsWritten = WrittenTenths(split);
    EXPECT_EQ(thirdsWritten[0] + thirdsWritten[1] + thirdsWritten[2], 100);
    EXPECT_EQ(PayBandNames({0, 1.0, 1.0, DepthDirection::Up}).size(), 4u);
}

// Within given depths (those another survey covers too), only the part of
// each interval inside them counts, its cut and fill spread evenly.
TEST(PayVolumes, WithinTheDepthsBothSurveysCover)
{
    const DepthRecords up = RecordsOf(u" 0.0 > -1.0      10.0  1.0\r\n-1.0 > -2.0      10.0  0.0\r\n"
                                      u"-2.0 > -3.0      10.0  0.5\r\n");
    const PayPrism prism{-1.0, std::nullopt, 1.0, DepthDirection::Up};
    const struct {
        const char* what;
        std::optional<DepthSpan> within;
        std::vector<std::int64_t> bands;  // tenths, as written
        std::int64_t total, fill;         // tenths
    } cases[] = {
        {"every depth", std::nullopt, {100, 100, 100}, 300, 15},
        {"the whole span", DepthSpan{-3.0, 0.0}, {100, 100, 100}, 300, 15},
        {"half of the top and bottom intervals", DepthSpan{-2.5, -0.5}, {50, 100, 50}, 200, 8},
        {"inside one interval", DepthSpan{-1.75, -1.25}, {0, 50, 0}, 50, 0},
        {"beyond the intervals", DepthSpan{-9.0, -8.0}, {0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        const PayVolumes pay = PayVolumesOf(up, prism, NumberConvention::Point, {}, c.within);
        EXPECT_EQ(WrittenTenths(pay), c.bands) << c.what;
        EXPECT_EQ(std::llround(pay.total * 10), c.total) << c.what;
        EXPECT_EQ(std::llround(pay.fill * 10), c.fill) << c.what;
        ASSERT_TRUE(pay.span) << c.what;
        EXPECT_EQ(pay.span->low, -3.0) << "the span is the records' own";
        EXPECT_EQ(pay.depthDecimals, 1) << c.what;
    }
}

// The '>' between the depths is no part of either number, wherever it
// stands: every interval is in the bands, as in the volume table.
TEST(PayVolumes, TheMarkBetweenTheDepths)
{
    const PayPrism prism{-1.0, std::nullopt, 1.0, DepthDirection::Up};
    const struct {
        const char* what;
        Text lines;
    } cases[] = {
        {"a '>' apart from both depths", u" 0.0 > -1.0      10.0  1.0\r\n-1.0 > -2.0      10.0  0.0\r\n"},
        // The end depth read as no number: the interval was left out of the bands.
        {"a '>' touching the end depth", u" 0.0 >-1.0       10.0  1.0\r\n-1.0 >-2.0       10.0  0.0\r\n"},
        {"a '>' touching the initial depth", u" 0.0> -1.0      10.0  1.0\r\n-1.0> -2.0      10.0  0.0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PayVolumes pay = PayVolumesOf(RecordsOf(c.lines), prism, NumberConvention::Point);
        EXPECT_EQ(pay.intervalsRead, 2u);
        EXPECT_EQ(pay.intervalsLeftOut, 0u);
        EXPECT_EQ(WrittenTenths(pay), (std::vector<std::int64_t>{100, 100, 0}));
        EXPECT_EQ(pay.total, 20);
    }
}

// Only an edge inside an interval divides it, and the pay table's note says
// so: an edge on an interval's end, reached through a change of units,
// divides nothing.
TEST(PayVolumes, OnlyAnEdgeInsideAnIntervalDividesIt)
{
    // Intervals a quarter metre each, from -2.75 m down to -3.75 m.
    const DepthRecords quarters = RecordsOf(u"-2.75> -3.0      10.0  0.0\r\n-3.0> -3.25      10.0  0.0\r\n"
                                            u"-3.25> -3.5      10.0  0.0\r\n-3.5> -3.75      10.0  0.0\r\n");
    const double toFeet = LengthFactor(LengthUnit::Metre, LengthUnit::Foot);
    SurveyConversion inFeet;
    inFeet.lengthFactor = toFeet;
    const struct {
        const char* fault;
        PayPrism prism;
        SurveyConversion conversion;
        std::size_t divided;
    } cases[] = {
        {"the edges on the intervals' ends", {-3.0, std::nullopt, 0.5, DepthDirection::Up}, {}, 0},
        // -3.5 m in ft lies a rounding below the edge -3 m - 0.5 m in ft: it was counted a straddle.
        {"the same in ft", {-3.0 * toFeet, std::nullopt, 0.5 * toFeet, DepthDirection::Up}, inFeet, 0},
        {"each edge inside an interval", {-3.1, std::nullopt, 0.5, DepthDirection::Up}, {}, 2},
        {"an edge a hundredth of a foot inside", {-3.0 * toFeet + 0.01, std::nullopt, 0.5 * toFeet, DepthDirection::Up},
         inFeet, 2},
    };
    for (const auto& c : cases) {
        const PayVolumes pay = PayVolumesOf(quarters, c.prism, NumberConvention::Point, c.conversion);
        EXPECT_EQ(pay.intervalsDivided, c.divided) << c.fault;
        EXPECT_EQ(PaySplitNote(pay).empty(), c.divided == 0) << c.fault;
    }
}

// Volumes whose tenths would not fit a count are added up in doubles, as
// the volume table adds them: each case's Cut column, then the before and
// after table's Removed column against a survey of 10 in each interval.
TEST(PayVolumes, HugeVolumesAddUpInDoubles)
{
    const std::u16string kE308 = u"1" + std::u16string(308, u'0') + u".0";  // 1e308 as written
    const DepthRecords tens = RecordsOf(u" 0.0 > -1.0      10.0  0.0\r\n-1.0 > -2.0      10.0  0.0\r\n");
    const PayPrism prism{-1.0, std::nullopt, 1.0, DepthDirection::Up};
    const struct {
        const char* what;
        Text lines;
        std::vector<std::u16string> cut, removed;  // Required, overdepth, non-pay, total cut, fill total
    } cases[] = {
        // The fill's tenths overflowed the count and came out negative.
        {"a fill beyond the tenths", u" 0.0 > -1.0      10.0  99999999999999999999.0\r\n",
         {u"10.0", u"0.0", u"0.0", u"10.0", u"100000000000000000000.0"},
         {u"0.0", u"10.0", u"0.0", u"10.0", u"-100000000000000000000.0"}},
        // A band's floor overflowed the count before the tenths were shared out.
        {"a cut beyond the tenths", u" 0.0 > -1.0      1e20  0.0\r\n-1.0 > -2.0       5.0  0.0\r\n",
         {u"100000000000000000000.0", u"5.0", u"0.0", u"100000000000000000000.0", u"0.0"},
         {u"-100000000000000000000.0", u"5.0", u"0.0", u"-100000000000000000000.0", u"0.0"}},
        // Just below the volume table's limit the tenths still add up exactly.
        {"the largest volume in tenths", u" 0.0 > -1.0      10.0  99999999999.9\r\n",
         {u"10.0", u"0.0", u"0.0", u"10.0", u"99999999999.9"},
         {u"0.0", u"10.0", u"0.0", u"10.0", u"-99999999999.9"}},
        // Each band still a number, written whole; the sum past the largest
        // double is none: its cell stays empty.
        {"a sum too large for a double", u" 0.0 > -1.0    1e308  0.0\r\n-1.0 > -2.0    1e308  0.0\r\n",
         {kE308, kE308, u"0.0", u"", u"0.0"}, {u"-" + kE308, u"-" + kE308, u"0.0", u"", u"0.0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PayVolumes huge = PayVolumesOf(RecordsOf(c.lines), prism, NumberConvention::Point);
        const TextRows alone = PayTable(huge, prism, std::nullopt);
        ASSERT_EQ(alone.Count(), 5u);
        const TextRows compared =
            PayTableBeforeAfter(PayVolumesOf(tens, prism, NumberConvention::Point), huge, prism, std::nullopt);
        for (std::size_t r = 0; r < 5; ++r) {
            EXPECT_EQ(alone.Cell(r, 1), c.cut[r]) << "row " << r;
            EXPECT_EQ(compared.Cell(r, 3), c.removed[r]) << "row " << r;
        }
    }
}

TEST(Zones, BetweenNamedLevels)
{
    const std::vector<CurvePoint> curve = {{0, 0}, {1, 10}, {2, 30}, {4, 100}};
    const auto zones = ZonesOf(curve, {{u"Flood", 4}, {u"Dead", 0.5}, {u"Conservation", 3}}, 2.5, DepthDirection::Up);
    ASSERT_TRUE(std::holds_alternative<std::vector<Zone>>(zones));
    const auto& z = std::get<std::vector<Zone>>(zones);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0].name, u"Dead") << "sorted by level";
    EXPECT_EQ(z[0].bottom, 0);
    EXPECT_EQ(z[0].Capacity(), 5) << "between rows";
    EXPECT_EQ(z[1].Capacity(), 65 - 5);
    EXPECT_EQ(z[2].Capacity(), 100 - 65);
    EXPECT_EQ(z[0].Capacity() + z[1].Capacity() + z[2].Capacity(), 100) << "the total at the top";
    EXPECT_EQ(*z[0].Storage(), 5) << "a zone below the water is full";
    EXPECT_EQ(*z[1].Storage(), 47.5 - 5) << "the water inside the zone";
    EXPECT_EQ(*z[2].Storage(), 0) << "a zone above the water is empty";
    EXPECT_EQ(std::get<Text>(ZonesOf(curve, {{u"Dead", 1}, {u"Surcharge", 5}}, std::nullopt, DepthDirection::Up)),
              u"Surcharge");
}

TEST(Zones, PercentagesOfTheUnroundedVolumes)
{
    VolumeRows rows;
    rows.Add(u"0.000", u"0.0", 0);
    rows.Add(u"1.000", u"1.0", 1);
    rows.Add(u"2.000", u"3.0", 3);
    const auto table = ZonesTable(rows, {{u"Low", 1}, {u"High", 2}}, 0.0598, std::nullopt);
    ASSERT_TRUE(std::holds_alternative<TextRows>(table));
    const TextRows& zones = std::get<TextRows>(table);
    EXPECT_EQ(zones.Cell(0, 4), u"0.1");
    EXPECT_EQ(zones.Cell(0, 5), u"6.0") << "0.0598 of 1.0 is 5.98 % full, not the 10.0 of its written 0.1";
    EXPECT_EQ(zones.Cell(1, 5), u"0.0");
}

TEST(PayVolumes, BeforeAndAfterDredging)
{
    // Before: 10 in each metre from 0 to -3. After: the top metre taken
    // away whole, the next half, and 5 come in below.
    const DepthRecords before = RecordsOf(u" 0.0 > -1.0      10.0  0.0\r\n-1.0 > -2.0      10.0  0.0\r\n"
                                          u"-2.0 > -3.0      10.0  0.0\r\n");
    const DepthRecords after = RecordsOf(u" 0.0 > -1.0       0.0  0.0\r\n-1.0 > -2.0       5.0  0.0\r\n"
                                         u"-2.0 > -3.0      15.0  0.0\r\n");
    const struct {
        const char* what;
        PayPrism prism;
        std::vector<std::u16string> removed;  // per band, then Paid, Overdredged, Remaining above required depth
    } cases[] = {
        {"required, overdepth, non-pay", {-1.0, std::nullopt, 1.0, DepthDirection::Up},
         {u"10.0", u"5.0", u"-5.0", u"15.0", u"-5.0", u"0.0"}},
        {"with advance maintenance", {-0.5, 0.5, 1.0, DepthDirection::Up},
         {u"5.0", u"5.0", u"5.0", u"-5.0", u"15.0", u"-5.0", u"0.0"}},
        {"shoals left above the required depth", {-1.5, std::nullopt, 1.0, DepthDirection::Up},
         {u"12.5", u"0.0", u"-2.5", u"12.5", u"-2.5", u"2.5"}},
    };
    // Paid adds the removed volumes of all bands but the last, which alone is the overdredged
    // amount.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TextRows table =
            PayTableBeforeAfter(PayVolumesOf(before, c.prism, NumberConvention::Point),
                                PayVolumesOf(after, c.prism, NumberConvention::Point), c.prism, std::nullopt);
        const std::size_t bands = PayBandNames(c.prism).size();
        // Five rows follow the bands; the last three are addressed by offset, so the count must
        // hold first.
        ASSERT_EQ(table.Count(), bands + 5);
        for (std::size_t b = 0; b < bands; ++b)
            EXPECT_EQ(table.Cell(b, 3), c.removed[b]) << "band " << b;
        EXPECT_EQ(table.Cell(bands + 2, 0), u"Paid");
        EXPECT_EQ(table.Cell(bands + 2, 3), c.removed[bands]);
        EXPECT_EQ(table.Cell(bands + 3, 3), c.removed[bands + 1]) << "overdredged";
        // Read from column 2, since it is volume still there afterwards: 2.5 above -1.5 in the
        // last case.
        EXPECT_EQ(table.Cell(bands + 4, 2), c.removed[bands + 2]) << "remaining above the required depth";
    }
}
