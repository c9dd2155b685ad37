// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "column_suggestion.h"
#include "line_cut.h"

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
    const auto outcome = SuggestColumnEnds(views);
    const auto* suggestion = std::get_if<ColumnSuggestion>(&outcome);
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

    // An end depth so long it touches the '>': a separator, so that line
    // cuts cleanly too, and the one pair that cuts every line is the
    // right edge of its longer end depth and cut volume.
    auto touching = Report(30);
    touching[4] = Line("-5.000", "-123456789.750", "16.0", "0.0");
    cases.push_back({"touching columns", touching, Ends({26, 40})});

    cases.push_back({"negative volumes", {Line("-1.000", "0.000", "-16.0", "-0.5"), Line("0.000", "1.000", "-3.5", "2.0")},
                     Ends({22, 36})});
    cases.push_back({"no interval lines", {u"VOLUME REPORT", u"TOTAL 450.0"}, std::nullopt});
    cases.push_back({"no lines at all", {}, std::nullopt});
    cases.push_back({"interval lines that are not numbers", {u"a > b c d", u"from > to cut fill"}, std::nullopt});
    cases.push_back({"a unit after the fill volume", {Line("-1.000", "0.000", "16.0", "0.5") + u" m3"}, Ends({22, 36})});
    cases.push_back({"columns beyond position 80", {Text(60, u' ') + Line("-5.000", "-4.750", "16.0", "0.0")},
                     std::nullopt});
    for (const Case& c : cases)
        EXPECT_EQ(Suggest(c.lines), c.ends) << c.fault;
}

namespace {

// A line formatted with `format` from the four values.
Text Formatted(const char* format, const char* from, const char* to, const char* cut, const char* fill)
{
    char line[160];
    std::snprintf(line, sizeof line, format, from, to, cut, fill);
    return Text(line, line + std::char_traits<char>::length(line));
}

// Lines of one layout: depths stepping down from -30, varying volumes.
std::vector<Text> Layout(const char* format, int count, bool signedDepths = false)
{
    static const char* const cuts[] = {"935.32", "17.5", "0.0", "1234.125", "2.25"};
    static const char* const fills[] = {"17.49", "0.0", "51.6", "3.125", "280.4"};
    std::vector<Text> lines;
    for (int i = 0; i < count; ++i) {
        char from[32], to[32];
        const double depth = (signedDepths ? -2.0 : -30.0) + i * 0.25;
        std::snprintf(from, sizeof from, "%.3f", depth);
        std::snprintf(to, sizeof to, "%.3f", depth + 0.25);
        lines.push_back(Formatted(format, from, to, cuts[i % 5], fills[(i / 2) % 5]));
    }
    return lines;
}

}  // namespace

