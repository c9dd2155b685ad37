// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace korvane {

namespace {

void RequireNonNegative(std::int64_t n, const char* what)
{
    if (n < 0)
        throw ConversionError(std::string(what) + " must not be negative");
}

// Characters the number reader steps over wherever they stand.
bool IsSkippedInNumber(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

TextView TakeLeft(TextView text, std::int64_t n)
{
    RequireNonNegative(n, "count");
    return text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(n, text.size())));
}

TextView TakeMid(TextView text, std::int64_t start)
{
    if (start < 1)
        throw ConversionError("start position must be 1 or more");
    if (static_cast<std::uint64_t>(start) > text.size())
        return {};
    return text.substr(static_cast<std::size_t>(start - 1));
}

TextView TakeMid(TextView text, std::int64_t start, std::int64_t n)
{
    RequireNonNegative(n, "count");
    return TakeLeft(TakeMid(text, start), n);
}

std::int64_t FindText(TextView text, TextView pattern)
{
    const auto at = pattern.size() == 1 ? text.find(pattern[0]) : text.find(pattern);
    return at == TextView::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::int64_t FindTextLast(TextView text, TextView pattern)
{
    const auto at = pattern.size() == 1 ? text.rfind(pattern[0]) : text.rfind(pattern);
    return at == TextView::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::vector<TextView> DivideLines(TextView text)
{
    std::vector<TextView> pieces;
    if (text.empty())
        return pieces;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find(u"\r\n", from)) != TextView::npos; from = end + 2)
        pieces.push_back(text.substr(from, end - from));
    pieces.push_back(text.substr(from));
    return pieces;
}

namespace {

// `read`, where given, learns whether the text began with a number at all.
template <typename Char>
double ParseLeadingNumberOf(std::basic_string_view<Char> text, bool* read = nullptr)
{
    // Gather the number's characters without the skipped ones into one
    // buffer, then let from_chars convert them: it never looks at the
    // user's locale.
    std::string number;  // integer digits '.' fraction digits ['e' ['-'] exponent digits]
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && IsSkippedInNumber(text[i]))
            ++i;
    };
    const auto digits = [&] {
        const std::size_t before = number.size();
        for (skip(); i < text.size() && IsDigit(text[i]); skip())
            number.push_back(static_cast<char>(text[i++]));
        return number.size() - before;
    };
    const auto sign = [&] {
        skip();
        bool negative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        return negative;
    };

    const bool negative = sign();
    const std::size_t integerDigits = digits();
    number.push_back('.');
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        fractionDigits = digits();
    }
    if (read)
        *read = integerDigits + fractionDigits > 0;
    if (integerDigits == 0 && fractionDigits == 0)
        return 0.0;
    const std::size_t mantissaEnd = number.size();
    bool negativeExponent = false;
    std::size_t exponentDigits = 0;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        negativeExponent = sign();
        number += negativeExponent ? "e-" : "e";
        exponentDigits = digits();
        // An exponent letter without digits after it is not part of the number.
        if (exponentDigits == 0)
            number.resize(mantissaEnd);
    }

    // Few digits and no exponent: the digits as a whole number and a power
    // of ten are both exact doubles, so one division rounds correctly.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15};
    if (exponentDigits == 0 && integerDigits + fractionDigits <= 15) {
        std::int64_t mantissa = 0;
        for (const char c : number)
            if (c != '.')
                mantissa = mantissa * 10 + (c - '0');
        const double value = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
        return negative ? -value : value;
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold reads as 0; too large is an error. The decimal
        // order of the first significant digit tells the two apart.
        const std::string_view integer(number.data(), integerDigits);
        const std::string_view fraction(number.data() + integerDigits + 1, fractionDigits);
        const std::string_view exponent(number.data() + number.size() - exponentDigits, exponentDigits);
        std::int64_t order = 0;  // the value lies below 10^order
        if (const auto significant = integer.find_first_not_of('0'); significant != std::string::npos)
            order = static_cast<std::int64_t>(integer.size() - significant);
        else
            order = -static_cast<std::int64_t>(std::min(fraction.find_first_not_of('0'), fraction.size()));
        // Any power beyond a few hundred decides the case; keep it far from
        // the limits of the arithmetic below.
        constexpr std::int64_t kHugePower = std::numeric_limits<std::int32_t>::max();
        std::int64_t power = 0;
        if (!exponent.empty()
            && std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec != std::errc())
            power = kHugePower;
        power = std::min(power, kHugePower);
        order += negativeExponent ? -power : power;
        if (order > 0)
            throw ConversionError("number too large for a double");
        value = 0.0;
    }
    return negative ? -value : value;
}

