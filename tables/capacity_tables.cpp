// SPDX-License-Identifier: GPL-3.0-or-later
#include "capacity_tables.h"

#include <algorithm>
#include <cmath>

#include "messages.h"
#include "rows_in_pieces.h"

namespace korvane {

namespace {

// Writes capacities as tables of text, for one survey by step or for two compared. StepTableOf and
// ComparisonTableOf have the numbers worked out from the volume curves, turn a refusal into an
// outcome, and otherwise settle the decimals and pass the rows to StepTable or ComparisonTable.
// Those two give WriteRows a function that writes one row, and RowsInPieces builds the table with
// it. CapacityRefusal and EmptyStepTableNote give the words for a table not made or left without
// rows.
std::vector<Text> Headings(const auto& headings)
{
    return std::vector<Text>(std::begin(headings), std::end(headings));
}

// Whether a written number is zero at its decimals.
bool WrittenAsZero(const Text& number) { return number.find_first_not_of(u"-0.") == Text::npos; }

// The rows written into one table, in pieces on several threads when they
// are many.
template <typename Row, typename Write>
TextRows WriteRows(std::vector<Text> header, const std::vector<Row>& rows, std::size_t charsPerRow, const Write& write)
{
    // The writer is held by value, so a copy of this lambda has text buffers of its own; the rows
    // are only pointed at and must outlive the call.
    return RowsInPieces(header, rows.size(), charsPerRow,
                        [writer = write, all = &rows](std::size_t i, TextRows& table) mutable { writer((*all)[i], table); });
}

}  // namespace

TextRows StepTable(const std::vector<StepRow>& rows, int depthDecimals, int volumeDecimals, int areaDecimals)
{
    // The texts in the capture are buffers used again from row to row, which is why the lambda is
    // mutable.
    return WriteRows(Headings(kStepHeadings), rows, 30,
                     [depthDecimals, volumeDecimals, areaDecimals, depth = Text(), volume = Text(),
                      area = Text()](const StepRow& row, TextRows& table) mutable {
        FormatFixedTo(row.depth, depthDecimals, depth);
        WriteQuantity(row.volume, volumeDecimals, volume);
        // Without this a row with no mean area would repeat the one of the row before.
        area.clear();
        if (row.meanArea)
            WriteQuantity(*row.meanArea, areaDecimals, area);
        table.AddRow({depth, volume, area});
    });
}

TextRows ComparisonTable(const std::vector<ComparisonRow>& rows, int depthDecimals, int volumeDecimals)
{
    return WriteRows(Headings(kComparisonHeadings), rows, 45,
                     [depthDecimals, volumeDecimals, depth = Text(), volumeA = Text(), volumeB = Text(),
                      difference = Text(), change = Text()](const ComparisonRow& row, TextRows& table) mutable {
                         FormatFixedTo(row.depth, depthDecimals, depth);
                         WriteQuantity(row.volumeA, volumeDecimals, volumeA);
                         WriteQuantity(row.volumeB, volumeDecimals, volumeB);
                         // Taken from the unrounded volumes, so it can differ from the written
                         // ones: 1.04 and 1.16 at one decimal show 1.0 and 1.2, but a difference
                         // of 0.1.
                         WriteQuantity(row.volumeB - row.volumeA, volumeDecimals, difference);
                         // No change in percent of a volume A that is written as zero.
                         change.clear();
                         // Tests the written text, so a volume of 0.04 shown as 0.0 gets no
                         // percentage either, and a zero is never divided by. A of 200 and B of
                         // 150 give -25.0.
                         if (!volumeA.empty() && !WrittenAsZero(volumeA))
                             WriteQuantity(100.0 * (row.volumeB - row.volumeA) / row.volumeA, 1, change);
                         table.AddRow({depth, volumeA, volumeB, difference, change});
                     });
}

Text EmptyStepTableNote(const VolumeRows& volumes, const CapacityTable& table, TextView typed)
{
    // The test for an empty curve also guards the reader below, which is asked for the curve's
    // lowest and highest depth.
    if (table.outcome != CapacityTable::Outcome::Made || table.rows.Count() > 0 || volumes.Curve().empty())
        return {};
    const CurveReader reader(volumes.Curve());
    Text low, high;
    FormatFixedTo(reader.Low(), volumes.DepthDecimals(), low);
    FormatFixedTo(reader.High(), volumes.DepthDecimals(), high);
    return u"No multiple of " + Text(TrimSpaces(typed)) + u" lies between " + low + u" and " + high;
}

const char16_t* CapacityRefusal(CapacityTable::Outcome outcome)
{
    // There is no default case, so a compiler that warns of unhandled enumerators can point here
    // when an outcome is added.
    switch (outcome) {
    case CapacityTable::Outcome::NoOverlap:
        return kNoOverlapMessage;
    case CapacityTable::Outcome::TooManyDepths:
        return kTooManyDepthsMessage;
    case CapacityTable::Outcome::StepTooFine:
        return kStepTooFineMessage;
    case CapacityTable::Outcome::Made:
        break;
    }
    return u"";
}

namespace {

// The decimals a table's depths are written with: as many as asked, but no
// more than a double holds at the size of the depths written (15
// significant digits), so a step typed with 20 decimals writes no
// floating-point noise.
template <typename Rows>
int DepthDecimalsAt(int wanted, const Rows& rows)
{
    constexpr int kSignificantDigits = 15;
    double largest = 0;
    for (const auto& row : rows)
        largest = std::max(largest, std::abs(row.depth));
    // Depths below 1 count as no integer digits, which also keeps log10 from being taken of zero.
    const int integerDigits = largest >= 1 ? static_cast<int>(std::floor(std::log10(largest))) + 1 : 0;
    // A largest depth of 1234.5 has 4 integer digits, leaving 11 decimals: 20 wanted become 11,
    // while 2 stay 2. `wanted` must not be negative, as clamp needs its bounds in order.
    return std::clamp(kSignificantDigits - integerDigits, 0, wanted);
}

}  // namespace

CapacityTable StepTableOf(const VolumeRows& volumes, DepthStep step, const CapacityProgress& progress)
{
    const auto steps = CapacitySteps(volumes.Curve(), step, progress);
    // Nothing back from CapacitySteps does not say why, so the step is checked against the curve's
    // range; whatever is not too fine is told as too many depths.
    if (!steps) {
        const CurveReader reader(volumes.Curve());
        return {FitOfStep(reader.Low(), reader.High(), step) == StepFit::TooFine ? CapacityTable::Outcome::StepTooFine
                                                                                 : CapacityTable::Outcome::TooManyDepths,
                {}};
    }
    // A step can call for more decimals than the survey's depths: depths with 1 and a step of 0.25
    // with 2 are written with 2.
    return {CapacityTable::Outcome::Made,
            StepTable(*steps, DepthDecimalsAt(std::max(volumes.DepthDecimals(), step.decimals), *steps),
                      volumes.VolumeDecimals(), volumes.AreaDecimals())};
}

CapacityTable ComparisonTableOf(const VolumeRows& a, const VolumeRows& b, std::optional<DepthStep> step,
                                const CapacityProgress& progress)
{
    Comparison comparison = CompareCurves(a.Curve(), b.Curve(), step, progress);
    switch (comparison.outcome) {
    case Comparison::Outcome::NoOverlap:
        return {CapacityTable::Outcome::NoOverlap, {}};
    case Comparison::Outcome::TooManyDepths:
        return {CapacityTable::Outcome::TooManyDepths, {}};
    case Comparison::Outcome::StepTooFine:
        return {CapacityTable::Outcome::StepTooFine, {}};
    case Comparison::Outcome::Compared:
        break;
    }
    // Settled before rows are dropped, since the test for equal depths and the writing must use
    // the same decimals.
    const int decimals = DepthDecimalsAt(std::max({a.DepthDecimals(), b.DepthDecimals(), step ? step->decimals : 0}),
                                         comparison.rows);
    // Depths that write the same are one row, the first in A's order.
    std::vector<ComparisonRow>& rows = comparison.rows;
    // std::unique compares neighbours only, so equal depths must stand together. At 2 decimals,
    // 10.001 and 10.004 both write 10.00, and the first stays with its own volumes.
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [&](const ComparisonRow& kept, const ComparisonRow& next) {
                               return WriteTheSame(kept.depth, next.depth, decimals);
                           }),
               rows.end());
    return {CapacityTable::Outcome::Made,
            ComparisonTable(rows, decimals, std::max(a.VolumeDecimals(), b.VolumeDecimals()))};
}

}  // namespace korvane
