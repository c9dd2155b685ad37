// SPDX-License-Identifier: GPL-3.0-or-later
#include "export_formats.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

namespace korvane {

// Looks formats up by walking kExportFormats from the front, so the list's order carries over into
// what SaveDialogFormats returns. FactsOf throws for a format without an entry, as that is an
// error in the program. The two lookups by text return nothing instead, since their input comes
// from outside.
const ExportFormatFacts& FactsOf(ExportFormat format)
{
    const auto* facts = std::find_if(std::begin(kExportFormats), std::end(kExportFormats),
                                     [&](const ExportFormatFacts& f) { return f.format == format; });
    if (facts == std::end(kExportFormats))
        throw std::logic_error("an export format missing from the list");
    return *facts;
}

std::vector<ExportFormat> SaveDialogFormats(bool curve)
{
    std::vector<ExportFormat> formats = {ExportFormat::Csv};
    // The list begins with TSV, so CSV is put in ahead of the loop and passed over here.
    for (const ExportFormatFacts& facts : kExportFormats)
        if (facts.table && facts.format != ExportFormat::Csv)
            formats.push_back(facts.format);
    for (const ExportFormatFacts& facts : kExportFormats)
        if (curve && !facts.table)
            formats.push_back(facts.format);
    return formats;
}

std::optional<ExportFormat> ExportFormatNamed(std::string_view name)
{
    // The null test comes first, since comparing with a null name would read through it.
    for (const ExportFormatFacts& facts : kExportFormats)
        if (facts.name && name == facts.name)
            return facts.format;
    return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOf(std::u16string_view fileName)
{
    const std::size_t dot = fileName.rfind(u'.');
    if (dot == std::u16string_view::npos)
        return std::nullopt;
    std::string extension;
    // A character past ASCII becomes '?', so it cannot match by narrowing: U+0163 cut to one byte
    // would read as 'c'.
    for (const char16_t c : fileName.substr(dot + 1))
        extension.push_back(c >= u'A' && c <= u'Z' ? static_cast<char>(c + 32) : c < 0x80 ? static_cast<char>(c) : '?');
    for (const ExportFormatFacts& facts : kExportFormats)
        if (facts.table && extension == facts.extension)
            return facts.format;
    return std::nullopt;
}

}  // namespace korvane
