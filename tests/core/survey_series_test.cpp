// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "level_tables.h"
#include "sediment_mass.h"
#include "series_tables.h"
#include "survey_date.h"
#include "survey_series.h"

using namespace korvane;

// Dates are checked first, then the arithmetic of repeated surveys, whose expected numbers are
// worked by hand from small linear capacity tables. In the arithmetic tests a survey is a date
// with a pointer to a local curve, so the curves must outlive the calls; the table from
// CapacityAtLevels is then handed on to ProjectedCapacities. The later tests build whole series
// members with written rows and check joining, charting and the wording of refusals. Results
// arrive as optionals or variants, and a refusal is as much a result as a table.
TEST(SurveyDates, DaysAndYearsAcrossLeapYears)
{
    // Spans chosen so that one wrong leap rule changes the count: 1999-12-31 to 2000-03-01 is 1 +
    // 31 + 29 = 61 days, and would be 60 if 2000 were taken for a common year.
    const struct {
        SurveyDate from, to;
        std::int64_t days;
    } cases[] = {
        {{1970, 1, 1}, {1970, 1, 2}, 1},
        {{1999, 12, 31}, {2000, 3, 1}, 61},   // 2000 is a leap year
        {{1900, 2, 28}, {1900, 3, 1}, 1},     // 1900 is not
        {{2024, 2, 28}, {2024, 3, 1}, 2},
        {{1974, 6, 1}, {1993, 9, 15}, 7046},
        {{1969, 12, 31}, {1970, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.to) - DayNumber(c.from), c.days) << DayNumber(c.from);
        // The way back from the number must give the same date, also at day 0 and across the turn
        // from negative to positive numbers.
        EXPECT_EQ(DateOfDay(DayNumber(c.to)), c.to);
        // Years here are days over a fixed 365.25, not calendar years: the ten years from
        // 1974-06-01 have 3653 days and count as about 10.0014.
        EXPECT_DOUBLE_EQ(YearsBetween(c.from, c.to), c.days / 365.25);
    }
    // The cases above compare differences or round trips, which a shifted origin would pass; this
    // one fixes day 0.
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_FALSE(ParseSurveyDate(u"2023-02-29"));
    // Form and calendar are two separate questions: this one looks at the digits and dashes only,
    // while ParseSurveyDate also demands that the day exists.
    EXPECT_TRUE(WrittenAsSurveyDate(u"2026-02-30")) << "the form of a date, though no day";
    EXPECT_FALSE(WrittenAsSurveyDate(u"2026-2-3"));
    EXPECT_TRUE(ParseSurveyDate(u"2024-02-29"));
    // Unlike YearsBetween, the decimal year divides by the length of the year in question, so 1
    // January falls on the whole number exactly. 2 July 2032 has 183 days before it, and 183 / 366
    // is one half.
    EXPECT_DOUBLE_EQ(DecimalYear(DayNumber({2031, 1, 1})), 2031.0);
    EXPECT_NEAR(DecimalYear(DayNumber({2032, 7, 2})), 2032.5, 1e-12);  // day 183 of 366
}

namespace {

// A survey whose capacity is `base` + `perLevel` * level from level 0 to `top`.
std::vector<CurvePoint> Curve(double top, double perLevel, double base = 0)
{
    std::vector<CurvePoint> curve;
    // The top is included, so a top of 10 gives 11 points. Whole steps are exact in a double, so
    // the last level compares equal to a whole top.
    for (double level = 0; level <= top; level += 1)
        curve.push_back({level, base + perLevel * level});
    return curve;
}

}  // namespace