// Most numbers in a report are short plain decimals such as 16.0 or
// -1000.250: read at once, as the general reader reads them, when nothing
// that reader would skip or continue with (a blank, an exponent) follows.
// Up to 15 digits the mantissa and the power of ten are exact doubles;
// longer numbers are the general reader's.
struct PlainDecimal {
    std::int64_t mantissa = 0;  // every digit, the point left out
    std::size_t fraction = 0;   // digits after the point
    bool negative = false;
};

template <typename Char>
std::optional<PlainDecimal> ReadPlainDecimal(std::basic_string_view<Char> text)
{
    PlainDecimal number;
    std::size_t i = 0;
    number.negative = i < text.size() && text[i] == Char('-');
    if (i < text.size() && (text[i] == Char('-') || text[i] == Char('+')))
        ++i;
    std::size_t digits = 0;
    const auto digit = [&] {
        number.mantissa = number.mantissa * 10 + (text[i++] - Char('0'));
        return ++digits <= 15;
    };
    while (i < text.size() && IsDigit(text[i]))
        if (!digit())
            return std::nullopt;
    if (i < text.size() && text[i] == Char('.'))
        for (++i; i < text.size() && IsDigit(text[i]); ++number.fraction)
            if (!digit())
                return std::nullopt;
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (IsSkippedInNumber(text[i]) || text[i] == Char('e') || text[i] == Char('E')))
        return std::nullopt;
    return number;
}

template <typename Char>
std::optional<double> PlainNumber(std::basic_string_view<Char> text)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15};
    const auto number = ReadPlainDecimal(text);
    if (!number)
        return std::nullopt;
    const double value = static_cast<double>(number->mantissa) / kPowersOfTen[number->fraction];
    return number->negative ? -value : value;
}

template <typename Char>
double ParseLeadingNumberFast(std::basic_string_view<Char> text)
{
    if (const auto plain = PlainNumber(text))
        return *plain;
    return ParseLeadingNumberOf(text);
}

}  // namespace

double ParseLeadingNumber(TextView text) { return ParseLeadingNumberFast(text); }
double ParseLeadingNumber(std::string_view text) { return ParseLeadingNumberFast(text); }
double ParseLeadingNumberGeneral(TextView text) { return ParseLeadingNumberOf(text); }

