// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet_rules.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace korvane {

// Turns table text into what a workbook accepts: number formats for cells and names for sheets. A
// cell's format keeps the decimals its text shows, so 12.50 gives 0.00, while an exponent or text
// that is no number gives an empty string, on which the workbook writer stores the cell as text.
// Names are cleaned and cut as UTF-32, so the length limit counts code points and never splits a
// UTF-8 sequence.
std::string XlsxNumberFormat(TextView text)
{
    if (!ReadsAsNumber(text) || text.find_first_of(u"eE") != TextView::npos)
        return {};
    const std::size_t point = text.find(u'.');
    const std::size_t decimals = point == TextView::npos ? 0 : text.size() - point - 1;
    return decimals == 0 ? "0" : "0." + std::string(decimals, '0');
}

namespace {

// A file name not in UTF-8 is named as near as it can be.
std::u32string DecodeUtf8(const std::string& text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), U'_');
    return utf8::utf8to32(valid);
}

std::string EncodeUtf8(const std::u32string& text) { return utf8::utf32to8(text); }

}  // namespace

std::vector<std::string> XlsxSheetNames(const std::vector<std::string>& wanted)
{
    std::vector<std::string> names;
    std::set<std::string> taken;  // Excel tells sheet names apart without case
    const auto folded = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    for (const std::string& want : wanted) {
        std::u32string name;
        for (const char32_t c : DecodeUtf8(want))
            name += std::u32string_view(U"[]:*?/\\").find(c) != std::u32string_view::npos || c < 0x20 ? U'_' : c;
        // Excel refuses an apostrophe at either end and the name History.
        while (!name.empty() && name.front() == U'\'')
            name.erase(0, 1);
        while (!name.empty() && name.back() == U'\'')
            name.pop_back();
        // Tested after the apostrophes are gone, since stripping can empty a name or leave
        // "history" bare.
        if (name.empty() || folded(EncodeUtf8(name)) == "history")
            name = U"Sheet";
        constexpr std::size_t kLongest = 31;
        std::u32string unique = name.substr(0, kLongest);
        // The suffix replaces the end of a long name: with 31 characters taken, " (2)" needs 4, so
        // 27 are kept. Each try starts again from the full name, so suffixes don't pile up.
        for (int n = 2; taken.count(folded(EncodeUtf8(unique))); ++n) {
            const std::u32string suffix = U" (" + DecodeUtf8(std::to_string(n)) + U")";
            unique = name.substr(0, kLongest - suffix.size()) + suffix;
        }
        taken.insert(folded(EncodeUtf8(unique)));
        names.push_back(EncodeUtf8(unique));
    }
    return names;
}

}  // namespace korvane
