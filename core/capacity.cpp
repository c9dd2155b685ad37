// SPDX-License-Identifier: GPL-3.0-or-later
#include "capacity.h"

#include <algorithm>
#include <cmath>

#include "messages.h"
#include "typed_units.h"
#include "work_threads.h"

namespace korvane {

namespace {

constexpr std::size_t kDepthsBetweenProgress = 1 << 16;

void TellProgress(const CapacityProgress& progress, std::size_t done, std::size_t all)
{
    if (progress && done % kDepthsBetweenProgress == 0)
        progress(static_cast<double>(done) / static_cast<double>(std::max<std::size_t>(all, 1)));
}

// The volumes at `depths`, read on several threads, each with its own copy
// of the reader (which keeps where it last found a depth).
std::vector<double> VolumesAt(const CurveReader& curve, const std::vector<double>& depths,
                              const CapacityProgress& progress)
{
    std::vector<double> volumes(depths.size());
    InPieces(depths.size(), PiecesFor(depths.size()), [&](std::size_t piece, std::size_t from, std::size_t to) {
        const CurveReader reader = curve;
        for (std::size_t i = from; i < to; ++i) {
            if (piece == 0)
                TellProgress(progress, i, to);
            volumes[i] = *reader.VolumeAt(depths[i]);
        }
    });
    return volumes;
}

// The step depths from `low` to `high` (both included where they fall on a
// step), ascending; nothing when the step does not fit them. A depth
// computed as k * step is rounded to the step's decimals, so 3 * 0.1 is the
// 0.3 a table's last row may hold.
std::optional<std::vector<double>> StepDepths(double low, double high, DepthStep step)
{
    if (FitOfStep(low, high, step) != StepFit::Fits)
        return std::nullopt;
    // Within the fit, k stays far below 2^53: counted in whole numbers, each
    // k gives its own depth.
    const auto first = static_cast<std::int64_t>(std::ceil(low / step.Shown() - 1e-9));
    const auto last = static_cast<std::int64_t>(std::floor(high / step.Shown() + 1e-9));
    std::vector<double> depths;
    if (last < first)
        return depths;
    const double scale = std::pow(10.0, std::min(step.decimals, 15));
    depths.reserve(static_cast<std::size_t>(last - first + 1));
    for (std::int64_t k = first; k <= last; ++k) {
        double depth = static_cast<double>(k) * step.size;
        const double rounded = std::round(depth * scale) / scale;
        if (std::isfinite(rounded))
            depth = rounded;
        depth *= step.factor;
        if (depth >= low && depth <= high)
            depths.push_back(depth == 0 ? 0.0 : depth);  // never a "-0.000"
    }
    return depths;
}

}  // namespace

StepFit FitOfStep(double low, double high, DepthStep step)
{
    // Past 10^15 steps from zero, neighbouring step depths no longer differ
    // within the 15 significant digits a double holds.
    constexpr double kMostStepsFromZero = 1e15;
    if (std::max(std::abs(low), std::abs(high)) / step.Shown() > kMostStepsFromZero)
        return StepFit::TooFine;
    const double first = std::ceil(low / step.Shown() - 1e-9);
    const double last = std::floor(high / step.Shown() + 1e-9);
    if (last - first + 1 > static_cast<double>(kMostCapacityRows))
        return StepFit::TooMany;
    return StepFit::Fits;
}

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
    const auto at = curve_.begin() + static_cast<std::ptrdiff_t>(RowAtOrPast(depth));
    if (at->depth == depth)
        return at->volume;
    const CurvePoint& p = *(at - 1);
    const CurvePoint& q = *at;
    const double share = (depth - p.depth) / (q.depth - p.depth);
    return p.volume + share * (q.volume - p.volume);
}

