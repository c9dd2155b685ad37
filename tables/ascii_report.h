// SPDX-License-Identifier: GPL-3.0-or-later
// A report cut straight from its bytes into the text of the records table
// or of the volume table, when every byte of it is ASCII: a character is
// then a byte, and no line needs decoding or encoding. The text is byte for
// byte what decoding the report, cutting it and writing the table gives;
// a report this path does not take (a byte of 0x80 or above, a NUL byte,
// an interval line too long to keep) is left to that general path.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export_table.h"
#include "large_buffer.h"
#include "survey_facts.h"
#include "running_volume.h"

namespace korvane {

struct AsciiReportCut {
    std::int16_t end1 = 0, end2 = 0;  // 0 <= end1 < end2
    ExportFormat format = ExportFormat::Tsv;  // Tsv or Csv
    bool volume = false;                      // the volume table instead of the records
    std::size_t longestIntervalLine = 0;      // a longer interval line is left to the general path
    unsigned threads = 1;                     // cut the report in this many pieces at once
};

enum class AsciiReportResult { Written, NotForThisPath, NoValidData, WriteFailed };

// Fed the report's bytes piece by piece (the file's chunks), it keeps the
// table's text, which grows with the interval lines and not with the file,
// and hands it to a sink once the whole report has been seen, so a report
// this path gives up on part-way has written nothing.
class AsciiReportCutter {
public:
    // Part of the table's text: the rows written into the room set aside
    // for them, then any that no longer fitted there.
    struct TablePart {
        std::span<char> room;
        std::size_t roomUsed = 0;
        std::string spill;
    };

    explicit AsciiReportCutter(const AsciiReportCut& cut);

    // False once the report turns out not to be for this path.
    bool Feed(std::string_view bytes);
    // The report has been fed whole: its last line is cut. False when the
    // report turned out not to be for this path after all.
    bool Complete();
    // Header first, then the rows, in large pieces.
    AsciiReportResult Finish(const std::function<bool(std::string_view)>& sink);
    // For the volume table: the depths and volumes look written with decimal commas.
    bool NumbersLookLikeDecimalCommas() const { return commaTally_.Looks(); }

private:
    bool FeedBytes(std::string_view bytes);
    // Keeps the unfinished line, unless it is too long to keep.
    bool Pend();
    void GiveUp();
    void CutBlock(std::string_view block);
    // A part for each room size, their rooms set aside in one buffer;
    // returns the index of the first.
    std::size_t AddParts(std::span<const std::size_t> rooms);
    void CutVolumes(std::string_view block);
    struct VolumeRecord;
    using VolumePieces = std::vector<std::vector<VolumeRecord>>;
    // The totals in tenths of the records of each piece, as far as they
    // could be added up so, and the piece and record where that ended.
    struct TenthsTotals {
        std::vector<std::vector<std::int64_t>> totals;
        std::size_t piece = 0, record = 0;
    };
    TenthsTotals TotalInTenths(const VolumePieces& records);
    void TotalRowByRow(const VolumePieces& records, std::size_t piece, std::size_t record);

    AsciiReportCut cut_;
    bool forThisPath_ = true;
    std::string pending_;       // bytes after the last line end seen
    bool skippingLine_ = false;  // inside a line too long to keep that holds no '>' so far
    std::vector<TablePart> parts_;
    std::vector<LargeBuffer> rooms_;  // the rows' room, a buffer for each block
    // The running total of the rows written so far, and the cut volume of
    // the last record.
    std::size_t records_ = 0;
    DecimalCommaTally commaTally_;
    RunningVolume<std::string> total_;
    std::optional<double> previousCut_ = 0.0;  // nothing when it did not fit a double
    std::optional<std::int64_t> previousCutTenths_;
    bool overflowed_ = false;
};

// The whole report at once.
AsciiReportResult CutAsciiReport(std::string_view report, const AsciiReportCut& cut,
                                 const std::function<bool(std::string_view)>& sink);

}  // namespace korvane
