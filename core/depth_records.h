// SPDX-License-Identifier: GPL-3.0-or-later
// The depth records cut from the report lines, and the application-wide
// table that holds them: slot 0 is never filled, the lines' records occupy
// slots 1 to N in the order of the lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "field_table.h"
#include "text.h"

namespace korvane {

// One report line cut into its four texts, kept exactly as cut. The fields
// point into the table that produced them and stay valid until the next
// extraction.
struct DepthRecord {
    FieldText InitialDepth;
    FieldText EndDepth;
    FieldText FillVolume;
    FieldText CutVolume;
};

// An end depth's field as its number is read: a '>' touching the end depth
// ("-5.000 >-4.750") marks the interval and is no part of the number.
inline TextView EndDepthNumber(TextView field)
{
    if (field.starts_with(u'>'))
        field.remove_prefix(1);
    return field;
}

enum class ExtractResult { Success, ColumnsOutOfOrder };

class RecordCutter;

class DepthRecords {
public:
    // False until the first extraction has built the table.
    bool Exists() const { return exists_; }
    // N, the last filled slot; 0 when the table holds slot 0 only.
    std::size_t UpperBound() const { return fields_.Rows() == 0 ? 0 : fields_.Rows() - 1; }
    DepthRecord operator[](std::size_t slot) const;
    // One field of a slot, by its column in the record grid and the
    // exports: initial depth, end depth, cut volume, fill volume.
    FieldText GridField(std::size_t slot, std::size_t column) const
    {
        return fields_.Field(slot, kGridOrder.at(column));
    }
    // The first slot whose field in that column is the longest; 0 when
    // every such field is empty.
    std::size_t LongestGridField(std::size_t column) const { return fields_.LongestRow(kGridOrder.at(column)); }

private:
    friend class RecordCutter;

    // Only the four fields of each record are kept, never the blanks and
    // marks between them: InitialDepth, EndDepth, FillVolume, CutVolume.
    // Slot 0 is a row of empty fields.
    static constexpr std::array<std::size_t, 4> kGridOrder{0, 1, 3, 2};
    bool exists_ = false;
    FieldTable fields_{4};
};

// Cuts report lines into a new table one line at a time, so a text need
// never be held whole to be cut (the report box hands over its lines).
class RecordCutter {
public:
    // Nothing where end1 >= end2.
    static std::optional<RecordCutter> At(std::int16_t end1, std::int16_t end2);
    // A line ended by a line end.
    void Line(TextView line);
    // What follows the text's last line end: a line where it is not empty.
    void Rest(TextView rest)
    {
        if (!rest.empty())
            Line(rest);
    }
    DepthRecords Finish() &&;

private:
    RecordCutter(std::int16_t end1, std::int16_t end2);
    std::int16_t end1_, end2_;
    DepthRecords table_;
};

// Rebuilds `table` from the report text, cutting every line (ended by CR LF,
// or the last one without a line end): the depth segment runs to `end1`, the cut segment to `end2`, the
// fill segment is the rest. Refuses end1 >= end2 and leaves the table as it
// was. A line whose depth segment holds no blank gets empty depth fields.
// The table keeps the fields it cut, not the text.
ExtractResult ExtractRecords(DepthRecords& table, const Text& reportText, std::int16_t end1, std::int16_t end2);
ExtractResult ExtractRecords(DepthRecords& table, Text&& reportText, std::int16_t end1, std::int16_t end2);

// The record grid's row: initial depth, end depth, cut volume, fill volume,
// separated by tabs. The cut volume comes before the fill volume here.
Text RecordRowText(const DepthRecord& record);
// The same written over `row`, whose room is used again row after row.
void RecordRowText(const DepthRecord& record, Text& row);

inline DepthRecord DepthRecords::operator[](std::size_t slot) const
{
    FieldText fields[4];
    fields_.Row(slot, fields);
    return {fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace korvane
