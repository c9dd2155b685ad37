// SPDX-License-Identifier: GPL-3.0-or-later
// The cut of one report line at the two column ends, for lines held as
// 16-bit text (the report box's) and for lines held as ASCII bytes (a
// report read straight from its file): the same rules, so both give the
// same fields.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace korvane {

template <typename Char>
struct LineFields {
    std::basic_string_view<Char> initialDepth, endDepth, cutVolume, fillVolume;
};

template <typename Char>
std::basic_string_view<Char> TrimBlanks(std::basic_string_view<Char> text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && text[from] == Char(' '))
        ++from;
    while (to > from && text[to - 1] == Char(' '))
        --to;
    return text.substr(from, to - from);
}

// The depth segment runs to `end1` (1-based, inclusive), the cut segment to
// `end2`, the fill segment is the rest; each is trimmed of blanks. The
// initial depth is the depth segment's text before its first blank, the end
// depth the text after its last; a segment without a blank gives neither.
// The fill segment counts only when the line is longer than `end2`.
// Needs 0 <= end1 < end2.
template <typename Char>
LineFields<Char> CutReportLine(std::basic_string_view<Char> line, std::int16_t end1, std::int16_t end2)
{
    // Plain loops over the few characters of each segment: a report has a
    // million lines, and library searches cost a call each.
    const Char blank(' ');
    const std::size_t size = line.size();
    const auto e1 = std::min(static_cast<std::size_t>(end1), size), e2 = static_cast<std::size_t>(end2);
    LineFields<Char> fields;
    std::size_t from = 0, to = e1;
    while (from < to && line[from] == blank)
        ++from;
    while (to > from && line[to - 1] == blank)
        --to;
    std::size_t first = from;
    while (first < to && line[first] != blank)
        ++first;
    if (first < to) {
        std::size_t last = to - 1;
        while (line[last] != blank)
            --last;
        fields.initialDepth = line.substr(from, first - from);
        fields.endDepth = line.substr(last + 1, to - last - 1);
    }
    if (e1 < size)
        fields.cutVolume = TrimBlanks(line.substr(e1, e2 - e1));
    if (size > e2)
        fields.fillVolume = TrimBlanks(line.substr(e2));
    return fields;
}

}  // namespace korvane
