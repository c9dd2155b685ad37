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
    return std::make_shared<const Series>(std::get<Series>(BasinSeries(basin.surveys, basin.output)));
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
    // The later survey again in a file of its own, as a survey after dredging is.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "basin-tables-each";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(KORVANE_EXAMPLES) / "later-survey.txt", folder / "after.txt");
    const auto after = [](const std::filesystem::path& file) {
        Basin basin = ExampleBasin();
        basin.pay->after = AfterDredging{file, {}, {}};
        return basin;
    };
    const auto requiredDepth = [](double required) {
        Basin basin = ExampleBasin();
        basin.pay->prism.required = required;
        return basin;
    };
    const struct {
        const char* fault;
        Basin basin;
        std::vector<BasinTableKind> notMade;
        const char16_t* payHeading;  // the pay table's second heading
        bool payNote;                // whether an interval straddling a band's edge is said
    } cases[] = {
        // A table of the basin file left out of the window's list; no survey
        // after dredging: nothing before or after. Every interval edge of the
        // examples lies on a quarter: none straddles -3 or -3.5, and the note was said all the same.
        {"the example basin", ExampleBasin(), {}, u"Cut (m³)", false},
        // A level beyond every survey made zones of nothing, without a word.
        {"a level above every survey", levelAboveEverySurvey(), {BasinTableKind::Zones}, u"Cut (m³)", false},
        {"the survey after dredging", after(folder / "after.txt"), {}, u"Before (m³)", false},
        // A required depth within an interval: that interval's cut is divided, and said so.
        {"a band's edge within an interval", requiredDepth(-2.9), {}, u"Cut (m³)", true},
        {"a band's edge within an interval, before and after", [&] {
             Basin basin = after(folder / "after.txt");
             basin.pay->prism.required = -2.9;
             return basin;
         }(), {}, u"Before (m³)", true},
        // The latest survey taken as the survey after dredging too: every band removed nothing.
        {"the latest survey as the survey after dredging", after(std::filesystem::path(KORVANE_EXAMPLES) / "later-survey.txt"),
         {BasinTableKind::Pay}, nullptr, false},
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
        if (std::find(c.notMade.begin(), c.notMade.end(), BasinTableKind::Zones) != c.notMade.end()) {
            EXPECT_NE(made.tables[int(BasinTableKind::Zones)].why.find(u"Conservation"), Text::npos) << c.fault;
        }
        const BasinTable& pay = made.tables[int(BasinTableKind::Pay)];
        EXPECT_EQ(pay.note.find(u"straddles a band's edge") != Text::npos, c.payNote) << c.fault;
        if (c.payHeading) {
            ASSERT_TRUE(pay.rows) << c.fault;
            EXPECT_EQ(pay.rows->Header().at(1), Text(c.payHeading)) << c.fault;
        } else {
            EXPECT_EQ(pay.why, u"later-survey.txt, the survey after dredging, is the survey of row 2: "
                               u"the survey after dredging is a file of its own") << c.fault;
        }
        // The reference the tables were made at, said where the basin names none.
        ASSERT_FALSE(made.defaults.empty()) << c.fault;
        EXPECT_EQ(made.defaults.front(), u"Reference elevation: 0.000 m, the highest level every survey reaches.") << c.fault;
        EXPECT_TRUE(made.overTime) << c.fault;
    }
    std::filesystem::remove_all(folder);
}

// Every input a report of the basin prints, with its unit: the pay prism
// and the survey after dredging were left out of it.
TEST(BasinTables, EveryInputIsSaidWithItsUnit)
{
    Basin given = ExampleBasin();
    given.pay->after = AfterDredging{"after.txt", {}, {}};
    given.reference = -1;
    given.target = SeriesTarget{120, false};
    Basin stepInMetres;
    stepInMetres.step = u"0.5";
    stepInMetres.stepUnit = LengthUnit::Metre;
    const struct {
        const char* fault;
        Basin basin;
        std::optional<LengthUnit> length;
        std::optional<VolumeUnit> volume;
        std::vector<Text> lines;
    } cases[] = {
        {"every input given", given, LengthUnit::Metre, VolumeUnit::CubicMetre,
         {u"Levels: Dead pool -3.5 m, Conservation -1.5 m", u"Water level: -2 m",
          u"Pay prism: required depth -3 m, overdepth 0.5 m, advance maintenance none given",
          u"Survey after dredging: after.txt", u"Reference elevation: -1 m", u"Target: 120 m³",
          u"Projected date: 2040-01-01", u"Dry density: 1200kg/m3", u"Step: 0.5 m", u"Units: m, m³"}},
        // Nothing given and no unit: each input said missing, no unit made up.
        {"nothing given", Basin{}, std::nullopt, std::nullopt,
         {u"Levels: none given", u"Water level: none given", u"Pay prism: none given",
          u"Survey after dredging: none given", u"Reference elevation: none given", u"Target: none given",
          u"Projected date: none given", u"Dry density: none given", u"Step: none given",
          u"Units: the first survey's length, the first survey's volume"}},
        // A step typed in m, the tables in ft: "Step: 0.5 ft" named the wrong unit.
        {"a step in a unit of its own", stepInMetres, LengthUnit::Foot, VolumeUnit::CubicFoot,
         {u"Levels: none given", u"Water level: none given", u"Pay prism: none given",
          u"Survey after dredging: none given", u"Reference elevation: none given", u"Target: none given",
          u"Projected date: none given", u"Dry density: none given", u"Step: 0.5 m", u"Units: ft, ft³"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BasinInputLines(c.basin, c.length, c.volume), c.lines) << c.fault;
}

// The basin's surveys as one series, as the window and korvane-extract read
// it, or why not, in the words of the window's message strip.
TEST(BasinTables, TheSeriesOrWhyNot)
{
    const Basin example = ExampleBasin();
    const SurveyEntry first = example.surveys[0], later = example.surveys[1];
    SurveyEntry sameDate = later;
    sameDate.date = first.date;
    SurveyEntry missing = later;
    missing.file = first.file.parent_path() / "no-such-survey.txt";
    const struct {
        const char* fault;
        std::vector<SurveyEntry> surveys;
        std::u16string why;  // empty: the series is read
    } cases[] = {
        {"no survey", {}, u"Add the basin's surveys: a series takes two surveys or more."},
        // A series of one survey made tables that compare nothing.
        {"one survey", {first}, u"Add another survey: a series takes two surveys or more."},
        {"one file twice", {first, first}, u"sample-report.txt of row 2 is the survey of row 1 already"},
        {"two surveys of one date", {first, sameDate},
         u"sample-report.txt and later-survey.txt are both of 2019-05-01"},
        {"a survey that cannot be read", {first, missing}, u"no-such-survey.txt"},
        // Listed latest first: the series is in date order all the same.
        {"two surveys", {later, first}, u""},
    };
    for (const auto& c : cases) {
        const std::variant<Series, Text> read = BasinSeries(c.surveys, example.output);
        if (c.why.empty()) {
            ASSERT_TRUE(std::holds_alternative<Series>(read)) << c.fault;
            const Series& series = std::get<Series>(read);
            ASSERT_EQ(series.surveys.size(), 2u) << c.fault;
            EXPECT_EQ(series.surveys.front().entry.date, first.date) << c.fault;
        } else {
            ASSERT_TRUE(std::holds_alternative<Text>(read)) << c.fault;
            EXPECT_NE(std::get<Text>(read).find(c.why), Text::npos) << c.fault << ": " << EncodeFileText(std::get<Text>(read));
        }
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
