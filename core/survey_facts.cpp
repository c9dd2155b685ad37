// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_facts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace korvane {

namespace {

// Finds a unit's row by its enumerator, not by its place in the list. Both lists have a row for
// each enumerator, so the throw is reached only when a unit is added to the enum without one. The
// reference points into the list itself, which must outlive it.
template <typename List, typename Unit>
const auto& FactsIn(const List& list, Unit unit)
{
    const auto* facts = std::find_if(std::begin(list), std::end(list), [&](const auto& f) { return f.unit == unit; });
    if (facts == std::end(list))
        throw std::logic_error("a unit missing from the list");
    return *facts;
}

// The name has to match letter for letter, upper and lower case included: "ML" is found, "ml" is
// not. The result type is taken from the list's own rows, so one template serves lengths and
// volumes.
template <typename List>
auto UnitNamed(const List& list, std::string_view name) -> std::optional<decltype(std::begin(list)->unit)>
{
    for (const auto& facts : list)
        if (name == facts.name)
            return facts.unit;
    return std::nullopt;
}

template <typename List>
std::string NamesIn(const List& list)
{
    std::string names;
    for (const auto& facts : list)
        names += (names.empty() ? "" : ", ") + std::string(facts.name);
    return names;
}

}  // namespace

const LengthUnitFacts& FactsOf(LengthUnit unit) { return FactsIn(kLengthUnits, unit); }
const VolumeUnitFacts& FactsOf(VolumeUnit unit) { return FactsIn(kVolumeUnits, unit); }
std::optional<LengthUnit> LengthUnitNamed(std::string_view name) { return UnitNamed(kLengthUnits, name); }
std::optional<VolumeUnit> VolumeUnitNamed(std::string_view name) { return UnitNamed(kVolumeUnits, name); }
std::string LengthUnitNames() { return NamesIn(kLengthUnits); }
std::string VolumeUnitNames() { return NamesIn(kVolumeUnits); }

const char* DirectionName(DepthDirection direction) { return direction == DepthDirection::Down ? "down" : "up"; }

std::optional<DepthDirection> DirectionNamed(std::string_view name)
{
    // Only these exact words are read, the same two that DirectionName writes; both functions have
    // to change together.
    if (name == "up")
        return DepthDirection::Up;
    if (name == "down")
        return DepthDirection::Down;
    return std::nullopt;
}

const char* ConventionName(NumberConvention convention)
{
    return convention == NumberConvention::Comma ? "comma" : "point";
}

std::optional<NumberConvention> ConventionNamed(std::string_view name)
{
    if (name == "point")
        return NumberConvention::Point;
    if (name == "comma")
        return NumberConvention::Comma;
    return std::nullopt;
}

double LengthFactor(LengthUnit from, LengthUnit to)
{
    // The factor goes through metres: feet to metres is 0.3048 / 1. A unit left as it is gives
    // exactly 1, which DecimalsFor and SurveyConversion::Changes take to mean that nothing is
    // converted.
    return from == to ? 1.0 : FactsOf(from).metres / FactsOf(to).metres;
}

double VolumeFactor(VolumeUnit from, VolumeUnit to)
{
    return from == to ? 1.0 : FactsOf(from).cubicMetres / FactsOf(to).cubicMetres;
}

Text AreaUnitShown(LengthUnit length, VolumeUnit volume)
{
    if (volume == VolumeUnit::CubicMetre && length == LengthUnit::Metre)
        return u"m²";
    if (volume == VolumeUnit::CubicFoot && length == LengthUnit::Foot)
        return u"ft²";
    // An acre-foot is 43560 cubic feet, so divided by a foot it is one acre. The US survey foot is
    // another length and gets the quotient, "acre-ft/ftUS".
    if (volume == VolumeUnit::AcreFoot && length == LengthUnit::Foot)
        return u"acre";
    return Text(FactsOf(volume).shown) + u"/" + FactsOf(length).shown;
}

int DecimalsFor(double factor, std::optional<int> most)
{
    constexpr int kMostDecimals = 15;
    // One unit of the report's last decimal, in the unit written; a hair
    // is allowed for factors like 1e-6 that a double holds only nearly.
    const double resolution = 0.1 * std::abs(factor);
    // Adds decimals until one unit of the last is no larger than the resolution. For m³ to acre-ft
    // the factor is about 0.00081 and the resolution 0.000081: 0.0001 is too coarse, 0.00001 will
    // do, so 5. The cap ends the loop for a factor of 0 or one too small to show.
    int decimals = 1;
    while (decimals < kMostDecimals && resolution < std::pow(10.0, -decimals) * (1 - 1e-9))
        ++decimals;
    // The user's number can only lower the count, though down to 0; a negative one is taken as 0.
    if (most && factor != 1)
        decimals = std::min(decimals, std::clamp(*most, 0, kMostDecimals));
    return decimals;
}

DepthDirection ShownDirection(const SurveyFacts& facts)
{
    // ConversionOf sets SurveyConversion::levels by the same rule, so a change here belongs there
    // too.
    return facts.datum ? DepthDirection::Up : facts.direction;
}

