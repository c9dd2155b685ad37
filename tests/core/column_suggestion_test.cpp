// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "column_suggestion.h"

using namespace korvane;

namespace {

// A report line with right-aligned columns ending at 22, 36 and 50.
Text Line(const char* from, const char* to, const char* cut, const char* fill)
{
    char line[128];
    std::snprintf(line, sizeof line, "%10s >%10s%14s%14s", from, to, cut, fill);
    return Text(line, line + std::char_traits<char>::length(line));
}

std::vector<Text> Report(int lines)
{
    std::vector<Text> report;
    for (int i = 0; i < lines; ++i)
        report.push_back(Line("-5.000", "-4.750", i % 3 ? "16.0" : "1234.5", i % 2 ? "0.0" : "27.3"));
    return report;
}

std::optional<std::pair<int, int>> Suggest(const std::vector<Text>& lines)
{
    const std::vector<TextView> views(lines.begin(), lines.end());
    const auto suggestion = SuggestColumnEnds(views);
    if (!suggestion)
        return std::nullopt;
    return std::pair<int, int>(suggestion->end1, suggestion->end2);
}

}  // namespace

TEST(ColumnSuggestion, EndsWhereTheDigitsEnd)
{
    using Ends = std::optional<std::pair<int, int>>;
    struct Case {
        const char* fault;
        std::vector<Text> lines;
        Ends ends;
    };
    std::vector<Case> cases;
    cases.push_back({"right-aligned columns", Report(30), Ends({22, 36})});

    // Left-aligned: the column ends where its longest value ends.
    cases.push_back({"left-aligned columns",
                     {u"-5.0  > -4.75       16.0   0.0", u"-4.75 > -4.5        7.25   1.5",
                      u"-4.5  > -4.25000    0.0    12.125"},
                     Ends({16, 24})});

    // A position counts as a gap even when one line has a stray character
    // in it; that line alone does not cut cleanly.
    auto stray = Report(30);
    stray[7][27] = u'x';
    cases.push_back({"a stray character in a gap", stray, Ends({22, 36})});

    // Values far down the report still count: a long end depth on line 150
    // of left-aligned columns moves the first end right.
    std::vector<Text> late;
    for (int i = 0; i < 200; ++i)
        late.push_back(i == 150 ? Text(u"-5.0 > -4.75012  16.0  0.0") : Text(u"-5.0 > -4.75     16.0  0.0"));
    cases.push_back({"a long value after line 100", late, Ends({15, 21})});

    auto headed = Report(20);
    headed.insert(headed.begin(), {u"VOLUME REPORT      SITE 12", u"From     To        Cut      Fill",
                                   u"Depth > Depth   Cut   Fill   (m3)"});
    headed.push_back(u"TOTAL                      1234.5        27.3");
    cases.push_back({"headers and totals, one of them with a '>'", headed, Ends({22, 36})});

    // An end depth so long it touches the cut volume: that line has four
    // tokens, the others still decide, and the cut at 22 splits it right.
    auto touching = Report(30);
    touching[4] = Line("-5.000", "-123456789.750", "16.0", "0.0");
    cases.push_back({"touching columns", touching, Ends({22, 36})});

    cases.push_back({"negative volumes", {Line("-1.000", "0.000", "-16.0", "-0.5"), Line("0.000", "1.000", "-3.5", "2.0")},
                     Ends({22, 36})});
    cases.push_back({"no interval lines", {u"VOLUME REPORT", u"TOTAL 450.0"}, std::nullopt});
    cases.push_back({"no lines at all", {}, std::nullopt});
    cases.push_back({"interval lines that are not numbers", {u"a > b c d", u"from > to cut fill"}, std::nullopt});
    cases.push_back({"columns beyond position 80", {Text(60, u' ') + Line("-5.000", "-4.750", "16.0", "0.0")},
                     std::nullopt});
    for (const Case& c : cases)
        EXPECT_EQ(Suggest(c.lines), c.ends) << c.fault;
}

TEST(ColumnSuggestion, ConfidenceIsTheShareOfCleanLines)
{
    auto lines = Report(8);
    lines.push_back(u"1 > 2 3");  // an interval line of another shape
    lines.push_back(u"1 > 2 3 4 5");
    const std::vector<TextView> views(lines.begin(), lines.end());
    const auto suggestion = SuggestColumnEnds(views);
    ASSERT_TRUE(suggestion);
    EXPECT_DOUBLE_EQ(suggestion->confidence, 0.8);

    // Fewer than half of the interval lines clean: no sound suggestion.
    for (int i = 0; i < 10; ++i)
        lines.push_back(u"1 > 2 x y");
    EXPECT_FALSE(SuggestColumnEnds(std::vector<TextView>(lines.begin(), lines.end())));
}

TEST(ReadsAsNumber, WholeTextIsOneNumber)
{
    const struct {
        const char* text;
        bool number;
    } cases[] = {{"16.0", true}, {"-5.000", true}, {"+2", true}, {".5", true}, {"5.", true}, {"1e3", true},
                 {"-1.5E-2", true}, {"", false}, {"-", false}, {".", false}, {"1e", false}, {"1 5", false},
                 {"1,000", false}, {"12abc", false}, {" 1", false}, {"0x10", false}, {"--1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadsAsNumber(Text(c.text, c.text + std::char_traits<char>::length(c.text))), c.number) << c.text;
}
