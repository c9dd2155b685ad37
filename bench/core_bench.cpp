// SPDX-License-Identifier: GPL-3.0-or-later
// ExtractRecords, BuildVolumeRows (emitted and kept), SuggestColumnEnds, reading every record
// cell as the grid and the exports do, and the ASCII path's cut on a
// generated report of a million interval lines.
#include <benchmark/benchmark.h>

#include "ascii_report.h"
#include "column_suggestion.h"
#include "depth_records.h"
#include "file_text.h"
#include "report_generator.h"
#include "report_reader.h"
#include "report_tables.h"
#include "volume_table.h"

using namespace korvane;

namespace {

const Text& ReportText()
{
    static const Text text = ReadReportBytes(bench::GenerateReport(1'000'000));
    return text;
}

void BM_ExtractRecords(benchmark::State& state)
{
    const Text& text = ReportText();
    DepthRecords table;
    for (auto _ : state) {
        ExtractRecords(table, text, bench::kEnd1, bench::kEnd2);
        benchmark::DoNotOptimize(table.UpperBound());
    }
    state.counters["records"] = static_cast<double>(table.UpperBound());
}
BENCHMARK(BM_ExtractRecords)->Unit(benchmark::kMillisecond);

// Every cell of the records table, as the exports read it.
void BM_ReadRecordCells(benchmark::State& state)
{
    DepthRecords table;
    ExtractRecords(table, ReportText(), bench::kEnd1, bench::kEnd2);
    const ExportTable cells = RecordsTable(table);
    std::size_t chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (std::size_t r = 0; r < cells.rows; ++r)
            for (std::size_t c = 0; c < 4; ++c)
                chars += cells.cell(r, c).size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
}
BENCHMARK(BM_ReadRecordCells)->Unit(benchmark::kMillisecond);

void BM_BuildVolumeRows(benchmark::State& state)
{
    DepthRecords table;
    ExtractRecords(table, ReportText(), bench::kEnd1, bench::kEnd2);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        BuildVolumeRows(table, [&](TextView depth, TextView volume, double) {
            benchmark::DoNotOptimize(depth.data());
            benchmark::DoNotOptimize(volume.data());
            ++rows;
        });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BuildVolumeRows)->Unit(benchmark::kMillisecond);

// The same rows kept as the calculation window keeps them, with the curve.
void BM_KeepVolumeRows(benchmark::State& state)
{
    DepthRecords table;
    ExtractRecords(table, ReportText(), bench::kEnd1, bench::kEnd2);
    VolumeRows rows;
    for (auto _ : state) {
        BuildVolumeRows(table, rows);
        benchmark::DoNotOptimize(rows.Count());
    }
    state.counters["rows"] = static_cast<double>(rows.Count());
}
BENCHMARK(BM_KeepVolumeRows)->Unit(benchmark::kMillisecond);

// Suggesting the column ends weighs every line of the report box's text.
void BM_SuggestColumnEnds(benchmark::State& state)
{
    const Text& text = ReportText();
    std::variant<ColumnSuggestion, NoSuggestion> outcome = NoSuggestion::NoIntervalLines;
    for (auto _ : state) {
        std::vector<TextView> lines = DivideLines(text);
        lines.pop_back();
        outcome = SuggestColumnEnds(lines);
        benchmark::DoNotOptimize(outcome);
    }
    const auto* suggestion = std::get_if<ColumnSuggestion>(&outcome);
    state.counters["end1"] = suggestion ? suggestion->end1 : -1;
    state.counters["end2"] = suggestion ? suggestion->end2 : -1;
}
BENCHMARK(BM_SuggestColumnEnds)->Unit(benchmark::kMillisecond);

void BM_ReadReportBytes(benchmark::State& state)
{
    const std::string report = bench::GenerateReport(1'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadReportBytes(report).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * report.size()));
}
BENCHMARK(BM_ReadReportBytes)->Unit(benchmark::kMillisecond);

// The report's bytes cut straight into the table's text on one thread, as
// korvane-extract --threads 1 does once the file is read.
void BM_CutAsciiReport(benchmark::State& state)
{
    const std::string report = bench::GenerateReport(1'000'000);
    const AsciiReportCut cut{bench::kEnd1, bench::kEnd2, ExportFormat::Tsv, state.range(0) != 0, 1 << 15, 1};
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        CutAsciiReport(report, cut, [&](std::string_view text) {
            bytes += text.size();
            return true;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * report.size()));
}
BENCHMARK(BM_CutAsciiReport)->ArgName("volume")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
