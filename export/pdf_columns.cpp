// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_columns.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace korvane {

namespace {

// Below this even a column no page holds in the smallest type is not made smaller.
constexpr double kLeastPoints = 1;

double Total(const std::vector<double>& room) { return std::accumulate(room.begin(), room.end(), 0.0); }

// The largest type from `largest` down to `smallest` in which `columns`
// fit the page, with their room in it; the smallest where none does.
std::pair<double, std::vector<double>> FittingType(const std::function<std::vector<double>(double)>& roomAt,
                                                   const std::vector<std::size_t>& columns, double pageWidth,
                                                   double largest, double smallest)
{
    double points = largest;
    for (;;) {
        const std::vector<double> all = roomAt(points);
        std::vector<double> room;
        for (const std::size_t c : columns)
            room.push_back(all[c]);
        const double total = Total(room);
        if (total <= pageWidth || points <= smallest)
            return {points, room};
        points = std::max(smallest, points * pageWidth / total * 0.98);
    }
}

// What is left of the page's width is shared out, so the band spans it.
PdfColumnBand Band(std::vector<std::size_t> columns, double points, std::vector<double> room, double pageWidth)
{
    const double spare = pageWidth - Total(room);
    if (spare > 0 && !room.empty())
        for (double& width : room)
            width += spare / static_cast<double>(room.size());
    PdfColumnBand band{std::move(columns), {}, std::move(room), points};
    double left = 0;
    for (const double width : band.widths) {
        band.lefts.push_back(left);
        left += width;
    }
    return band;
}

}  // namespace

PdfColumnPages SpreadPdfColumns(const std::function<std::vector<double>(double points)>& roomAt, double pageWidth,
                                std::size_t repeated)
{
    std::vector<std::size_t> all(roomAt(kPdfTablePoints).size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    const auto [points, room] = FittingType(roomAt, all, pageWidth, kPdfTablePoints, kPdfSmallestTablePoints);
    if (Total(room) <= pageWidth || all.empty())
        return {points, {Band(all, points, room, pageWidth)}};

    // Too wide in the smallest type: bands of columns, each after the repeated ones.
    // The widest other column the page holds in that type (one it never holds is set smaller anyway).
    repeated = std::min(repeated, all.size() - 1);
    double widestOther = 0;
    for (std::size_t c = repeated; c < room.size(); ++c)
        if (room[c] <= pageWidth)
            widestOther = std::max(widestOther, room[c]);
    while (repeated > 0 && Total({room.begin(), room.begin() + static_cast<std::ptrdiff_t>(repeated)}) + widestOther > pageWidth)
        --repeated;
    const double repeatedWidth = Total({room.begin(), room.begin() + static_cast<std::ptrdiff_t>(repeated)});
    PdfColumnPages pages{points, {}};
    for (std::size_t next = repeated; next < all.size();) {
        std::vector<std::size_t> columns(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(repeated));
        std::vector<double> widths(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(repeated));
        double width = repeatedWidth;
        while (next < all.size() && (columns.size() == repeated || width + room[next] <= pageWidth)) {
            columns.push_back(next);
            widths.push_back(room[next]);
            width += room[next++];
        }
        if (width <= pageWidth) {
            pages.bands.push_back(Band(std::move(columns), points, std::move(widths), pageWidth));
        } else {
            // A column wider than the page by itself is set smaller rather than cut.
            auto [smaller, fitted] = FittingType(roomAt, columns, pageWidth, points, kLeastPoints);
            pages.bands.push_back(Band(std::move(columns), smaller, std::move(fitted), pageWidth));
        }
    }
    return pages;
}

}  // namespace korvane