std::size_t CurveReader::RowAtOrPast(double depth) const
{
    const auto before = [this](const CurvePoint& p, double d) {
        return order_ == Order::Ascending ? p.depth < d : p.depth > d;
    };
    const std::size_t n = curve_.size();
    std::size_t low = 0, high = n;
    // Depths asked in the rows' order lie at or past the last one found:
    // galloping from there finds them in a few steps.
    if (lastRow_ > 0 && lastRow_ < n && before(curve_[lastRow_ - 1], depth)) {
        low = lastRow_;
        for (std::size_t stride = 1; low < n && before(curve_[low], depth); stride *= 2) {
            high = std::min(n, low + stride);
            if (high == n || !before(curve_[high - 1], depth))
                break;
            low = high;
        }
    }
    const auto found = std::lower_bound(curve_.begin() + static_cast<std::ptrdiff_t>(low),
                                        curve_.begin() + static_cast<std::ptrdiff_t>(high), depth, before);
    lastRow_ = static_cast<std::size_t>(found - curve_.begin());
    return lastRow_;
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

int StepDecimalsWritten(DepthStep step)
{
    return step.factor == 1 ? step.decimals : DecimalsConverted(step.decimals, step.factor);
}

StepMistake StepMistakeOf(TextView text)
{
    text = TrimSpaces(text);
    return ReadsAsNumber(text) && text.find_first_of(u"eE") != TextView::npos ? StepMistake::Exponent
                                                                               : StepMistake::NotPositive;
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
    const std::vector<double> volumes = VolumesAt(reader, *depths, progress);
    rows.reserve(depths->size());
    for (std::size_t i = 0; i < depths->size(); ++i)
        rows.push_back({(*depths)[i], volumes[i], std::nullopt});
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        rows[i].meanArea = (rows[i + 1].volume - rows[i].volume) / step.Shown();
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
            comparison.outcome = FitOfStep(low, high, *step) == StepFit::TooFine ? Comparison::Outcome::StepTooFine
                                                                                 : Comparison::Outcome::TooManyDepths;
            return comparison;
        }
        depths = std::move(*stepDepths);
    } else {
        // Each table's depths within both, ascending: already in order when
        // the table's depths run one way, so only a merge is left.
        const auto within = [&](const std::vector<CurvePoint>& curve) {
            std::vector<double> kept;
            kept.reserve(curve.size());
            for (const CurvePoint& p : curve)
                if (p.depth >= low && p.depth <= high)
                    kept.push_back(p.depth);
            if (std::is_sorted(kept.rbegin(), kept.rend()))
                std::reverse(kept.begin(), kept.end());
            else if (!std::is_sorted(kept.begin(), kept.end()))
                std::sort(kept.begin(), kept.end());
            return kept;
        };
        const std::vector<double> depthsA = within(a), depthsB = within(b);
        depths.resize(depthsA.size() + depthsB.size());
        std::merge(depthsA.begin(), depthsA.end(), depthsB.begin(), depthsB.end(), depths.begin());
        depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
        if (depths.size() > kMostCapacityRows) {
            comparison.outcome = Comparison::Outcome::TooManyDepths;
            return comparison;
        }
    }
    if (!readerA.Ascending())
        std::reverse(depths.begin(), depths.end());

    const std::vector<double> volumesA = VolumesAt(readerA, depths, [&](double done) {
        if (progress)
            progress(done / 2);
    });
    const std::vector<double> volumesB = VolumesAt(readerB, depths, [&](double done) {
        if (progress)
            progress(0.5 + done / 2);
    });
    comparison.rows.reserve(depths.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        comparison.rows.push_back({depths[i], volumesA[i], volumesB[i]});
    comparison.outcome = Comparison::Outcome::Compared;
    return comparison;
}

bool WriteTheSame(double a, double b, int decimals)
{
    // Only depths closer than the last decimal can; most are not, and are
    // told apart without writing them.
    return std::abs(a - b) < std::pow(10.0, -std::clamp(decimals, 0, 15))
           && FormatFixed(a, decimals) == FormatFixed(b, decimals);
}

}  // namespace korvane