TEST(SurveySeries, LossAtTheReferenceLevel)
{
    // At level 10 these hold 1000, 900 and 950, so the series both loses and gains. The third
    // reaches to 12, so it is read inside its table there, and `low` ends at 4, short of the
    // reference.
    const auto first = Curve(10, 100), second = Curve(10, 90), third = Curve(12, 95), low = Curve(4, 80);
    const std::vector<SeriesSurvey> surveys = {
        {{1974, 6, 1}, &first}, {{1984, 6, 1}, &second}, {{1994, 6, 1}, &third}};
    EXPECT_EQ(CommonTop(surveys), 10.0) << "the highest level all reach";
    // The result holds either one row for each survey or the index of a survey whose table ends
    // below the level, hence the check of the alternative before the rows are taken.
    const auto loss = LossAt(surveys, 10);
    ASSERT_TRUE(std::holds_alternative<std::vector<LossRow>>(loss));
    const auto& rows = std::get<std::vector<LossRow>>(loss);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].capacity, 1000);
    // The first survey has nothing to be compared with, so its fields stay empty; a 0 would read
    // as a measured loss of nothing.
    EXPECT_FALSE(rows[0].lossSinceFirst || rows[0].yearsSinceFirst || rows[0].rateSinceFirst || rows[0].lostPercent);
    EXPECT_DOUBLE_EQ(*rows[1].lossSinceFirst, 100);
    // 1974-06-01 to 1984-06-01 takes in the leap days of 1976, 1980 and 1984: 3650 + 3 = 3653
    // days.
    EXPECT_DOUBLE_EQ(*rows[1].yearsSinceFirst, 3653 / 365.25);
    EXPECT_DOUBLE_EQ(*rows[1].rateSinceFirst, 100 / (3653 / 365.25));
    EXPECT_DOUBLE_EQ(*rows[1].lostPercent, 10);
    // Against the survey before it: 900 - 950 = -50. Against the first: 1000 - 950 = 50, so the
    // two losses of one row may differ in sign.
    EXPECT_DOUBLE_EQ(*rows[2].lossSincePrevious, -50) << "a gain is a negative loss";
    EXPECT_DOUBLE_EQ(*rows[2].lossSinceFirst, 50);
    // 50 of 1000 is 5 %, and 7305 days are exactly 20 years of 365.25 days, which gives 0.25 % a
    // year.
    EXPECT_DOUBLE_EQ(*rows[2].percentPerYear, 5 / (7305 / 365.25));

    const std::vector<SeriesSurvey> short_ = {{{1974, 6, 1}, &first}, {{1984, 6, 1}, &low}};
    // The index counts from 0, so 1 is the survey of 1984, whose curve ends at level 4.
    EXPECT_EQ(std::get<std::size_t>(LossAt(short_, 10)), 1u) << "the survey that does not reach is named";
    EXPECT_EQ(CommonTop(short_), 4.0);
}

TEST(SurveySeries, CapacityAtTheSameLevels)
{
    const auto first = Curve(2, 10), second = Curve(3, 5);
    const std::vector<SeriesSurvey> surveys = {{{1974, 6, 1}, &first}, {{1984, 6, 1}, &second}};
    // Without a step the levels are those of the surveys' own tables merged, with a level that
    // both have listed once. Capacities are indexed by survey first, then by level.
    const auto every = CapacityAtLevels(surveys, std::nullopt);
    ASSERT_TRUE(every);
    EXPECT_EQ(every->levels, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(every->capacity[0][2], 20.0);
    EXPECT_FALSE(every->capacity[0][3]) << "beyond the first survey's table";
    EXPECT_EQ(every->capacity[1][3], 15.0);
    // From 0 to 3 in halves makes 7 levels. Level 0.5 is in neither table, so the second survey is
    // interpolated between 0 and 5, giving 2.5.
    const auto halves = CapacityAtLevels(surveys, DepthStep{0.5, 1});
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->levels.size(), 7u);
    EXPECT_DOUBLE_EQ(*halves->capacity[1][1], 2.5);
    // A step of 1e-9 over a height of 3 would need some three billion rows; the answer is no table
    // at all, not a shortened one.
    EXPECT_FALSE(CapacityAtLevels(surveys, DepthStep{1e-9, 9})) << "too many levels";

    // Levels that write the same are one row, each survey read at the first
    // of them it reaches: 311.68 ft (95.000064 m) and 95.000 m were two rows
    // "95.000", as were 98.755 m and 98.7552 m.
    const std::vector<CurvePoint> metres = {{95.0, 0}, {98.755, 100}}, feet = {{95.000064, 0}, {98.75520, 200}};
    const std::vector<SeriesSurvey> mixed = {{{1974, 6, 1}, &metres}, {{1984, 6, 1}, &feet}};
    // The expected values between two points, by straight-line interpolation written out apart
    // from the code under test: 95.000064 in the metre table gives about 0.0017, and 98.755 in the
    // other about 199.989.
    const auto onMetres = [](double level) { return (level - 95.0) / (98.755 - 95.0) * 100; };
    const auto onFeet = [](double level) { return (level - 95.000064) / (98.7552 - 95.000064) * 200; };
    const struct {
        const char* what;
        int decimals;
        std::vector<double> levels;
        std::vector<std::optional<double>> first, second;
    } cases[] = {
        {"three decimals", 3, {95.0, 98.755}, {0, 100}, {0, onFeet(98.755)}},
        {"four decimals", 4, {95.0, 95.000064, 98.755, 98.7552}, {0, onMetres(95.000064), 100, std::nullopt},
         {std::nullopt, 0, onFeet(98.755), 200}},
    };
    for (const auto& c : cases) {
        // With 3 decimals 95.0 and 95.000064 share a row headed by the lower level. The second
        // survey starts above 95.0, so it is read at 95.000064 and gives 0. With 4 decimals they
        // are written 95.0000 and 95.0001, stay apart, and the second survey has no value in the
        // first row.
        const auto table = CapacityAtLevels(mixed, std::nullopt, c.decimals);
        ASSERT_TRUE(table) << c.what;
        EXPECT_EQ(table->levels, c.levels) << c.what;
        // Stops before the loop, which indexes by the expected size and would run past a shorter
        // row.
        ASSERT_EQ(table->capacity[0].size(), c.first.size()) << c.what;
        for (std::size_t l = 0; l < c.first.size(); ++l) {
            // An absent capacity is compared as -1, which no capacity here can be, so absent
            // matches only absent and never a 0.
            EXPECT_NEAR(table->capacity[0][l].value_or(-1), c.first[l].value_or(-1), 1e-9) << c.what << " level " << l;
            EXPECT_NEAR(table->capacity[1][l].value_or(-1), c.second[l].value_or(-1), 1e-9) << c.what << " level " << l;
        }
    }
}

