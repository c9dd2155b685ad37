// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "capacity_tables.h"

using namespace korvane;

namespace {

// Depth against cumulative volume, flat between -4.0 and -3.5.
const std::vector<CurvePoint> kCurve = {{-5.0, 0.0}, {-4.5, 10.0}, {-4.0, 30.0}, {-3.5, 30.0}, {-3.0, 40.0}};

// Holds the three values of a StepRow that the tests check, so that expected rows can be written
// as plain braces. The mean area belongs to the interval from this depth to the next step, so the
// last row has none.
struct Step {
    double depth, volume;
    std::optional<double> meanArea;
};

// Runs CapacitySteps and copies its rows out. A refused step fails the expectation here as well as
// giving an empty list, so it cannot pass for a curve that no step meets.
std::vector<Step> StepsOf(const std::vector<CurvePoint>& curve, double size, int decimals, double factor = 1)
{
    const auto rows = CapacitySteps(curve, {size, decimals, factor});
    EXPECT_TRUE(rows.has_value());
    std::vector<Step> steps;
    // EXPECT_TRUE does not stop the function, so a refused step still gets here; value_or then
    // gives an empty vector instead of a read through an empty optional.
    for (const StepRow& r : rows.value_or(std::vector<StepRow>()))
        steps.push_back({r.depth, r.volume, r.meanArea});
    return steps;
}

// This one double scales the curve's depths, the expected depths and the step in the ft case.
// Depths are compared exactly there, so all three must use the same value.
const double kFeetPerMetre = LengthFactor(LengthUnit::Metre, LengthUnit::Foot);

// The curve's depths as a survey in m gives them converted to ft, and the
// mean areas per ft.
std::vector<CurvePoint> InFeet(std::vector<CurvePoint> curve)
{
    // The curve is taken by value, so kCurve keeps its depths in m. Volumes are left alone, as
    // only the depths change unit.
    for (CurvePoint& p : curve)
        p.depth *= kFeetPerMetre;
    return curve;
}
// A mean area is volume per length, so it is divided where the depth is multiplied: 20 per m
// becomes about 6.1 per ft. The last row's missing area stays missing.
std::vector<Step> InFeet(std::vector<Step> steps)
{
    for (Step& s : steps) {
        s.depth *= kFeetPerMetre;
        if (s.meanArea)
            *s.meanArea /= kFeetPerMetre;
    }
    return steps;
}

}  // namespace

