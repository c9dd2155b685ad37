// SPDX-License-Identifier: GPL-3.0-or-later
#include "level_tables.h"

#include <algorithm>
#include <cmath>

#include "interpolation.h"
#include "messages.h"

namespace korvane {

namespace {

// The zones' capacities as written: adding up to the whole to the written decimal.
std::vector<double> WrittenCapacities(const std::vector<Zone>& zones, int decimals)
{
    // The whole is summed from the unrounded capacities, and the parts are then fitted to it.
    // Rounded one by one, three zones of 0.4 at no decimals would each be written 0, beside a
    // whole of 1.2 written 1.
    std::vector<double> capacities;
    double whole = 0;
    for (const Zone& zone : zones) {
        capacities.push_back(zone.Capacity());
        whole += zone.Capacity();
    }
    return RoundedSummingTo(capacities, whole, decimals);
}

// A share in percent of a whole that is not written as zero.
Text PercentOf(double part, double whole, int wholeDecimals, int decimals)
{
    // The test is on the rounded whole, not on the number itself: a whole of 0.04 at one decimal
    // is written 0.0, and a percentage beside it would be a share of nothing the reader can see.
    // It also keeps a zero whole out of the division. The share is taken from the unrounded
    // numbers.
    return RoundedTo(whole, wholeDecimals) != 0 ? FormatFixed(100.0 * part / whole, decimals) : Text();
}

// A pay volume as written; a sum too large for a number is left empty.
Text PayVolumeText(double volume, int decimals)
{
    // The difference of two infinite volumes is not a number, and it is left empty here as well.
    return std::isfinite(volume) ? FormatQuantity(volume, decimals) : Text();
}

// The level the zones cannot be read at, by its name and elevation:
// "Flood 4919.000 ft".
Text LevelBeyond(const Text& name, const std::vector<NamedLevel>& levels, int decimals,
                 const std::optional<UnitHeadings>& units)
{
    // The first level of that name gives the elevation. A name that is not in the list is returned
    // alone, so the message still says which level is meant.
    const auto level = std::find_if(levels.begin(), levels.end(), [&](const NamedLevel& l) { return l.name == name; });
    return level == levels.end() ? name : name + u" " + LevelNamed(level->level, decimals, units);
}

// A zone's storage at the water level and how full it is.
void AddStorage(TextRows& rows, const Zone& zone, int decimals)
{
    // Storage is read without a test, so this may be called only where a water level was given.
    // Both callers do so under the same condition that adds the two headings.
    rows.AddCell(FormatQuantity(*zone.Storage(), decimals));
    // PercentOf refuses a whole written as zero but would take a negative one, so a capacity below
    // zero is kept out here. The empty cell is still added, since rows are filled cell by cell and
    // the next zone's cells would shift without it.
    rows.AddCell(zone.Capacity() > 0 ? PercentOf(*zone.Storage(), zone.Capacity(), decimals, 1) : Text());
}

}  // namespace

// ZonesOf gives either the zones or the name of a level it cannot read at. The name becomes the
// refusal's text; the zones become one row each, with elevations at the rows' depth decimals and
// volumes at their volume decimals.
std::variant<TextRows, Text> ZonesTable(const VolumeRows& volumes, const std::vector<NamedLevel>& levels,
                                        std::optional<double> waterLevel, const std::optional<UnitHeadings>& units)
{
    const auto zones = ZonesOf(volumes.Curve(), levels, waterLevel, volumes.Levels());
    const int decimals = volumes.DepthDecimals();
    if (const Text* beyond = std::get_if<Text>(&zones)) {
        // An empty name means that no single level is to blame, so LevelBeyond would have nothing
        // to name.
        if (beyond->empty())
            return Text(u"The table has no level to read the zones off");
        return LevelBeyond(*beyond, levels, decimals, units) + u" lies beyond the table";
    }
    const Text volumeUnit = units ? units->volumeUnit : Text();
    std::vector<Text> header = {u"Zone", u"Bottom", u"Top", u"Capacity" + volumeUnit};
    // These headings depend on the same test as AddStorage's cells below; change one without the
    // other and the cells no longer line up with the header.
    if (waterLevel)
        header.insert(header.end(), {u"Storage at " + FormatFixed(*waterLevel, decimals) + volumeUnit, u"Full %"});
    TextRows rows(header);
    const auto& made = std::get<std::vector<Zone>>(zones);
    const int volumeDecimals = volumes.VolumeDecimals();
    const std::vector<double> capacities = WrittenCapacities(made, volumeDecimals);
    for (std::size_t z = 0; z < made.size(); ++z) {
        const Zone& zone = made[z];
        rows.AddCell(zone.name);
        rows.AddCell(FormatFixed(zone.bottom, decimals));
        rows.AddCell(FormatFixed(zone.top, decimals));
        // This is the capacity as fitted to the whole, while AddStorage works out its percentage
        // from the zone's own unrounded capacity.
        rows.AddCell(FormatQuantity(capacities[z], volumeDecimals));
        if (waterLevel)
            AddStorage(rows, zone, volumeDecimals);
    }
    return rows;
}

// The names come from the prism and the volumes from the sums, matched by position. The fill is a
// total of its own and no part of the sum the bands are fitted to.
TextRows PayTable(const PayVolumes& pay, const PayPrism& prism, const std::optional<UnitHeadings>& units,
                  int decimals)
{
    TextRows rows({u"Band", u"Cut" + (units ? units->volumeUnit : Text())});
    const std::vector<Text> names = PayBandNames(prism);
    const std::vector<double> bands = RoundedSummingTo(pay.bands, pay.total, decimals);
    // The loop ends with the shorter list, so a name without a volume, or a volume without a name,
    // gives no row.
    for (std::size_t b = 0; b < names.size() && b < bands.size(); ++b) {
        rows.AddCell(names[b]);
        rows.AddCell(PayVolumeText(bands[b], decimals));
    }
    rows.AddRow({u"Total cut", PayVolumeText(pay.total, decimals)});
    rows.AddRow({u"Fill total", PayVolumeText(pay.fill, decimals)});
    return rows;
}

// Both sets of volumes must come from this prism, with a volume for each band name and at least
// one band: the loop indexes the bands by the names' positions, and the closing rows take the
// first and the last band.
TextRows PayTableBeforeAfter(const PayVolumes& before, const PayVolumes& after, const PayPrism& prism,
                             const std::optional<UnitHeadings>& units, int decimals)
{
    const Text unit = units ? units->volumeUnit : Text();
    TextRows rows({u"Band", u"Before" + unit, u"After" + unit, u"Removed" + unit});
    const std::vector<Text> names = PayBandNames(prism);
    const std::vector<double> bandsBefore = RoundedSummingTo(before.bands, before.total, decimals);
    const std::vector<double> bandsAfter = RoundedSummingTo(after.bands, after.total, decimals);
    const auto text = [&](double volume) { return PayVolumeText(volume, decimals); };
    // What was removed is worked out before rounding; only its writing rounds.
    double paid = 0;
    for (std::size_t band = 0; band < names.size(); ++band) {
        // The written columns may therefore disagree in their last decimal: 10.04 before and 5.06
        // after, plainly rounded, are written 10.0 and 5.1, while the 4.98 removed is written 5.0.
        const double removed = before.bands[band] - after.bands[band];
        rows.AddRow({names[band], text(bandsBefore[band]), text(bandsAfter[band]), text(removed)});
        // The last band is the depth beyond what is paid for, so it stays out of the sum and
        // appears in the Overdredged row instead. Of three bands, the first two are paid.
        if (band + 1 < names.size())
            paid += removed;
    }
    rows.AddRow({u"Total cut", text(before.total), text(after.total), text(before.total - after.total)});
    rows.AddRow({u"Fill total", text(before.fill), text(after.fill), text(before.fill - after.fill)});
    rows.AddRow({u"Paid", Text(), Text(), text(paid)});
    rows.AddRow({u"Overdredged", Text(), Text(), text(before.bands.back() - after.bands.back())});
    // This takes the fitted value, so the row shows the same figure as the After cell of the first
    // band.
    rows.AddRow({u"Remaining above required depth", Text(), text(bandsAfter.front()), Text()});
    return rows;
}

// The volumes are first computed over each survey's whole span, which is how the spans become
// known, and computed again over the shared depths where the spans differ. The refusals stand
// between the two, so the second computation runs only on spans that exist and overlap.
std::variant<PayBeforeAfter, const char16_t*> PayVolumesBeforeAfter(const DepthRecords& before,
                                                                    const DepthRecords& after, const PayPrism& prism,
                                                                    NumberConvention convention,
                                                                    const SurveyConversion& conversion)
{
    PayBeforeAfter made{PayVolumesOf(before, prism, convention, conversion),
                        PayVolumesOf(after, prism, convention, conversion), {}};
    // The survey after dredging is tested first: without it there is no result, whatever the other
    // holds. A survey before dredging without an interval is accepted, and After then keeps its
    // whole span.
    if (!made.after.span)
        return kNoValidDataMessage;
    if (!made.before.span)
        return made;  // nothing before dredging to leave out
    const DepthSpan a = *made.before.span, b = *made.after.span;
    // Spans of 10 to 30 and 20 to 40 share 20 to 30. Spans of 10 to 20 and 30 to 40 give a low of
    // 30 above a high of 20, which the next test takes as no overlap. A single shared depth passes
    // only where both spans are that one depth.
    const DepthSpan shared{std::max(a.low, b.low), std::min(a.high, b.high)};
    // Surveys that only touch share no depth a volume lies in.
    if (shared.low > shared.high || (shared.low == shared.high && (a.low < a.high || b.low < b.high)))
        return kNoOverlapMessage;
    // The first computation already covers just the shared depths, so it stands, and leftOut stays
    // empty.
    if (a.low == b.low && a.high == b.high)
        return made;
    made.before = PayVolumesOf(before, prism, convention, conversion, shared);
    made.after = PayVolumesOf(after, prism, convention, conversion, shared);
    // The finer of the two surveys' decimals serves both, so the bounds in the message are all
    // written alike.
    const int decimals = std::max(made.before.depthDecimals, made.after.depthDecimals);
    const auto depths = [&](double low, double high) {
        return FormatFixed(low, decimals) + u" to " + FormatFixed(high, decimals);
    };
    Text leftOut;
    // With 0 to 50 before and 10 to 60 after, the shared depths are 10 to 50, and the text becomes
    // "0 to 10 of the survey before dredging; 50 to 60 of the survey after dredging". Equal spans
    // have returned above, so at least one part is found.
    for (const auto& [span, whose] : {std::pair(a, u"before dredging"), std::pair(b, u"after dredging")}) {
        Text parts;
        // A survey may reach past the shared depths at both ends: 0 to 60 against 10 to 50 gives
        // "0 to 10 and 50 to 60".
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

// Both decimals are settled over all the surveys before a row is written, so each column keeps one
// resolution from survey to survey. A level beyond one survey's table refuses the whole series
// rather than leaving that survey out.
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
    int volumeDecimals = 1;
    for (const auto& survey : surveys)
        volumeDecimals = std::max(volumeDecimals, survey.second->VolumeDecimals());
    // A copy of the first survey's zones, since the zones read in each turn of the loop end with
    // it. The losses match zones by position, which relies on ZonesOf giving the same zones in the
    // same order for the same levels and water level.
    std::vector<Zone> first;
    for (std::size_t s = 0; s < surveys.size(); ++s) {
        const auto zones = ZonesOf(surveys[s].second->Curve(), levels, waterLevel, surveys[s].second->Levels());
        if (const Text* beyond = std::get_if<Text>(&zones))
            return surveys[s].first + u": the level " + LevelBeyond(*beyond, levels, decimals, units)
                   + u" lies beyond its table";
        const auto& these = std::get<std::vector<Zone>>(zones);
        if (s == 0)
            first = these;
        const std::vector<double> capacities = WrittenCapacities(these, volumeDecimals);
        for (std::size_t z = 0; z < these.size(); ++z) {
            const Zone& zone = these[z];
            rows.AddCell(surveys[s].first);
            rows.AddCell(zone.name);
            rows.AddCell(FormatFixed(zone.bottom, decimals));
            rows.AddCell(FormatFixed(zone.top, decimals));
            rows.AddCell(FormatQuantity(capacities[z], volumeDecimals));
            // The loss is positive where capacity went down: 500 at first and 450 now is a loss of
            // 50, or 10.00 %. It is taken from the unrounded capacities, and a gain comes out
            // negative.
            const double lost = first[z].Capacity() - zone.Capacity();
            // The first survey has nothing to be compared with, but its two empty cells are still
            // added to keep the columns in place.
            rows.AddCell(s == 0 ? Text() : FormatQuantity(lost, volumeDecimals));
            rows.AddCell(s == 0 ? Text() : PercentOf(lost, first[z].Capacity(), volumeDecimals, 2));
            if (waterLevel)
                AddStorage(rows, zone, volumeDecimals);
        }
    }
    return rows;
}


Text PaySplitNote(const PayVolumes& pay, const PayVolumes* after)
{
    // One divided interval in either survey is enough for the note. A null `after` stands for a
    // table of a single survey.
    if (pay.intervalsDivided > 0 || (after && after->intervalsDivided > 0))
        return kPaySplitNote;
    return {};
}

}  // namespace korvane
