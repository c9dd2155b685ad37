// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "survey_date.h"
#include "survey_series.h"

using namespace korvane;

TEST(SurveyDates, DaysAndYearsAcrossLeapYears)
{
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
        EXPECT_EQ(DateOfDay(DayNumber(c.to)), c.to);
        EXPECT_DOUBLE_EQ(YearsBetween(c.from, c.to), c.days / 365.25);
    }
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_FALSE(ParseSurveyDate(u"2023-02-29"));
    EXPECT_TRUE(ParseSurveyDate(u"2024-02-29"));
    EXPECT_DOUBLE_EQ(DecimalYear(DayNumber({2031, 1, 1})), 2031.0);
    EXPECT_NEAR(DecimalYear(DayNumber({2032, 7, 2})), 2032.5, 1e-12);  // day 183 of 366
}

namespace {

// A survey whose capacity is `base` + `perLevel` * level from level 0 to `top`.
std::vector<CurvePoint> Curve(double top, double perLevel, double base = 0)
{
    std::vector<CurvePoint> curve;
    for (double level = 0; level <= top; level += 1)
        curve.push_back({level, base + perLevel * level});
    return curve;
}

}  // namespace

TEST(SurveySeries, LossAtTheReferenceLevel)
{
    const auto first = Curve(10, 100), second = Curve(10, 90), third = Curve(12, 95), low = Curve(4, 80);
    const std::vector<SeriesSurvey> surveys = {
        {{1974, 6, 1}, &first}, {{1984, 6, 1}, &second}, {{1994, 6, 1}, &third}};
    EXPECT_EQ(CommonTop(surveys), 10.0) << "the highest level all reach";
    const auto loss = LossAt(surveys, 10);
    ASSERT_TRUE(std::holds_alternative<std::vector<LossRow>>(loss));
    const auto& rows = std::get<std::vector<LossRow>>(loss);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_DOUBLE_EQ(rows[0].capacity, 1000);
    EXPECT_FALSE(rows[0].lossSinceFirst || rows[0].yearsSinceFirst || rows[0].rateSinceFirst || rows[0].lostPercent);
    EXPECT_DOUBLE_EQ(*rows[1].lossSinceFirst, 100);
    EXPECT_DOUBLE_EQ(*rows[1].yearsSinceFirst, 3653 / 365.25);
    EXPECT_DOUBLE_EQ(*rows[1].rateSinceFirst, 100 / (3653 / 365.25));
    EXPECT_DOUBLE_EQ(*rows[1].lostPercent, 10);
    EXPECT_DOUBLE_EQ(*rows[2].lossSincePrevious, -50) << "a gain is a negative loss";
    EXPECT_DOUBLE_EQ(*rows[2].lossSinceFirst, 50);
    EXPECT_DOUBLE_EQ(*rows[2].percentPerYear, 5 / (7305 / 365.25));

    const std::vector<SeriesSurvey> short_ = {{{1974, 6, 1}, &first}, {{1984, 6, 1}, &low}};
    EXPECT_EQ(std::get<std::size_t>(LossAt(short_, 10)), 1u) << "the survey that does not reach is named";
    EXPECT_EQ(CommonTop(short_), 4.0);
}

TEST(SurveySeries, CapacityAtTheSameLevels)
{
    const auto first = Curve(2, 10), second = Curve(3, 5);
    const std::vector<SeriesSurvey> surveys = {{{1974, 6, 1}, &first}, {{1984, 6, 1}, &second}};
    const auto every = CapacityAtLevels(surveys, std::nullopt);
    ASSERT_TRUE(every);
    EXPECT_EQ(every->levels, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(every->capacity[0][2], 20.0);
    EXPECT_FALSE(every->capacity[0][3]) << "beyond the first survey's table";
    EXPECT_EQ(every->capacity[1][3], 15.0);
    const auto halves = CapacityAtLevels(surveys, DepthStep{0.5, 1});
    ASSERT_TRUE(halves);
    EXPECT_EQ(halves->levels.size(), 7u);
    EXPECT_DOUBLE_EQ(*halves->capacity[1][1], 2.5);
    EXPECT_FALSE(CapacityAtLevels(surveys, DepthStep{1e-9, 9})) << "too many levels";
}

TEST(SurveySeries, TheProjectionToATarget)
{
    const std::vector<SurveyDate> two = {{2000, 1, 1}, {2010, 1, 1}};
    const CapacityProjection line = ProjectCapacity(two, {1000, 900}, 500);
    const double years = 3653 / 365.25;
    EXPECT_DOUBLE_EQ(line.ratePerYear, -100 / years);
    ASSERT_TRUE(line.day);
    // 500 is reached after 5 times the years between the surveys.
    EXPECT_EQ(*line.day, DayNumber({2000, 1, 1}) + static_cast<std::int64_t>(std::round(5 * years * 365.25)));

    // Five surveys: the least-squares line, fitted by hand.
    const std::vector<SurveyDate> five = {{2000, 1, 1}, {2001, 1, 1}, {2002, 1, 1}, {2003, 1, 1}, {2004, 1, 1}};
    const std::vector<double> capacities = {100, 98, 97, 93, 92};
    std::vector<double> t;
    for (const SurveyDate& d : five)
        t.push_back(YearsBetween(five.front(), d));
    double st = 0, sc = 0, stt = 0, stc = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        st += t[i];
        sc += capacities[i];
        stt += t[i] * t[i];
        stc += t[i] * capacities[i];
    }
    const double slope = (5 * stc - st * sc) / (5 * stt - st * st);
    const CapacityProjection fitted = ProjectCapacity(five, capacities, 50);
    EXPECT_NEAR(fitted.ratePerYear, slope, 1e-9);
    EXPECT_NEAR(fitted.intercept, (sc - slope * st) / 5, 1e-9);
    EXPECT_TRUE(fitted.day);

    // A line that does not fall never reaches the target.
    EXPECT_FALSE(ProjectCapacity(two, {900, 1000}, 500).day);
    EXPECT_FALSE(ProjectCapacity(two, {900, 900}, 500).day);
}
