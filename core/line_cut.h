// SPDX-License-Identifier: GPL-3.0-or-later
// The cut of one report line at the two column ends, for lines held as
// 16-bit text (the report box's) and for lines held as ASCII bytes (a
// report read straight from its file): the same rules, so both give the
// same fields.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "block_search.h"
#include "text.h"

namespace korvane {

template <typename Char>
struct LineFields {
    std::basic_string_view<Char> initialDepth, endDepth, cutVolume, fillVolume;

    // The same four texts, wherever they lie.
    bool operator==(const LineFields&) const = default;
};

namespace line_cut {

// Bits from..to-1 of a 64-bit mask, for 0 <= from <= to <= 64.
inline std::uint64_t Bits(std::size_t from, std::size_t to)
{
    const std::uint64_t below = to >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return from >= 64 ? 0 : below & ~((std::uint64_t(1) << from) - 1);
}

// Bit i set where byte i of the 64 at `bytes` is a blank.
inline std::uint64_t BlankBits(const char* bytes) { return Block64(bytes).Bits(' '); }

// The same for a line of at most 64 bytes; only its own bits can be set.
// The bytes are read in place when the 64 from its start may be read.
inline std::uint64_t BlankBits(std::string_view line, const char* readableEnd)
{
    if (readableEnd != nullptr && readableEnd - line.data() >= 64)
        return BlankBits(line.data()) & Bits(0, line.size());
    char bytes[64] = {};
    std::memcpy(bytes, line.data(), line.size());
    return BlankBits(bytes) & Bits(0, line.size());
}

// Bytes from..from+size-1 of the line, which holds them: the mask cut runs
// for every report line, and a bounds check a field was a good part of it.
inline std::string_view Slice(std::string_view line, std::size_t from, std::size_t size)
{
    return std::string_view(line.data() + from, size);
}

// Characters from..to-1 of the line trimmed of blanks, given the line's
// non-blank bits.
inline std::string_view Trimmed(std::string_view line, std::uint64_t nonBlank, std::size_t from, std::size_t to)
{
    const std::uint64_t kept = nonBlank & Bits(from, to);
    if (kept == 0)
        return Slice(line, from, 0);
    const auto first = static_cast<std::size_t>(std::countr_zero(kept));
    const auto last = static_cast<std::size_t>(63 - std::countl_zero(kept));
    return Slice(line, first, last + 1 - first);
}

}  // namespace line_cut

// The cut below of a line of at most 64 bytes, given the bits of its blanks
// (none past its end).
inline LineFields<char> CutMaskedLine(std::string_view line, std::uint64_t blanks, std::int16_t end1,
                                      std::int16_t end2)
{
    const std::size_t size = line.size();
    const auto e1 = std::min(static_cast<std::size_t>(end1), size), e2 = static_cast<std::size_t>(end2);
    LineFields<char> fields;
    const std::uint64_t nonBlank = ~blanks & line_cut::Bits(0, size);
    const std::string_view depth = line_cut::Trimmed(line, nonBlank, 0, e1);
    const std::size_t from = static_cast<std::size_t>(depth.data() - line.data());
    const std::uint64_t inside = blanks & line_cut::Bits(from, from + depth.size());
    if (inside != 0) {
        const auto first = static_cast<std::size_t>(std::countr_zero(inside));
        const auto last = static_cast<std::size_t>(63 - std::countl_zero(inside));
        fields.initialDepth = line_cut::Slice(line, from, first - from);
        fields.endDepth = line_cut::Slice(line, last + 1, from + depth.size() - last - 1);
    }
    if (e1 < size)
        fields.cutVolume = line_cut::Trimmed(line, nonBlank, e1, std::min(e2, size));
    if (size > e2)
        fields.fillVolume = line_cut::Trimmed(line, nonBlank, e2, size);
    return fields;
}

// The depth segment runs to `end1` (1-based, inclusive), the cut segment to
// `end2`, the fill segment is the rest; each is trimmed of blanks. The
// initial depth is the depth segment's text before its first blank, the end
// depth the text after its last; a segment without a blank gives neither.
// The fill segment counts only when the line is longer than `end2`.
// Needs 0 <= end1 < end2. Bytes of a line may be read up to `readableEnd`
// (past the line's own end), which saves copying short lines.
template <typename Char>
LineFields<Char> CutReportLine(std::basic_string_view<Char> line, std::int16_t end1, std::int16_t end2,
                               const Char* readableEnd = nullptr)
{
    const Char blank(' ');
    const std::size_t size = line.size();
    const auto e1 = std::min(static_cast<std::size_t>(end1), size), e2 = static_cast<std::size_t>(end2);
    LineFields<Char> fields;
    if constexpr (sizeof(Char) == 1) {
        // A line of bytes that fits a 64-bit mask is cut on the mask of its
        // blanks, without a loop over its characters.
        if (size <= 64)
            return CutMaskedLine(line, line_cut::BlankBits(line, readableEnd), end1, end2);
    }
    // Plain loops over the few characters of each segment: a report has a
    // million lines, and library searches cost a call each.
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
        fields.cutVolume = TrimSpaces(line.substr(e1, e2 - e1));
    if (size > e2)
        fields.fillVolume = TrimSpaces(line.substr(e2));
    return fields;
}

}  // namespace korvane
