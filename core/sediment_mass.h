// SPDX-License-Identifier: GPL-3.0-or-later
// The mass of the sediment a lost volume holds, from its dry density:
// tonnes for a density in kg/m3, short tons (2,000 lb) for one in lb/ft3.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "survey_facts.h"

namespace korvane {

enum class DensityUnit { KilogramsPerCubicMetre, PoundsPerCubicFoot };
struct DryDensity {
    double value = 0;
    DensityUnit unit = DensityUnit::KilogramsPerCubicMetre;
    bool operator==(const DryDensity&) const = default;
};
// "1200kg/m3", "75.7lb/ft3"; nothing for another text or a density that
// is not positive.
std::optional<DryDensity> ParseDryDensity(std::string_view text);
// The density as ParseDryDensity reads it back: "1200kg/m3".
std::string DryDensityText(DryDensity density);
// Why ParseDryDensity takes no density from the text, as told after the
// text quoted: a number not more than 0 ("-1200kg/m3") is told so, rather
// than as a text of another form.
std::string DensityMistake(std::string_view text);
// The mass of `volume` in `unit`, in tonnes or short tons by the density's
// unit; not finite only where the mass is too large for a number.
double SedimentMass(double volume, VolumeUnit unit, DryDensity density);
// "t" or "short tons", for headings.
const char16_t* MassUnitShown(DensityUnit unit);

}  // namespace korvane