std::optional<SurveyConversion> ConversionOf(const SurveyFacts& facts, const OutputUnits& output)
{
    SurveyConversion conversion;
    // An unknown unit compares unequal to the chosen one, so this branch is also where a survey
    // without a unit is refused. Where both are the same the factor stays 1.
    if (output.length && output.length != facts.lengthUnit) {
        if (!facts.lengthUnit)
            return std::nullopt;
        conversion.lengthFactor = LengthFactor(*facts.lengthUnit, *output.length);
    }
    if (output.volume && output.volume != facts.volumeUnit) {
        if (!facts.volumeUnit)
            return std::nullopt;
        conversion.volumeFactor = VolumeFactor(*facts.volumeUnit, *output.volume);
    }
    conversion.volumeDecimals = DecimalsFor(conversion.volumeFactor, output.volumeDecimals);
    // A mean area is volume per length, so its factor is the quotient of the two. From m³ and m to
    // acre-ft and ft it is about 0.000247, which takes 5 decimals.
    conversion.areaDecimals = DecimalsFor(conversion.volumeFactor / conversion.lengthFactor, output.volumeDecimals);
    conversion.levels = facts.datum ? DepthDirection::Up : facts.direction;
    if (facts.datum) {
        conversion.elevations = true;
        conversion.datum = *facts.datum;
        // On a datum of 100, a depth of 5 growing downwards gives 100 - 5 = 95, as does a depth of
        // -5 growing upwards. The sign is turned only with a datum; the datum is in the survey's
        // own unit, so Level adds it before scaling.
        conversion.depthSign = facts.direction == DepthDirection::Down ? -1 : 1;
    }
    return conversion;
}

bool AnyFact(const SurveyFacts& facts)
{
    // Presence is tested, not value: a datum of 0 counts as given. Direction and convention hold a
    // default even when nobody gave them, so they cannot tell and are left out.
    return facts.datum || facts.lengthUnit || facts.volumeUnit || !facts.datumName.empty();
}

std::optional<UnitHeadings> HeadingsOf(const SurveyFacts& facts, const OutputUnits& output)
{
    if (!AnyFact(facts) && !output.length && !output.volume)
        return std::nullopt;
    // The unit chosen for the output goes before the survey's own, since the numbers are converted
    // to it.
    const std::optional<LengthUnit> length = output.length ? output.length : facts.lengthUnit;
    const std::optional<VolumeUnit> volume = output.volume ? output.volume : facts.volumeUnit;
    UnitHeadings headings;
    Text within;
    if (length) {
        within = FactsOf(*length).shown;
        headings.lengthUnit = u" " + within;
    }
    // The datum's name is shown only when its height is known too; otherwise the column still
    // holds depths and says "Depth".
    if (facts.datum && !facts.datumName.empty())
        within += (within.empty() ? u"" : u", ") + facts.datumName;
    headings.level = Text(facts.datum ? u"Elevation" : u"Depth") + (within.empty() ? Text() : u" (" + within + u")");
    if (volume)
        headings.volumeUnit = u" (" + Text(FactsOf(*volume).shown) + u")";
    if (length && volume)
        headings.areaUnit = u" (" + AreaUnitShown(*length, *volume) + u")";
    return headings;
}

Text LevelNamed(double level, int decimals, const std::optional<UnitHeadings>& units)
{
    return FormatFixed(level, decimals) + (units ? units->lengthUnit : Text());
}

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void CommaToPoint(TextView field, Text& out)
{
    // The result is cleared before the field is read, so the field must not be a view into `out`.
    out.clear();
    std::size_t i = 0;
    while (i < field.size() && field[i] == u' ')
        out.push_back(field[i++]);
    if (i < field.size() && (field[i] == u'-' || field[i] == u'+'))
        out.push_back(field[i++]);
    // The whole part, its full stops grouping marks where digits follow.
    bool digits = false;
    // A full stop is dropped only between digits, and the length of a group is not checked:
    // "1.234" gives "1234", and "16.0" gives "160". At any other character the whole part ends.
    while (i < field.size()) {
        if (IsDigit(field[i])) {
            out.push_back(field[i++]);
            digits = true;
        } else if (field[i] == u'.' && digits && i + 1 < field.size() && IsDigit(field[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    // A comma counts as the decimal sign only with a digit after it; "16," is passed on unchanged.
    if (i < field.size() && field[i] == u',' && i + 1 < field.size() && IsDigit(field[i + 1])) {
        out.push_back(u'.');
        ++i;
        while (i < field.size() && IsDigit(field[i]))
            out.push_back(field[i++]);
        // What follows the decimals is no part of the number: a full stop
        // there would read as a second decimal point.
        if (i < field.size() && field[i] == u'.')
            return;
    }
    out.append(field.substr(i));
}

Text CommaToPoint(TextView field)
{
    Text out;
    CommaToPoint(field, out);
    return out;
}

bool LooksLikeDecimalCommas(const std::vector<std::array<TextView, 4>>& records)
{
    DecimalCommaTally tally;
    for (const auto& record : records)
        tally.Add(record[0], record[1], record[2], record[3]);
    // No records, or only empty ones, give false.
    return tally.Looks();
}

}  // namespace korvane
