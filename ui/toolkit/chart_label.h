// SPDX-License-Identifier: GPL-3.0-or-later
// An axis label's size as a chart lays it out, for the rules that decide
// how many ticks an axis holds and how high a plot is kept.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace korvane {

// The box a chart draws `text` in with `font`: a line of a text item, its
// font's leading included, which is taller than the font's height where
// the font has a large leading (under Windows without its own fonts a
// label of 18 px lines took 24 and each number was cut to "…").
QSizeF ChartLabelSize(const QFont& font, const QString& text);

// The least height of a plot to read in `font`: ten lines of its labels,
// or twelve of its ems where its lines are short, about 200 px at 144 dpi
// whatever the font.
double LeastPlotHeight(const QFont& font);

}  // namespace korvane
