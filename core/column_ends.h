// SPDX-License-Identifier: GPL-3.0-or-later
// The range a column end takes where the markers set it: 0 to 80, the
// ruler's 80 character positions.
#pragma once

namespace korvane {

inline constexpr int kLargestColumnEnd = 80;

// Why a stored column end is refused: it lies outside that range.
inline constexpr char kColumnEndOutsideReason[] = "a column end is outside 0 to 80";

}  // namespace korvane