std::optional<double> TypedNumber(TextView text)
{
    const TextView typed = TrimSpaces(text);
    try {
        if (typed.empty() || !ReadsAsNumber(typed))
            return std::nullopt;
        const double value = ParseLeadingNumber(typed);
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::optional<double> LeadingNumber(TextView text)
{
    if (const auto plain = PlainNumber(text))
        return *plain;
    bool read = false;
    const double value = ParseLeadingNumberOf(text, &read);
    return read ? std::optional(value) : std::nullopt;
}

namespace {

template <typename Char>
std::optional<std::int64_t> PlainTenthsOf(std::basic_string_view<Char> text)
{
    const auto number = ReadPlainDecimal(text);
    if (!number || number->fraction > 1)
        return std::nullopt;
    const std::int64_t tenths = number->fraction == 1 ? number->mantissa : number->mantissa * 10;
    return number->negative ? -tenths : tenths;
}

}  // namespace

std::optional<std::int64_t> PlainTenths(std::string_view text) { return PlainTenthsOf(text); }
std::optional<std::int64_t> PlainTenths(TextView text) { return PlainTenthsOf(text); }

int DecimalsOf(TextView number)
{
    // An exponent moves the point: 9e-2 is written to the hundredth, 1.5e1
    // to the unit. Past 15 decimals a double holds no more digits to show.
    const std::size_t exponentAt = number.find_first_of(u"eE");
    const TextView mantissa = number.substr(0, exponentAt);
    const std::size_t point = mantissa.find(u'.');
    long decimals = point == TextView::npos ? 0 : static_cast<long>(mantissa.size() - point - 1);
    if (exponentAt != TextView::npos) {
        std::string exponent;
        for (const char16_t c : number.substr(exponentAt + 1, 32))
            exponent.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        if (!exponent.empty() && exponent.front() == '+')
            exponent.erase(0, 1);
        int shift = 0;
        const std::errc error = std::from_chars(exponent.data(), exponent.data() + exponent.size(), shift).ec;
        if (error == std::errc())  // what follows the exponent's digits is no part of the number
            decimals -= shift;
        else if (error == std::errc::result_out_of_range)
            decimals = exponent.front() == '-' ? 15 : 0;
    }
    return static_cast<int>(std::clamp(decimals, 0L, 15L));
}

std::optional<std::int64_t> AddTenths(std::int64_t total, std::int64_t cut)
{
    // Below 10^12 tenths the values carry errors far below a twentieth, so
    // no sum of them comes near a half and each rounds to the sum of the
    // counts.
    const auto small = [](std::int64_t tenths) { return tenths > -kMostTenths && tenths < kMostTenths; };
    if (!small(total) || !small(cut) || !small(total + cut))
        return std::nullopt;
    return total + cut;
}

namespace {

template <typename Int>
Int RoundHalfEven(double value)
{
    // nearbyint rounds halves to even under the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min())
          && rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
        throw ConversionError("value does not fit");
    return static_cast<Int>(rounded);
}

}  // namespace

template <typename Char>
bool ReadsAsNumber(std::basic_string_view<Char> text)
{
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        return at - from;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }
    return at == text.size();
}

template bool ReadsAsNumber(std::string_view text);
template bool ReadsAsNumber(TextView text);

std::int16_t RoundHalfEven16(double value) { return RoundHalfEven<std::int16_t>(value); }
std::int32_t RoundHalfEven32(double value) { return RoundHalfEven<std::int32_t>(value); }

Text IntToText(std::int64_t value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Text(buffer, end);
}

namespace {

// |value| x 10 rounded, a half going away from zero, the half judged on the
// value as written with 15 significant digits.
std::string TenthsOf15Digits(double magnitude)
{
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                   std::chars_format::scientific, 14).ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = scientific.find('e');
    std::string significand;  // d1 d2 ... d15, the point after d1
    for (char c : scientific.substr(0, e))
        if (c != '.')
            significand.push_back(c);
    int exponent = 0;
    const char* exponentText = scientific.data() + e + 1;
    std::from_chars(exponentText + (*exponentText == '+'), scientific.data() + scientific.size(), exponent);

    const int kept = exponent + 2;  // digits down to the tenths
    if (kept <= 0)
        return kept == 0 && significand[0] >= '5' ? "1" : "0";
    if (kept >= static_cast<int>(significand.size()))
        return significand + std::string(static_cast<std::size_t>(kept) - significand.size(), '0');
    std::string digits = significand.substr(0, static_cast<std::size_t>(kept));
    if (significand[static_cast<std::size_t>(kept)] >= '5') {
        int at = kept - 1;
        while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9')
            digits[static_cast<std::size_t>(at--)] = '0';
        if (at < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(at)];
    }
    return digits;
}

}  // namespace