// Steps are whole multiples of the step size, not distances from the first row: 0.75 over -5.0 to
// -3.0 meets -4.5, -3.75 and -3.0. They run in the curve's own direction, and a volume between two
// rows is interpolated: 1.5, halfway from 0 at 2.0 to 4 at 1.0, reads 2.
TEST(Capacity, StepsFollowTheCurve)
{
    const struct {
        const char* what;
        std::vector<CurvePoint> curve;
        double step;
        int decimals;
        // The third value is the change in volume to the next step over the distance between them:
        // from -4.5 to -3.75 it is (30 - 10) / 0.75 = 26.67. The distance counts without its sign,
        // so falling depths give positive areas too.
        std::vector<Step> expected;
        double factor = 1;  // the step typed in another unit than the depths'
    } cases[] = {
        {"steps on the rows", kCurve, 0.5, 1,
         {{-5.0, 0, 20}, {-4.5, 10, 40}, {-4.0, 30, 0}, {-3.5, 30, 20}, {-3.0, 40, {}}}},
        {"steps between the rows", kCurve, 0.75, 2,
         {{-4.5, 10, 26.6666666666}, {-3.75, 30, 13.3333333333}, {-3.0, 40, {}}}},
        {"a step larger than the table", kCurve, 10, 0, {}},
        {"a step that meets one end", kCurve, 3, 0, {{-3.0, 40, {}}}},
        {"depths that fall", {{2.0, 0}, {1.0, 4}, {0.0, 10}}, 0.5, 1,
         {{2.0, 0, 4}, {1.5, 2, 4}, {1.0, 4, 6}, {0.5, 7, 6}, {0.0, 10, {}}}},
        {"a flat stretch of depth keeps its first volume", {{0.0, 0}, {1.0, 5}, {1.0, 9}, {2.0, 11}}, 1, 0,
         {{0.0, 0, 5}, {1.0, 5, 6}, {2.0, 11, {}}}},
        {"a single row on a step", {{-1.0, 0}}, 0.5, 1, {{-1.0, 0, {}}}},
        {"a single row between steps", {{-1.2, 0}}, 0.5, 1, {}},
        {"tenths that binary numbers miss", {{0.0, 0}, {0.3, 3}}, 0.1, 1,
         {{0.0, 0, 10}, {0.1, 1, 10}, {0.2, 2, 10}, {0.3, 3, {}}}},
        {"no rows", {}, 1, 0, {}},
        // A step of 0.5 m over depths in ft: its depths are the survey's own
        // levels converted, the bottom and top included; the step's text
        // rounded to ten digits lost the bottom row.
        {"a step typed in m over depths in ft", InFeet(kCurve), 0.5, 1,
         InFeet({{-5.0, 0, 20}, {-4.5, 10, 40}, {-4.0, 30, 0}, {-3.5, 30, 20}, {-3.0, 40, {}}}), kFeetPerMetre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto steps = StepsOf(c.curve, c.step, c.decimals, c.factor);
        // Stops the case on a wrong count, as the loop below indexes both lists by the same i.
        ASSERT_EQ(steps.size(), c.expected.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            // The depth must be the very double the literal gives: 3 * 0.1 comes to
            // 0.30000000000000004 in binary, which would fail against 0.3. Volumes and mean areas
            // come out of interpolation and division, so they get a tolerance.
            EXPECT_EQ(steps[i].depth, c.expected[i].depth);
            EXPECT_NEAR(steps[i].volume, c.expected[i].volume, 1e-9);
            // Both must have a mean area or both lack one; otherwise the dereference below could
            // read an empty optional.
            ASSERT_EQ(steps[i].meanArea.has_value(), c.expected[i].meanArea.has_value());
            if (steps[i].meanArea) {
                EXPECT_NEAR(*steps[i].meanArea, *c.expected[i].meanArea, 1e-6);
            }
        }
    }
}

// Over 0 to 1e6 a step of 0.0001 would take about 10^10 rows and is refused, while a step of 1
// gives 1,000,001 rows, as both ends count.
TEST(Capacity, TooManyStepsAreRefused)
{
    EXPECT_FALSE(CapacitySteps({{0, 0}, {1e6, 1}}, {0.0001, 4}).has_value());
    EXPECT_EQ(CapacitySteps({{0, 0}, {1e6, 1}}, {1, 0})->size(), 1'000'001u);
}

// Past 10^15 steps from zero, k * step no longer gives distinct depths: such
// a step is refused at once, for a step table and for a comparison alike.
TEST(Capacity, AStepTooFineForTheDepthsIsRefused)
{
    // The depth's distance from zero over the step decides TooFine, not the number of rows: 1e6 /
    // 1e-10 is 10^16, past the limit, though the range itself spans only about 10,000 steps. In
    // the last case 1e6 / 0.0001 is 10^10, fine enough, but as many rows are too many.
    const struct {
        const char* what;
        std::vector<CurvePoint> curve;
        DepthStep step;
        StepFit fit;
        // Read only where the step fits: a range of 1e-6 in steps of 1e-8 has 100 intervals, hence
        // 101 rows.
        std::size_t rows;
    } cases[] = {
        {"depths near a million, a step of 1e-10", {{1e6, 0}, {1e6 + 1e-6, 1}}, {1e-10, 10}, StepFit::TooFine, 0},
        {"depths near 9e15, a step of 1", {{9e15, 0}, {9e15 + 8, 1}}, {1, 0}, StepFit::TooFine, 0},
        {"negative depths count by their size", {{-2e6, 0}, {-2e6 + 1e-6, 1}}, {1e-10, 10}, StepFit::TooFine, 0},
        {"10^14 steps from zero fit", {{1e6, 0}, {1e6 + 1e-6, 1}}, {1e-8, 8}, StepFit::Fits, 101},
        {"fine enough but too many", {{0, 0}, {1e6, 1}}, {0.0001, 4}, StepFit::TooMany, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitOfStep(c.curve.front().depth, c.curve.back().depth, c.step), c.fit);
        const auto steps = CapacitySteps(c.curve, c.step);
        EXPECT_EQ(steps.has_value(), c.fit == StepFit::Fits);
        if (steps) {
            EXPECT_EQ(steps->size(), c.rows);
        }
        // Comparing the curve with itself makes the overlap its whole range, so the step alone
        // decides the outcome.
        const Comparison comparison = CompareCurves(c.curve, c.curve, c.step);
        // The comparison reports a refusal in an enum of its own, so the reason is translated and
        // checked too, not just that the step was refused.
        const auto refused = c.fit == StepFit::TooFine  ? Comparison::Outcome::StepTooFine
                             : c.fit == StepFit::TooMany ? Comparison::Outcome::TooManyDepths
                                                          : Comparison::Outcome::Compared;
        EXPECT_EQ(comparison.outcome, refused);
    }
}

// A step typed with more decimals than a double holds at the depths' size
// writes its depths with the digits it holds, no floating-point noise.
TEST(Capacity, DepthsAreWrittenWithTheDigitsADoubleHolds)
{
    const struct {
        const char16_t *from, *to, *step;
        // Three digits before the point leave 12 of 15 at 100, one leaves 14 at 1, and a depth
        // below 1 keeps 15. A short step does not cut the survey's own decimals: 0.25 over
        // "100.000" still writes three.
        std::size_t decimals;
    } cases[] = {
        {u"100.000", u"101.000", u"0.12345588901234567891", 12},
        {u"1.000", u"2.000", u"0.12345588901234567891", 14},
        {u"0.000", u"0.900", u"0.12345588901234567891", 15},
        {u"-0.5", u"0.5", u"0.25", 2},
        {u"100.000", u"101.000", u"0.25", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step, c.step + std::char_traits<char16_t>::length(c.step)));
        VolumeRows survey;
        survey.Add(c.from, u"0.0", 0);
        survey.Add(c.to, u"4.0", 4);
        const auto step = ParseDepthStep(c.step);
        ASSERT_TRUE(step.has_value());
        const CapacityTable table = StepTableOf(survey, *step);
        ASSERT_EQ(table.outcome, CapacityTable::Outcome::Made);
        ASSERT_GT(table.rows.Count(), 0u);
        const TextView depth = table.rows.Cell(0, 0);
        // Counts the characters after the point: in "100.000" the size is 7 and the point's index
        // 3, so 7 - 3 - 1 = 3.
        EXPECT_EQ(depth.size() - depth.find(u'.') - 1, c.decimals);
        const CapacityTable compared = ComparisonTableOf(survey, survey, *step);
        ASSERT_EQ(compared.outcome, CapacityTable::Outcome::Made);
        // A survey compared with itself steps through the same depths, so its first depth must be
        // written exactly as in the step table.
        EXPECT_EQ(compared.rows.Cell(0, 0), depth);
    }

    // A compared survey reaching far beyond the depths compared does not
    // take their decimals away (5.5 written as 6 would lie outside both).
    VolumeRows near, far;
    near.Add(u"-0.475", u"0.0", 0);
    near.Add(u"5.500", u"16.0", 16);
    far.Add(u"-1.000", u"0.0", 0);
    far.Add(u"9000000000000000", u"1.0", 1);
    const CapacityTable compared = ComparisonTableOf(near, far, std::nullopt);
    ASSERT_EQ(compared.outcome, CapacityTable::Outcome::Made);
    // Without a step, the depths are those of both surveys within their overlap, -0.475 to 5.5.
    // Both rows of far lie outside it, so only near's two remain.
    ASSERT_EQ(compared.rows.Count(), 2u);
    EXPECT_EQ(compared.rows.Cell(1, 0), u"5.500");
}

