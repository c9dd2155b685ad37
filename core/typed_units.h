// SPDX-License-Identifier: GPL-3.0-or-later
// A length or a volume typed in a box, kept as it was typed (its text and
// the unit the tables showed then), so that it stays the same quantity
// however often the units change: 0.5 typed in m is 1.6404199475… ft for
// the tables, shown as 1.64, and 0.5 again once the tables show m.
#pragma once

#include <optional>

#include "survey_facts.h"
#include "survey_series.h"
#include "text.h"

namespace korvane {

template <typename Unit>
struct Typed {
    Text text;
    std::optional<Unit> unit;  // none where the tables' unit was not known
    bool operator==(const Typed&) const = default;
};
using TypedLength = Typed<LengthUnit>;
using TypedVolume = Typed<VolumeUnit>;

// The number typed, in `to`, converted without rounding; as typed where
// either unit is not known; nothing where it is no number.
std::optional<double> LengthIn(const TypedLength& typed, std::optional<LengthUnit> to);
// A target typed: a capacity converted as LengthIn converts a length, a
// percent of the first survey's capacity as it stands.
std::optional<SeriesTarget> TargetIn(const TypedVolume& typed, std::optional<VolumeUnit> to);

// How the value is shown in a box once the tables show `to`: as typed in
// its own unit, where either unit is not known, or where it is no number;
// else converted, with the decimals typed or the table's `decimals`
// (whichever are more) and what the conversion needs, without trailing zeros.
Text ShownIn(const TypedLength& typed, std::optional<LengthUnit> to, int decimals);
Text ShownIn(const TypedVolume& typed, std::optional<VolumeUnit> to, int decimals);

// The decimals a value written with `decimals` needs once multiplied by
// `factor`, so that none of its digits is lost: one more for each tenfold
// the unit grows (m³ to acre-ft: four more), none where it shrinks.
int DecimalsConverted(int decimals, double factor);

}  // namespace korvane
