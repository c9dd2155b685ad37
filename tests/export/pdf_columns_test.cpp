// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "pdf_columns.h"

using namespace korvane;

using Columns = std::vector<std::size_t>;

TEST(PdfColumns, WideTablesGoOnOverPagesNeverCut)
{
    const struct {
        const char* what;
        std::vector<double> roomAtNine;  // each column's room in 9 pt; it grows with the type
        double pageWidth;
        std::size_t repeated;
        double points;
        std::vector<Columns> bands;
    } cases[] = {
        {"a narrow table in the text's size, over the page's width", {50, 60}, 200, 1, 9, {{0, 1}}},
        {"a little too wide: a smaller type, one page across", {100, 100, 100}, 250, 1, 7.35, {{0, 1, 2}}},
        // A loss table with its masses: the survey and the date start every page.
        {"too wide in 6 pt: further pages, the naming columns repeated",
         std::vector<double>(14, 100), 500, 2, 6, {{0, 1, 2, 3, 4, 5, 6}, {0, 1, 7, 8, 9, 10, 11}, {0, 1, 12, 13}}},
        {"a band takes columns only as long as they fit", {90, 90, 300, 150, 150, 600}, 500, 1, 6,
         {{0, 1, 2, 3}, {0, 4}, {0, 5}}},
        {"naming columns that leave no room for the widest other are not repeated", {300, 300, 600, 90}, 500, 2, 6,
         {{0, 1}, {2, 3}}},
        {"more naming columns than the table has others", {300, 300, 300}, 500, 5, 6, {{0, 1}, {0, 2}}},
        {"nothing repeated", {400, 400, 400}, 500, 0, 6, {{0}, {1}, {2}}},
    };
    for (const auto& c : cases) {
        const auto roomAt = [&](double points) {
            std::vector<double> room;
            for (const double nine : c.roomAtNine)
                room.push_back(nine * points / 9);
            return room;
        };
        const PdfColumnPages pages = SpreadPdfColumns(roomAt, c.pageWidth, c.repeated);
        EXPECT_NEAR(pages.points, c.points, 1e-9) << c.what;
        ASSERT_EQ(pages.bands.size(), c.bands.size()) << c.what;
        for (std::size_t b = 0; b < c.bands.size(); ++b) {
            const PdfColumnBand& band = pages.bands[b];
            EXPECT_EQ(band.columns, c.bands[b]) << c.what << ", band " << b;
            EXPECT_EQ(band.points, pages.points) << c.what;
            ASSERT_EQ(band.widths.size(), band.columns.size()) << c.what;
            const std::vector<double> room = roomAt(band.points);
            for (std::size_t i = 0; i < band.columns.size(); ++i) {
                EXPECT_GE(band.widths[i], room[band.columns[i]]) << c.what << ", column " << band.columns[i];
                EXPECT_EQ(band.lefts[i], std::accumulate(band.widths.begin(), band.widths.begin() + i, 0.0)) << c.what;
            }
            // Within the page, and spanning it.
            EXPECT_NEAR(band.lefts.back() + band.widths.back(), c.pageWidth, 1e-6) << c.what << ", band " << b;
        }
    }
}

// A column wider than the page even in 6 pt is set in the type it fits,
// with the columns repeated before it; the others keep 6 pt.
TEST(PdfColumns, AColumnNoPageHoldsIsSetSmallerNotCut)
{
    const auto roomAt = [](double points) { return std::vector<double>{60 * points / 9, 1200 * points / 9, 60 * points / 9}; };
    const PdfColumnPages pages = SpreadPdfColumns(roomAt, 500, 1);
    EXPECT_EQ(pages.points, kPdfSmallestTablePoints);
    ASSERT_EQ(pages.bands.size(), 2u);
    EXPECT_EQ(pages.bands[0].columns, (Columns{0, 1}));
    EXPECT_LT(pages.bands[0].points, kPdfSmallestTablePoints);
    const std::vector<double> smaller = roomAt(pages.bands[0].points);
    EXPECT_LE(smaller[0] + smaller[1], 500);
    EXPECT_EQ(pages.bands[1].columns, (Columns{0, 2}));
    EXPECT_EQ(pages.bands[1].points, kPdfSmallestTablePoints);
}