// Spaces around the number are ignored, and digits may be missing on one side of the point: "1."
// has no decimals and ".5" has one. Zero, a negative number, a value too large for a double, a
// decimal comma and empty text give no step.
TEST(Capacity, ParsesAStep)
{
    const struct {
        const char16_t* typed;
        std::optional<double> size;
        int decimals;
    } cases[] = {
        {u"0.25", 0.25, 2}, {u" 2 ", 2, 0}, {u"1.", 1, 0}, {u".5", 0.5, 1},
        {u"0", {}, 0},      {u"-1", {}, 0}, {u"abc", {}, 0}, {u"1e400", {}, 0}, {u"", {}, 0}, {u"1,5", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        const auto step = ParseDepthStep(c.typed);
        ASSERT_EQ(step.has_value(), c.size.has_value());
        if (step) {
            EXPECT_EQ(step->size, *c.size);
            EXPECT_EQ(step->decimals, c.decimals);
        }
    }
}

// Without a step, the depths compared are those of both curves inside their overlap, each once and
// in A's order, and a curve without a row there is interpolated. For 0 to 4 against 1 to 5 the
// overlap is 1 to 4, and B at 2 reads 15, halfway from 0 to 30. With a step of 1.5 only its
// multiples in the overlap are compared, 1.5 and 3.0. Ranges that share a single depth still
// overlap.
TEST(Capacity, ComparesTwoSurveys)
{
    using Outcome = Comparison::Outcome;
    const struct {
        const char* what;
        std::vector<CurvePoint> a, b;
        std::optional<DepthStep> step;
        Outcome outcome;
        std::vector<ComparisonRow> expected;
    } cases[] = {
        {"equal ranges", {{0, 0}, {1, 10}, {2, 30}}, {{0, 0}, {1, 8}, {2, 26}}, {}, Outcome::Compared,
         {{0, 0, 0}, {1, 10, 8}, {2, 30, 26}}},
        {"shifted depths: both tables' depths, each once", {{0, 0}, {2, 20}}, {{0, 0}, {1, 5}, {2, 18}}, {},
         Outcome::Compared, {{0, 0, 0}, {1, 10, 5}, {2, 20, 18}}},
        {"partly overlapping: only where both are defined", {{0, 0}, {2, 20}, {4, 40}}, {{1, 0}, {3, 30}, {5, 50}},
         {}, Outcome::Compared, {{1, 10, 0}, {2, 20, 15}, {3, 30, 30}, {4, 40, 40}}},
        {"with a step, within the overlap", {{0, 0}, {2, 20}, {4, 40}}, {{1, 0}, {3, 30}, {5, 50}}, DepthStep{1.5, 1},
         Outcome::Compared, {{1.5, 15, 7.5}, {3.0, 30, 30}}},
        {"in A's order when A's depths fall", {{2, 0}, {0, 20}}, {{0, 0}, {1, 4}, {2, 8}}, {}, Outcome::Compared,
         {{2, 0, 8}, {1, 10, 4}, {0, 20, 0}}},
        {"ranges that touch", {{0, 0}, {1, 10}}, {{1, 3}, {2, 7}}, {}, Outcome::Compared, {{1, 10, 3}}},
        {"disjoint ranges", {{0, 0}, {1, 10}}, {{2, 0}, {3, 10}}, {}, Outcome::NoOverlap, {}},
        {"an empty survey", {{0, 0}, {1, 10}}, {}, {}, Outcome::NoOverlap, {}},
        {"too many steps", {{0, 0}, {1e6, 10}}, {{0, 0}, {1e6, 10}}, DepthStep{0.0001, 4}, Outcome::TooManyDepths,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Comparison comparison = CompareCurves(c.a, c.b, c.step);
        EXPECT_EQ(comparison.outcome, c.outcome);
        // Checked for refused cases as well: an outcome other than Compared must leave no rows
        // behind.
        ASSERT_EQ(comparison.rows.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(comparison.rows[i].depth, c.expected[i].depth);
            EXPECT_NEAR(comparison.rows[i].volumeA, c.expected[i].volumeA, 1e-9);
            EXPECT_NEAR(comparison.rows[i].volumeB, c.expected[i].volumeB, 1e-9);
        }
    }
}

// The halving reader must read what VolumeAtDepth reads, at the rows, in
// between, at repeated depths and outside, for curves in either order.
TEST(Capacity, ReaderAgreesWithVolumeAtDepth)
{
    // The fixed seed repeats the same curves on each run with the same standard library, so a
    // failing round can be looked at again.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<CurvePoint> curve;
        double depth = std::uniform_real_distribution<double>(-10, 10)(random);
        double volume = 0;
        const bool falling = round % 2 == 1;
        // Rounds 4, 9, 14 and so on turn every third move back, so their depths can run in neither
        // order. Halving needs ordered depths, so these rounds check that the reader agrees on
        // such curves too.
        const bool mixed = round % 5 == 4;
        const int rows = std::uniform_int_distribution<int>(1, 40)(random);
        for (int i = 0; i < rows; ++i) {
            curve.push_back({depth, volume});
            const double move = std::uniform_int_distribution<int>(0, 3)(random) * 0.25;  // 0: a repeated depth
            depth += (falling ? -move : move) * (mixed && i % 3 == 2 ? -1 : 1);
            volume += std::uniform_int_distribution<int>(0, 20)(random) / 10.0;
        }
        const CurveReader reader(curve);
        // The probes fall on a row, just to either side of it, and far outside. The last is
        // outside in every round: 40 rows have 39 moves of at most 0.75, a span of 29.25, which is
        // less than 30.
        for (const CurvePoint& p : curve)
            for (const double d : {p.depth, p.depth + 0.1, p.depth - 0.125, p.depth + 30}) {
                const ReadOff expected = VolumeAtDepth(curve, d);
                const auto read = reader.VolumeAt(d);
                ASSERT_EQ(read.has_value(), expected.kind == ReadOff::Kind::Found) << round << " at " << d;
                if (read) {
                    // Compared exactly, with no tolerance: the reader must give the same double as
                    // VolumeAtDepth, also where a repeated depth offers several volumes.
                    EXPECT_EQ(*read, expected.value) << round << " at " << d;
                }
            }
    }
}

// The second argument sets the decimals of the depths alone; volumes, areas and percentages are
// written with one. A half rounds away from zero: 12.25 becomes "12.3", not "12.2".
TEST(Capacity, WritesTheTables)
{
    const TextRows steps = StepTable({{-5.0, 0.04, 20.05}, {-4.5, 12.25, std::nullopt}}, 3);
    ASSERT_EQ(steps.Count(), 2u);
    EXPECT_EQ(steps.Header(), (std::vector<Text>{u"Depth", u"Volume", u"Mean Area"}));
    const std::vector<std::vector<Text>> expectedSteps = {{u"-5.000", u"0.0", u"20.1"}, {u"-4.500", u"12.3", u""}};
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(steps.Cell(r, c), expectedSteps[r][c]) << r << "," << c;

    // A volume A shown as .0 has no change in percent, even where it is not 0.
    const TextRows compared =
        ComparisonTable({{0.0, 0.0, 3.0}, {-0.0004, 40.0, 30.0}, {1.5, 10.0, 9.98}, {2, 0.01, 0.1}}, 2);
    EXPECT_EQ(compared.Header(),
              (std::vector<Text>{u"Depth", u"Volume A", u"Volume B", u"Difference", u"Change %"}));
    // A value that rounds to zero loses its minus sign: -0.0004 is written "0.00", and 9.98 - 10 a
    // difference of "0.0". The percentage comes from the unrounded volumes, so that row still
    // shows -0.2.
    const std::vector<std::vector<Text>> expected = {{u"0.00", u"0.0", u"3.0", u"3.0", u""},
                                                     {u"0.00", u"40.0", u"30.0", u"-10.0", u"-25.0"},
                                                     {u"1.50", u"10.0", u"10.0", u"0.0", u"-0.2"},
                                                     {u"2.00", u"0.0", u"0.1", u"0.1", u""}};
    ASSERT_EQ(compared.Count(), 4u);
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 5; ++c)
            EXPECT_EQ(compared.Cell(r, c), expected[r][c]) << r << "," << c;
}

