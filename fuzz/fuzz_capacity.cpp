// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity tables as the window and korvane-extract make them: a step
// typed as text, two small surveys cut and summed from report lines, then
// the step table and the comparison, and the pay volumes of survey A alone
// and before B over the depths both cover. Any depth, repeated, rising,
// falling or huge, any step, any volume: a table or a refusal, never a
// hang or a fault, a table's depths within the surveys', pay volumes that
// are numbers or empty and bands that add up to the total wherever they
// are counted in tenths.
//
// The input: the step's text, a line end, then survey A's rows and, after
// a '|', survey B's; a row is "DEPTH CUT" on a line of its own, and its
// interval ends at the next row's depth.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "capacity_tables.h"
#include "depth_records.h"
#include "fuzz_input.h"
#include "level_tables.h"
#include "levels.h"
#include "volume_table.h"

using namespace korvane;

namespace {

constexpr std::int16_t kEnd1 = 40, kEnd2 = 50;

// The rows as report lines in fixed columns, cut and summed as any report.
bool SurveyOf(TextView rows, VolumeRows& volumes, DepthRecords& records)
{
    std::vector<std::pair<TextView, TextView>> cells;  // depth, cut
    for (std::size_t from = 0; from <= rows.size();) {
        std::size_t end = rows.find(u'\n', from);
        if (end == TextView::npos)
            end = rows.size();
        const TextView row = rows.substr(from, end - from);
        const std::size_t blank = row.find(u' ');
        cells.push_back({row.substr(0, std::min<std::size_t>(blank, 30)),
                         blank == TextView::npos ? TextView() : row.substr(blank + 1, 9)});
        from = end + 1;
    }
    Text report;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        Text line = Text(cells[r].first) + u" > " + Text(cells[std::min(r + 1, cells.size() - 1)].first);
        line.resize(kEnd1, u' ');
        line += cells[r].second;
        report += line + u"\r\n";
    }
    if (ExtractRecords(records, report, kEnd1, kEnd2) != ExtractResult::Success)
        return false;
    try {
        return BuildVolumeRows(records, volumes) == VolumeResult::Success;
    } catch (const ConversionError&) {
        return false;
    }
}

// Steps that fit but would make a table too large for one input's time
// and memory are left to the tests; their refusal is still asked.
bool SmallEnough(double low, double high, DepthStep step)
{
    return FitOfStep(low, high, step) != StepFit::Fits || (high - low) / step.size < 10'000;
}

bool SmallEnough(const std::vector<CurvePoint>& curve, DepthStep step)
{
    if (curve.empty())
        return true;
    const CurveReader reader(curve);
    return SmallEnough(reader.Low(), reader.High(), step);
}

// The comparison's steps lie where both surveys are.
bool SmallEnough(const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b, DepthStep step)
{
    if (a.empty() || b.empty())
        return true;
    const CurveReader readerA(a), readerB(b);
    const double low = std::max(readerA.Low(), readerB.Low()), high = std::min(readerA.High(), readerB.High());
    return low > high || SmallEnough(low, high, step);
}

void CheckDepthsWithin(const TextRows& table, double low, double high)
{
    for (std::size_t r = 0; r < table.Count(); ++r) {
        const double depth = ParseLeadingNumber(table.Cell(r, 0));
        // A depth is written rounded to the table's decimals: a top at -0.4
        // among whole depths writes "0".
        const double rounding = 0.5 * std::pow(10.0, -DecimalsOf(table.Cell(r, 0)));
        const double slack = std::max(1e-9 * std::max({1.0, std::abs(low), std::abs(high)}), rounding);
        FUZZ_CHECK(depth >= low - slack && depth <= high + slack);
    }
}

// Every pay volume written is a number or, where it is too large for one,
// empty; bands counted in whole tenths add up to the total to the tenth.
void CheckPayTable(const TextRows& table, std::size_t column)
{
    for (std::size_t r = 0; r < table.Count(); ++r)
        for (std::size_t c = column; c < table.Cols(); ++c)
            FUZZ_CHECK(table.Cell(r, c).empty() || ReadsAsNumber(table.Cell(r, c)));
}

void CheckPayVolumes(const PayVolumes& pay)
{
    const auto inTenths = [](double volume) { return std::abs(volume) < 1e11; };
    if (!inTenths(pay.total) || !std::all_of(pay.bands.begin(), pay.bands.end(), inTenths))
        return;
    std::int64_t written = 0;
    for (const double band : RoundedSummingTo(pay.bands, pay.total, 1))
        written += std::llround(band * 10);
    FUZZ_CHECK(written == std::llround(RoundedTo(pay.total, 1) * 10));
}

// The pay prism about the middle of survey A's depths, its overdepth the
// step (with advance maintenance as deep) or 1 without one.
PayPrism PrismOf(const VolumeRows& a, const std::optional<DepthStep>& step)
{
    PayPrism prism;
    if (!a.Curve().empty()) {
        const CurveReader reader(a.Curve());
        prism.required = reader.Low() / 2 + reader.High() / 2;
    }
    prism.overdepth = step ? step->size : 1.0;
    if (step)
        prism.advance = step->size;
    return prism;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text text = WidenedBytes(data, size);
    const std::size_t lineEnd = text.find(u'\n');
    if (lineEnd == Text::npos)
        return 0;
    const std::optional<DepthStep> step = ParseDepthStep(TextView(text).substr(0, lineEnd));
    const TextView surveys = TextView(text).substr(lineEnd + 1);
    const std::size_t bar = surveys.find(u'|');
    VolumeRows a, b;
    DepthRecords recordsA, recordsB;
    if (!SurveyOf(surveys.substr(0, bar), a, recordsA))
        return 0;
    const bool compared = bar != TextView::npos && SurveyOf(surveys.substr(bar + 1), b, recordsB);

    if (step) {
        FUZZ_CHECK(step->size > 0 && std::isfinite(step->size));
        if (SmallEnough(a.Curve(), *step)) {
            const CapacityTable steps = StepTableOf(a, *step);
            if (steps.outcome == CapacityTable::Outcome::Made && !a.Curve().empty()) {
                const CurveReader reader(a.Curve());
                CheckDepthsWithin(steps.rows, reader.Low(), reader.High());
            }
        }
    }
    if (compared && (!step || SmallEnough(a.Curve(), b.Curve(), *step))) {
        const CapacityTable comparison = ComparisonTableOf(a, b, step);
        if (comparison.outcome == CapacityTable::Outcome::Made) {
            const CurveReader readerA(a.Curve()), readerB(b.Curve());
            CheckDepthsWithin(comparison.rows, std::max(readerA.Low(), readerB.Low()),
                              std::min(readerA.High(), readerB.High()));
        }
    }

    const PayPrism prism = PrismOf(a, step);
    const PayVolumes before = PayVolumesOf(recordsA, prism, NumberConvention::Point);
    CheckPayVolumes(before);
    CheckPayTable(PayTable(before, prism, std::nullopt), 1);
    if (compared) {
        const auto both = PayVolumesBeforeAfter(recordsA, recordsB, prism, NumberConvention::Point);
        if (const auto* paid = std::get_if<PayBeforeAfter>(&both)) {
            CheckPayVolumes(paid->before);
            CheckPayVolumes(paid->after);
            CheckPayTable(PayTableBeforeAfter(paid->before, paid->after, prism, std::nullopt), 1);
        }
    }
    return 0;
}
