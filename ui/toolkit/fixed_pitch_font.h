// SPDX-License-Identifier: GPL-3.0-or-later
// A font in which every character has the same advance, for text whose
// columns must line up. A system's "fixed" font is not always fixed (on
// some Windows systems it comes back proportional), so each candidate is
// measured; when none passes, the DejaVu Sans Mono built into the program
// is used.
#pragma once

#include <QFont>

namespace korvane {

QFont FixedPitchFont(int points);

// The font built into the program.
QFont ShippedFixedPitchFont(int points);

// True when digits, letters, blanks and punctuation all advance alike.
bool HasEqualAdvances(const QFont& font);

}  // namespace korvane