// For every common layout the suggested ends cut each data line into the
// same four fields as the layout's true ends (ends in the same blank gap
// are as good), or the refusal says why there are none.
TEST(ColumnSuggestion, FindsTheColumnsOfCommonLayouts)
{
    struct Case {
        const char* fault;
        std::vector<Text> data;
        int end1, end2;
        std::vector<Text> others = {};  // headings and totals, mixed in
        std::optional<NoSuggestion> refusal = std::nullopt;
    };
    std::vector<Case> cases;
    cases.push_back({"the '>' touching the initial depth", Layout("%10s>%12s%16s%16s", 40), 23, 39});
    cases.push_back({"the '>' touching the end depth", [] {
                         std::vector<Text> lines;
                         for (const Text& l : Layout("%10s >%s %14s%14s", 40)) {
                             // Right-align the '>' with the end depth in 12 characters.
                             const std::size_t gt = l.find(u'>');
                             const std::size_t blank = l.find(u' ', gt);
                             Text to = l.substr(gt, blank - gt);
                             lines.push_back(l.substr(0, gt) + Text(12 - to.size(), u' ') + to + l.substr(blank + 1));
                         }
                         return lines;
                     }(),
                     23, 37});
    cases.push_back({"a blank on both sides", Layout("%10s >%10s%14s%14s", 40), 22, 36});
    cases.push_back({"a unit after the fill", Layout("%10s >%10s%14s%14s m3", 40), 22, 36});
    cases.push_back({"a word after the fill", Layout("%10s >%10s%14s%14s   checked", 40), 22, 36});
    cases.push_back({"left-aligned columns", Layout("%-10s > %-10s %-10s %-10s", 40), 23, 34});
    cases.push_back({"an indent", Layout("      %10s >%10s%14s%14s", 40), 28, 42});
    cases.push_back({"negative and positive depths", Layout("%8s >%8s%12s%12s", 16, true), 18, 30});
    cases.push_back({"two-character gaps", Layout("%9s >%9s%10s%10s", 40), 20, 30});
    cases.push_back({"a heading with a '>' among the data", Layout("%10s >%10s%14s%14s", 40), 22, 36,
                     {u"  Depth > Depth          Cut          Fill", u"   From >    To       (m3)          (m3)"}});
    // Left-aligned, an end depth wider than the others only on line 120.
    auto late = Layout("%-10s > %-10s %-10s %-10s", 150);
    late[120] = Formatted("%-10s > %-10s %-10s %-10s", "0.000", "0.2500001", "16.0", "0.0");
    cases.push_back({"a value wider only after line 100", late, 23, 34});
    cases.push_back({"an empty report", {}, 0, 0, {}, NoSuggestion::NoIntervalLines});
    cases.push_back({"headings only", {}, 0, 0, {u"VOLUME REPORT", u"TOTAL  450.0"}, NoSuggestion::NoIntervalLines});
    cases.push_back({"interval lines of words", {}, 0, 0, {u"a > b c d", u"from > to cut fill"},
                     NoSuggestion::TooFewCleanLines});

    for (const Case& c : cases) {
        std::vector<Text> lines = c.data;
        for (std::size_t i = 0; i < c.others.size(); ++i)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), 7 * i)), c.others[i]);
        const auto outcome = SuggestColumnEnds(std::vector<TextView>(lines.begin(), lines.end()));
        if (c.refusal) {
            const auto* refused = std::get_if<NoSuggestion>(&outcome);
            EXPECT_TRUE(refused && *refused == *c.refusal) << c.fault;
            continue;
        }
        const auto* suggestion = std::get_if<ColumnSuggestion>(&outcome);
        ASSERT_TRUE(suggestion) << c.fault;
        const auto cut = [](TextView line, int end1, int end2) {
            return CutReportLine(line, static_cast<std::int16_t>(end1), static_cast<std::int16_t>(end2));
        };
        for (const Text& line : c.data)
            ASSERT_TRUE(cut(line, suggestion->end1, suggestion->end2) == cut(line, c.end1, c.end2))
                << c.fault << ": suggested " << suggestion->end1 << " " << suggestion->end2;
    }
}

// A Suggest press never moves a marker that already cuts as well as any.
TEST(ColumnSuggestion, MarkersAlreadyRightStay)
{
    const auto lines = Report(30);
    const std::vector<TextView> views(lines.begin(), lines.end());
    const struct {
        CurrentEnds current;
        int end1, end2;
    } cases[] = {{{25, 40}, 25, 40}, {{22, 36}, 22, 36}, {{22, 30}, 22, 36}, {{40, 60}, 22, 36}, {{0, 0}, 22, 36}};
    for (const auto& c : cases) {
        const auto outcome = SuggestColumnEnds(views, kLargestColumnEnd, c.current);
        ASSERT_TRUE(std::holds_alternative<ColumnSuggestion>(outcome));
        EXPECT_EQ(std::get<ColumnSuggestion>(outcome).end1, c.end1) << c.current.end1 << " " << c.current.end2;
        EXPECT_EQ(std::get<ColumnSuggestion>(outcome).end2, c.end2) << c.current.end1 << " " << c.current.end2;
    }
}

TEST(ColumnSuggestion, ConfidenceIsTheShareOfCleanLines)
{
    auto lines = Report(8);
    lines.push_back(u"1 > 2 3");  // an interval line of another shape
    lines.push_back(u"1 > 2 3 4 5");
    const std::vector<TextView> views(lines.begin(), lines.end());
    const auto outcome = SuggestColumnEnds(views);
    ASSERT_TRUE(std::holds_alternative<ColumnSuggestion>(outcome));
    EXPECT_DOUBLE_EQ(std::get<ColumnSuggestion>(outcome).confidence, 0.8);

    // Fewer than half of the interval lines clean: no sound suggestion.
    for (int i = 0; i < 10; ++i)
        lines.push_back(u"1 > 2 x y");
    const auto refused = SuggestColumnEnds(std::vector<TextView>(lines.begin(), lines.end()));
    ASSERT_TRUE(std::holds_alternative<NoSuggestion>(refused));
    EXPECT_EQ(std::get<NoSuggestion>(refused), NoSuggestion::TooFewCleanLines);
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
