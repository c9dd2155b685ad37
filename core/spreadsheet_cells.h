// SPDX-License-Identifier: GPL-3.0-or-later
// Cells that a spreadsheet would take for a formula when it opens a CSV or
// TSV file or is pasted the clipboard's text: a report line's field may
// hold anything, and a field such as =HYPERLINK(...) must arrive as text.
#pragma once

#include <string_view>

#include "text.h"

namespace korvane {

// True when the field begins with =, +, -, @, a tab or a CR and is not a
// plain number: negative depths and volumes stay numbers, and so does a
// lone dash, which reports write for "no volume" and spreadsheets show as
// text.
template <typename Char>
inline bool ReadsAsFormula(std::basic_string_view<Char> field)
{
    if (field.empty())
        return false;
    switch (field.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-':
        return field.size() > 1 && !ReadsAsNumber(field);
    default:
        return false;
    }
}

// What is written before such a field so that a spreadsheet shows it as
// the text it is.
inline constexpr char kTextMark = '\'';

}  // namespace korvane
