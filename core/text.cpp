#include "text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

constexpr char16_t kBlank = u' ';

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

TextView TrimSpaces(TextView text)
{
    const auto first = text.find_first_not_of(kBlank);
    if (first == TextView::npos)
        return {};
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

std::int64_t FindText(TextView text, TextView pattern)
{
    const auto at = text.find(pattern);
    return at == TextView::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::int64_t FindTextLast(TextView text, TextView pattern)
{
    const auto at = text.rfind(pattern);
    return at == TextView::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

void ForEachLine(TextView text, const std::function<void(TextView)>& piece)
{
    if (text.empty())
        return;
    std::size_t from = 0;
    for (;;) {
        const auto end = text.find(u"\r\n", from);
        if (end == TextView::npos) {
            piece(text.substr(from));
            return;
        }
        piece(text.substr(from, end - from));
        from = end + 2;
    }
}

std::vector<TextView> DivideLines(TextView text)
{
    std::vector<TextView> pieces;
    ForEachLine(text, [&](TextView p) { pieces.push_back(p); });
    return pieces;
}

double ParseLeadingNumber(TextView text)
{
    // Gather the number's characters without the skipped ones, then let
    // from_chars convert them: it never looks at the user's locale.
    std::size_t i = 0;
    const auto skip = [&] {
        while (i < text.size() && IsSkippedInNumber(text[i]))
            ++i;
    };
    const auto digits = [&](std::string& into) {
        for (skip(); i < text.size() && IsDigit(text[i]); skip())
            into.push_back(static_cast<char>(text[i++]));
    };
    const auto sign = [&] {
        skip();
        bool negative = false;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        return negative;
    };

    const bool negative = sign();
    std::string integer, fraction, exponent;
    digits(integer);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        digits(fraction);
    }
    if (integer.empty() && fraction.empty())
        return 0.0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        // An exponent letter without digits after it is not part of the number.
        ++i;
        negativeExponent = sign();
        digits(exponent);
    }

    std::string number = integer + "." + fraction;
    if (!exponent.empty())
        number += (negativeExponent ? "e-" : "e") + exponent;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold reads as 0; too large is an error. The decimal
        // order of the first significant digit tells the two apart.
        std::int64_t order = 0;  // the value lies below 10^order
        if (const auto significant = integer.find_first_not_of('0'); significant != std::string::npos)
            order = static_cast<std::int64_t>(integer.size() - significant);
        else
            order = -static_cast<std::int64_t>(std::min(fraction.find_first_not_of('0'), fraction.size()));
        std::int64_t power = 0;
        if (!exponent.empty()
            && std::from_chars(exponent.data(), exponent.data() + exponent.size(), power).ec != std::errc())
            power = std::numeric_limits<std::int32_t>::max();  // more digits than any double needs
        order += negativeExponent ? -power : power;
        if (order > 0)
            throw ConversionError("number too large for a double");
        value = 0.0;
    }
    return negative ? -value : value;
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

std::int16_t RoundHalfEven16(double value) { return RoundHalfEven<std::int16_t>(value); }
std::int32_t RoundHalfEven32(double value) { return RoundHalfEven<std::int32_t>(value); }

Text IntToText(std::int64_t value)
{
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Ascii(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

Text FormatOneDecimal(double value)
{
    if (!std::isfinite(value))
        throw ConversionError("value is not a finite number");
    // A half is judged on the value as written with 15 significant digits,
    // which is what the user sees: 0.1 + 0.25 gives .4.
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14).ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = scientific.find('e');
    std::string significand;  // 15 digits d1 d2 ... with the point after d1
    for (char c : scientific.substr(0, e))
        if (c != '.')
            significand.push_back(c);
    int exponent = 0;
    const char* exponentText = scientific.data() + e + 1;
    std::from_chars(exponentText + (*exponentText == '+'), scientific.data() + scientific.size(), exponent);

    // Digits kept: those down to the tenths, i.e. exponent + 2 of them.
    const int kept = exponent + 2;
    std::string digits;  // the value times ten, as decimal digits
    if (kept <= 0) {
        digits = (kept == 0 && significand[0] >= '5') ? "1" : "0";
    } else if (kept >= static_cast<int>(significand.size())) {
        digits = significand + std::string(static_cast<std::size_t>(kept) - significand.size(), '0');
    } else {
        digits = significand.substr(0, static_cast<std::size_t>(kept));
        if (significand[static_cast<std::size_t>(kept)] >= '5') {
            int at = kept - 1;
            while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9')
                digits[static_cast<std::size_t>(at--)] = '0';
            if (at < 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[static_cast<std::size_t>(at)];
        }
    }
    const auto firstNonZero = digits.find_first_not_of('0');
    std::string integerPart = firstNonZero == std::string::npos || firstNonZero + 1 >= digits.size()
                                  ? std::string()
                                  : digits.substr(firstNonZero, digits.size() - 1 - firstNonZero);
    const bool isZero = firstNonZero == std::string::npos;
    // A negative value that rounds to zero is written without its sign.
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += integerPart;
    out += '.';
    out += digits.back();
    return Ascii(out);
}

Text Ascii(std::string_view ascii) { return Text(ascii.begin(), ascii.end()); }

}  // namespace korvane
