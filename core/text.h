// SPDX-License-Identifier: GPL-3.0-or-later
// Text and number operations every rule of Korvane is written in: 1-based
// positions, blanks that are the space character only, a reader that takes
// the leading number of any text, and the "#.0" one-decimal format.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "block_search.h"

namespace korvane {

using Text = std::u16string;
using TextView = std::u16string_view;

// Raised by an operation given an argument outside its domain, or by a
// rounding or number reading whose result does not fit.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first n characters; the whole text when n reaches its length.
TextView TakeLeft(TextView text, std::int64_t n);
// From 1-based position `start` on, at most n characters, or all the rest
// when no n is given; empty when start lies past the end.
TextView TakeMid(TextView text, std::int64_t start);
TextView TakeMid(TextView text, std::int64_t start, std::int64_t n);
// Without leading and trailing blanks (U+0020 only); for 16-bit text and
// for ASCII bytes.
template <typename Char>
std::basic_string_view<Char> TrimSpaces(std::basic_string_view<Char> text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && text[from] == Char(' '))
        ++from;
    while (to > from && text[to - 1] == Char(' '))
        --to;
    return text.substr(from, to - from);
}
inline TextView TrimSpaces(TextView text) { return TrimSpaces<char16_t>(text); }
// 1-based position of the first / last occurrence; 0 when absent.
std::int64_t FindText(TextView text, TextView pattern);
std::int64_t FindTextLast(TextView text, TextView pattern);

// The pieces between CR LF pairs, in order: k pairs give k+1 pieces, an
// empty text none. A lone CR or LF does not divide.
std::vector<TextView> DivideLines(TextView text);

// The number at the start of the text; 0 when there is none. Blanks, tabs
// and line feeds before or inside the number are skipped, so "4 0" is 40.
// One reader, for 16-bit text and for ASCII bytes, with a fast path for
// plain short decimals inside it.
double ParseLeadingNumber(TextView text);
double ParseLeadingNumber(std::string_view text);
// The same reader, with nothing where the text does not begin with a number
// (no digit where the reader starts reading).
std::optional<double> LeadingNumber(TextView text);
// The reader without that fast path: it exists only so the tests and the
// fuzzer can check that the two agree.
double ParseLeadingNumberGeneral(TextView text);
// The running total's fast path: the number in tenths when the text starts
// with a plain decimal of at most one decimal and 15 digits (an optional
// sign, digits, a point) that ParseLeadingNumber reads as that many tenths
// divided by ten; nothing otherwise.
std::optional<std::int64_t> PlainTenths(std::string_view text);
std::optional<std::int64_t> PlainTenths(TextView text);
// A running total of one-decimal texts in tenths: `total` plus `cut` when
// that is exactly what writing the total's value plus the cut's value with
// one decimal gives, as it is for counts below kMostTenths; nothing otherwise.
inline constexpr std::int64_t kMostTenths = 1'000'000'000'000;
std::optional<std::int64_t> AddTenths(std::int64_t total, std::int64_t cut);

// The decimals a number is written with: the characters after its point,
// less its exponent (9e-2 has two), at most 15.
int DecimalsOf(TextView number);

// True when the whole text is one plain decimal number: an optional sign,
// digits with an optional decimal point (a digit on at least one side of
// it), an optional exponent; no blanks, no grouping, the full stop as the
// point whatever the user's regional settings. For UTF-16 text and for
// ASCII bytes.
template <typename Char>
bool ReadsAsNumber(std::basic_string_view<Char> text);
inline bool ReadsAsNumber(TextView text) { return ReadsAsNumber<char16_t>(text); }

// A number as typed in a box: blanks around it and nothing else; nothing
// where it is no number or too large for a double.
std::optional<double> TypedNumber(TextView text);

// Nearest integer, a half going to the even neighbour.
std::int16_t RoundHalfEven16(double value);
std::int32_t RoundHalfEven32(double value);

Text IntToText(std::int64_t value);
// The "#.0" pattern: one decimal, halves away from zero, no leading zero
// (0 gives ".0", 0.4 gives ".4").
Text FormatOneDecimal(double value);
// The same formatter written over `out`, as 16-bit text or ASCII bytes,
// whose room is used again: a running total formats one value per row.
void FormatOneDecimalTo(double value, Text& out);
void FormatOneDecimalTo(double value, std::string& out);
// The running total's fast path, which needs no rounding: the "#.0" text of
// a count of tenths, FormatOneDecimal(tenths / 10.0) for any count below
// 10^14 in size.
void FormatTenthsTo(std::int64_t tenths, std::string& out);
void FormatTenthsTo(std::int64_t tenths, Text& out);
// A volume as the tables Korvane adds write it (the step and comparison
// tables, the read-offs, the PDF): the "#.0" pattern's digits, halves away
// from zero, with a leading zero (0.0, 0.4, -0.2); a value that rounds to
// zero shows no minus sign.
void FormatVolumeTo(double value, Text& out);
Text FormatVolume(double value);
// A quantity written with the decimals its unit takes (DecimalsFor): one as
// FormatVolume writes it, else as FormatFixed, but never with more than the
// 15 significant digits a number holds at the value's size.
void FormatQuantityTo(double value, int decimals, Text& out);
Text FormatQuantity(double value, int decimals);
// The value with `decimals` decimals (0 to 15), rounded to the nearest, with
// a leading zero; a value that rounds to zero shows no minus sign. How
// depths read off the curve are written.
Text FormatFixed(double value, int decimals);
// The same written over `out`, whose room is used again.
void FormatFixedTo(double value, int decimals, Text& out);

// Report lines are long and these searches run over every character of a
// report, so they test blocks of characters at a time (block_search.h).
inline std::size_t FindAnyOf3(TextView text, char16_t a, char16_t b, char16_t c, std::size_t from = 0)
{
    return FindAnyOf3<char16_t>(text, a, b, c, from);
}
inline std::size_t FindChar(TextView text, char16_t c, std::size_t from = 0) { return FindAnyOf3(text, c, c, c, from); }

}  // namespace korvane
