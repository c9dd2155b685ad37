// SPDX-License-Identifier: GPL-3.0-or-later
#include "capacity.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr std::size_t kDepthsBetweenProgress = 1 << 16;

void TellProgress(const CapacityProgress& progress, std::size_t done, std::size_t all)
{
    if (progress && done % kDepthsBetweenProgress == 0)
        progress(static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(all, 1)));
}

// The step depths from `low` to `high` (both included where they fall on a
// step), ascending. A depth computed as k * step is rounded to the step's
// decimals, so 3 * 0.1 is the 0.3 a table's last row may hold.
std::optional<std::vector<double>> StepDepths(double low, double high, DepthStep step)
{
    const double first = std::ceil(low / step.size - 1e-9);
    const double last = std::floor(high / step.size + 1e-9);
    if (last < first)
        return std::vector<double>();
    if (last - first + 1 > static_cast<double>(kMostCapacityRows))
        return std::nullopt;
    const double scale = std::pow(10.0, std::min(step.decimals, 15));
    std::vector<double> depths;
    depths.reserve(static_cast<std::size_t>(last - first + 1));
    for (double k = first; k <= last; ++k) {
        double depth = k * step.size;
        const double rounded = std::round(depth * scale) / scale;
        if (std::isfinite(rounded))
            depth = rounded;
        if (depth >= low && depth <= high)
            depths.push_back(depth == 0 ? 0.0 : depth);  // never a "-0.000"
    }
    return depths;
}

}  // namespace

CurveReader::CurveReader(const std::vector<CurvePoint>& curve) : curve_(curve)
{
    const auto [lowest, highest] = std::minmax_element(
        curve.begin(), curve.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.depth < b.depth; });
    low_ = lowest->depth;
    high_ = highest->depth;
    const auto byDepth = [](const CurvePoint& a, const CurvePoint& b) { return a.depth < b.depth; };
    if (std::is_sorted(curve.begin(), curve.end(), byDepth))
        order_ = Order::Ascending;
    else if (std::is_sorted(curve.rbegin(), curve.rend(), byDepth))
        order_ = Order::Descending;
}

std::optional<double> CurveReader::VolumeAt(double depth) const
{
    if (order_ == Order::Mixed) {
        const ReadOff r = VolumeAtDepth(curve_, depth);
        return r.kind == ReadOff::Kind::Found ? std::optional<double>(r.value) : std::nullopt;
    }
    if (depth < low_ || depth > high_)
        return std::nullopt;
    // The first row at the depth or past it, in the rows' order: either it
    // is at the depth, or it and the row before hold it between them.
    const auto at = order_ == Order::Ascending
                        ? std::lower_bound(curve_.begin(), curve_.end(), depth,
                                           [](const CurvePoint& p, double d) { return p.depth < d; })
                        : std::lower_bound(curve_.begin(), curve_.end(), depth,
                                           [](const CurvePoint& p, double d) { return p.depth > d; });
    if (at->depth == depth)
        return at->volume;
    const CurvePoint& p = *(at - 1);
    const CurvePoint& q = *at;
    const double share = (depth - p.depth) / (q.depth - p.depth);
    return p.volume + share * (q.volume - p.volume);
}

