// SPDX-License-Identifier: GPL-3.0-or-later
#include "sediment_mass.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace korvane {

// Reads a density such as 75.7lb/ft3 into a value and unit, writes it back, words the refusal of a
// bad text, and turns a volume into a mass. The density's unit alone picks tonnes or short tons,
// so SedimentMass and MassUnitShown must branch on it alike.
std::optional<DryDensity> ParseDryDensity(std::string_view text)
{
    DryDensity density;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, density.value);
    // from_chars also accepts "inf" and "nan", and a NaN would pass the <= 0 test.
    if (error != std::errc() || !std::isfinite(density.value) || density.value <= 0)
        return std::nullopt;
    // The unit must follow the digits directly and end the text: "1200 kg/m3" is refused for its
    // blank.
    const std::string_view unit(rest, static_cast<std::size_t>(end - rest));
    if (unit == "kg/m3")
        density.unit = DensityUnit::KilogramsPerCubicMetre;
    else if (unit == "lb/ft3")
        density.unit = DensityUnit::PoundsPerCubicFoot;
    else
        return std::nullopt;
    return density;
}

std::string DryDensityText(DryDensity density)
{
    char text[32];
    // Shortest digits that read back to the same double; 32 characters always hold them.
    char* end = std::to_chars(text, text + sizeof text, density.value).ptr;
    return std::string(text, end) + (density.unit == DensityUnit::KilogramsPerCubicMetre ? "kg/m3" : "lb/ft3");
}

std::string DensityMistake(std::string_view text)
{
    double value = 0;
    const auto error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    // Whatever follows the number is ignored here, so "-5abc" gets this answer too.
    if (error == std::errc() && value <= 0)
        return ": a dry density must be more than 0";
    return " is not a positive number followed by kg/m3 or lb/ft3";
}

double SedimentMass(double volume, VolumeUnit unit, DryDensity density)
{
    // The density is scaled first: a large density times a large volume
    // would pass the largest number before the division brought it back.
    if (density.unit == DensityUnit::KilogramsPerCubicMetre)
        return density.value / 1000 * VolumeFactor(unit, VolumeUnit::CubicMetre) * volume;
    // At 100 lb/ft3, 40 cubic feet give 100 / 2000 * 1 * 40 = 2 short tons.
    return density.value / 2000 * VolumeFactor(unit, VolumeUnit::CubicFoot) * volume;
}

const char16_t* MassUnitShown(DensityUnit unit)
{
    return unit == DensityUnit::KilogramsPerCubicMetre ? u"t" : u"short tons";
}

}  // namespace korvane
