// SPDX-License-Identifier: GPL-3.0-or-later
// The depth records cut from the report lines, and the application-wide
// table that holds them: slot 0 is never filled, the lines' records occupy
// slots 1 to N in the order of the lines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "text.h"

namespace korvane {

// One report line cut into its four texts, kept exactly as cut. The views
// point into the table that produced them and stay valid until the next
// extraction.
struct DepthRecord {
    TextView InitialDepth;
    TextView EndDepth;
    TextView FillVolume;
    TextView CutVolume;
};

enum class ExtractResult { Success, ColumnsOutOfOrder };

class DepthRecords {
public:
    // False until the first extraction has built the table.
    bool Exists() const { return exists_; }
    // N, the last filled slot; 0 when the table holds slot 0 only.
    std::size_t UpperBound() const { return records_.empty() ? 0 : records_.size() - 1; }
    DepthRecord operator[](std::size_t slot) const;

private:
    friend ExtractResult ExtractRecords(DepthRecords&, const Text&, std::int16_t, std::int16_t);
    friend ExtractResult ExtractRecords(DepthRecords&, Text&&, std::int16_t, std::int16_t);

    // Cuts the lines of `text_` into `records_`.
    void CutLines(std::int16_t end1, std::int16_t end2);

    // A field as offset and length in `text_`. The table keeps one copy of
    // the report text and four small spans a record, so a million lines
    // cost little more than the text itself.
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    using Spans = std::array<Span, 4>;  // InitialDepth, EndDepth, FillVolume, CutVolume

    Span SpanOf(TextView field) const;

    bool exists_ = false;
    Text text_;
    std::vector<Spans> records_;
};

// Rebuilds `table` from the report text, cutting every line (ended by CR LF,
// or the last one without a line end): the depth segment runs to `end1`, the cut segment to `end2`, the
// fill segment is the rest. Refuses end1 >= end2 and leaves the table as it
// was. A line whose depth segment holds no blank gets empty depth fields.
// The table keeps its own copy of the text, reusing its memory from the
// previous extraction; the second form takes the text over instead.
ExtractResult ExtractRecords(DepthRecords& table, const Text& reportText, std::int16_t end1, std::int16_t end2);
ExtractResult ExtractRecords(DepthRecords& table, Text&& reportText, std::int16_t end1, std::int16_t end2);

// The record grid's row: initial depth, end depth, cut volume, fill volume,
// separated by tabs. The cut volume comes before the fill volume here.
Text RecordRowText(const DepthRecord& record);
// The same written over `row`, whose room is used again row after row.
void RecordRowText(const DepthRecord& record, Text& row);

}  // namespace korvane
