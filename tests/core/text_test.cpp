// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "text.h"

using namespace korvane;

namespace {

std::string OneDecimalBytes(double value)
{
    std::string out;
    FormatOneDecimalTo(value, out);
    return out;
}

}  // namespace

TEST(TextOperations, TakeLeftAndTakeMid)
{
    EXPECT_EQ(TakeLeft(u"abc", 10), u"abc");
    EXPECT_EQ(TakeLeft(u"abc", 0), u"");
    EXPECT_EQ(TakeLeft(u"abc", 2), u"ab");
    EXPECT_EQ(TakeMid(u"abcdef", 3, 2), u"cd");
    EXPECT_EQ(TakeMid(u"abc", 4), u"");
    EXPECT_EQ(TakeMid(u"abc", 2), u"bc");
    EXPECT_EQ(TakeMid(u"abc", 3, 10), u"c");
    EXPECT_EQ(TakeMid(u"abc", 9, 0), u"");
}

TEST(TextOperations, ArgumentsOutsideTheirDomainAreConversionErrors)
{
    EXPECT_THROW(TakeLeft(u"abc", -1), ConversionError);
    EXPECT_THROW(TakeMid(u"abc", 0), ConversionError);
    EXPECT_THROW(TakeMid(u"abc", 1, -1), ConversionError);
}

TEST(TextOperations, TrimSpacesRemovesBlanksOnly)
{
    EXPECT_EQ(TrimSpaces(u"  a b  "), u"a b");
    EXPECT_EQ(TrimSpaces(u"\ta "), u"\ta");  // a tab is not a blank
    EXPECT_EQ(TrimSpaces(u"   "), u"");
    EXPECT_EQ(TrimSpaces(u""), u"");
}

TEST(TextOperations, FindFirstAndLast)
{
    EXPECT_EQ(FindText(u"a b c", u" "), 2);
    EXPECT_EQ(FindTextLast(u"a b c", u" "), 4);
    EXPECT_EQ(FindText(u"abc", u" "), 0);
    EXPECT_EQ(FindTextLast(u"abc", u" "), 0);
    EXPECT_EQ(FindText(u"abcabc", u"bc"), 2);
    EXPECT_EQ(FindTextLast(u"abcabc", u"bc"), 5);
}

TEST(TextOperations, DivideLinesSplitsAtCrLfOnly)
{
    const struct {
        Text text;
        std::vector<TextView> pieces;
    } cases[] = {
        {u"a\r\nb\r\n", {u"a", u"b", u""}},
        {u"", {}},
        {u"a", {u"a"}},
        {u"a\rb\nc", {u"a\rb\nc"}},  // a lone CR or LF does not divide
        {u"\r\n", {u"", u""}},
        {u"a\r\r\nb", {u"a\r", u"b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DivideLines(c.text), c.pieces) << "text of length " << c.text.size();
}

TEST(NumberReading, ParseLeadingNumber)
{
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"-1.000", -1},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"+7", 7},
        {u"4 0", 40},            // blanks inside the number are skipped
        {u" \t\n12", 12},        // as are tabs and line feeds before it
        {u"45.0 m3", 45},        // reading stops at the first foreign character
        {u"12abc", 12},
        {u"1,5", 1},             // the decimal point is always the full stop
        {u"1.5e2", 150},
        {u"1.5E-1", 0.15},
        {u"2e+3", 2000},
        {u"12E", 12},            // an exponent letter without digits is not read
        {u"12e-", 12},
        {u"5.", 5},
        {u".", 0},
        {u"-", 0},
        {u"\r12", 0},            // a CR is not skipped
        {u"-1000.250", -1000.25},  // plain decimals, read by the shortcut
        {u"16.0 m3", 16},
        {u"1 6.0", 16},            // a blank after a digit: the general reader
        {u"123456789012345", 123456789012345.0},   // 15 digits: the shortcut's longest
        {u".5000000000000000000000000000", 0.5},   // past 15 digits: the general reader
        {u"12345678901234567890", 12345678901234567890.0},
        {u"1e-400", 0},          // too small to hold reads as zero
        {u"0.000000000000000000000000000000000001e-300", 0},
        {u"1 . 2 5", 1.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.value) << std::u16string_view(c.text).size();
}

TEST(NumberReading, TooLargeForADoubleIsAConversionError)
{
    EXPECT_THROW(ParseLeadingNumber(u"1e400"), ConversionError);
    EXPECT_THROW(ParseLeadingNumber(u"-1e400"), ConversionError);
    EXPECT_THROW(ParseLeadingNumber(u"1e99999999999999999999999"), ConversionError);
    // An exponent at the very limit of a 64-bit integer.
    EXPECT_THROW(ParseLeadingNumber(u"1e" + Text(100, u'0') + u"9223372036854775807"), ConversionError);
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(u"1e-" + Text(100, u'0') + u"9223372036854775807"), 0);
    EXPECT_THROW(ParseLeadingNumber(Text(400, u'9')), ConversionError);
    EXPECT_DOUBLE_EQ(ParseLeadingNumber(Text(400, u'9') + u"e-390"), 1e10);
}

