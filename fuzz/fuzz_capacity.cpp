// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity tables as the window and korvane-extract make them: a step
// typed as text, two small surveys cut and summed from report lines, then
// the step table and the comparison. Any depth, repeated, rising, falling
// or huge, any step: a table or a refusal, never a hang or a fault, and a
// table's depths within the surveys'.
//
// The input: the step's text, a line end, then survey A's rows and, after
// a '|', survey B's; a row is "DEPTH CUT" on a line of its own.
#include <algorithm>
#include <cmath>

#include "capacity_tables.h"
#include "depth_records.h"
#include "fuzz_input.h"
#include "volume_table.h"

using namespace korvane;

namespace {

constexpr std::int16_t kEnd1 = 40, kEnd2 = 50;

// The rows as report lines in fixed columns, cut and summed as any report.
bool SurveyOf(TextView rows, VolumeRows& volumes)
{
    Text report;
    for (std::size_t from = 0; from <= rows.size();) {
        std::size_t end = rows.find(u'\n', from);
        if (end == TextView::npos)
            end = rows.size();
        const TextView row = rows.substr(from, end - from);
        const std::size_t blank = row.find(u' ');
        const TextView depth = row.substr(0, std::min<std::size_t>(blank, 30));
        const TextView cut = blank == TextView::npos ? TextView() : row.substr(blank + 1, 9);
        Text line = Text(depth) + u" > e";
        line.resize(kEnd1, u' ');
        line += cut;
        report += line + u"\r\n";
        from = end + 1;
    }
    DepthRecords records;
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
        const double slack = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
        FUZZ_CHECK(depth >= low - slack && depth <= high + slack);
    }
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
    if (!SurveyOf(surveys.substr(0, bar), a))
        return 0;
    const bool compared = bar != TextView::npos && SurveyOf(surveys.substr(bar + 1), b);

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
    return 0;
}
