// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a report held as bytes, as a report read straight from its
// file is cut: each line with whether it holds a '>' and, when it is short
// enough for a mask, the bits of its blanks. The bytes are looked at 64 at
// a time, each once. A line ends at CR LF, at LF or at a lone CR, as the
// report reader ends the lines it reads.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "block_search.h"
#include "line_cut.h"

namespace korvane {

// No byte of 0x80 or above and no NUL, tested eight bytes at a time.
inline bool IsPlainAscii(std::string_view bytes)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    std::size_t at = 0;
    std::uint64_t high = 0, zero = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        high |= word;
        zero |= (word - kOnes) & ~word;
    }
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        high |= byte;
        zero |= byte == 0 ? 0x80 : 0;
    }
    return ((high | zero) & kHigh) == 0;
}

// A line's bytes, whether it holds a '>', and the bits of its blanks when
// it is short enough for a mask (64 bytes at most).
struct ScannedLine {
    std::string_view bytes;
    bool interval = false;
    std::optional<std::uint64_t> blanks;
};

// The bits of the 64 bytes of `bytes` from `at` that matter for finding and
// cutting lines, and those of bytes this path does not take (0x80 or
// above, NUL); where fewer are left, as if the rest were line ends.
struct LineBits {
    std::uint64_t lineEnd = 0, mark = 0, blank = 0;
    bool notPlain = false;

    LineBits(std::string_view bytes, std::size_t at)
    {
        const std::size_t left = at < bytes.size() ? bytes.size() - at : 0;
        char tail[64];
        const char* block = bytes.data() + std::min(at, bytes.size());
        if (left < 64) {
            std::memset(tail, '\n', sizeof tail);
            std::memcpy(tail, block, left);
            block = tail;
        }
        const Block64 chars(block);
        lineEnd = chars.Bits('\n', '\r');
        mark = chars.Bits('>');
        blank = chars.Bits(' ');
        notPlain = chars.AnyHighOrNul();
    }
};

// Calls line(ScannedLine) for every line of `bytes`, and tells whether all
// of them were plain ASCII (no byte of 0x80 or above, no NUL). A line ends
// at CR LF, at LF or at a lone CR; a last line without an end counts. The
// bytes are looked at 64 at a time, each once, as bits: a line's end is
// the first line end bit after its start.
template <typename Line>
inline bool ForEachLine(std::string_view bytes, Line&& line)
{
    std::size_t block = 0;  // the 64-byte block `bits` hold, and the next
    LineBits bits[2] = {LineBits(bytes, 0), LineBits(bytes, 64)};
    bool notPlain = bits[0].notPlain;
    // The 64 bits from `at` of one of the masks, `at` in block `block`.
    const auto window = [&](std::uint64_t LineBits::*mask, std::size_t at) {
        const std::size_t shift = at - block;
        const std::uint64_t low = bits[0].*mask, high = bits[1].*mask;
        return shift == 0 ? low : (low >> shift) | (high << (64 - shift));
    };
    for (std::size_t from = 0; from < bytes.size();) {
        if (from >= block + 64) {
            if (from < block + 128) {
                bits[0] = bits[1];
                block += 64;
            } else {
                block = from / 64 * 64;
                bits[0] = LineBits(bytes, block);
            }
            notPlain |= bits[0].notPlain;
            bits[1] = LineBits(bytes, block + 64);
        }
        const std::uint64_t ends = window(&LineBits::lineEnd, from);
        std::size_t end;
        if (ends != 0) {
            end = from + static_cast<std::size_t>(std::countr_zero(ends));
            const std::uint64_t own = line_cut::Bits(0, end - from);
            line({std::string_view(bytes.data() + from, end - from), (window(&LineBits::mark, from) & own) != 0,
                  window(&LineBits::blank, from) & own});
        } else {
            // A line of 64 bytes or more.
            end = std::min(FindAnyOf3(bytes, '\r', '\n', '\n', from), bytes.size());
            const std::string_view text = bytes.substr(from, end - from);
            notPlain |= !IsPlainAscii(text);
            line({text, text.find('>') != std::string_view::npos, std::nullopt});
        }
        from = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    // The block the last line ends in, when it was not looked at as the
    // first of the two.
    if (bytes.size() > block + 64)
        notPlain |= bits[1].notPlain;
    return !notPlain;
}

// The line cut at the column ends, on the bits of its blanks when it has
// them; bytes up to `readableEnd` may be read.
inline LineFields<char> CutScannedLine(const ScannedLine& line, std::int16_t end1, std::int16_t end2,
                                       const char* readableEnd)
{
    return line.blanks ? CutMaskedLine(line.bytes, *line.blanks, end1, end2)
                       : CutReportLine(line.bytes, end1, end2, readableEnd);
}

}  // namespace korvane
