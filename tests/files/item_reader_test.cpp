// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "item_reader.h"

using namespace korvane;

namespace {

// Checks how ItemReader cuts a text into items at commas and line ends, with quoted items taken
// whole. ReadAll turns a text into the list of its items for the table of cases; it asks AtEnd
// before each ReadItem, because reading past the last item throws ConversionError.
std::vector<Text> ReadAll(TextView contents)
{
    ItemReader reader(contents);
    std::vector<Text> items;
    while (!reader.AtEnd())
        items.push_back(reader.ReadItem());
    return items;
}

}  // namespace

TEST(ItemReading, ItemsOfAFile)
{
    // An unquoted comma separates even inside a number: 1,000 > 2,000 gives 1, then 000 > 2 with
    // its inner blanks, then 000.
    const struct {
        const char* fault;
        Text contents;
        std::vector<Text> items;
    } cases[] = {
        {"quotes are removed", u"\"[ TextCol_1 ]\"\r\n40\r\n", {u"[ TextCol_1 ]", u"40"}},
        {"a comma ends an item", u"1,000 > 2,000\r\n", {u"1", u"000 > 2", u"000"}},
        {"leading blanks and tabs are skipped", u"   \t-1.000 > 0.000\r\n", {u"-1.000 > 0.000"}},
        {"trailing blanks are not part of an item", u"abc   \r\n", {u"abc"}},
        {"the rest after a closing quote is skipped", u"\"a,b\" junk,c\r\n", {u"a,b", u"c"}},
        {"an empty line is an empty item", u"a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
        {"lone CR and lone LF end lines", u"a\rb\nc", {u"a", u"b", u"c"}},
        {"a missing closing quote ends at the line end", u"\"abc\r\nd\r\n", {u"abc", u"d"}},
        {"blanks at the very end leave the file at its end", u"a\r\n   ", {u"a"}},
        {"a last item without line end", u"a", {u"a"}},
        {"an empty file has no item", u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAll(c.contents), c.items) << c.fault;
}

TEST(ItemReading, ReadingAtTheEndIsAnError)
{
    ItemReader reader(u"a\r\n");
    // The CR LF belongs to the item before it; otherwise an empty second item would follow.
    EXPECT_EQ(reader.ReadItem(), u"a");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_THROW(reader.ReadItem(), ConversionError);
}
