// SPDX-License-Identifier: GPL-3.0-or-later
// Every format Korvane writes, each once: its name on the command line, its
// file extension, the save dialog's filter and what it holds. The windows'
// filters, korvane-extract's --format values and the byte path's choice all
// come from this list, so a format added here is offered everywhere it fits.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "messages.h"

namespace korvane {

enum class ExportFormat { Csv, Tsv, Xlsx, Png, Svg, Pdf };

struct ExportFormatFacts {
    ExportFormat format;
    const char* name;       // on the command line; null for one it does not write
    const char* extension;  // without the dot
    const char16_t* filter; // the save dialog's, marked for translation
    bool delimited;         // a table as text, one row a line (the byte path writes these)
    bool severalSheets;     // holds several tables, a sheet each
    bool table;             // holds a table; else the curve
};

inline constexpr ExportFormatFacts kExportFormats[] = {
    {ExportFormat::Tsv, "tsv", "tsv", KORVANE_TEXT("TSV (*.tsv)"), true, false, true},
    {ExportFormat::Csv, "csv", "csv", KORVANE_TEXT("CSV (*.csv)"), true, false, true},
    {ExportFormat::Xlsx, "xlsx", "xlsx", KORVANE_TEXT("Excel (*.xlsx)"), false, true, true},
    {ExportFormat::Png, nullptr, "png", KORVANE_TEXT("PNG image (*.png)"), false, false, false},
    {ExportFormat::Svg, nullptr, "svg", KORVANE_TEXT("SVG image (*.svg)"), false, false, false},
    {ExportFormat::Pdf, nullptr, "pdf", KORVANE_TEXT("PDF (*.pdf)"), false, false, false},
};

const ExportFormatFacts& FactsOf(ExportFormat format);
// The formats a save dialog offers, the first its default: CSV, then the
// list's other table formats in its order; with `curve`, the curve's
// images and PDF after them.
std::vector<ExportFormat> SaveDialogFormats(bool curve);
// The format a command line names ("csv"); nothing for another name.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
// The table format a file name's extension names (.csv, .tsv, .xlsx, in
// any case); nothing for another extension.
std::optional<ExportFormat> ExportFormatOf(std::u16string_view fileName);

}  // namespace korvane
