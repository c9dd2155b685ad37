// SPDX-License-Identifier: GPL-3.0-or-later
#include "column_suggestion.h"

#include <algorithm>

namespace korvane {

namespace {

// A run of non-blank characters: 1-based first and last position.
struct Token {
    int first = 0;
    int last = 0;
    TextView text;
};

// The first five tokens of a line; what follows them is not looked at.
std::size_t Tokens(TextView line, Token (&tokens)[5])
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < line.size() && count < 5;) {
        if (line[at] == u' ') {
            ++at;
            continue;
        }
        const std::size_t from = at;
        while (at < line.size() && line[at] != u' ')
            ++at;
        tokens[count++] = {static_cast<int>(from) + 1, static_cast<int>(at), line.substr(from, at - from)};
    }
    return count;
}

// The pairs (end1, end2) at which a line cuts into initial depth, end depth,
// cut and fill that all read as numbers: end1 from the end depth's last
// character to just before the cut volume, end2 likewise between the cut
// and the fill volume. Nothing for a line of another shape.
struct Rectangle {
    int end1From, end1To, end2From, end2To;
};

std::optional<Rectangle> CleanCuts(TextView line)
{
    Token t[5];
    const std::size_t count = Tokens(line, t);
    // The '>' stands alone or touches either depth; for judging the cut it
    // separates them and is no part of a number. What follows the fill
    // volume (a unit, a word) goes with the fill field, whose leading
    // number it is.
    TextView initial, end;
    const Token* rest = nullptr;  // the cut volume and the fill volume
    if (count == 5 && t[1].text == u">") {
        initial = t[0].text;
        end = t[2].text;
        rest = &t[2];
    } else if (count >= 4 && t[0].text.size() > 1 && t[0].text.back() == u'>') {
        initial = t[0].text.substr(0, t[0].text.size() - 1);
        end = t[1].text;
        rest = &t[1];
    } else if (count >= 4 && t[1].text.size() > 1 && t[1].text.front() == u'>') {
        initial = t[0].text;
        end = t[1].text.substr(1);
        rest = &t[1];
    } else {
        return std::nullopt;
    }
    const Token& endDepth = rest[0];
    const Token& cut = rest[1];
    const Token& fill = rest[2];
    if (!ReadsAsNumber(initial) || !ReadsAsNumber(end) || !ReadsAsNumber(cut.text) || !ReadsAsNumber(fill.text))
        return std::nullopt;
    return Rectangle{endDepth.last, cut.first - 1, cut.last, fill.first - 1};
}

}  // namespace

std::variant<ColumnSuggestion, NoSuggestion> SuggestColumnEnds(const std::vector<TextView>& lines, int maxEnd,
                                                               std::optional<CurrentEnds> current)
{
    // Each line's clean pairs form a rectangle of (end1, end2); counting how
    // many rectangles cover every pair is a two-dimensional difference
    // table, so a million lines cost one pass over their characters.
    const int side = maxEnd + 2;
    std::vector<int> cover(static_cast<std::size_t>(side * side), 0);
    const auto cell = [&](int e1, int e2) -> int& { return cover[static_cast<std::size_t>(e1 * side + e2)]; };
    std::size_t intervals = 0;
    for (const TextView line : lines) {
        if (line.find(u'>') == TextView::npos)
            continue;
        ++intervals;
        const auto r = CleanCuts(line);
        if (!r || r->end1From > maxEnd || r->end2From > maxEnd)
            continue;
        const int e1To = std::min(r->end1To, maxEnd), e2To = std::min(r->end2To, maxEnd);
        ++cell(r->end1From, r->end2From);
        --cell(e1To + 1, r->end2From);
        --cell(r->end1From, e2To + 1);
        ++cell(e1To + 1, e2To + 1);
    }
    if (intervals == 0)
        return NoSuggestion::NoIntervalLines;
    // Running sums turn the table into counts. The first best pair is the
    // one nearest the digits' right edges: the blank gap just after a
    // right-aligned column begins there.
    int best = 0, bestEnd1 = 0, bestEnd2 = 0;
    for (int e1 = 0; e1 <= maxEnd; ++e1) {
        for (int e2 = 0; e2 <= maxEnd; ++e2) {
            int& count = cell(e1, e2);
            if (e1 > 0)
                count += cell(e1 - 1, e2);
            if (e2 > 0)
                count += cell(e1, e2 - 1);
            if (e1 > 0 && e2 > 0)
                count -= cell(e1 - 1, e2 - 1);
            if (count > best && e1 < e2) {
                best = count;
                bestEnd1 = e1;
                bestEnd2 = e2;
            }
        }
    }
    if (2 * static_cast<std::size_t>(best) < intervals)
        return NoSuggestion::TooFewCleanLines;
    // Markers that already cut as well as the best pair stay where they are.
    if (current && current->end1 >= 0 && current->end2 <= maxEnd && current->end1 < current->end2
        && cell(current->end1, current->end2) == best) {
        bestEnd1 = current->end1;
        bestEnd2 = current->end2;
    }
    return ColumnSuggestion{static_cast<std::int16_t>(bestEnd1), static_cast<std::int16_t>(bestEnd2),
                            static_cast<double>(best) / static_cast<double>(intervals)};
}

}  // namespace korvane
