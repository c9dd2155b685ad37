// SPDX-License-Identifier: GPL-3.0-or-later
// Depth against cumulative cut volume: row i shows the initial depth of
// record i and the sum of the cut volumes of records 1 to i-1, carried as
// the displayed one-decimal text so it is rounded at every step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "depth_records.h"
#include "interpolation.h"
#include "survey_facts.h"

namespace korvane {

// `shown` is the volume text's value, as ParseLeadingNumber reads it.
using EmitVolumeRow = std::function<void(TextView depth, TextView volume, double shown)>;
// Reads back the volume text of an emitted row (1-based), where the rows
// are kept; without one, the text last emitted is used. The text need stay
// valid only until the next row is emitted.
using ReadVolumeText = std::function<TextView(std::size_t row)>;

enum class VolumeResult { Success, NoValidData };

// Emits rows 1 to N in order. NoValidData when the table does not exist or
// holds no record, and when a number or the sum overflows; rows emitted
// before such a failure stay emitted.
// With `commas`, the depths and cut volumes are read with the decimal comma
// ("1.234,5") and emitted as the point writes them.
VolumeResult BuildVolumeRows(const DepthRecords& table, const EmitVolumeRow& emitRow,
                             const ReadVolumeText& readVolume = {}, bool commas = false);

// The volume table's rows as the calculation window keeps them: each row's
// depth and volume text, kept as compactly as the records' fields, so the
// table needs no record table to show it; and the curve of the same rows.
class VolumeRows {
public:
    std::size_t Count() const { return texts_.Rows(); }
    // Row `row` (0-based).
    FieldText Depth(std::size_t row) const { return texts_.Field(row, 0); }
    FieldText Volume(std::size_t row) const { return texts_.Field(row, 1); }
    // The first row of the longest depth (column 0) or volume (1).
    std::size_t LongestRow(std::size_t column) const { return texts_.LongestRow(column); }
    // The curve every read-off, chart and capacity table reads: the rows
    // whose depth is a number (a finite one at the text's start), as depth
    // against volume, the others left out; then the curve's end, which is
    // no row of the table.
    const std::vector<CurvePoint>& Curve() const { return curve_; }
    // The curve's end: the last interval's end depth with the total cut,
    // so the last interval's cut counts too; nothing where that depth is
    // no number or the total does not fit.
    const std::optional<CurvePoint>& CurveEnd() const { return end_; }
    // Which way the curve's levels rise (SurveyConversion::levels).
    DepthDirection Levels() const { return levels_; }
    void SetLevels(DepthDirection levels) { levels_ = levels; }
    std::size_t LeftOutOfCurve() const { return leftOut_; }
    TextView FirstLeftOutDepth() const { return firstLeftOut_; }
    // As many decimals as the most any depth shows.
    int DepthDecimals() const { return depthDecimals_; }
    // The decimals the tables read off these rows write volumes and mean
    // areas with: one ("#.0") unless the rows were converted (DecimalsFor).
    int VolumeDecimals() const { return volumeDecimals_; }
    int AreaDecimals() const { return areaDecimals_; }
    void SetDecimals(int volume, int area)
    {
        volumeDecimals_ = volume;
        areaDecimals_ = area;
    }

    void Add(TextView depth, TextView volume, double shown);
    // A row whose depth is the number `level` (its text written from it),
    // which the curve takes as it is, not as read back from the text.
    void AddLevel(TextView depth, double level, TextView volume, double shown);
    // The curve's end, after the last row.
    void AddCurveEnd(CurvePoint end);
    // Room for `rows` rows.
    void Reserve(std::size_t rows);

private:
    // `at` is the depth's number, NaN where it has none.
    void Append(TextView depth, TextView volume, double shown, double at);

    FieldTable texts_{2};  // depth, volume
    std::vector<CurvePoint> curve_;
    std::optional<CurvePoint> end_;
    DepthDirection levels_ = DepthDirection::Up;
    std::size_t leftOut_ = 0;
    Text firstLeftOut_;
    int depthDecimals_ = 0;
    int volumeDecimals_ = 1, areaDecimals_ = 1;
};

// Why rows are missing from the curve, as the user is told; empty when
// none is.
Text CurveGapNote(const VolumeRows& rows);

// The rows of BuildVolumeRows kept in `rows`, which is emptied first.
// `progress` hears the share done now and then and may throw to stop.
VolumeResult BuildVolumeRows(const DepthRecords& table, VolumeRows& rows,
                             const std::function<void(double done)>& progress = {}, bool commas = false);

}  // namespace korvane