TEST(SurveySeries, TheProjectionToATarget)
{
    const std::vector<SurveyDate> two = {{2000, 1, 1}, {2010, 1, 1}};
    const CapacityProjection line = ProjectCapacity(two, {1000, 900}, 500);
    const double years = 3653 / 365.25;
    // The rate is the slope of the line and so negative for a loss; the projection table writes
    // the same quantity with the sign turned.
    EXPECT_DOUBLE_EQ(line.ratePerYear, -100 / years);
    ASSERT_TRUE(line.day);
    // 500 is reached after 5 times the years between the surveys.
    EXPECT_EQ(*line.day, DayNumber({2000, 1, 1}) + static_cast<std::int64_t>(std::round(5 * years * 365.25)));

    // Five surveys: the least-squares line, fitted by hand.
    const std::vector<SurveyDate> five = {{2000, 1, 1}, {2001, 1, 1}, {2002, 1, 1}, {2003, 1, 1}, {2004, 1, 1}};
    const std::vector<double> capacities = {100, 98, 97, 93, 92};
    std::vector<double> t;
    // Time runs from the first survey, which makes the intercept the line's capacity on that date.
    for (const SurveyDate& d : five)
        t.push_back(YearsBetween(five.front(), d));
    double st = 0, sc = 0, stt = 0, stc = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        st += t[i];
        sc += capacities[i];
        stt += t[i] * t[i];
        stc += t[i] * capacities[i];
    }
    // The slope by the normal equations. With t close to 0, 1, 2, 3, 4 the sums are about 10, 480,
    // 30 and 939, so the slope is near (4695 - 4800) / (150 - 100) = -2.1.
    const double slope = (5 * stc - st * sc) / (5 * stt - st * st);
    const CapacityProjection fitted = ProjectCapacity(five, capacities, 50);
    EXPECT_NEAR(fitted.ratePerYear, slope, 1e-9);
    // About (480 + 21) / 5 = 100.2: the fitted line need not pass through the first survey's 100.
    EXPECT_NEAR(fitted.intercept, (sc - slope * st) / 5, 1e-9);
    EXPECT_TRUE(fitted.day);

    // A line that does not fall never reaches the target.
    EXPECT_FALSE(ProjectCapacity(two, {900, 1000}, 500).day);
    EXPECT_FALSE(ProjectCapacity(two, {900, 900}, 500).day);

    // Where the line falls but gives no date on the calendar of the surveys.
    using NoDay = CapacityProjection::NoDay;
    const std::vector<SurveyDate> three = {{2000, 1, 1}, {2010, 1, 1}, {2020, 1, 1}};
    // Each case has a single reason in view. In the fifth the target 90 is below the last capacity
    // of 99, so it gets past the test against the last survey and fails only because the fitted
    // line lies under 90 from its start.
    const struct {
        const char* what;
        std::vector<SurveyDate> dates;
        std::vector<double> capacities;
        double target;
        NoDay why;
    } undated[] = {
        {"a rising line", two, {900, 1000}, 500, NoDay::DoesNotFall},
        // A target above the capacity was projected to the year -2185.
        {"a target above the last capacity", two, {1000, 900}, 950, NoDay::TargetNotBelowLast},
        {"a target of 150 % of the first", two, {1000, 900}, 1500, NoDay::TargetNotBelowLast},
        {"a target at the last capacity", two, {1000, 900}, 900, NoDay::TargetNotBelowLast},
        // The line through 100, 50, 99 starts at 83.5 and falls 0.05 a year: 90 lies behind it.
        {"a date before the first survey", three, {100, 50, 99}, 90, NoDay::BeforeFirstSurvey},
        // A loss of 0.01 in ten years reaches 0 after 10,000,000 years.
        {"a date past 9999-12-31", two, {1000, 999.99}, 0, NoDay::PastTheCalendar},
    };
    for (const auto& c : undated) {
        const CapacityProjection none = ProjectCapacity(c.dates, c.capacities, c.target);
        // The dereference in the message is evaluated only when the expectation fails, which is
        // just when there is a day to print.
        EXPECT_FALSE(none.day) << c.what << ": " << *none.day;
        EXPECT_EQ(none.noDay, c.why) << c.what;
    }
    // The comparison is strict: 900 itself is refused above, 899.9 is given a date.
    EXPECT_TRUE(ProjectCapacity(two, {1000, 900}, 899.9).day) << "just below the last capacity";
}