namespace {

// The digits of a count of tenths, written as the "#.0" pattern does.
template <typename String>
void WriteTenthsDigits(std::string_view tenths, bool negative, String& out)
{
    // A negative value that rounds to zero is written without its sign; a
    // zero integer part is not written at all.
    const std::size_t firstNonZero = tenths.find_first_not_of('0');
    const std::size_t integerDigits = tenths.size() - 1;
    const std::size_t firstSignificant = std::min(firstNonZero, integerDigits);
    const bool sign = negative && firstNonZero != std::string_view::npos;
    out.resize((sign ? 1 : 0) + integerDigits - firstSignificant + 2);
    auto at = out.begin();
    if (sign)
        *at++ = '-';
    at = std::copy(tenths.begin() + static_cast<std::ptrdiff_t>(firstSignificant),
                   tenths.begin() + static_cast<std::ptrdiff_t>(integerDigits), at);
    *at++ = '.';
    *at = static_cast<typename String::value_type>(tenths.back());
}

template <typename String>
void WriteTenths(std::uint64_t magnitude, bool negative, String& out)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    WriteTenthsDigits(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), negative, out);
}

template <typename String>
void WriteOneDecimal(double value, String& out)
{
    if (!std::isfinite(value))
        throw ConversionError("value is not a finite number");
    // A half is judged on the value as written with 15 significant digits,
    // which is what the user sees: 0.1 + 0.25 gives .4. Away from a half the
    // binary value rounds the same way, and far more cheaply.
    const double scaled = std::fabs(value) * 10.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (scaled < 1e14 && std::fabs(fraction - 0.5) > std::max(scaled * 1e-13, 1e-12))
        WriteTenths(static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0), value < 0, out);
    else
        WriteTenthsDigits(TenthsOf15Digits(std::fabs(value)), value < 0, out);
}

}  // namespace

void FormatOneDecimalTo(double value, Text& out) { WriteOneDecimal(value, out); }

void FormatOneDecimalTo(double value, std::string& out) { WriteOneDecimal(value, out); }

namespace {

template <typename String>
void WriteSignedTenths(std::int64_t tenths, String& out)
{
    const auto magnitude = tenths < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(tenths)
                                      : static_cast<std::uint64_t>(tenths);
    WriteTenths(magnitude, tenths < 0, out);
}

}  // namespace

void FormatTenthsTo(std::int64_t tenths, std::string& out) { WriteSignedTenths(tenths, out); }
void FormatTenthsTo(std::int64_t tenths, Text& out) { WriteSignedTenths(tenths, out); }

Text FormatOneDecimal(double value)
{
    Text out;
    WriteOneDecimal(value, out);
    return out;
}

void FormatFixedTo(double value, int decimals, Text& out)
{
    char text[400];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, std::clamp(decimals, 0, 15)).ptr;
    out.assign(text, end);
    if (out.front() == u'-' && out.find_first_not_of(u"-0.") == Text::npos)
        out.erase(0, 1);
}

void FormatVolumeTo(double value, Text& out)
{
    FormatOneDecimalTo(value, out);
    const std::size_t point = out.find(u'.');
    if (point == 0 || (point == 1 && out[0] == u'-'))
        out.insert(point, 1, u'0');
    if (out == u"-0.0")
        out.erase(0, 1);
}

Text FormatVolume(double value)
{
    Text out;
    FormatVolumeTo(value, out);
    return out;
}

void FormatQuantityTo(double value, int decimals, Text& out)
{
    if (decimals == 1) {
        FormatVolumeTo(value, out);
        return;
    }
    if (!std::isfinite(value))
        throw ConversionError("value is not a finite number");
    constexpr int kSignificantDigits = 15;
    const double size = std::fabs(value);
    const int integerDigits = size >= 1 ? static_cast<int>(std::floor(std::log10(size))) + 1 : 0;
    FormatFixedTo(value, std::clamp(kSignificantDigits - integerDigits, 0, decimals), out);
}

Text FormatQuantity(double value, int decimals)
{
    Text out;
    FormatQuantityTo(value, decimals, out);
    return out;
}

Text FormatFixed(double value, int decimals)
{
    Text shown;
    FormatFixedTo(value, decimals, shown);
    return shown;
}

}  // namespace korvane
