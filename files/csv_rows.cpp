// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_rows.h"

#include <algorithm>

namespace korvane {

// Parses CSV text into rows of cells in a single pass over its characters, and writes rows back in
// a form that pass reads as the same cells. A row without cells is the exception: it is written as
// a bare line end and comes back with one empty cell.
std::vector<CsvRow> ReadCsvRows(std::string_view text) { return ReadCsvText(text).rows; }

CsvText ReadCsvText(std::string_view text)
{
    CsvText read;
    std::vector<CsvRow>& rows = read.rows;
    CsvRow row;
    std::string field;
    bool quoted = false, inRow = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        inRow = true;
        if (quoted) {
            // Tested before the closing quote, so "a""b" gives a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field.push_back(c);
            }
        } else if (c == '"') {
            // A quote opens quoting in mid-cell too: ab"c,d" is the one cell abc,d.
            quoted = true;
            // Each opening quote overwrites the last place noted, so at the end it is the unclosed
            // one's, if any.
            read.unclosedRow = rows.size() + 1;
            read.unclosedCell = row.size() + 1;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            // Left in place, the LF would add a row of one empty cell.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            inRow = false;
        } else {
            field.push_back(c);
        }
    }
    // Text ending in "a," still gets its second, empty cell here.
    if (inRow) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    if (!quoted)
        read.unclosedRow = read.unclosedCell = 0;
    return read;
}

bool HoldsNul(const CsvRow& row)
{
    return std::any_of(row.begin(), row.end(), [](const std::string& cell) { return cell.find('\0') != std::string::npos; });
}

bool HoldsTabOrLineBreak(const std::string& cell) { return cell.find_first_of("\t\r\n") != std::string::npos; }

void AppendCsvRow(std::string& out, const CsvRow& row)
{
    for (std::size_t c = 0; c < row.size(); ++c) {
        if (c > 0)
            out.push_back(',');
        const std::string& field = row[c];
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            out += field;
            continue;
        }
        out.push_back('"');
        for (const char ch : field) {
            if (ch == '"')
                out.push_back('"');
            out.push_back(ch);
        }
        out.push_back('"');
    }
    out += "\r\n";
}

}  // namespace korvane