std::optional<DepthStep> ParseDepthStep(TextView text)
{
    text = TrimSpaces(text);
    if (!ReadsAsNumber(text) || text.find_first_of(u"eE") != TextView::npos)
        return std::nullopt;
    double size = 0;
    try {
        size = ParseLeadingNumber(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
    if (!(size > 0) || !std::isfinite(size))
        return std::nullopt;
    const std::size_t point = text.find(u'.');
    return DepthStep{size, point == TextView::npos ? 0 : static_cast<int>(text.size() - point - 1)};
}

std::optional<std::vector<StepRow>> CapacitySteps(const std::vector<CurvePoint>& curve, DepthStep step,
                                                  const CapacityProgress& progress)
{
    if (curve.empty())
        return std::vector<StepRow>();
    const CurveReader reader(curve);
    auto depths = StepDepths(reader.Low(), reader.High(), step);
    if (!depths)
        return std::nullopt;
    if (!reader.Ascending())
        std::reverse(depths->begin(), depths->end());
    std::vector<StepRow> rows;
    rows.reserve(depths->size());
    for (const double depth : *depths) {
        TellProgress(progress, rows.size(), depths->size());
        rows.push_back({depth, *reader.VolumeAt(depth), std::nullopt});
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        rows[i].meanArea = (rows[i + 1].volume - rows[i].volume) / step.size;
    return rows;
}

Comparison CompareCurves(const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b,
                         std::optional<DepthStep> step, const CapacityProgress& progress)
{
    Comparison comparison;
    if (a.empty() || b.empty())
        return comparison;
    const CurveReader readerA(a), readerB(b);
    const double low = std::max(readerA.Low(), readerB.Low());
    const double high = std::min(readerA.High(), readerB.High());
    if (low > high)
        return comparison;

    std::vector<double> depths;
    if (step) {
        auto stepDepths = StepDepths(low, high, *step);
        if (!stepDepths) {
            comparison.outcome = Comparison::Outcome::TooManyDepths;
            return comparison;
        }
        depths = std::move(*stepDepths);
    } else {
        depths.reserve(a.size() + b.size());
        for (const auto* curve : {&a, &b})
            for (const CurvePoint& p : *curve)
                if (p.depth >= low && p.depth <= high)
                    depths.push_back(p.depth);
        std::sort(depths.begin(), depths.end());
        depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
        if (depths.size() > kMostCapacityRows) {
            comparison.outcome = Comparison::Outcome::TooManyDepths;
            return comparison;
        }
    }
    if (!readerA.Ascending())
        std::reverse(depths.begin(), depths.end());

    comparison.rows.reserve(depths.size());
    for (const double depth : depths) {
        TellProgress(progress, comparison.rows.size(), depths.size());
        comparison.rows.push_back({depth, *readerA.VolumeAt(depth), *readerB.VolumeAt(depth)});
    }
    comparison.outcome = Comparison::Outcome::Compared;
    return comparison;
}

namespace {

// One decimal as the volume table writes it; a value that rounds to zero
// shows no minus sign.
void WriteOneDecimal(double value, Text& out)
{
    FormatOneDecimalTo(value, out);
    if (out == u"-.0")
        out.erase(0, 1);
}

}  // namespace

TextRows StepTable(const std::vector<StepRow>& rows, int depthDecimals)
{
    TextRows table({u"Depth", u"Volume", u"Mean Area"});
    table.Reserve(rows.size(), rows.size() * 30);
    Text volume, area;
    for (const StepRow& row : rows) {
        WriteOneDecimal(row.volume, volume);
        area.clear();
        if (row.meanArea)
            WriteOneDecimal(*row.meanArea, area);
        table.AddRow({FormatFixed(row.depth, depthDecimals), volume, area});
    }
    return table;
}

TextRows ComparisonTable(const std::vector<ComparisonRow>& rows, int depthDecimals)
{
    TextRows table({u"Depth", u"Volume A", u"Volume B", u"Difference", u"Change %"});
    table.Reserve(rows.size(), rows.size() * 45);
    Text volumeA, volumeB, difference, change;
    for (const ComparisonRow& row : rows) {
        WriteOneDecimal(row.volumeA, volumeA);
        WriteOneDecimal(row.volumeB, volumeB);
        WriteOneDecimal(row.volumeB - row.volumeA, difference);
        change.clear();
        if (row.volumeA != 0)
            WriteOneDecimal(100.0 * (row.volumeB - row.volumeA) / row.volumeA, change);
        table.AddRow({FormatFixed(row.depth, depthDecimals), volumeA, volumeB, difference, change});
    }
    return table;
}

CapacityTable StepTableOf(const VolumeRows& volumes, DepthStep step, const CapacityProgress& progress)
{
    const auto steps = CapacitySteps(volumes.Curve(), step, progress);
    if (!steps)
        return {CapacityTable::Outcome::TooManyDepths, {}};
    return {CapacityTable::Outcome::Made, StepTable(*steps, std::max(volumes.DepthDecimals(), step.decimals))};
}

CapacityTable ComparisonTableOf(const VolumeRows& a, const VolumeRows& b, std::optional<DepthStep> step,
                                const CapacityProgress& progress)
{
    const Comparison comparison = CompareCurves(a.Curve(), b.Curve(), step, progress);
    switch (comparison.outcome) {
    case Comparison::Outcome::NoOverlap:
        return {CapacityTable::Outcome::NoOverlap, {}};
    case Comparison::Outcome::TooManyDepths:
        return {CapacityTable::Outcome::TooManyDepths, {}};
    case Comparison::Outcome::Compared:
        break;
    }
    const int decimals = std::max({a.DepthDecimals(), b.DepthDecimals(), step ? step->decimals : 0});
    return {CapacityTable::Outcome::Made, ComparisonTable(comparison.rows, decimals)};
}

}  // namespace korvane
