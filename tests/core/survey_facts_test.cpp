// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "depth_records.h"
#include "header_facts.h"
#include "survey_facts.h"
#include "survey_volumes.h"
#include "volume_table.h"

using namespace korvane;

// Checks the path from what is known about a survey to what its tables show: unit factors,
// decimals, levels, headings, decimal-comma reading and volume rows converted to other units.
// SurveyFacts and the units asked for go into ConversionOf or HeadingsOf, which give an empty
// result when a needed unit is missing; the conversion then drives ConvertedVolumeRows. The last
// tests work on the header text, finding units and a date in it and splitting it into lines. Each
// test builds its own data, so none depends on another having run, and the case tables carry a
// text that names the failing case.
TEST(SurveyFacts, UnitFactorsAreTheExactOnes)
{
    const struct {
        const char* what;
        double factor;
        // Expected values are exact ratios or products where one exists. The acre-foot is 43560
        // cubic feet of 0.3048 m a side: 43560 * 0.3048^3 = 1233.48183754752 m3.
        double expected;
    } cases[] = {
        {"ft to m", LengthFactor(LengthUnit::Foot, LengthUnit::Metre), 0.3048},
        {"ftUS to m", LengthFactor(LengthUnit::UsSurveyFoot, LengthUnit::Metre), 1200.0 / 3937.0},
        {"m to ft", LengthFactor(LengthUnit::Metre, LengthUnit::Foot), 1 / 0.3048},
        {"ftUS to ft", LengthFactor(LengthUnit::UsSurveyFoot, LengthUnit::Foot), 1200.0 / 3937.0 / 0.3048},
        {"acre-ft to m3", VolumeFactor(VolumeUnit::AcreFoot, VolumeUnit::CubicMetre), 1233.48183754752},
        {"acre-ft to ft3", VolumeFactor(VolumeUnit::AcreFoot, VolumeUnit::CubicFoot), 43560},
        {"yd3 to ft3", VolumeFactor(VolumeUnit::CubicYard, VolumeUnit::CubicFoot), 27},
        {"ML to m3", VolumeFactor(VolumeUnit::Megalitre, VolumeUnit::CubicMetre), 1000},
        {"Mm3 to ML", VolumeFactor(VolumeUnit::MillionCubicMetres, VolumeUnit::Megalitre), 1000},
        {"m3 to m3", VolumeFactor(VolumeUnit::CubicMetre, VolumeUnit::CubicMetre), 1},
    };
    // The tolerance is relative, so that 0.3048 and 43560 are held to the same number of digits.
    // At 1e-14 there is room for a few roundings of a double, but not for a factor typed in with
    // ten digits.
    for (const auto& c : cases)
        EXPECT_NEAR(c.factor, c.expected, std::abs(c.expected) * 1e-14) << c.what;

    // Every pair there and back gives the value again.
    for (const VolumeUnitFacts& from : kVolumeUnits)
        for (const VolumeUnitFacts& to : kVolumeUnits) {
            const double value = 12345.678;
            // Both loops run over the same table, so a unit is also paired with itself. A unit
            // added to kVolumeUnits is covered here without a new case.
            const double back = value * VolumeFactor(from.unit, to.unit) * VolumeFactor(to.unit, from.unit);
            EXPECT_NEAR(back, value, value * 1e-12) << from.name << " and " << to.name;
        }
    EXPECT_EQ(LengthUnitNamed("ftUS"), LengthUnit::UsSurveyFoot);
    EXPECT_EQ(VolumeUnitNamed("acre-ft"), VolumeUnit::AcreFoot);
    // The lookup by name is stricter than the header search, which counts "af" as a volume unit in
    // the HeaderFacts cases below.
    EXPECT_EQ(VolumeUnitNamed("af"), std::nullopt);
    // A mean area is a volume divided by a length, and its unit follows from both: acre-feet per
    // foot are acres, cubic metres per metre are m². Cubic yards per foot have no such short name
    // and stay a quotient.
    EXPECT_EQ(AreaUnitShown(LengthUnit::Foot, VolumeUnit::AcreFoot), u"acre");
    EXPECT_EQ(AreaUnitShown(LengthUnit::Metre, VolumeUnit::CubicMetre), u"m²");
    EXPECT_EQ(AreaUnitShown(LengthUnit::Foot, VolumeUnit::CubicYard), u"yd³/ft");
}

