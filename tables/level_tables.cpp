// SPDX-License-Identifier: GPL-3.0-or-later
#include "level_tables.h"

#include <algorithm>
#include <cmath>

#include "interpolation.h"
#include "messages.h"

namespace korvane {

namespace {

// A volume too large for a number is left empty.
Text TenthsText(double tenths) { return std::isfinite(tenths) ? FormatVolume(tenths / 10) : Text(); }

// A zone's storage at the water level and how full it is.
void AddStorage(TextRows& rows, const Zone& zone)
{
    rows.AddCell(TenthsText(*zone.storageTenths));
    rows.AddCell(zone.capacityTenths > 0 ? FormatFixed(100.0 * static_cast<double>(*zone.storageTenths)
                                                           / static_cast<double>(zone.capacityTenths),
                                                       1)
                                         : Text());
}

}  // namespace

std::variant<TextRows, Text> ZonesTable(const VolumeRows& volumes, const std::vector<NamedLevel>& levels,
                                        std::optional<double> waterLevel, const std::optional<UnitHeadings>& units)
{
    const auto zones = ZonesOf(volumes.Curve(), levels, waterLevel);
    const int decimals = volumes.DepthDecimals();
    if (const Text* beyond = std::get_if<Text>(&zones)) {
        for (const NamedLevel& level : levels)
            if (level.name == *beyond)
                return level.name + u" " + FormatFixed(level.level, decimals) + u" lies beyond the table";
        return Text(u"The table has no level to read the zones off");
    }
    const Text volumeUnit = units ? units->volumeUnit : Text();
    std::vector<Text> header = {u"Zone", u"Bottom", u"Top", u"Capacity" + volumeUnit};
    if (waterLevel)
        header.insert(header.end(), {u"Storage at " + FormatFixed(*waterLevel, decimals) + volumeUnit, u"Full %"});
    TextRows rows(header);
    for (const Zone& zone : std::get<std::vector<Zone>>(zones)) {
        rows.AddCell(zone.name);
        rows.AddCell(FormatFixed(zone.bottom, decimals));
        rows.AddCell(FormatFixed(zone.top, decimals));
        rows.AddCell(TenthsText(zone.capacityTenths));
        if (waterLevel)
            AddStorage(rows, zone);
    }
    return rows;
}

TextRows PayTable(const PayVolumes& pay, const PayPrism& prism, const std::optional<UnitHeadings>& units)
{
    TextRows rows({u"Band", u"Cut" + (units ? units->volumeUnit : Text())});
    const std::vector<Text> names = PayBandNames(prism);
    for (std::size_t b = 0; b < names.size() && b < pay.bandTenths.size(); ++b) {
        rows.AddCell(names[b]);
        rows.AddCell(TenthsText(pay.bandTenths[b]));
    }
    rows.AddRow({u"Total cut", TenthsText(pay.totalTenths)});
    rows.AddRow({u"Fill total", TenthsText(pay.fillTenths)});
    return rows;
}

TextRows PayTableBeforeAfter(const PayVolumes& before, const PayVolumes& after, const PayPrism& prism,
                             const std::optional<UnitHeadings>& units)
{
    const Text unit = units ? units->volumeUnit : Text();
    TextRows rows({u"Band", u"Before" + unit, u"After" + unit, u"Removed" + unit});
    const std::vector<Text> names = PayBandNames(prism);
    const auto row = [&](const Text& name, double b, double a) {
        rows.AddRow({name, TenthsText(b), TenthsText(a), TenthsText(b - a)});
    };
    double paid = 0;
    for (std::size_t band = 0; band < names.size(); ++band) {
        row(names[band], before.bandTenths[band], after.bandTenths[band]);
        if (band + 1 < names.size())
            paid += before.bandTenths[band] - after.bandTenths[band];
    }
    row(u"Total cut", before.totalTenths, after.totalTenths);
    row(u"Fill total", before.fillTenths, after.fillTenths);
    rows.AddRow({u"Paid", Text(), Text(), TenthsText(paid)});
    rows.AddRow({u"Overdredged", Text(), Text(), TenthsText(before.bandTenths.back() - after.bandTenths.back())});
    rows.AddRow({u"Remaining above required depth", Text(), TenthsText(after.bandTenths.front()), Text()});
    return rows;
}

std::variant<PayBeforeAfter, const char16_t*> PayVolumesBeforeAfter(const DepthRecords& before,
                                                                    const DepthRecords& after, const PayPrism& prism,
                                                                    NumberConvention convention)
{
    PayBeforeAfter made{PayVolumesOf(before, prism, convention), PayVolumesOf(after, prism, convention), {}};
    if (!made.after.span)
        return kNoValidDataMessage;
    if (!made.before.span)
        return made;  // nothing before dredging to leave out
    const DepthSpan a = *made.before.span, b = *made.after.span;
    const DepthSpan shared{std::max(a.low, b.low), std::min(a.high, b.high)};
    // Surveys that only touch share no depth a volume lies in.
    if (shared.low > shared.high || (shared.low == shared.high && (a.low < a.high || b.low < b.high)))
        return kNoOverlapMessage;
    if (a.low == b.low && a.high == b.high)
        return made;
    made.before = PayVolumesOf(before, prism, convention, shared);
    made.after = PayVolumesOf(after, prism, convention, shared);
    const int decimals = std::max(made.before.depthDecimals, made.after.depthDecimals);
    const auto depths = [&](double low, double high) {
        return FormatFixed(low, decimals) + u" to " + FormatFixed(high, decimals);
    };
    Text leftOut;
    for (const auto& [span, whose] : {std::pair(a, u"before dredging"), std::pair(b, u"after dredging")}) {
        Text parts;
        if (span.low < shared.low)
            parts = depths(span.low, shared.low);
        if (span.high > shared.high)
            parts += (parts.empty() ? Text() : Text(u" and ")) + depths(shared.high, span.high);
        if (!parts.empty())
            leftOut += (leftOut.empty() ? Text() : Text(u"; ")) + parts + u" of the survey " + whose;
    }
    made.leftOut = u"The bands are computed over the depths both surveys cover, " + depths(shared.low, shared.high)
                   + u"; left out: " + leftOut + u".";
    return made;
}

std::variant<TextRows, Text> SeriesZonesTable(const std::vector<std::pair<Text, const VolumeRows*>>& surveys,
                                              const std::vector<NamedLevel>& levels, std::optional<double> waterLevel,
                                              const std::optional<UnitHeadings>& units)
{
    const Text volumeUnit = units ? units->volumeUnit : Text();
    int decimals = 0;
    for (const auto& survey : surveys)
        decimals = std::max(decimals, survey.second->DepthDecimals());
    std::vector<Text> header = {u"Survey", u"Zone", u"Bottom", u"Top", u"Capacity" + volumeUnit,
                                u"Lost since first" + volumeUnit, u"Lost %"};
    if (waterLevel)
        header.insert(header.end(), {u"Storage at " + FormatFixed(*waterLevel, decimals) + volumeUnit, u"Full %"});
    TextRows rows(header);
    std::vector<Zone> first;
    for (std::size_t s = 0; s < surveys.size(); ++s) {
        const auto zones = ZonesOf(surveys[s].second->Curve(), levels, waterLevel);
        if (const Text* beyond = std::get_if<Text>(&zones))
            return surveys[s].first + u": the level " + *beyond + u" lies beyond its table";
        const auto& these = std::get<std::vector<Zone>>(zones);
        if (s == 0)
            first = these;
        for (std::size_t z = 0; z < these.size(); ++z) {
            const Zone& zone = these[z];
            rows.AddCell(surveys[s].first);
            rows.AddCell(zone.name);
            rows.AddCell(FormatFixed(zone.bottom, decimals));
            rows.AddCell(FormatFixed(zone.top, decimals));
            rows.AddCell(TenthsText(zone.capacityTenths));
            const std::int64_t lost = first[z].capacityTenths - zone.capacityTenths;
            rows.AddCell(s == 0 ? Text() : TenthsText(lost));
            rows.AddCell(s == 0 || first[z].capacityTenths == 0
                             ? Text()
                             : FormatFixed(100.0 * static_cast<double>(lost) / static_cast<double>(first[z].capacityTenths), 2));
            if (waterLevel)
                AddStorage(rows, zone);
        }
    }
    return rows;
}

}  // namespace korvane