// Pieces appended to a table must read as one table with running row numbers. The empty piece
// between two filled ones must add no row and not shift those after it.
TEST(TextRows, KeepsRowsWrittenApart)
{
    TextRows first({u"A", u"B"}), second({u"A", u"B"}), empty({u"A", u"B"}), third({u"A", u"B"});
    first.AddRow({u"1", u"one"});
    second.AddRow({u"2", u""});
    second.AddRow({u"3", u"three"});
    third.AddRow({u"4", u"four"});
    first.Append(std::move(second));
    first.Append(std::move(empty));
    first.Append(std::move(third));
    ASSERT_EQ(first.Count(), 4u);
    const std::vector<std::vector<Text>> expected = {{u"1", u"one"}, {u"2", u""}, {u"3", u"three"}, {u"4", u"four"}};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_EQ(first.Cell(r, c), expected[r][c]) << r << "," << c;
    // The first of each column's longest cells, across the pieces and rows added after them.
    EXPECT_EQ(first.LongestCell(0), u"1");
    EXPECT_EQ(first.LongestCell(1), u"three");
    // Rows can still be added after pieces were appended, and the longest cells must follow: "10"
    // replaces "1", which had stood first among four cells of equal length.
    first.AddRow({u"10", u"eleven"});
    EXPECT_EQ(first.LongestCell(0), u"10");
    EXPECT_EQ(first.LongestCell(1), u"eleven");
    EXPECT_EQ(TextRows().Count(), 0u);
    // The heading does not count as a cell: a column without rows gives empty text, not "A".
    EXPECT_EQ(TextRows({u"A"}).LongestCell(0), u"");
}
