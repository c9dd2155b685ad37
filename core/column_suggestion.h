// SPDX-License-Identifier: GPL-3.0-or-later
// Suggested column ends for a set of report lines: the pair at which the
// most interval lines cut into four fields that each read as a number.
// The depth column then ends where the end depths' digits end, the cut
// column where the cut volumes' digits end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "column_ends.h"
#include "text.h"

namespace korvane {

struct ColumnSuggestion {
    std::int16_t end1 = 0;
    std::int16_t end2 = 0;
    // Share of the interval lines (those with a '>') that cut cleanly at
    // end1 and end2, 0 to 1.
    double confidence = 0;
};

// Every line is weighed, not a sample; lines without '>' are left out.
// Ends lie in 0 to maxEnd. Nothing when fewer than half of the interval
// lines would cut cleanly at any pair.
std::optional<ColumnSuggestion> SuggestColumnEnds(const std::vector<TextView>& lines, int maxEnd = kLargestColumnEnd);

}  // namespace korvane
