// SPDX-License-Identifier: GPL-3.0-or-later
// The table text a report gives through the general path (decoding the
// report, cutting it into DepthRecords, the volume rows, the delimited
// writer), to hold the ASCII path's text against. Shared by the export
// tests and the fuzz target that compares the two paths.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_report.h"
#include "depth_records.h"
#include "export_table.h"
#include "report_reader.h"
#include "volume_table.h"

// Nothing when the general path finds no valid data for the volume table.
inline std::optional<std::string> GeneralPathTable(std::string_view bytes, const korvane::AsciiReportCut& cut)
{
    using namespace korvane;
    DepthRecords records;
    ExtractRecords(records, ReadReportBytes(bytes), cut.end1, cut.end2);
    if (cut.volume) {
        std::vector<std::array<Text, 2>> rows;
        if (BuildVolumeRows(records, [&](TextView depth, TextView volume, double) {
                rows.push_back({Text(depth), Text(volume)});
            }) != VolumeResult::Success)
            return std::nullopt;
        return DelimitedText({{u"Depth", u"Volume"}, rows.size(),
                              [&](std::size_t r, std::size_t c) { return TextView(rows[r][c]); }},
                             cut.format);
    }
    return DelimitedText({{u"Initial Depth", u"End Depth", u"Cut Volume", u"Fill Volume"}, records.UpperBound(),
                          [&](std::size_t r, std::size_t c) {
                              const DepthRecord record = records[r + 1];
                              const TextView fields[] = {record.InitialDepth, record.EndDepth, record.CutVolume,
                                                         record.FillVolume};
                              return fields[c];
                          }},
                         cut.format);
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
