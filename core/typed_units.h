// SPDX-License-Identifier: GPL-3.0-or-later
// A length or a volume typed in a box, written anew when the units the
// tables show change, so that it stays the same quantity: 96.5 typed in m
// is 316.6010499 in ft, not 96.5 ft.
#pragma once

#include <optional>

#include "survey_facts.h"
#include "text.h"

namespace korvane {

// `typed` in `to` where it is a number and both units are known; as it
// stands otherwise (empty, "50%", a unit not given). At most ten
// significant digits, without trailing zeros.
Text TypedLengthIn(TextView typed, std::optional<LengthUnit> from, std::optional<LengthUnit> to);
Text TypedVolumeIn(TextView typed, std::optional<VolumeUnit> from, std::optional<VolumeUnit> to);

}  // namespace korvane
