// SPDX-License-Identifier: GPL-3.0-or-later
#include "volume_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "running_volume.h"
#include "survey_facts.h"

namespace korvane {

namespace {

// A record's field as the point writes it.
TextView ReadField(TextView field, bool commas, Text& scratch)
{
    if (!commas)
        return field;
    CommaToPoint(field, scratch);
    return TextView(scratch);
}

}  // namespace

VolumeResult BuildVolumeRows(const DepthRecords& table, const EmitVolumeRow& emitRow,
                             const ReadVolumeText& readVolume, bool commas)
{
    const std::size_t n = table.Exists() ? table.UpperBound() : 0;
    if (n < 1)
        return VolumeResult::NoValidData;
    Text depthRead, cutRead, depthWidened, cutWidened;
    const auto read = [commas](const FieldText& kept, Text& widened, Text& scratch) {
        return ReadField(kept.View(widened), commas, scratch);
    };
    try {
        RunningVolume<Text> total;
        // Only the two fields a row needs are read: record i's depth, and
        // the cut volume of the record before it.
        constexpr std::size_t kDepth = 0, kCut = 2;  // their columns in the grid
        emitRow(read(table.GridField(1, kDepth), depthWidened, depthRead), total.Text(), total.Shown());
        for (std::size_t i = 2; i <= n; ++i) {
            // The text read back is nearly always the one just emitted.
            if (readVolume)
                total.ReadBack(readVolume(i - 1));
            if (!total.Add(read(table.GridField(i - 1, kCut), cutWidened, cutRead)))
                return VolumeResult::NoValidData;
            emitRow(read(table.GridField(i, kDepth), depthWidened, depthRead), total.Text(), total.Shown());
        }
    } catch (const ConversionError&) {
        return VolumeResult::NoValidData;
    }
    return VolumeResult::Success;
}

void VolumeRows::Add(TextView depth, TextView volume, double shown)
{
    // A heading line that holds ">" gives a depth that is no number: it has
    // no place on the curve, nor has a depth too large to hold.
    double at = std::numeric_limits<double>::quiet_NaN();
    try {
        if (const std::optional<double> number = LeadingNumber(depth))
            at = *number;
    } catch (const ConversionError&) {
    }
    Append(depth, volume, shown, at);
}

void VolumeRows::Append(TextView depth, TextView volume, double shown, double at)
{
    const TextView texts[] = {depth, volume};
    texts_.Add(texts);
    if (std::isfinite(at)) {
        curve_.push_back({at, shown});
    } else {
        if (leftOut_ == 0)
            firstLeftOut_ = Text(depth);
        ++leftOut_;
    }
    depthDecimals_ = std::max(depthDecimals_, DecimalsOf(depth));
}

void VolumeRows::AddLevel(TextView depth, double level, TextView volume, double shown)
{
    Append(depth, volume, shown, level);
}

void VolumeRows::AddCurveEnd(CurvePoint end)
{
    end_ = end;
    curve_.push_back(end);
}

void VolumeRows::Reserve(std::size_t rows)
{
    curve_.reserve(rows + 1);
}

Text CurveGapNote(const VolumeRows& rows)
{
    if (rows.LeftOutOfCurve() == 0)
        return {};
    const std::string count = std::to_string(rows.LeftOutOfCurve());
    const Text first = u"'" + Text(rows.FirstLeftOutDepth()) + u"'";
    if (rows.LeftOutOfCurve() == 1)
        return u"1 row left out of the curve: its depth " + first + u" is not a number";
    return Text(count.begin(), count.end()) + u" rows left out of the curve: the first one's depth " + first
           + u" is not a number";
}

namespace {

// The curve goes on past the last row, which holds the cut of the
// intervals before the last: at the last interval's end depth every cut is
// in, the running total's next step.
void AddCurveEndOf(const DepthRecords& table, VolumeRows& rows, bool commas)
{
    const std::size_t n = table.UpperBound();
    Text widened, scratch, volumeWidened;
    try {
        const TextView endDepth = EndDepthNumber(table[n].EndDepth.View(widened));
        const std::optional<double> end = LeadingNumber(ReadField(endDepth, commas, scratch));
        if (!end || !std::isfinite(*end))
            return;
        RunningVolume<Text> total;
        total.ReadBack(rows.Volume(rows.Count() - 1).View(volumeWidened));
        if (total.Add(ReadField(table[n].CutVolume.View(widened), commas, scratch)))
            rows.AddCurveEnd({*end, total.Shown()});
    } catch (const ConversionError&) {
    }
}

}  // namespace

VolumeResult BuildVolumeRows(const DepthRecords& table, VolumeRows& rows,
                             const std::function<void(double done)>& progress, bool commas)
{
    constexpr std::size_t kRowsBetweenProgress = 1 << 16;
    rows = VolumeRows();
    const std::size_t n = table.Exists() ? table.UpperBound() : 0;
    rows.Reserve(n);
    // The rows keep the volume texts as emitted: the next step goes on from
    // the text last emitted.
    const VolumeResult result = BuildVolumeRows(table, [&](TextView depth, TextView volume, double shown) {
        if (progress && rows.Count() % kRowsBetweenProgress == 0)
            progress(static_cast<double>(rows.Count()) / static_cast<double>(std::max<std::size_t>(n, 1)));
        rows.Add(depth, volume, shown);
    }, {}, commas);
    if (result == VolumeResult::Success)
        AddCurveEndOf(table, rows, commas);
    return result;
}

}  // namespace korvane
