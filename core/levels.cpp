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

std::int64_t Tenths(double value) { return static_cast<std::int64_t>(std::llround(value * 10)); }

// Tenths are whole counts only where they fit; larger volumes (or ones that
// are no number) keep their doubles.
bool FitsInTenths(double value) { return std::abs(value * 10) < static_cast<double>(kMostTenths); }

// Rounds values to tenths so that they add up to the rounded total: the
// largest remainders take the tenths the rounding lost.
std::vector<double> TenthsSummingTo(const std::vector<double>& values, double totalValue)
{
    const std::int64_t total = Tenths(totalValue);
    std::vector<std::int64_t> tenths(values.size());
    std::vector<std::pair<double, std::size_t>> remainders;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double scaled = values[i] * 10;
        tenths[i] = static_cast<std::int64_t>(std::floor(scaled));
        sum += tenths[i];
        remainders.push_back({scaled - std::floor(scaled), i});
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; sum < total && !remainders.empty(); ++k, ++sum)
        ++tenths[remainders[k % remainders.size()].second];
    for (std::size_t k = remainders.size(); sum > total && k > 0; --k, --sum)
        --tenths[remainders[k - 1].second];
    return std::vector<double>(tenths.begin(), tenths.end());
}

}  // namespace

std::variant<std::vector<Zone>, Text> ZonesOf(const std::vector<CurvePoint>& curve, std::vector<NamedLevel> levels,
                                              std::optional<double> waterLevel)
{
    if (curve.empty())
        return levels.empty() ? Text() : levels.front().name;
    std::stable_sort(levels.begin(), levels.end(),
                     [](const NamedLevel& a, const NamedLevel& b) { return a.level < b.level; });
    const CurveReader reader(curve);
    // Each level's capacity in tenths, as written: the zones' differences
    // then add up exactly.
    const auto tenthsAt = [&](double level) -> std::optional<std::int64_t> {
        const std::optional<double> volume = reader.VolumeAt(level);
        if (!volume)
            return std::nullopt;
        return Tenths(*volume);
    };
    std::vector<Zone> zones;
    double bottom = reader.Low();
    std::int64_t bottomTenths = *tenthsAt(bottom);
    for (const NamedLevel& level : levels) {
        const std::optional<std::int64_t> top = tenthsAt(level.level);
        if (!top)
            return level.name;
        Zone zone{level.name, bottom, level.level, *top - bottomTenths, std::nullopt};
        if (waterLevel) {
            if (*waterLevel <= bottom)
                zone.storageTenths = 0;
            else if (const auto at = tenthsAt(std::min(*waterLevel, level.level)))
                zone.storageTenths = *at - bottomTenths;
            else
                zone.storageTenths = zone.capacityTenths;  // above the table's top: the zone is full
        }
        zones.push_back(zone);
        bottom = level.level;
        bottomTenths = *top;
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
                        std::optional<DepthSpan> within)
{
    // Depth below the required depth, growing deeper whatever the survey's
    // direction: with levels rising upwards, deeper is the smaller level.
    const double sign = prism.direction == DepthDirection::Up ? -1 : 1;
    const auto deeper = [&](double level) { return sign * (level - prism.required); };
    std::vector<double> edges = {0};  // band edges below the required depth
    if (prism.advance)
        edges.push_back(*prism.advance);
    edges.push_back(edges.back() + prism.overdepth);

    std::vector<double> bands(edges.size() + 1, 0.0);
    PayVolumes pay;
    double total = 0, fill = 0;
    // As in the volume table, the sums are counted in tenths only while
    // every one of them stays within the tenths; once one leaves them, the
    // doubles added up are written as they are.
    bool fillInTenths = true;
    Text widened[4], scratch[4];
    const auto read = [&](const FieldText& kept, std::size_t column) -> std::optional<double> {
        Text& into = scratch[column];
        TextView field = kept.View(widened[column]);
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
        double cut = read(record.CutVolume, 2).value_or(0);
        double intervalFill = read(record.FillVolume, 3).value_or(0);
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
        fillInTenths = fillInTenths && FitsInTenths(fill);
        if (!depthsRead)
            continue;
        total += cut;
        // The interval's span in depth below the required depth.
        const double a = std::min(deeper(*from), deeper(*to)), b = std::max(deeper(*from), deeper(*to));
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
        pay.bandsInTenths =
            pay.bandsInTenths && FitsInTenths(total) && std::all_of(bands.begin(), bands.end(), FitsInTenths);
    }
    // Required is the shallowest band, and takes what lies above Dr; the
    // bands above 0 below Dr follow.
    const auto scaled = [](double value) { return value * 10; };
    pay.totalTenths = pay.bandsInTenths ? static_cast<double>(Tenths(total)) : scaled(total);
    pay.fillTenths = fillInTenths ? static_cast<double>(Tenths(fill)) : scaled(fill);
    if (pay.bandsInTenths)
        pay.bandTenths = TenthsSummingTo(bands, total);
    else
        std::transform(bands.begin(), bands.end(), std::back_inserter(pay.bandTenths), scaled);
    return pay;
}

}  // namespace korvane
