// SPDX-License-Identifier: GPL-3.0-or-later
#include "axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvane {

// Computes an axis's ticks from plain numbers, with no state kept between calls. RoundTickRange
// gets its spacing from RoundTickInterval and widens it until the rounded-out ends fit;
// TicksThatFit limits the count by pixels, and TickDecimals finds the decimals the values need.
// Input that is not finite gets a fallback result.
int TickDecimals(double low, double high, int ticks)
{
    constexpr int kMostDecimals = 15;
    if (ticks < 2 || !std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return 0;
    const double spacing = (high - low) / (ticks - 1);
    for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
        const double unit = std::pow(10.0, decimals);
        bool written = true;
        for (int t = 0; t < ticks && written; ++t) {
            const double value = low + spacing * t;
            // From 0 to 1 with 5 ticks the spacing is 0.25: one decimal writes 0.3, too far off,
            // so 2 is returned.
            written = std::abs(std::round(value * unit) / unit - value) <= spacing / 1000;
        }
        if (written)
            return decimals;
    }
    return kMostDecimals;
}

double RoundTickInterval(double span, int intervals, double least)
{
    if (!std::isfinite(span) || !(span > 0) || intervals < 1)
        return least;
    const double wanted = span / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    // Ten times the power is never short of what is wanted; a hair over a round spacing is that spacing.
    const auto holds = [&](double round) { return round * power >= wanted * (1 - 1e-12); };
    const double round = holds(1) ? 1 : holds(2) ? 2 : holds(5) ? 5 : 10;
    return std::max(least, round * power);
}

int TicksThatFit(double room, double label, int most)
{
    if (most < 2 || !std::isfinite(room) || !(room > 0))
        return 2;
    if (!std::isfinite(label) || !(label > 0))
        return most;
    const double intervals = std::floor(room / (1.5 * label));
    // Clamped while still a double, so a huge quotient cannot overflow the int. Room 100 and label
    // 20 give 3 intervals, hence 4 ticks.
    return static_cast<int>(std::clamp(intervals + 1, 2.0, static_cast<double>(most)));
}

TickRange RoundTickRange(double low, double high, int intervals)
{
    if (!std::isfinite(low) || !std::isfinite(high))
        return {};
    if (high < low)
        std::swap(low, high);
    if (high == low) {
        low -= 1;
        high += 1;
    }
    intervals = std::max(intervals, 1);
    double spacing = RoundTickInterval(high - low, intervals, 0);
    for (;;) {
        const double first = std::floor(low / spacing) * spacing, last = std::ceil(high / spacing) * spacing;
        // Also ends the loop when the span overflows: the spacing is then 0 and the ends are NaN.
        if (!std::isfinite(last - first))
            return {low, high, 2};  // rounded out beyond the largest number
        const int count = static_cast<int>(std::lround((last - first) / spacing));
        // Rounded out at both ends, the span may take one interval more: the next round spacing then.
        if (count <= intervals)
            return {first, last, count + 1};
        // The nudge of 1e-9 exceeds RoundTickInterval's tolerance of 1e-12, so the spacing must
        // grow. For 0.5 to 10.2 in 5 intervals, spacing 2 takes 6, so 5 follows, giving 0 to 15.
        spacing = RoundTickInterval(spacing * intervals * (1 + 1e-9), intervals, 0);
    }
}

}  // namespace korvane