TEST(SurveySeries, TheSedimentsDistribution)
{
    // The later survey has lost 10 below level 1 and 30 in all below level 4.
    const std::vector<CurvePoint> first = {{0, 0}, {1, 10}, {2, 40}, {4, 100}};
    const std::vector<CurvePoint> later = {{0, 0}, {1, 0}, {2, 25}, {4, 70}};
    // Sediment at a level is the earlier capacity less the later one. Level 3 is in neither table:
    // 70 - 47.5 = 22.5. That is 75 % of the 30 lost below the reference 4, and 3 of 4 is 75 % of
    // the depth. Level 5 is asked for to show that it is left out.
    const auto rows = SedimentDistribution({{1974, 6, 1}, &first}, {{1994, 6, 1}, &later}, {0, 1, 2, 3, 4, 5}, 4);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 5u) << "none above the reference";
    const struct {
        double level, sediment, ofTotal, ofDepth;
    } expected[] = {{0, 0, 0, 0}, {1, 10, 100.0 / 3, 25}, {2, 15, 50, 50}, {3, 22.5, 75, 75}, {4, 30, 100, 100}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ((*rows)[i].level, expected[i].level);
        EXPECT_DOUBLE_EQ((*rows)[i].sediment, expected[i].sediment);
        EXPECT_DOUBLE_EQ(*(*rows)[i].percentOfTotal, expected[i].ofTotal);
        EXPECT_DOUBLE_EQ(*(*rows)[i].percentOfDepth, expected[i].ofDepth);
    }
    // The later survey holds 0 at levels 0 and 1; the upper of them is the new bottom.
    EXPECT_EQ(NewZeroLevel({{1994, 6, 1}, &later}), 1.0) << "the highest level at or below which it holds nothing";
    EXPECT_EQ(NewZeroLevel({{1974, 6, 1}, &first}), 0.0);
    const std::vector<CurvePoint> full = {{0, 5}, {1, 9}};
    // This table already holds 5 at its lowest level, so no level of it is empty and there is no
    // answer.
    EXPECT_FALSE(NewZeroLevel({{1974, 6, 1}, &full}));
    // Both tables end at 4, so a reference of 5 gives no rows, although the levels asked for lie
    // within them.
    EXPECT_FALSE(SedimentDistribution({{1974, 6, 1}, &first}, {{1994, 6, 1}, &later}, {0, 1}, 5));
}

TEST(SurveySeries, TheProjectedCapacityCurve)
{
    // Level 1 loses 10 a decade, level 2 gains 5 a decade, level 3 falls fast.
    const std::vector<CurvePoint> a = {{0, 0}, {1, 20}, {2, 30}, {3, 100}};
    const std::vector<CurvePoint> b = {{0, 0}, {1, 10}, {2, 35}, {3, 50}};
    const std::vector<SeriesSurvey> surveys = {{{2000, 1, 1}, &a}, {{2010, 1, 1}, &b}};
    const auto table = CapacityAtLevels(surveys, std::nullopt);
    ASSERT_TRUE(table);
    // Three times the interval between the surveys, so that each change is multiplied by exactly
    // 3. It is 3 × 3653 = 10959 days, one day after 2030-01-01, which would leave small fractions
    // in the expected values.
    const std::int64_t in2030 = DayNumber({2000, 1, 1}) + 3 * (DayNumber({2010, 1, 1}) - DayNumber({2000, 1, 1}));
    const auto projected = ProjectedCapacities(surveys, *table, in2030);
    ASSERT_EQ(projected.size(), 4u);
    EXPECT_DOUBLE_EQ(*projected[0], 0);
    EXPECT_DOUBLE_EQ(*projected[1], 0) << "20 - 3 × 10 is clamped at 0";
    EXPECT_NEAR(*projected[2], 45, 1e-9) << "a gain projected as a gain";
    // Level 3 comes to -50, and 0 would still lie under the 45 of level 2. A capacity curve may
    // not fall as the level rises, so it takes the 45.
    EXPECT_NEAR(*projected[3], 45, 1e-9) << "100 - 3 × 50 < 0 is raised to the level beneath";
}

TEST(SedimentMass, InBothDensityUnits)
{
    const auto metric = ParseDryDensity("1200kg/m3");
    ASSERT_TRUE(metric);
    // A metric density gives tonnes whatever the unit of the volume: the acre-foot is turned into
    // cubic metres first, then multiplied by 1.2 t.
    EXPECT_DOUBLE_EQ(SedimentMass(1, VolumeUnit::AcreFoot, *metric), 1233.48183754752 * 1.2);
    const auto imperial = ParseDryDensity("75.7lb/ft3");
    ASSERT_TRUE(imperial);
    // A density in pounds gives short tons of 2000 lb: 43560 cubic feet × 75.7 / 2000 = 1648.746.
    EXPECT_NEAR(SedimentMass(1, VolumeUnit::AcreFoot, *imperial), 43560 * 75.7 / 2000, 1e-9);
    EXPECT_NEAR(SedimentMass(100, VolumeUnit::CubicMetre, *imperial), 100 / (0.3048 * 0.3048 * 0.3048) * 75.7 / 2000,
                1e-9);
    // In turn: no unit, a blank before the unit, a negative number, zero, no number, and a unit
    // that is not known.
    for (const char* wrong : {"1200", "1200 kg/m3", "-5kg/m3", "0lb/ft3", "kg/m3", "12t/m3"})
        EXPECT_FALSE(ParseDryDensity(wrong)) << wrong;
}

namespace {

// A member of a series whose capacity is `perLevel` * level from level 0 to 4.
SeriesMember Member(const char* file, SurveyDate date, double perLevel, std::optional<double> datum = std::nullopt)
{
    auto rows = std::make_shared<VolumeRows>();
    // The capacity is given both as text with one decimal and as the full number. The projection
    // test needs the second: 9.9999 × 4 is written 40.0 but is 39.9996, and from the text the line
    // would not fall at all.
    for (double level = 0; level <= 4; level += 1)
        rows->Add(FormatFixed(level, 1), FormatFixed(perLevel * level, 1), perLevel * level);
    SurveyEntry entry{file, date, std::nullopt, std::nullopt, {}, {}};
    entry.facts.datum = datum;
    return {entry, rows};
}

// The member with depths that grow downwards.
SeriesMember Downwards(SeriesMember member)
{
    // The member came by value, so the caller's own keeps its direction.
    member.entry.facts.direction = DepthDirection::Down;
    return member;
}

}  // namespace

