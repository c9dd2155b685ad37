// SPDX-License-Identifier: GPL-3.0-or-later
// The table text a report gives through the general path and through the
// ASCII path, to hold one against the other. Shared by the export tests
// and the fuzz target that compares the two paths.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_report.h"
#include "report_tables.h"
#include "depth_records.h"
#include "export_table.h"
#include "report_reader.h"
#include "volume_table.h"

// The general path's table text, as korvane-extract makes it for any
// report; nothing when it finds no valid data for the volume table.
inline std::optional<std::string> GeneralPathTable(std::string_view bytes, const korvane::AsciiReportCut& cut)
{
    return korvane::GeneralTableText(korvane::ReadReportBytes(bytes), cut.end1, cut.end2, cut.volume, cut.format);
}

// The ASCII path's result and text for the same report.
inline std::pair<korvane::AsciiReportResult, std::string> AsciiPathTable(std::string_view bytes,
                                                                         const korvane::AsciiReportCut& cut,
                                                                         std::size_t chunk = 1 << 20)
{
    korvane::AsciiReportCutter cutter(cut);
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        cutter.Feed(bytes.substr(at, chunk));
    std::string text;
    const auto result = cutter.Finish([&](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return {result, text};
}
