// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_pipeline.h"

#include <new>

#include "file_bytes.h"
#include "file_text.h"
#include "messages.h"
#include "report_reader.h"
#include "survey_volumes.h"

namespace korvane {

// Stops at the first stage that answers the request: records, volume table, then step or
// comparison table. The records move into the ReportTable before any table is made, because the
// table's cell reader keeps a reference to them.
TableOutcome MakeReportTable(DepthRecords records, const TableRequest& request)
{
    auto made = std::make_unique<ReportTable>();
    ReportTable& t = *made;
    t.records = std::move(records);
    if (!request.volume) {
        t.table = RecordsTable(t.records);
        return made;
    }
    SurveyVolumes volumes = SurveyVolumesOf(t.records, request.facts, request.output);
    if (const auto* refusal = std::get_if<const char16_t*>(&volumes))
        return TableRefusal{*refusal, {}};
    t.volumes = std::move(std::get<VolumeRows>(volumes));
    // A report declared to use the comma has already been read that way, so only one read with the
    // point is examined.
    t.decimalCommas =
        request.facts.convention == NumberConvention::Point && NumbersLookLikeDecimalCommas(t.records);
    const std::optional<UnitHeadings> units = HeadingsOf(request.facts, request.output);
    // Two kinds of nothing meet here. Without a comparison the optional holds a null pointer and
    // the work goes on; an empty optional means the compared survey failed, and the refusal
    // carries no message.
    const std::optional<const VolumeRows*> survey = request.compared ? request.compared() : nullptr;
    if (!survey)
        return TableRefusal{nullptr, {}};
    const VolumeRows* compared = *survey;
    if (!compared && !request.step) {
        t.table = VolumesTable(t.volumes);
        t.kind = TableKind::Volumes;
        t.table.header = TableHeadings(t.kind, units);
        return made;
    }
    t.curveGaps = CurveGapNote(t.volumes);
    CapacityTable capacity =
        compared ? ComparisonTableOf(t.volumes, *compared, request.step) : StepTableOf(t.volumes, *request.step);
    if (capacity.outcome != CapacityTable::Outcome::Made)
        return TableRefusal{CapacityRefusal(capacity.outcome), std::move(t.curveGaps)};
    // This must come before the rows are moved out of `capacity` below, because the note is worked
    // out from them.
    if (!compared)
        t.emptySteps = EmptyStepTableNote(t.volumes, capacity, request.stepText);
    // The rows take their lasting place first, so that RowsTable refers to t.capacity and not to a
    // local that ends with this call.
    t.capacity = std::move(capacity.rows);
    t.kind = compared ? TableKind::Comparison : TableKind::Steps;
    t.table = RowsTable(t.capacity);
    t.table.header = TableHeadings(t.kind, units);
    return made;
}

std::string OpenErrorLine(const std::filesystem::path& file, const std::string& reason)
{
    return EncodeFileText(kOpenErrorMessage) + ": " + file.string() + ": " + reason;
}

std::variant<Text, std::string> ReadReportText(const std::filesystem::path& file)
{
    // These two exceptions become a reason in words; others pass on to the caller.
    try {
        return ReadReportFile(file);
    } catch (const FileError& error) {
        return std::string(error.what());
    } catch (const std::bad_alloc&) {
        return std::string("not enough memory");
    }
}

std::variant<DepthRecords, std::string> CutReportFile(const std::filesystem::path& file, std::int16_t end1,
                                                      std::int16_t end2)
{
    std::variant<Text, std::string> read = ReadReportText(file);
    if (const auto* reason = std::get_if<std::string>(&read))
        return OpenErrorLine(file, *reason);
    DepthRecords records;
    // ColumnsOutOfOrder is the one result refused here; under another result the records are
    // handed on as they were cut.
    if (ExtractRecords(records, std::move(std::get<Text>(read)), end1, end2) == ExtractResult::ColumnsOutOfOrder)
        return EncodeFileText(kColumnsOutOfOrderMessage);
    return records;
}

}  // namespace korvane
