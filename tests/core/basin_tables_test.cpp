// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "basin_file.h"
#include "basin_tables.h"
#include "series_tables.h"

namespace korvane {
namespace {

// The example basin: the sample and the later survey, two levels, a pay prism.
Basin ExampleBasin()
{
    auto read = ReadBasin(std::filesystem::path(KORVANE_EXAMPLES) / "basin.txt");
    return std::get<Basin>(read);
}

// The tables of `basin`, its series read as the basin window reads it.
BasinTables TablesOf(const Basin& basin)
{
    auto loaded = LoadSeries(std::get<std::vector<SurveyEntry>>(InDateOrder(basin.surveys)), StartingEnds{0, 0},
                             basin.output);
    const auto& series = std::get<Series>(loaded);
    const auto levels = std::get<std::vector<NamedLevel>>(BasinLevelsIn(basin, series.firstFacts.lengthUnit));
    return MakeBasinTables(&series, {}, basin, levels);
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
            EXPECT_EQ(table.rows.has_value(), !expectedMissing) << c.fault << ": " << BasinTableName(table.kind);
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

}  // namespace
}  // namespace korvane
