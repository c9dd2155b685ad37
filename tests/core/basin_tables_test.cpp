// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "basin_file.h"
#include "basin_tables.h"
#include "file_bytes.h"
#include "file_text.h"
#include "series_tables.h"

namespace korvane {
namespace {

// The example basin: the sample and the later survey, two levels, a pay prism.
Basin ExampleBasin()
{
    auto read = ReadBasin(std::filesystem::path(KORVANE_EXAMPLES) / "basin.txt");
    return std::get<Basin>(read);
}

// The series of `basin`, read as the basin window reads it.
std::shared_ptr<const Series> SeriesOf(const Basin& basin)
{
    auto loaded = LoadSeries(std::get<std::vector<SurveyEntry>>(InDateOrder(basin.surveys)), StartingEnds{0, 0},
                             basin.output);
    return std::make_shared<const Series>(std::move(std::get<Series>(loaded)));
}

std::vector<NamedLevel> LevelsOf(const Basin& basin, const Series& series)
{
    return std::get<std::vector<NamedLevel>>(BasinLevelsIn(basin, series.firstFacts.lengthUnit));
}

// The tables of `basin`, its series read as the basin window reads it.
BasinTables TablesOf(const Basin& basin)
{
    const std::shared_ptr<const Series> series = SeriesOf(basin);
    return MakeBasinTables(series.get(), {}, basin, LevelsOf(basin, *series));
}

// What differs between two makes' tables: the first table, cell, reason or
// note that does; empty where they are the same.
std::string Difference(const BasinTables& a, const BasinTables& b)
{
    if (a.defaults != b.defaults)
        return "the defaults said";
    if (a.overTime.has_value() != b.overTime.has_value()
        || (a.overTime && (a.overTime->surveys != b.overTime->surveys || a.overTime->line != b.overTime->line)))
        return "the capacity over time";
    if (a.tables.size() != b.tables.size())
        return "the number of tables";
    for (std::size_t t = 0; t < a.tables.size(); ++t) {
        const BasinTable &x = a.tables[t], &y = b.tables[t];
        const std::string name = BasinTableName(x.kind);
        if (x.kind != y.kind || x.why != y.why || x.note != y.note || !x.rows != !y.rows)
            return name + ": made or why not";
        if (!x.rows)
            continue;
        if (x.rows->Header() != y.rows->Header() || x.rows->Count() != y.rows->Count())
            return name + ": its headings or rows";
        for (std::size_t r = 0; r < x.rows->Count(); ++r)
            for (std::size_t c = 0; c < x.rows->Cols(); ++c)
                if (x.rows->Cell(r, c) != y.rows->Cell(r, c))
                    return name + ": row " + std::to_string(r + 1) + " " + EncodeFileText(x.rows->Cell(r, c));
    }
    return {};
}

TEST(BasinTables, EachTableMadeOrToldWhyNot)
{
    const auto levelAboveEverySurvey = [] {
        Basin basin = ExampleBasin();
        basin.levels.back().level = 40;
        return basin;
    };
    const auto after = [] {
        Basin basin = ExampleBasin();
        basin.pay->after = AfterDredging{std::filesystem::path(KORVANE_EXAMPLES) / "later-survey.txt", {}, {}};
        return basin;
    };
    const struct {
        const char* fault;
        Basin basin;
        std::vector<BasinTableKind> notMade;
        const char16_t* payHeading;  // the pay table's second heading
    } cases[] = {
        // A table of the basin file left out of the window's list; no survey
        // after dredging: nothing before or after.
        {"the example basin", ExampleBasin(), {}, u"Cut (m³)"},
        // A level beyond every survey made zones of nothing, without a word.
        {"a level above every survey", levelAboveEverySurvey(), {BasinTableKind::Zones}, u"Cut (m³)"},
        {"the survey after dredging", after(), {}, u"Before (m³)"},
    };
    for (const auto& c : cases) {
        const BasinTables made = TablesOf(c.basin);
        ASSERT_EQ(made.tables.size(), std::size_t(kBasinTableCount)) << c.fault;
        for (int i = 0; i < kBasinTableCount; ++i) {
            const BasinTable& table = made.tables[i];
            EXPECT_EQ(table.kind, static_cast<BasinTableKind>(i)) << c.fault;
            const bool expectedMissing = std::find(c.notMade.begin(), c.notMade.end(), table.kind) != c.notMade.end();
            EXPECT_EQ(table.rows != nullptr, !expectedMissing) << c.fault << ": " << BasinTableName(table.kind);
            EXPECT_EQ(table.why.empty(), !expectedMissing) << c.fault << ": " << BasinTableName(table.kind);
        }
        // The reason names the level that cannot be used.
        if (!c.notMade.empty()) {
            EXPECT_NE(made.tables[int(BasinTableKind::Zones)].why.find(u"Conservation"), Text::npos) << c.fault;
        }
        const BasinTable& pay = made.tables[int(BasinTableKind::Pay)];
        ASSERT_TRUE(pay.rows) << c.fault;
        EXPECT_EQ(pay.rows->Header().at(1), Text(c.payHeading)) << c.fault;
        // The reference the tables were made at, said where the basin names none.
        ASSERT_FALSE(made.defaults.empty()) << c.fault;
        EXPECT_EQ(made.defaults.front(), u"Reference elevation: 0.000 m, the highest level every survey reaches.") << c.fault;
        EXPECT_TRUE(made.overTime) << c.fault;
    }
}

// No series: every series table tells why, and the pay volumes are made all the same.
TEST(BasinTables, WithoutASeriesEveryTableSaysWhy)
{
    const Basin basin = ExampleBasin();
    const BasinTables made = MakeBasinTables(nullptr, u"Add another survey.", basin, {});
    ASSERT_EQ(made.tables.size(), std::size_t(kBasinTableCount));
    for (int i = 0; i + 1 < kBasinTableCount; ++i)
        EXPECT_EQ(made.tables[i].why, u"Add another survey.") << BasinTableName(made.tables[i].kind);
    EXPECT_TRUE(made.tables.back().rows);
}

// A maker that keeps its tables gives, after each change of the basin, what
// a fresh make gives: a table kept while what it was made of changed fails.
TEST(BasinTables, MadeAgainAsAFreshMakeMakesThem)
{
    // The surveys copied aside, so that one can be written again between two makes.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "basin-tables-made-again";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path examples(KORVANE_EXAMPLES);
    for (const char* name : {"sample-report.txt", "later-survey.txt"})
        std::filesystem::copy_file(examples / name, folder / name);
    Basin basin = ExampleBasin();
    for (SurveyEntry& survey : basin.surveys)
        survey.file = folder / survey.file.filename();
    const std::filesystem::path later = folder / "later-survey.txt";
    // The later survey written again: another size, and a later time of writing.
    const auto writeLaterAgain = [&] {
        const auto written = std::filesystem::last_write_time(later);
        ReplaceFileContents(later, ReadFileBytes(examples / "sample-report.txt"));
        std::filesystem::last_write_time(later, written + std::chrono::seconds(2));
    };
    const struct {
        const char* fault;
        std::function<void(Basin&)> change;
        bool seriesReadAgain = false;
    } cases[] = {
        // The loss, the projection, the distribution and the chart kept at the old reference.
        {"a reference typed", [](Basin& b) { b.reference = -1; }},
        {"the reference emptied again", [](Basin& b) { b.reference.reset(); }},
        // The projection and its chart kept at the old target.
        {"a target typed", [](Basin& b) { b.target = SeriesTarget{90, true}; }},
        // The projected capacity kept at the old date.
        {"a projected date typed", [](Basin& b) { b.projectedDate = SurveyDate{2050, 1, 1}; }},
        {"the projected date emptied", [](Basin& b) { b.projectedDate.reset(); }},
        // The capacity, distribution and projected tables kept at the old levels.
        {"a step typed", [](Basin& b) { b.step = u"0.25"; }},
        {"the step emptied", [](Basin& b) { b.step.clear(); }},
        // The masses kept at the old density.
        {"a dry density typed", [](Basin& b) { b.dryDensity = DryDensity{1500, DensityUnit::KilogramsPerCubicMetre}; }},
        // The zones kept at the old levels or water level.
        {"a level moved", [](Basin& b) { b.levels.back().level = -1; }},
        {"a water level typed", [](Basin& b) { b.waterLevel = -2.5; }},
        // The pay volumes kept at the old prism.
        {"a required depth typed", [](Basin& b) { b.pay->prism.required = -2.5; }},
        // The pay volumes kept without the survey after dredging.
        {"the survey after dredging given", [&](Basin& b) {
             b.pay->after = AfterDredging{examples / "later-survey.txt", {}, {}};
         }},
        // The dredged survey's pay volumes kept from the file as it was.
        {"the dredged survey written again on disk", [&](Basin&) { writeLaterAgain(); }},
        // Tables of the series read before kept for the one read again.
        {"the series read again", [](Basin& b) { b.surveys.front().name = u"First"; }, true},
    };
    BasinTableMaker maker;
    std::shared_ptr<const Series> series = SeriesOf(basin);
    BasinTables before = maker.Make(series, {}, basin, LevelsOf(basin, *series));
    ASSERT_EQ(Difference(before, MakeBasinTables(series.get(), {}, basin, LevelsOf(basin, *series))), "");
    for (const auto& c : cases) {
        c.change(basin);
        if (c.seriesReadAgain)
            series = SeriesOf(basin);
        const std::vector<NamedLevel> levels = LevelsOf(basin, *series);
        const BasinTables again = maker.Make(series, {}, basin, levels);
        EXPECT_EQ(Difference(again, MakeBasinTables(series.get(), {}, basin, levels)), "") << c.fault;
        // A change that changes no table tests no keeping.
        EXPECT_NE(Difference(again, before), "") << c.fault;
        before = again;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvane
