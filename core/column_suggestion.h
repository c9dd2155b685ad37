// SPDX-License-Identifier: GPL-3.0-or-later
// Suggested column ends for a set of report lines: the pair at which the
// most interval lines cut, as Fill Grid cuts them, into an initial depth,
// an end depth, a cut volume and a fill volume that each read as a number.
// The depth column then ends where the end depths' digits end, the cut
// column where the cut volumes' digits end.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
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

// Why no ends are suggested: the lines hold no interval line at all, or
// fewer than half of the interval lines fall into four numbers at any pair.
enum class NoSuggestion { NoIntervalLines, TooFewCleanLines };

// The markers' ends as they stand, kept when they cut as many lines
// cleanly as the best pair does.
struct CurrentEnds {
    int end1 = 0, end2 = 0;
};

// Every line is weighed, not a sample, in one pass; lines without '>' are
// left out. Ends lie in 0 to maxEnd.
std::variant<ColumnSuggestion, NoSuggestion> SuggestColumnEnds(const std::vector<TextView>& lines,
                                                               int maxEnd = kLargestColumnEnd,
                                                               std::optional<CurrentEnds> current = std::nullopt);

}  // namespace korvane
