// SPDX-License-Identifier: GPL-3.0-or-later
// The capacity tables as written texts: the step table (Depth, Volume,
// Mean Area) and the comparison of two surveys (Depth, Volume A, Volume B,
// Difference, Change %), with their headings and decimals, and what the
// user is told when one cannot be made.
#pragma once

#include <optional>
#include <vector>

#include "capacity.h"
#include "messages.h"
#include "text.h"
#include "text_rows.h"
#include "volume_table.h"

namespace korvane {

inline constexpr const char16_t* kStepHeadings[] = {KORVANE_TEXT("Depth"), KORVANE_TEXT("Volume"),
                                                    KORVANE_TEXT("Mean Area")};
inline constexpr const char16_t* kComparisonHeadings[] = {KORVANE_TEXT("Depth"), KORVANE_TEXT("Volume A"),
                                                          KORVANE_TEXT("Volume B"), KORVANE_TEXT("Difference"),
                                                          KORVANE_TEXT("Change %")};

// The tables as both the window and korvane-extract write them: depths
// with `depthDecimals`, volumes and differences with `volumeDecimals` and
// mean areas with `areaDecimals` (one, with a leading zero: 0.4, unless
// converted), the change in percent with one and empty where volume A is
// written as zero.
TextRows StepTable(const std::vector<StepRow>& rows, int depthDecimals, int volumeDecimals = 1, int areaDecimals = 1);
TextRows ComparisonTable(const std::vector<ComparisonRow>& rows, int depthDecimals, int volumeDecimals = 1);

// The written tables of volume tables, as the window shows them and
// korvane-extract writes them: depths with as many decimals as any depth
// of the tables or the step shows; the comparison at the step depths when
// a step is given.
struct CapacityTable {
    enum class Outcome { Made, NoOverlap, TooManyDepths, StepTooFine };
    Outcome outcome = Outcome::Made;
    TextRows rows;
};
// Why a step table has no row, as the user is told ("No multiple of 1000
// lies between 100.000 and 109.500"); empty when it has rows or the curve
// none. `typed` is the step as typed.
Text EmptyStepTableNote(const VolumeRows& volumes, const CapacityTable& table, TextView typed);
// Why a capacity table was not made, as the user is told; empty for one made.
const char16_t* CapacityRefusal(CapacityTable::Outcome outcome);
CapacityTable StepTableOf(const VolumeRows& volumes, DepthStep step, const CapacityProgress& progress = {});
CapacityTable ComparisonTableOf(const VolumeRows& a, const VolumeRows& b, std::optional<DepthStep> step,
                                const CapacityProgress& progress = {});

}  // namespace korvane