TEST(SurveySeries, ASurveyJoinsTheSeriesInItsDatesPlace)
{
    Series series;
    series.surveys = {Member("a.txt", {1970, 1, 1}, 10), Member("c.txt", {1990, 1, 1}, 8)};
    // The result is a new series. The cases below start again from `series` and expect a.txt as
    // its first survey, so a join must leave it as it was.
    auto joined = WithSurvey(series, Member("b.txt", {1980, 1, 1}, 9));
    ASSERT_TRUE(std::holds_alternative<Series>(joined));
    std::vector<std::string> order;
    for (const SeriesMember& member : std::get<Series>(joined).surveys)
        order.push_back(member.entry.file.string());
    EXPECT_EQ(order, (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));

    // The first survey's facts become the series'.
    auto earliest = WithSurvey(series, Member("z.txt", {1960, 1, 1}, 11));
    ASSERT_TRUE(std::holds_alternative<Series>(earliest));
    EXPECT_EQ(std::get<Series>(earliest).surveys.front().entry.file, "z.txt");

    const struct {
        SeriesMember member;
        const char* refusal;
    } refused[] = {
        {Member("b.txt", {1990, 1, 1}, 9), "c.txt and b.txt are both of 1990-01-01"},
        {Member("b.txt", {1980, 1, 1}, 9, 100.0), "a.txt has no datum while b.txt has one: give every survey a datum, or none"},
        // The series took the first survey's direction for the one added.
        {Downwards(Member("b.txt", {1980, 1, 1}, 9)),
         "b.txt has depths that grow downwards while a.txt has depths that grow upwards: without datums every survey's "
         "depths grow the same way"},
    };
    for (const auto& c : refused) {
        auto made = WithSurvey(series, c.member);
        ASSERT_TRUE(std::holds_alternative<std::string>(made)) << c.refusal;
        // Only the beginning is compared, so a message may go on after the part given here.
        EXPECT_TRUE(std::get<std::string>(made).starts_with(c.refusal)) << std::get<std::string>(made);
    }
}

TEST(SurveySeries, TheCapacityOverTimeEndsAtTheTarget)
{
    Series series;
    series.surveys = {Member("a.txt", {1970, 1, 1}, 10), Member("b.txt", {1980, 1, 1}, 8)};
    // 40 at level 4 in 1970, 32 in 1980: half of 40 is reached in 1995.
    const auto chart = CapacityOverTimeOf(series, 4.0, SeriesTarget{50, true});
    ASSERT_TRUE(std::holds_alternative<CapacityOverTime>(chart));
    const CapacityOverTime& made = std::get<CapacityOverTime>(chart);
    ASSERT_EQ(made.surveys.size(), 2u);
    EXPECT_DOUBLE_EQ(made.surveys[0].first, 1970.0);
    EXPECT_DOUBLE_EQ(made.surveys[1].second, 32.0);
    ASSERT_EQ(made.line.size(), 2u);
    EXPECT_NEAR(made.line[0].second, 40.0, 1e-9);
    EXPECT_NEAR(made.line[1].second, 20.0, 1e-6);
    // 8 is lost in 3652 days, so 20 takes 9130 days, which ends on 1994-12-31. In decimal years
    // that is about 1994.997, hence the tolerance.
    EXPECT_NEAR(made.line[1].first, 1995.0, 0.01);

    // A capacity that grows is never projected to the target: the line ends at the last survey.
    series.surveys[1] = Member("b.txt", {1980, 1, 1}, 12);
    const auto rising = CapacityOverTimeOf(series, 4.0, SeriesTarget{50, true});
    ASSERT_TRUE(std::holds_alternative<CapacityOverTime>(rising));
    EXPECT_NEAR(std::get<CapacityOverTime>(rising).line[1].first, 1980.0, 1e-9);
    // A level no survey reaches is told.
    EXPECT_TRUE(std::holds_alternative<Text>(CapacityOverTimeOf(series, 9.0, SeriesTarget{})));

    // A target the falling line reaches at no date of the calendar ends
    // the line at the last survey too (it ran back to 1945 for 150 %).
    series.surveys[1] = Member("b.txt", {1980, 1, 1}, 8);
    const auto above = CapacityOverTimeOf(series, 4.0, SeriesTarget{150, true});
    ASSERT_TRUE(std::holds_alternative<CapacityOverTime>(above));
    EXPECT_NEAR(std::get<CapacityOverTime>(above).line[1].first, 1980.0, 1e-9);
}

