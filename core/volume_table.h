// SPDX-License-Identifier: GPL-3.0-or-later
// Depth against cumulative cut volume: row i shows the initial depth of
// record i and the sum of the cut volumes of records 1 to i-1, carried as
// the displayed one-decimal text so it is rounded at every step.
#pragma once

#include <functional>

#include "depth_records.h"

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
VolumeResult BuildVolumeRows(const DepthRecords& table, const EmitVolumeRow& emitRow,
                             const ReadVolumeText& readVolume = {});

}  // namespace korvane