TEST(NumberRounding, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double value;
        int rounded;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {79.5, 80}, {78.5, 78}, {12.5, 12},
                 {13.5, 14}, {0.4, 0}, {-0.5, 0}, {32767.4, 32767}, {-32768.4, -32768}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven16(c.value), c.rounded) << c.value;
        EXPECT_EQ(RoundHalfEven32(c.value), c.rounded) << c.value;
    }
    EXPECT_THROW(RoundHalfEven16(32767.5), ConversionError);
    EXPECT_THROW(RoundHalfEven16(-32768.6), ConversionError);
    EXPECT_EQ(RoundHalfEven32(32768), 32768);
    EXPECT_THROW(RoundHalfEven32(2147483647.5), ConversionError);
    EXPECT_THROW(RoundHalfEven32(std::nan("")), ConversionError);
}

TEST(NumberWriting, IntToText)
{
    EXPECT_EQ(IntToText(40), u"40");
    EXPECT_EQ(IntToText(-7), u"-7");
    EXPECT_EQ(IntToText(0), u"0");
}

TEST(NumberWriting, FormatOneDecimal)
{
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {
        {0, u".0"},           // no leading zero
        {0.4, u".4"},
        {45, u"45.0"},
        {12.34, u"12.3"},
        {-5, u"-5.0"},
        {0.05, u".1"},        // halves go away from zero
        {-0.05, u"-.1"},
        {0.25, u".3"},
        {2.45, u"2.5"},       // judged as written with 15 digits, not on the binary value
        {0.1 + 0.25, u".4"},
        {-0.04, u".0"},       // a negative value that rounds to zero loses its sign
        {9.95, u"10.0"},
        {99.96, u"100.0"},
        {1234567.25, u"1234567.3"},
        {1e20, u"100000000000000000000.0"},
        {0.0001, u".0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOneDecimal(c.value), c.text) << c.value;
    EXPECT_THROW(FormatOneDecimal(INFINITY), ConversionError);
}

TEST(NumberWriting, FormatQuantity)
{
    const struct {
        double value;
        int decimals;
        const char16_t* text;
    } cases[] = {
        {0.25, 1, u"0.3"},                          // one decimal is FormatVolume's: halves away from zero
        {-0.04, 1, u"0.0"},
        {181 / 1233.48183754752, 5, u"0.14674"},    // 181 m3 in acre-ft was 0.1
        {0.275e6 / 1e6, 7, u"0.2750000"},
        {-0.000001, 5, u"0.00000"},                 // no minus sign on a zero
        {123456789012.345, 7, u"123456789012.345"}, // no more than 15 significant digits
        {1e20, 5, u"100000000000000000000"},
        {5, 0, u"5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatQuantity(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    EXPECT_THROW(FormatQuantity(INFINITY, 5), ConversionError);
}

TEST(NumberWriting, FormattedValuesReadBackUnchanged)
{
    for (const double v : {0.0, 0.5, 0.8, 12.3, -4.5, 1e6 + 0.1})
        EXPECT_EQ(FormatOneDecimal(ParseLeadingNumber(FormatOneDecimal(v))), FormatOneDecimal(v)) << v;
}

// A running total may be carried in tenths only where that gives exactly
// what reading and writing the one-decimal texts gives.
TEST(NumberWriting, TenthsReadAndWrittenAsTheTextsAre)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> tenths;
    } cases[] = {
        {"12.3", 123},  {"12", 120},      {"-0.5", -5}, {"+7.", 70},  {".5", 5},  {"0.0", 0},
        {"12.3x", 123},  // read as far as the number goes, like ParseLeadingNumber
        {"1.25", std::nullopt},  {"abc", std::nullopt}, {"1e3", std::nullopt},
        {"12.3 4", std::nullopt},  // the reader would skip the blank and go on
        {"", std::nullopt},         {"-", std::nullopt},  {"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainTenths(c.text), c.tenths) << c.text;
        if (c.tenths) {
            EXPECT_EQ(ParseLeadingNumber(std::string_view(c.text)), static_cast<double>(*c.tenths) / 10.0) << c.text;
        }
    }

    std::string text;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Counts of every size from one digit to 14.
        const auto magnitude = static_cast<std::int64_t>((state >> 11) % std::uint64_t(1e14)) >> ((state >> 5) % 44);
        const std::int64_t tenths = state & 1 ? -magnitude : magnitude;
        FormatTenthsTo(tenths, text);
        ASSERT_EQ(text, OneDecimalBytes(static_cast<double>(tenths) / 10.0)) << tenths;
        ASSERT_EQ(PlainTenths(text), tenths) << text;
    }
}

// Adding in tenths gives what reading the total's text, adding the cut's
// value and writing one decimal gives, wherever AddTenths takes the sum.
TEST(NumberWriting, TenthsAddAsTheTextsDo)
{
    std::string total, cut, sum;
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto magnitude = static_cast<std::int64_t>((state >> 11) % std::uint64_t(2e12)) >> ((state >> 5) % 42);
        return state & 1 ? -magnitude : magnitude;
    };
    int added = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t t = next(), c = next();
        const auto tenths = AddTenths(t, c);
        if (!tenths) {
            EXPECT_TRUE(std::llabs(t) >= 1'000'000'000'000 || std::llabs(c) >= 1'000'000'000'000
                        || std::llabs(t + c) >= 1'000'000'000'000);
            continue;
        }
        ++added;
        FormatTenthsTo(t, total);
        FormatTenthsTo(c, cut);
        FormatTenthsTo(*tenths, sum);
        ASSERT_EQ(sum, OneDecimalBytes(ParseLeadingNumber(std::string_view(total))
                                             + ParseLeadingNumber(std::string_view(cut))))
            << t << " + " << c;
    }
    EXPECT_GT(added, 100000);
}

// The decimals a depth is written with decide how a table writes its
// depths: one written with an exponent came out with none, so 9e-2 was
// written "0".
TEST(NumberWriting, DecimalsOfAWrittenNumber)
{
    const struct {
        const char16_t* text;
        int decimals;
    } cases[] = {
        {u"-4.750", 3},
        {u"12", 0},
        {u"9e-2", 2},       // was 0
        {u"1.5E-3", 4},     // the exponent's letter in either case
        {u"1.25e1", 1},
        {u"1e40", 0},
        {u"2.5e+1", 0},
        {u"1e-300", 15},    // no more digits than a double holds
        {u"1e-99999999999", 15},
        {u"1e-2\x01", 2},  // a character after the number, as a report line may hold
        {u"0.12345678901234567890", 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalsOf(c.text), c.decimals) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}
