// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_units.h"

#include <cstdio>

namespace korvane {

namespace {

Text Scaled(TextView typed, double factor)
{
    const std::optional<double> value = TypedNumber(typed);
    if (!value || factor == 1.0)
        return Text(typed);
    char written[32];
    std::snprintf(written, sizeof written, "%.10g", *value * factor);
    Text text;
    for (const char* c = written; *c; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

}  // namespace

Text TypedLengthIn(TextView typed, std::optional<LengthUnit> from, std::optional<LengthUnit> to)
{
    return from && to ? Scaled(typed, LengthFactor(*from, *to)) : Text(typed);
}

Text TypedVolumeIn(TextView typed, std::optional<VolumeUnit> from, std::optional<VolumeUnit> to)
{
    return from && to ? Scaled(typed, VolumeFactor(*from, *to)) : Text(typed);
}

}  // namespace korvane
