// SPDX-License-Identifier: GPL-3.0-or-later
// The number reader and the one-decimal format: any text reads as a number
// or fails with a conversion error, the reader's shortcut for plain
// decimals and its byte form read exactly what the general reader reads,
// a formatted value read back gives the same text again, and numbers read
// and written as tenths agree with both.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_input.h"

using namespace korvane;

namespace {

std::string OneDecimalBytes(double value)
{
    std::string out;
    FormatOneDecimalTo(value, out);
    return out;
}

}  // namespace

namespace {

void CheckRoundTrip(double value)
{
    if (!std::isfinite(value)) {
        try {
            FormatOneDecimal(value);
            FUZZ_CHECK(false);
        } catch (const ConversionError&) {
        }
        return;
    }
    const Text shown = FormatOneDecimal(value);
    FUZZ_CHECK(!shown.empty() && shown.size() >= 2 && shown[shown.size() - 2] == u'.');
    try {
        FUZZ_CHECK(FormatOneDecimal(ParseLeadingNumber(shown)) == shown);
    } catch (const ConversionError&) {
        // Only the largest doubles are written, at 15 digits, as a number
        // above the largest double, which then cannot be read back.
        FUZZ_CHECK(std::fabs(value) > 1.797693134862315e308);
    }
}

void CheckTenths(const std::string& text, std::optional<double> value);

// A sum taken in tenths is the sum of the texts' values written again.
void CheckAddedTenths(std::int64_t total, std::int64_t cut)
{
    const auto sum = AddTenths(total, cut);
    if (!sum)
        return;
    std::string totalText, cutText, sumText;
    FormatTenthsTo(total, totalText);
    FormatTenthsTo(cut, cutText);
    FormatTenthsTo(*sum, sumText);
    FUZZ_CHECK(sumText == OneDecimalBytes(ParseLeadingNumber(std::string_view(totalText))
                                                + ParseLeadingNumber(std::string_view(cutText))));
}

// The same result, or the same failure, from every way of reading.
void CheckReadersAgree(const Text& text)
{
    std::optional<double> general, fast, bytes;
    try {
        general = ParseLeadingNumberGeneral(text);
    } catch (const ConversionError&) {
    }
    try {
        fast = ParseLeadingNumber(text);
    } catch (const ConversionError&) {
    }
    FUZZ_CHECK(general.has_value() == fast.has_value());
    FUZZ_CHECK(!general || std::memcmp(&*general, &*fast, sizeof(double)) == 0);
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        try {
            bytes = ParseLeadingNumber(std::string(text.begin(), text.end()));
        } catch (const ConversionError&) {
        }
        FUZZ_CHECK(bytes.has_value() == fast.has_value());
        FUZZ_CHECK(!bytes || std::memcmp(&*bytes, &*fast, sizeof(double)) == 0);
        CheckTenths(std::string(text.begin(), text.end()), fast);
    }
}

// A text read as tenths reads as those tenths over ten, and tenths are
// written as their value over ten is.
void CheckTenths(const std::string& text, std::optional<double> value)
{
    const std::optional<std::int64_t> tenths = PlainTenths(text);
    if (!tenths)
        return;
    FUZZ_CHECK(value && *value == static_cast<double>(*tenths) / 10.0);
    if (*tenths > -100'000'000'000'000 && *tenths < 100'000'000'000'000) {
        std::string written;
        FormatTenthsTo(*tenths, written);
        FUZZ_CHECK(written == OneDecimalBytes(static_cast<double>(*tenths) / 10.0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const Text& text : {WidenedBytes(data, size), TextFromBytes(data, size)}) {
        CheckReadersAgree(text);
        try {
            CheckRoundTrip(ParseLeadingNumber(text));
        } catch (const ConversionError&) {
        }
    }
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        CheckRoundTrip(value);
    }
    if (size >= 2 * sizeof(std::int64_t)) {
        std::int64_t counts[2];
        std::memcpy(counts, data, sizeof counts);
        CheckAddedTenths(counts[0] % 2'000'000'000'000, counts[1] % 2'000'000'000'000);
    }
    return 0;
}
