// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>

#include "field_table.h"

using namespace korvane;

// Rows in small pieces and runs, so a few thousand rows cross many of
// both: texts of changing widths, empty ones, a row longer than the
// largest piece, and a later row beyond one byte a
// character that widens every piece; each read back whole and field by
// field as it was added, and each field's longest text known.
TEST(FieldTable, RowsReadBackAcrossPiecesAndRuns)
{
    const struct {
        const char* fault;
        int wideFrom;  // the first row with a character beyond one byte; -1 for none
    } cases[] = {{"one byte a character", -1}, {"widened at row 2,500", 2500}, {"wide from the first row", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        FieldTable table(2, FieldRoom{8, 64, 4, 32});
        std::vector<std::pair<Text, Text>> added;
        const auto add = [&](const Text& depth, const Text& volume) {
            const TextView texts[] = {depth, volume};
            table.Add(texts);
            added.emplace_back(depth, volume);
        };
        for (int i = 0; i < 4000; ++i) {
            const Text digits(static_cast<std::size_t>(i % 11), static_cast<char16_t>(u'0' + i % 10));
            add(i % 5 == 0 ? u"\u00b5" + digits : digits, digits + u".5");
            if (i == 1000)
                add(Text(200, u'7'), u"");  // longer than a piece
            if (i == c.wideFrom)
                add(u"\u2032", u"\U0001F600");
        }
        ASSERT_EQ(table.Rows(), added.size());
        for (std::size_t r = 0; r < added.size(); ++r) {
            FieldText row[2];
            table.Row(r, row);
            ASSERT_EQ(row[0].ToText(), added[r].first) << "row " << r;
            ASSERT_EQ(row[1].ToText(), added[r].second) << "row " << r;
            ASSERT_TRUE(table.Field(r, 0) == row[0] && table.Field(r, 1) == row[1]) << "row " << r;
        }
        // The first of the longest texts of each field, kept as the rows came.
        const auto firstLongest = [&](auto text) {
            std::size_t row = 0;
            for (std::size_t r = 1; r < added.size(); ++r)
                if (text(added[r]).size() > text(added[row]).size())
                    row = r;
            return row;
        };
        EXPECT_EQ(table.LongestRow(0), firstLongest([](const auto& row) { return row.first; }));
        EXPECT_EQ(table.LongestRow(1), firstLongest([](const auto& row) { return row.second; }));
        EXPECT_EQ(table.Field(0, 1).Narrow(), c.wideFrom < 0);
        EXPECT_THROW(table.Field(added.size(), 0), std::out_of_range);
        EXPECT_THROW(table.Field(0, 2), std::out_of_range);
    }
}
