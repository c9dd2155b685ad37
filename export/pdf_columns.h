// SPDX-License-Identifier: GPL-3.0-or-later
// How a table's columns are set across a report's pages: in the text's
// size where they fit the page's width, in a smaller type down to the
// smallest that still reads where they do not, and wider still over
// further pages, the columns that name a row repeated on each, so no
// column is ever cut at the page's edge.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace korvane {

// The text's own size and the smallest a table is set in.
inline constexpr double kPdfTablePoints = 9;
inline constexpr double kPdfSmallestTablePoints = 6;

// The columns one page across shows, left to right, with each one's left
// edge and width; together they span the page's width.
struct PdfColumnBand {
    std::vector<std::size_t> columns;
    std::vector<double> lefts, widths;
    // The table's type, smaller only where one column alone is wider than
    // the page in the smallest type.
    double points = 0;
};

struct PdfColumnPages {
    double points = 0;
    // One band a page across; a table that fits the page has one.
    std::vector<PdfColumnBand> bands;
};

// `roomAt(points)` gives each column's room in that type: its widest
// text and a gap. The first `repeated` columns start every band, as long
// as they leave room for the widest of the others; the others follow in
// their order, as many as the page holds.
PdfColumnPages SpreadPdfColumns(const std::function<std::vector<double>(double points)>& roomAt, double pageWidth,
                                std::size_t repeated);

}  // namespace korvane