// The projection's row and what its reader is told where no date is
// projected; the rate is the capacity lost a year, as the loss table's.
TEST(SurveySeries, TheProjectionTableSaysWhyNoDate)
{
    const struct {
        const char* what;
        double laterPerLevel;  // 40 at level 4 in 1970, then 4 × this in 1980
        SeriesTarget target;
        std::u16string rate, date, note;
    } cases[] = {
        // The rate was written as the capacity's slope, -0.8.
        {"a date projected", 8, {50, true}, u"0.8", u"1994-12-31", u""},
        // The date was written as -2186-01-2.
        {"a target above the capacity", 8, {35, false}, u"0.8", u"",
         u"The target 35.0 is not below the last survey's capacity, 32.0: no date is projected for it."},
        {"150 % of the first", 8, {150, true}, u"0.8", u"",
         u"The target 60.0 is not below the last survey's capacity, 32.0: no date is projected for it."},
        // 0.0004 lost in ten years reaches 20 in half a million years.
        {"a date past the calendar", 9.9999, {50, true}, u"0.0", u"",
         u"The line of the capacities reaches the target only after 9999-12-31: no date is projected for it."},
    };
    for (const auto& c : cases) {
        Series series;
        series.surveys = {Member("a.txt", {1970, 1, 1}, 10), Member("b.txt", {1980, 1, 1}, c.laterPerLevel)};
        // Filled beforehand so that the case with a date proves the note is emptied, not merely
        // left alone.
        Text note = u"stale";
        const SeriesTable made = ProjectionTable(series, 4.0, c.target, note);
        ASSERT_TRUE(std::holds_alternative<TextRows>(made)) << c.what;
        const TextRows& row = std::get<TextRows>(made);
        // The rate is rounded for writing only: 0.0004 in ten years is written 0.0, yet the line
        // still counts as falling and the note speaks of the calendar.
        EXPECT_EQ(row.Cell(0, 0), c.rate) << c.what;
        EXPECT_EQ(row.Cell(0, 2), c.date) << c.what;
        EXPECT_EQ(note, c.note) << c.what;
    }
}

// A level no table reaches is told in the tables' length unit, where they have one.
TEST(SurveySeries, AReferenceBeyondTheTablesNamesTheirUnit)
{
    enum class Kind { Loss, Distribution, Zones, SeriesZones };
    const struct {
        const char* what;
        std::optional<LengthUnit> unit;
        Kind kind;
        std::u16string refusal;
    } cases[] = {
        {"the loss table without a unit", std::nullopt, Kind::Loss, u"a.txt does not reach the reference level 9.0"},
        // The level was written as a bare number beside tables in feet.
        {"the loss table in feet", LengthUnit::Foot, Kind::Loss, u"a.txt does not reach the reference level 9.0 ft"},
        {"the distribution in metres", LengthUnit::Metre, Kind::Distribution,
         u"a.txt or b.txt does not reach the reference level 9.0 m"},
        {"a zone in US survey feet", LengthUnit::UsSurveyFoot, Kind::Zones, u"Sky 9.0 ftUS lies beyond the table"},
        // The series' zones named the level without its elevation.
        {"a series' zone in metres", LengthUnit::Metre, Kind::SeriesZones,
         u"a.txt: the level Sky 9.0 m lies beyond its table"},
    };
    for (const auto& c : cases) {
        Series series;
        series.surveys = {Member("a.txt", {1970, 1, 1}, 10), Member("b.txt", {1980, 1, 1}, 8)};
        series.firstFacts.lengthUnit = c.unit;
        // The tables end at level 4, so Low can be read and Sky cannot; the refusal must name the
        // second level, not the first.
        const std::vector<NamedLevel> levels = {{u"Low", 1}, {u"Sky", 9}};
        // The zone tables take rows without a series and so are handed the unit through these
        // headings; the loss and distribution tables take it from the series itself.
        const std::optional<UnitHeadings> units = HeadingsOf(series.firstFacts, series.output);
        Text note;
        // Starts out holding empty rows, so a kind that assigned nothing would fail the check for
        // a text below.
        std::variant<TextRows, Text> made;
        switch (c.kind) {
        case Kind::Loss: made = LossTable(series, 9.0); break;
        case Kind::Distribution: made = DistributionTable(series, std::nullopt, 9.0, note); break;
        case Kind::Zones: made = ZonesTable(*series.surveys[0].rows, levels, std::nullopt, units); break;
        case Kind::SeriesZones:
            // The pointer is borrowed from the member's shared rows, so the series must stay alive
            // during the call.
            made = SeriesZonesTable({{u"a.txt", series.surveys[0].rows.get()}}, levels, std::nullopt, units);
            break;
        }
        ASSERT_TRUE(std::holds_alternative<Text>(made)) << c.what;
        EXPECT_EQ(std::get<Text>(made), c.refusal) << c.what;
    }
}
