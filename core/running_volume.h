// SPDX-License-Identifier: GPL-3.0-or-later
// The running total of the volume table, one row after another: the first
// row's volume is 0.0; each next row's is the volume text just written,
// read as a number, plus the cut volume of the record that row shows,
// written with one decimal, so it is rounded at every step. Where the text
// and the cut volume are both plain tenths and AddTenths allows, the sum
// is taken in tenths, which gives the same text without reading a number.
// For the volume table's 16-bit text and for a table written as bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text.h"

namespace korvane {

template <typename String>
class RunningVolume {
public:
    using View = std::basic_string_view<typename String::value_type>;

    RunningVolume() : text_{'0', '.', '0'} {}

    // The volume text of the row last written, and its value.
    const String& Text() const { return text_; }
    double Shown() const { return shown_; }
    std::optional<std::int64_t> Tenths() const { return tenths_; }

    // The next row's volume, from the cut volume of the record of the row
    // last written. False when a number or the sum does not fit (no valid
    // data); the total is then no longer of use.
    bool Add(View cutText) { return Add(PlainTenths(cutText), [&] { return ParseLeadingNumber(cutText); }); }
    // The same for a cut volume already read: its value (nothing when it
    // does not fit a double) and its tenths when it is a plain number of them.
    bool Add(std::optional<double> cut, std::optional<std::int64_t> cutTenths)
    {
        return Add(cutTenths, [&] {
            if (!cut)
                throw ConversionError("cut volume too large for a double");
            return *cut;
        });
    }

    // The step in tenths alone, the text left to WriteText, so rows can be
    // written elsewhere (on several threads); false, with nothing changed,
    // where it cannot be taken in tenths.
    bool AddInTenths(std::optional<std::int64_t> cutTenths)
    {
        const auto total = tenths_ && cutTenths ? AddTenths(*tenths_, *cutTenths) : std::nullopt;
        if (!total)
            return false;
        tenths_ = total;
        shown_ = static_cast<double>(*total) / 10.0;
        textDue_ = true;
        return true;
    }
    // The text of steps taken in tenths alone.
    void WriteText()
    {
        if (textDue_)
            FormatTenthsTo(*tenths_, text_);
        textDue_ = false;
    }

    // The row's text as it is kept, when that may differ from the one
    // written: the next step goes on from it.
    void ReadBack(View kept)
    {
        if (kept == View(text_))
            return;
        text_.assign(kept);
        tenths_ = PlainTenths(kept);
        shown_ = ParseLeadingNumber(kept);
    }

private:
    template <typename CutValue>
    bool Add(std::optional<std::int64_t> cutTenths, const CutValue& cutValue)
    {
        if (AddInTenths(cutTenths)) {
            WriteText();
            return true;
        }
        try {
            FormatOneDecimalTo(shown_ + cutValue(), text_);
            shown_ = ParseLeadingNumber(View(text_));
            tenths_ = PlainTenths(View(text_));
            return true;
        } catch (const ConversionError&) {
            return false;
        }
    }

    String text_;
    double shown_ = 0.0;
    std::optional<std::int64_t> tenths_ = 0;
    bool textDue_ = false;
};

}  // namespace korvane