TEST(SurveyFacts, DecimalsKeepTheReportsResolution)
{
    const auto factor = [](VolumeUnit from, VolumeUnit to) { return VolumeFactor(from, to); };
    const struct {
        const char* what;
        double factor;
        // An upper limit on the decimals; empty means no limit. It can lower the result, even to
        // 0, but never raises it: 12 asked for with a resolution of 7 gives 7.
        std::optional<int> most;
        // Enough decimals for 0.1 of the report's unit to keep its first significant digit. 0.1 m3
        // is 0.000081 acre-ft, which first shows at the fifth decimal; 0.1 m3 is 3.5 ft3, which
        // would need none, and the minimum of one applies.
        int decimals;
    } cases[] = {
        {"unconverted: the #.0 of the volume table", 1, std::nullopt, 1},
        {"0.1 m3 in acre-ft (8.1e-5) was written 0.0", factor(VolumeUnit::CubicMetre, VolumeUnit::AcreFoot), std::nullopt, 5},
        {"0.1 m3 in Mm3 is exactly 1e-7, no eighth decimal", factor(VolumeUnit::CubicMetre, VolumeUnit::MillionCubicMetres),
         std::nullopt, 7},
        {"0.1 m3 in ML", factor(VolumeUnit::CubicMetre, VolumeUnit::Megalitre), std::nullopt, 4},
        {"a smaller unit: never fewer than one", factor(VolumeUnit::CubicMetre, VolumeUnit::CubicFoot), std::nullopt, 1},
        {"a larger report unit", factor(VolumeUnit::AcreFoot, VolumeUnit::CubicMetre), std::nullopt, 1},
        {"fewer asked for", factor(VolumeUnit::CubicMetre, VolumeUnit::AcreFoot), 2, 2},
        {"none asked for", factor(VolumeUnit::CubicMetre, VolumeUnit::AcreFoot), 0, 0},
        {"more asked for than the resolution: the resolution", factor(VolumeUnit::CubicMetre, VolumeUnit::MillionCubicMetres),
         12, 7},
        {"unconverted tables keep #.0 whatever is asked", 1, 3, 1},
        {"a tiny factor stops at 15 decimals", 1e-30, std::nullopt, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalsFor(c.factor, c.most), c.decimals) << c.what;

    // The conversion carries them for the volumes and the mean areas.
    SurveyFacts metric;
    metric.lengthUnit = LengthUnit::Metre;
    metric.volumeUnit = VolumeUnit::CubicMetre;
    const auto toAcres = ConversionOf(metric, {LengthUnit::Foot, VolumeUnit::AcreFoot});
    EXPECT_EQ(toAcres->volumeDecimals, 5);
    EXPECT_EQ(toAcres->areaDecimals, 5) << "0.1 m2 is 2.5e-5 acre";
    // Without a volume unit asked for, volumes stay in m3 and keep their one decimal. The mean
    // areas still change, because the length they are divided by is now a foot.
    const auto toFeet = ConversionOf(metric, {LengthUnit::Foot, std::nullopt});
    EXPECT_EQ(toFeet->volumeDecimals, 1);
    EXPECT_EQ(toFeet->areaDecimals, 2) << "0.1 m3/m is 0.033 m3/ft";
    // The third member is the limit on decimals. It applies to volumes and areas alike, bringing
    // both down from 5 to 3.
    const auto fewer = ConversionOf(metric, {LengthUnit::Foot, VolumeUnit::AcreFoot, 3});
    EXPECT_EQ(fewer->volumeDecimals, 3);
    EXPECT_EQ(fewer->areaDecimals, 3);
}

TEST(SurveyFacts, LevelsOnADatumUpAndDown)
{
    // The direction is left at its default, which adds the depth to the datum.
    SurveyFacts up;
    up.datum = 100;
    up.lengthUnit = LengthUnit::Metre;
    const auto toFeet = ConversionOf(up, {LengthUnit::Foot, std::nullopt});
    ASSERT_TRUE(toFeet);
    // The datum is applied in the survey's own unit before the change of units: 100 + (-5) = 95 m,
    // then 95 / 0.3048 = 311.68 ft.
    EXPECT_NEAR(toFeet->Level(-5), 95 / 0.3048, 1e-9);

    SurveyFacts down;
    down.datum = 45.5;
    down.direction = DepthDirection::Down;
    const auto below = ConversionOf(down, {});
    ASSERT_TRUE(below);
    // With depths growing downwards the depth is taken from the datum: 45.5 - 3 = 42.5.
    EXPECT_DOUBLE_EQ(below->Level(3), 42.5);

    // Depths that grow downwards without a datum stay depths.
    SurveyFacts plainDown;
    // The direction alone must not turn the sign; only a datum makes a level out of a depth.
    plainDown.direction = DepthDirection::Down;
    EXPECT_DOUBLE_EQ(ConversionOf(plainDown, {})->Level(3), 3);
    // A unit out needs its unit in.
    EXPECT_FALSE(ConversionOf(SurveyFacts{}, {LengthUnit::Metre, std::nullopt}));
    EXPECT_FALSE(HeadingsOf(SurveyFacts{}, {}));

    // Starts from the survey in metres with its datum of 100, so the feet in the heading below can
    // only come from the unit asked for.
    SurveyFacts named = up;
    named.datumName = u"NAVD88";
    named.volumeUnit = VolumeUnit::CubicMetre;
    const auto headings = HeadingsOf(named, {LengthUnit::Foot, VolumeUnit::AcreFoot});
    ASSERT_TRUE(headings);
    EXPECT_EQ(headings->level, u"Elevation (ft, NAVD88)");
    // Unit texts begin with a blank, ready to be put straight after a column's name.
    EXPECT_EQ(headings->volumeUnit, u" (acre-ft)");
    EXPECT_EQ(headings->areaUnit, u" (acre)");
    SurveyFacts metres;
    metres.lengthUnit = LengthUnit::Metre;
    // Without a datum the column is a depth and not an elevation, and with no unit asked for the
    // survey's own is named.
    EXPECT_EQ(HeadingsOf(metres, {})->level, u"Depth (m)");
}

TEST(SurveyFacts, TheDecimalComma)
{
    // The first comma becomes the point, full stops before it are dropped as grouping, and a full
    // stop after it ends the number, as in "1,234.5". Blanks around a number stay, and text
    // without a comma comes back unchanged.
    const struct {
        const char16_t* field;
        const char16_t* read;
    } cases[] = {
        {u"16,0", u"16.0"},       {u"1.234,5", u"1234.5"}, {u"-0,5", u"-0.5"},   {u"  12,25  ", u"  12.25  "},
        {u"1,234.5", u"1.234"},   {u"7", u"7"},           {u"", u""},           {u"Cut (m3)", u"Cut (m3)"},
        {u"1.234.567,8", u"1234567.8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommaToPoint(c.field), c.read) << "field '" << Text(c.field).size() << "'";
    // A number with grouping commas comes out a thousand times too small under this reading, so
    // the convention has to match the report.
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(CommaToPoint(u"1,234.5")), 1.234);
}

TEST(SurveyFacts, NumbersThatLookLikeDecimalCommas)
{
    using Record = std::array<TextView, 4>;  // initial depth, end depth, cut, fill
    // Empty records are left out of the share: two comma records out of three that hold something
    // warn, one out of two does not. A single decimal point in any of the four fields rules the
    // warning out, even when every record also has a decimal comma.
    const struct {
        const char* what;
        std::vector<Record> records;
        bool warned;
    } cases[] = {
        {"all decimal commas", {{u"-5,000", u"-4,750", u"16,0", u"0,0"}, {u"-4,750", u"-4,500", u"3,25", u"-1,5"}},
         true},
        {"more than half, empty records not counted",
         {{u"1", u"2", u"16,0", u""}, {u"", u"", u"", u""}, {u"2", u"3", u"3,2", u""}, {u"3", u"4", u"7", u""}},
         true},
        {"exactly half", {{u"", u"", u"16,0", u""}, {u"", u"", u"7", u""}}, false},
        // Depths cut at the comma merged rows with no word: whole volumes told nothing.
        {"decimal-comma depths, whole volumes", {{u"-5,000", u"-4,750", u"16", u"0"}, {u"-4,750", u"-4,500", u"37", u"0"}},
         true},
        // A grouping full stop before the comma was taken for a decimal point.
        {"grouped thousands", {{u"1", u"2", u"1.000,0", u"0"}, {u"2", u"3", u"12.345.678,9", u"0"}}, true},
        {"a decimal point anywhere", {{u"1", u"2", u"16,0", u""}, {u"2", u"3", u"3,2", u""}, {u"3", u"4", u"1,5", u"0.5"}},
         false},
        {"a decimal point in a depth", {{u"-4.750", u"-4.500", u"16,0", u""}, {u"-4.500", u"-4.250", u"3,2", u""}}, false},
        {"no groups of three", {{u"1", u"2", u"1.00,0", u""}, {u"2", u"3", u"1234.567,0", u""}}, false},
        {"grouping commas", {{u"", u"", u"1,234", u""}, {u"", u"", u"2,345.0", u""}}, false},
        {"point decimals", {{u"-5.000", u"-4.750", u"16.0", u"0.0"}, {u"-4.750", u"-4.500", u"3.2", u"0.0"}}, false},
        {"nothing", {{u"", u"", u"", u""}, {u" ", u"", u" ", u""}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeDecimalCommas(c.records), c.warned) << c.what;
}

TEST(SurveyFacts, VolumeRowsInOtherUnits)
{
    DepthRecords records;
    // The first end, 19, lies just past the '|', and the lines are only 24 characters long, so the
    // second end at 27 leaves no fill volume.
    ExtractRecords(records, Text(u"  -5,000 > -4,750|  16,0\r\n  -4,750 > -4,500|  37,3\r\n  -4,500 > -4,250|   1,0\r\n"),
                   19, 27);
    VolumeRows read;
    ASSERT_EQ(BuildVolumeRows(records, read, {}, true), VolumeResult::Success);
    ASSERT_EQ(read.Count(), 3u);
    // A row holds the depth where its interval starts and the volume of the intervals before it.
    // Row 2 therefore stands at -4.500 with 16.0 + 37.3 = 53.3, and the last interval's 1.0 is in
    // no row.
    EXPECT_EQ(read.Depth(1), u"-4.750");
    EXPECT_EQ(read.Volume(2), u"53.3");

    SurveyFacts facts;
    facts.datum = 100;
    facts.lengthUnit = LengthUnit::Metre;
    facts.volumeUnit = VolumeUnit::CubicMetre;
    const VolumeRows feet = ConvertedVolumeRows(read, *ConversionOf(facts, {LengthUnit::Foot, VolumeUnit::CubicFoot}));
    EXPECT_EQ(feet.Depth(0), u"311.680");
    EXPECT_EQ(feet.Volume(0), read.Volume(0)) << "nothing cut yet is written as before";
    EXPECT_EQ(feet.Volume(1), u"565.0");  // 16 m3 in ft3
    // The curve takes the numbers, not the written texts.
    EXPECT_DOUBLE_EQ(feet.Curve()[2].depth, (100 - 4.5) / 0.3048);
    // Had the curve been read back from the written text, it would carry that text's rounding to
    // one decimal.
    EXPECT_DOUBLE_EQ(feet.Curve()[2].volume, 53.3 / (0.3048 * 0.3048 * 0.3048));
    // Building the rows leaves the commas in the records, so the check still finds them
    // afterwards.
    EXPECT_TRUE(NumbersLookLikeDecimalCommas(records));

    // A larger unit keeps the report's resolution, as the volume table writes it.
    const VolumeRows acres = ConvertedVolumeRows(read, *ConversionOf(facts, {LengthUnit::Foot, VolumeUnit::AcreFoot}));
    // 16 / 1233.48 = 0.012971, cut to five decimals and written without a zero before the point.
    EXPECT_EQ(acres.Volume(1), u".01297") << "16 m3 was written .0 acre-ft";
    EXPECT_EQ(acres.VolumeDecimals(), 5);
    EXPECT_EQ(acres.AreaDecimals(), 5);
    EXPECT_EQ(feet.VolumeDecimals(), 1);
}

TEST(HeaderFacts, OfferedWhereTheHeaderNamesOneOfAKind)
{
    const struct {
        const char* what;
        // Lines with a '>' between numbers are data and are passed over, even when they hold units
        // or a date.
        std::vector<TextView> lines;
        // Empty when the header names no unit of the kind or more than one different unit. The
        // same holds for the volume unit and the date, while one value repeated still counts as
        // one.
        std::optional<LengthUnit> length;
        std::optional<VolumeUnit> volume;
        std::optional<SurveyDate> date;
    } cases[] = {
        {"the sample's header",
         {u"EARTHWORKS VOLUME REPORT   Project: North", u"Section: 0+000 to 0+500   Printed: 2026-11-30 08:15",
          u"  Depth interval (m)   Cut (m3)   Fill (m3)", u"  -5.000 >  -4.750   16.0   0.0"},
         LengthUnit::Metre, VolumeUnit::CubicMetre, SurveyDate{2026, 11, 30}},
        {"cubic yards in two words, feet", {u"Elevation (ft)   Cut cu yd   Fill cu yd"}, LengthUnit::Foot,
         VolumeUnit::CubicYard, std::nullopt},
        {"two volume units, af and m³, say nothing", {u"Capacity af", u"Area m³ no"}, std::nullopt, std::nullopt, std::nullopt},
        {"acre-feet alone", {u"Storage (acre-ft)"}, std::nullopt, VolumeUnit::AcreFoot, std::nullopt},
        {"Mm3 is not mm3", {u"Volume Mm3"}, std::nullopt, VolumeUnit::MillionCubicMetres, std::nullopt},
        {"two dates say nothing", {u"Surveyed 1974-06-01", u"Printed 2026-11-30"}, std::nullopt, std::nullopt,
         std::nullopt},
        {"the same date twice", {u"Surveyed 1974-06-01", u"Survey of 1974-06-01"}, std::nullopt, std::nullopt,
         SurveyDate{1974, 6, 1}},
        {"no real date", {u"Run 2026-02-30"}, std::nullopt, std::nullopt, std::nullopt},
        {"interval lines are no header", {u" 1.0 > 2.0 (m3) 2026-11-30 (ft)"}, std::nullopt, std::nullopt,
         std::nullopt},
        {"words that only hold a unit's letters", {u"Item m3x, aft, ML2"}, std::nullopt, std::nullopt, std::nullopt},
        // Length units in square brackets or in US survey feet were not seen.
        {"metres in square brackets", {u"Depth [m]   Cut [m3]"}, LengthUnit::Metre, VolumeUnit::CubicMetre, std::nullopt},
        {"US survey feet", {u"Elevation (ftUS)   Cut (yd3)"}, LengthUnit::UsSurveyFoot, VolumeUnit::CubicYard,
         std::nullopt},
        {"US survey feet in two words", {u"Elevation (US ft)"}, LengthUnit::UsSurveyFoot, std::nullopt, std::nullopt},
        {"feet and US survey feet say nothing", {u"Elevation (ft)", u"Datum (US ft)"}, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeaderFacts found = FindHeaderFacts(c.lines);
        // Each fact found comes with the line it was found on; only the fact is compared here, and
        // an absent one becomes an empty optional.
        EXPECT_EQ(found.lengthUnit ? std::optional(found.lengthUnit->fact) : std::nullopt, c.length);
        EXPECT_EQ(found.volumeUnit ? std::optional(found.volumeUnit->fact) : std::nullopt, c.volume);
        EXPECT_EQ(found.date ? std::optional(found.date->fact) : std::nullopt, c.date);
    }
    const HeaderFacts sample = FindHeaderFacts(std::vector<TextView>{u"  Depth interval (m)   Cut (m3)   Fill (m3)"});
    ASSERT_TRUE(sample.volumeUnit);
    // The line is given without its leading blanks.
    EXPECT_EQ(sample.volumeUnit->line, u"Depth interval (m)   Cut (m3)   Fill (m3)");
    EXPECT_EQ(DateText(SurveyDate{1974, 6, 1}), u"1974-06-01");
}

TEST(HeaderFacts, HeaderLinesEndAsAReportFileEndsThem)
{
    const struct {
        const char* fault;
        // The lines returned are views, so the text they point into has to outlive them; here the
        // table owns it.
        Text head;
        std::vector<TextView> lines;
    } cases[] = {
        {"CR LF", u"a (m)\r\nb > c\r\n", {u"a (m)", u"b > c"}},
        // A head of LF or CR lines was one line holding '>', so no header at all.
        {"LF", u"a (m)\nb > c\n", {u"a (m)", u"b > c"}},
        {"a lone CR", u"a (m)\rb > c\r", {u"a (m)", u"b > c"}},
        {"mixed, empty lines kept", u"a\r\n\nb\r\rc", {u"a", u"", u"b", u"", u"c"}},
        {"a last line without line end", u"a\nb", {u"a", u"b"}},
        {"nothing", u"", {}},
    };
    // CR LF counts as one line end, while two ends in a row enclose an empty line: "a\r\n\nb"
    // gives "a", "" and "b". An end after the last line opens no further line, and an empty head
    // has no lines at all.
    for (const auto& c : cases)
        EXPECT_EQ(HeaderLines(c.head), c.lines) << c.fault;
}
