// SPDX-License-Identifier: GPL-3.0-or-later
#include "typed_units.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The decimals a number was typed with: those after its point.
int TypedDecimals(TextView typed)
{
    typed = TrimSpaces(typed);
    const std::size_t point = typed.find_first_of(u".,");
    // The point itself is not counted: "2.50" gives 4 - 1 - 1 = 2.
    return point == TextView::npos ? 0 : static_cast<int>(typed.size() - point - 1);
}

Text Shown(const Text& typed, double factor, int decimals)
{
    const std::optional<double> value = TypedNumber(typed);
    // Returning the text itself keeps zeros typed at its end, which the trimming below would drop.
    if (!value || factor == 1.0)
        return typed;
    // With 0.5 m shown in ft and two table decimals, max(1, 2) + 0 = 2 gives 1.64.
    Text text = FormatFixed(*value * factor, std::min(DecimalsConverted(std::max(TypedDecimals(typed), decimals), factor), 15));
    // Without a point the zeros belong to the whole number: 100 would shrink to 1.
    if (text.find(u'.') != Text::npos) {
        text.erase(text.find_last_not_of(u'0') + 1);
        if (text.back() == u'.')
            text.pop_back();
    }
    return text;
}

}  // namespace

int DecimalsConverted(int decimals, double factor)
{
    // A hair allowed, since factors such as 1e-6 are held only nearly.
    const double grown = -std::log10(std::abs(factor)) - 1e-9;
    // A factor of 0.3048 gives 0.516, so one decimal more; above 1 the logarithm turns negative
    // and adds none. `factor` must not be zero, whose infinite result fits no int.
    return decimals + std::max(0, static_cast<int>(std::ceil(grown)));
}

std::optional<double> LengthIn(const TypedLength& typed, std::optional<LengthUnit> to)
{
    const std::optional<double> value = TypedNumber(typed.text);
    if (!value || !typed.unit || !to)
        return value;
    return *value * LengthFactor(*typed.unit, *to);
}

std::optional<SeriesTarget> TargetIn(const TypedVolume& typed, std::optional<VolumeUnit> to)
{
    std::optional<SeriesTarget> target = ParseSeriesTarget(typed.text);
    // A percent is a ratio, the same in either unit, so scaling it would change the target.
    if (target && !target->percent && typed.unit && to)
        target->value *= VolumeFactor(*typed.unit, *to);
    return target;
}

Text ShownIn(const TypedLength& typed, std::optional<LengthUnit> to, int decimals)
{
    return typed.unit && to ? Shown(typed.text, LengthFactor(*typed.unit, *to), decimals) : typed.text;
}

// Unlike TargetIn, this has no percent test: a percent stays as typed only if TypedNumber finds no
// number in it.
Text ShownIn(const TypedVolume& typed, std::optional<VolumeUnit> to, int decimals)
{
    // A percent is of the first survey's capacity, in whatever unit.
    return typed.unit && to ? Shown(typed.text, VolumeFactor(*typed.unit, *to), decimals) : typed.text;
}

}  // namespace korvane
