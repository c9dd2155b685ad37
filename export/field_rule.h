// SPDX-License-Identifier: GPL-3.0-or-later
// How a field of a delimited table is written, by every writer of CSV and
// TSV (the general writer and korvane-extract's byte path alike): behind
// the text mark where a spreadsheet would take it for a formula; in CSV,
// in quotes where it holds a comma, a quote or a line end (RFC 4180), each
// quote in it doubled, the mark inside the quotes.
#pragma once

#include <string_view>

#include "spreadsheet_cells.h"

namespace korvane {

template <typename Char>
bool NeedsQuotesInCsv(std::basic_string_view<Char> field)
{
    for (const Char c : field)
        if (c == Char(',') || c == Char('"') || c == Char('\r') || c == Char('\n'))
            return true;
    return false;
}

// Writes `field` in its form: the quotes and the mark through `putMark`
// (one ASCII character each), the field's own characters through
// `putRun`, in as few runs as the doubled quotes allow.
template <typename Char, typename PutMark, typename PutRun>
void WriteField(std::basic_string_view<Char> field, bool csv, PutMark putMark, PutRun putRun)
{
    const bool quoted = csv && NeedsQuotesInCsv(field);
    if (quoted)
        putMark('"');
    if (ReadsAsFormula(field))
        putMark(kTextMark);
    if (!quoted) {
        putRun(field);
        return;
    }
    for (std::size_t from = 0;;) {
        const std::size_t quote = field.find(Char('"'), from);
        putRun(field.substr(from, quote == field.npos ? field.npos : quote + 1 - from));
        if (quote == field.npos)
            break;
        putMark('"');
        from = quote + 1;
    }
    putMark('"');
}

}  // namespace korvane
