// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

#include "capacity.h"
#include "survey_facts.h"

namespace korvane {

namespace {

// Below this many units of the last decimal, whole counts are exact in a
// double (2^53 is about 9.007e15); above it the value is its own rounding.
constexpr double kExactUnits = 9e15;

}  // namespace

double RoundedTo(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    return std::fabs(scaled) < kExactUnits ? std::round(scaled) / scale : value;
}

std::vector<double> RoundedSummingTo(const std::vector<double>& values, double total, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double wanted = std::round(total * scale);
    if (!(std::fabs(wanted) < kExactUnits))
        return values;
    std::vector<double> units(values.size());
    std::vector<std::pair<double, std::size_t>> remainders;
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double scaled = values[i] * scale;
        if (!(std::fabs(scaled) < kExactUnits))
            return values;
        units[i] = std::floor(scaled);
        sum += units[i];
        remainders.push_back({scaled - units[i], i});
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The floors lose less than one unit each: at most one unit a value is given back.
    for (std::size_t k = 0; sum < wanted && k < remainders.size(); ++k, ++sum)
        ++units[remainders[k].second];
    for (std::size_t k = remainders.size(); sum > wanted && k > 0; --k, --sum)
        --units[remainders[k - 1].second];
    for (double& unit : units)
        unit /= scale;
    return units;
}

std::variant<std::vector<Zone>, Text> ZonesOf(const std::vector<CurvePoint>& curve, std::vector<NamedLevel> levels,
                                              std::optional<double> waterLevel, DepthDirection up)
{
    if (curve.empty())
        return levels.empty() ? Text() : levels.front().name;
    const auto beneath = [up](double a, double b) { return HeightOf(a, up) < HeightOf(b, up); };
    std::stable_sort(levels.begin(), levels.end(),
                     [&](const NamedLevel& a, const NamedLevel& b) { return beneath(a.level, b.level); });
    const CurveReader reader(curve);
    std::vector<Zone> zones;
    double bottom = reader.Bottom(up);
    double bottomVolume = *reader.VolumeAt(bottom);
    for (const NamedLevel& level : levels) {
        const std::optional<double> top = reader.VolumeAt(level.level);
        if (!top)
            return level.name;
        Zone zone{level.name, bottom, level.level, bottomVolume, *top, std::nullopt};
        if (waterLevel) {
            if (!beneath(bottom, *waterLevel))
                zone.waterVolume = bottomVolume;
            else if (const auto at = reader.VolumeAt(std::min(*waterLevel, level.level, beneath)))
                zone.waterVolume = *at;
            else
                zone.waterVolume = *top;  // above the table's top: the zone is full
        }
        zones.push_back(zone);
        bottom = level.level;
        bottomVolume = *top;
    }
    return zones;
}

std::vector<Text> PayBandNames(const PayPrism& prism)
{
    if (prism.advance)
        return {u"Required", u"Advance maintenance", u"Allowable overdepth", u"Non-pay"};
    return {u"Required", u"Allowable overdepth", u"Non-pay"};
}

PayVolumes PayVolumesOf(const DepthRecords& records, const PayPrism& prism, NumberConvention convention,
                        const SurveyConversion& conversion, std::optional<DepthSpan> within)
{
    // Depth below the required depth, growing deeper whatever the survey's
    // direction: with levels rising upwards, deeper is the smaller level.
    const auto deeper = [&](double level) {
        return HeightOf(prism.required, prism.direction) - HeightOf(level, prism.direction);
    };
    std::vector<double> edges = {0};  // band edges below the required depth
    if (prism.advance)
        edges.push_back(*prism.advance);
    edges.push_back(edges.back() + prism.overdepth);

    std::vector<double> bands(edges.size() + 1, 0.0);
    PayVolumes pay;
    double total = 0, fill = 0;
    Text widened[4], scratch[4];
    const auto read = [&](const FieldText& kept, std::size_t column) -> std::optional<double> {
        Text& into = scratch[column];
        TextView field = kept.View(widened[column]);
        if (column == 1)
            field = EndDepthNumber(field);
        if (convention == NumberConvention::Comma) {
            CommaToPoint(field, into);
            field = into;
        }
        if (column < 2)
            pay.depthDecimals = std::max(pay.depthDecimals, DecimalsOf(field));
        try {
            return LeadingNumber(field);
        } catch (const ConversionError&) {
            return std::nullopt;
        }
    };
    const std::size_t n = records.Exists() ? records.UpperBound() : 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const DepthRecord record = records[i];
        auto from = read(record.InitialDepth, 0), to = read(record.EndDepth, 1);
        double cut = conversion.Volume(read(record.CutVolume, 2).value_or(0));
        double intervalFill = conversion.Volume(read(record.FillVolume, 3).value_or(0));
        if (from && to) {
            from = conversion.Level(*from);
            to = conversion.Level(*to);
        }
        const bool depthsRead = from && to && std::isfinite(*from) && std::isfinite(*to);
        if (depthsRead) {
            ++pay.intervalsRead;
            const double low = std::min(*from, *to), high = std::max(*from, *to);
            pay.span = pay.span ? DepthSpan{std::min(pay.span->low, low), std::max(pay.span->high, high)}
                                : DepthSpan{low, high};
        } else {
            ++pay.intervalsLeftOut;
        }
        if (within) {
            // Only the part of the interval within the depths asked for, its
            // cut and fill spread evenly over it.
            if (!depthsRead)
                continue;
            const double low = std::max(std::min(*from, *to), within->low);
            const double high = std::min(std::max(*from, *to), within->high);
            if (low > high || (low == high && *from != *to))
                continue;
            const double share = *from == *to ? 1.0 : (high - low) / std::abs(*to - *from);
            cut *= share;
            intervalFill *= share;
            from = low;
            to = high;
        }
        fill += intervalFill;
        if (!depthsRead)
            continue;
        total += cut;
        // The interval's span in depth below the required depth.
        const double a = std::min(deeper(*from), deeper(*to)), b = std::max(deeper(*from), deeper(*to));
        // An edge within rounding of an end (a prism and depths converted to
        // other units) lies on it: the interval is not divided there.
        const double rounding = 1e-9 * std::max({1.0, std::abs(*from), std::abs(*to), std::abs(prism.required)});
        if (std::any_of(edges.begin(), edges.end(),
                        [&](double edge) { return a + rounding < edge && edge < b - rounding; }))
            ++pay.intervalsDivided;
        for (std::size_t band = 0; band < bands.size(); ++band) {
            const double lo = band == 0 ? -INFINITY : edges[band - 1];
            const double hi = band < edges.size() ? edges[band] : INFINITY;
            if (b > a) {
                const double overlap = std::max(0.0, std::min(b, hi) - std::max(a, lo));
                bands[band] += cut * overlap / (b - a);
            } else if (a >= lo && a < hi) {
                bands[band] += cut;  // an interval without a span lies in one band
            }
        }
    }
    // Required is the shallowest band, and takes what lies above Dr; the
    // bands above 0 below Dr follow.
    pay.total = total;
    pay.fill = fill;
    pay.bands = std::move(bands);
    return pay;
}

}  // namespace korvane
