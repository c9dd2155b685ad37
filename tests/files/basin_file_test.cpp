// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "basin_file.h"
#include "file_bytes.h"
#include "level_list.h"
#include "test_folder.h"

using namespace korvane;
using namespace std::string_literals;

namespace {

// Takes basins through their text form and back. What WriteBasin saves must come out of ReadBasin
// equal, what could not be read back must be refused with the old file left as it was, and
// ParseBasin must tell a mistake with its line. The later tests turn a basin's levels, step and
// typed values into the units of the tables. Survey builds the entries the first two tests start
// from, with both column ends set and the name and facts left at their defaults. The tests share
// no state; those that need files make a TestFolder of their own.
SurveyEntry Survey(const std::filesystem::path& file, SurveyDate date, std::int16_t end1, std::int16_t end2)
{
    SurveyEntry survey;
    survey.file = file;
    survey.date = date;
    survey.end1 = end1;
    survey.end2 = end2;
    return survey;
}

}  // namespace

// Every basin written reads back the same, whatever its values hold.
TEST(BasinFile, WhatIsWrittenReadsBackTheSame)
{
    TestFolder folder;
    const std::filesystem::path inside = folder.path() / "surveys" / "north.txt";
    const std::filesystem::path outside = folder.path().parent_path() / "elsewhere" / "south.txt";

    Basin plain;
    plain.surveys = {Survey(inside, {2026, 11, 30}, 22, 36), Survey(outside, {2031, 6, 15}, 22, 36)};

    Basin full = plain;
    // Has quotes, the separator '=', a comma and a character outside ASCII in one value, so it
    // fails with a writer that leaves a mark unprotected or a reader that cuts at the last '='.
    full.surveys[0].name = u"Spring \"A\" = first, ☃";
    // -0.1 has no exact binary form. The text must hold enough digits to give the same double
    // again, since the basins are compared for equality.
    full.surveys[0].facts.datum = -0.1;
    full.surveys[0].facts.direction = DepthDirection::Down;
    full.surveys[0].facts.datumName = u"Höhe NN, 1912";
    full.surveys[0].facts.lengthUnit = LengthUnit::UsSurveyFoot;
    full.surveys[0].facts.volumeUnit = VolumeUnit::AcreFoot;
    full.surveys[0].facts.convention = NumberConvention::Comma;
    full.surveys[1].facts = full.surveys[0].facts;
    // The values need different forms: 1e-7 is lost when written with six decimals, and 123456.789
    // becomes 123457 with a stream's default six significant digits.
    full.levels = {{u"Dead pool", -4.75}, {u"Flood = top", 1e-7}, {u"Conservation", 123456.789}};
    full.levelUnit = LengthUnit::Foot;
    full.waterLevel = -0.3;
    // The survey after dredging may have one column end and lack the other, unlike the basin's own
    // surveys, so the missing end must read back as missing and not as 0.
    full.pay = BasinPay{PayPrism{-3.1, 0.25, 0.5}, AfterDredging{folder.path() / "after.txt", 20, std::nullopt}};
    // The sum is 0.30000000000000004 as a double and not 0.3, so it takes 17 significant digits to
    // come back equal.
    full.reference = 0.1 + 0.2;
    full.target = SeriesTarget{12500.5, false};
    full.projectedDate = SurveyDate{2040, 2, 29};
    full.dryDensity = DryDensity{75.7, DensityUnit::PoundsPerCubicFoot};
    // A step is text as typed, so its last zero must survive: read as a number, "0.50" would come
    // back as 0.5 and lose a decimal.
    full.step = u"0.50";
    full.stepUnit = LengthUnit::Foot;  // a step typed in other units than the tables show
    full.output = {LengthUnit::Metre, VolumeUnit::MillionCubicMetres, 3};
    // Lengths and a target typed in other units than the tables show.
    full.typedUnits = {LengthUnit::Foot, LengthUnit::UsSurveyFoot, LengthUnit::Foot, LengthUnit::Metre,
                       LengthUnit::Foot, VolumeUnit::AcreFoot};

    Basin blanks = plain;
    // ParseBasin drops blanks around a value, as the hand-written text further down shows, so a
    // name that truly begins or ends with them has to be marked in the file to keep them.
    blanks.surveys[0].name = u"  leading and trailing blanks ";
    blanks.surveys[1].name = u"\"quoted\"";
    blanks.levels = {{u"\"", 0}, {u" ", -0.0}};
    blanks.target = SeriesTarget{150, true};
    blanks.dryDensity = DryDensity{1200, DensityUnit::KilogramsPerCubicMetre};
    blanks.pay = BasinPay{PayPrism{2, std::nullopt, 0}, std::nullopt};
    blanks.output.volumeDecimals = 0;  // the fewest a user may ask for

    const struct {
        const char* fault;
        Basin basin;
    } cases[] = {
        {"an empty basin: nothing but the format line and [basin]", Basin{}},
        {"the surveys' files relative inside the folder, absolute outside it", plain},
        // The volume decimals were not kept.
        {"every value given: facts, levels with their unit, the pay prism, the choices", full},
        {"blanks and quotes at a value's ends, a percent target, a prism without advance, 0 volume decimals", blanks},
    };
    for (const auto& c : cases) {
        // One name for all cases, so from the second on a save replaces the basin before it, and
        // text left over from that would show in the comparison.
        const std::filesystem::path file = folder.path() / "basin.txt";
        WriteBasin(file, c.basin);
        const auto back = ReadBasin(file);
        ASSERT_TRUE(std::holds_alternative<Basin>(back)) << c.fault << ": line " << std::get<BasinFileError>(back).line
                                                          << ": " << std::get<BasinFileError>(back).reason;
        EXPECT_EQ(std::get<Basin>(back), c.basin) << c.fault << "\n" << folder.Read("basin.txt");
    }
    // The file names its surveys as the folder sees them.
    WriteBasin(folder.path() / "basin.txt", plain);
    const std::string text = folder.Read("basin.txt");
    EXPECT_EQ(text.rfind("Korvane basin 1\n", 0), 0u) << text;
    // The line breaks on both sides pin the whole line: relative, with forward slashes, unquoted
    // and ended by a bare LF.
    EXPECT_NE(text.find("\nfile = surveys/north.txt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nfile = " + outside.lexically_normal().generic_string() + "\n"), std::string::npos) << text;
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"basin.txt"})) << "a save leaves nothing of its own";
}

// A basin that could not be read back is not written, and the file stays.
TEST(BasinFile, WhatCannotBeReadBackIsNotWritten)
{
    TestFolder folder;
    // The old content is no basin at all, so whatever part of a save reached the file would change
    // it.
    const std::filesystem::path file = folder.Write("basin.txt", "kept");
    Basin broken;
    // Good as it stands, so each refusal below comes from the one thing its case spoils.
    broken.surveys = {Survey(folder.path() / "a.txt", {2026, 1, 1}, 22, 36)};
    const struct {
        const char* fault;
        void (*spoil)(Basin&);
    } cases[] = {
        {"a line break in a name would begin a line of its own",
         [](Basin& b) { b.surveys[0].name = u"two\nlines"; }},
        {"a tab in a level's name, which a TSV table cannot carry", [](Basin& b) { b.levels = {{u"a\tb", 1}}; }},
        {"an overdepth below 0", [](Basin& b) { b.pay = BasinPay{PayPrism{1, std::nullopt, -0.5}, std::nullopt}; }},
        {"a survey without column ends", [](Basin& b) { b.surveys[0].end2.reset(); }},
        {"a step that is no step", [](Basin& b) { b.step = u"1e-3"; }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case. Without it the faults would add up, and a later case could
        // pass by an earlier one's fault.
        Basin basin = broken;
        c.spoil(basin);
        // The refusal has to come before the target is truncated or replaced; otherwise the next
        // check would find it changed.
        EXPECT_THROW(WriteBasin(file, basin), FileError) << c.fault;
        EXPECT_EQ(folder.Read("basin.txt"), "kept") << c.fault;
    }
}

// Every mistake of a basin file is told with its line.
TEST(BasinFile, MistakesNameTheirLines)
{
    const std::string survey = "[survey]\nfile = a.txt\ndate = 2026-01-01\nend1 = 22\nend2 = 36\n";
    const struct {
        const char* fault;
        std::string text;
        std::size_t line;
        std::string reason;
    } cases[] = {
        {"another file altogether", "file,date\n", 1, "the first line is not \"Korvane basin 1\""},
        {"a later format", "Korvane basin 2\n", 1, "the first line is not \"Korvane basin 1\""},
        {"an unknown heading", "Korvane basin 1\n\n[surveys]\n", 3, "'[surveys]' is none of the headings"},
        {"a key before any heading", "Korvane basin 1\nfile = a.txt\n", 2, "file stands before any heading"},
        {"a line that is no key = value", "Korvane basin 1\n[level]\nDead pool 4\n", 3, "is no heading and no key = value"},
        {"a key its heading does not take", "Korvane basin 1\n[level]\nfile = a.txt\n", 3,
         "'file' is no key of [level], which takes name, elevation"},
        {"a key given twice", "Korvane basin 1\r\n" + survey + "date = 2027-01-01\r\n", 7,
         "date is given twice in one [survey], on line 4 already"},
        {"a second [basin]", "Korvane basin 1\n[basin]\n# a comment\n[basin]\n", 4, "line 2 begins it already"},
        {"a NUL, which ends a name early", "Korvane basin 1\r[level]\rname = a\0b\r"s, 3, "NUL"},
        {"a survey without its date", "Korvane basin 1\n[survey]\nfile = a.txt\nend1 = 22\nend2 = 36\n", 2,
         "the [survey] has no date"},
        {"a survey without column ends", "Korvane basin 1\n[survey]\nfile = a.txt\ndate = 2026-01-01\nend1 = 22\n", 2,
         "the [survey] has no end2"},
        {"a date that is no date", "Korvane basin 1\n[survey]\nfile = a.txt\ndate = 2026-02-30\n", 4,
         "date '2026-02-30'"},
        {"a column end out of range", "Korvane basin 1\n[survey]\nfile = a.txt\nend2 = 40000\n", 4,
         "end2 '40000' is not a whole number from 0 to 32767"},
        {"a column end that is no number", "Korvane basin 1\n[survey]\nfile = a.txt\nend1 = x\n", 4,
         "end1 'x' is not a whole number from 0 to 32767"},
        {"a fact the survey list would refuse too", "Korvane basin 1\n" + survey + "length_unit = yd\n", 7,
         "length_unit 'yd' is none of m, ft, ftUS"},
        {"a tab in a survey's name", "Korvane basin 1\n" + survey + "name = a\tb\n", 7, "name holds a tab"},
        {"the same survey twice", "Korvane basin 1\n" + survey + "[survey]\nfile = ./a.txt\ndate = 2027-01-01\nend1 = 1\nend2 = 2\n", 8,
         "is the survey of line 3 already"},
        {"a level without a name", "Korvane basin 1\n[level]\nelevation = 4\n", 2, "the [level] has no name"},
        {"an elevation that is no number", "Korvane basin 1\n[level]\nname = a\nelevation = 4 m\n", 4,
         "elevation '4 m' is not a number"},
        {"a unit of no kind", "Korvane basin 1\n[basin]\noutput_volume_unit = litre\n", 3,
         "output_volume_unit 'litre' is none of m3"},
        {"a target read as the command line reads it", "Korvane basin 1\n[basin]\ntarget = half\n", 3,
         "target 'half' is neither a volume nor a percent such as 50%"},
        {"a density of 0", "Korvane basin 1\n[basin]\ndry_density = 0kg/m3\n", 3, "a dry density must be more than 0"},
        {"a density without its unit", "Korvane basin 1\n[basin]\ndry_density = 1200\n", 3,
         "is not a positive number followed by kg/m3 or lb/ft3"},
        {"volume decimals past the most", "Korvane basin 1\n[basin]\nvolume_decimals = 16\n", 3,
         "volume_decimals '16' is not a whole number from 0 to 15"},
        {"volume decimals that are no whole number", "Korvane basin 1\n[basin]\nvolume_decimals = 2.0\n", 3,
         "volume_decimals '2.0' is not a whole number from 0 to 15"},
        {"a step with an exponent", "Korvane basin 1\n[basin]\nstep = 1e-3\n", 3, "has an exponent"},
        {"a step's unit of no kind", "Korvane basin 1\n[basin]\nstep = 0.5\nstep_unit = yd\n", 4,
         "step_unit 'yd' is none of m, ft, ftUS"},
        {"a projected date out of form", "Korvane basin 1\n[basin]\nprojected_date = 2040\n", 3, "projected_date '2040'"},
        {"an overdepth without its required depth", "Korvane basin 1\n[basin]\noverdepth = 0.5\n", 3,
         "overdepth needs required_depth beside it"},
        {"a required depth without overdepth", "Korvane basin 1\n[basin]\nrequired_depth = -3\n", 3,
         "required_depth needs overdepth"},
        {"an advance maintenance below 0",
         "Korvane basin 1\n[basin]\nrequired_depth = -3\noverdepth = 0.5\nadvance_maintenance = -1\n", 5,
         "advance_maintenance '-1' is below 0"},
        {"the survey after dredging without a prism", "Korvane basin 1\n[basin]\nafter = b.txt\n", 3,
         "after needs required_depth"},
        {"the after survey's ends without it",
         "Korvane basin 1\n[basin]\nrequired_depth = -3\noverdepth = 0.5\nafter_end1 = 22\n", 5,
         "after_end1 needs after"},
    };
    for (const auto& c : cases) {
        // Works on the text alone, without a file or folder, so a.txt and ./a.txt must be
        // recognised as one survey by their form.
        const auto read = ParseBasin(c.text);
        ASSERT_TRUE(std::holds_alternative<BasinFileError>(read)) << c.fault;
        const BasinFileError& mistake = std::get<BasinFileError>(read);
        EXPECT_EQ(mistake.line, c.line) << c.fault << ": " << mistake.reason;
        EXPECT_NE(mistake.reason.find(c.reason), std::string::npos) << c.fault << ": " << mistake.reason;
    }
    // What a person writes by hand: a byte-order mark, comments, blanks around '='.
    const auto read = ParseBasin("\xEF\xBB\xBFKorvane basin 1\r\n# north basin\r\n[level]\r\n  name=Dead pool  \r\n"
                                 "elevation   =\t4\r\n");
    ASSERT_TRUE(std::holds_alternative<Basin>(read));
    EXPECT_EQ(std::get<Basin>(read).levels, (std::vector<NamedLevel>{{u"Dead pool", 4}}));
}

// A basin's levels and a level list's are shown in the tables' length unit
// by one rule: the same levels, and the same refusal, from either.
TEST(BasinFile, LevelsAreShownAsALevelListsAre)
{
    const struct {
        const char* what;
        // The unit the levels are written in and the unit of the tables; either may be missing.
        // Levels without a unit are taken as they are, while levels with one cannot be shown in
        // tables without one.
        std::optional<LengthUnit> written, shown;
        std::optional<double> level;  // -10 as written, as shown; nothing where refused
    } cases[] = {
        {"no unit of their own", std::nullopt, LengthUnit::Foot, -10},
        {"in the tables' unit", LengthUnit::Metre, LengthUnit::Metre, -10},
        {"feet shown in metres", LengthUnit::Foot, LengthUnit::Metre, -3.048},
        {"metres shown in US survey feet", LengthUnit::Metre, LengthUnit::UsSurveyFoot, -10 * 3937.0 / 1200},
        // The two readers told this in different words.
        {"feet where the tables have no unit", LengthUnit::Foot, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Basin basin;
        basin.levels = {{u"Dead pool", -10}};
        basin.levelUnit = c.written;
        const auto fromBasin = BasinLevelsIn(basin, c.shown);
        const std::string header = c.written ? "name,elevation ("s + FactsOf(*c.written).name + ")" : "name,elevation";
        const auto fromList = ParseLevelList(header + "\r\nDead pool,-10\r\n", c.shown);
        if (!c.level) {
            ASSERT_TRUE(std::holds_alternative<std::string>(fromBasin));
            ASSERT_TRUE(std::holds_alternative<LevelListError>(fromList));
            // The unit stands in the heading, so the refusal is told for row 1 and not for the
            // level's row.
            EXPECT_EQ(std::get<LevelListError>(fromList).row, 1u);
            EXPECT_EQ(std::get<LevelListError>(fromList).reason, std::get<std::string>(fromBasin));
            EXPECT_EQ(std::get<std::string>(fromBasin), "the levels are in ft, but the tables' length unit is not given");
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::vector<NamedLevel>>(fromBasin));
        ASSERT_TRUE(std::holds_alternative<std::vector<NamedLevel>>(fromList));
        // Allows a difference of a few last places, as a conversion may round differently from the
        // expected product: -10 ft is -3.048 m, and -10 m is about -32.808 US survey feet.
        EXPECT_DOUBLE_EQ(std::get<std::vector<NamedLevel>>(fromBasin).at(0).level, *c.level);
        EXPECT_DOUBLE_EQ(std::get<std::vector<NamedLevel>>(fromList).at(0).level, *c.level);
    }
}

// A typed step is not rewritten in the tables' unit. BasinStepIn gives the number and its decimals
// as typed and keeps the conversion apart, as a factor: 0.5 m over tables in ft stays 0.5 with one
// decimal and a factor of about 3.28084, which puts its first multiple near 1.6404 ft.
TEST(BasinFile, AStepIsOfItsOwnUnit)
{
    const double feetPerMetre = LengthFactor(LengthUnit::Metre, LengthUnit::Foot);
    const struct {
        const char* what;
        std::optional<LengthUnit> typed, shown;
        double factor;  // its multiples in the tables' unit
    } cases[] = {
        {"no unit of its own", std::nullopt, LengthUnit::Foot, 1},
        {"in the tables' unit", LengthUnit::Metre, LengthUnit::Metre, 1},
        // Written as ten digits in ft, 0.5 m lost the bottom row of a table in ft.
        {"metres shown in feet", LengthUnit::Metre, LengthUnit::Foot, feetPerMetre},
        {"a unit where the tables have none: as typed", LengthUnit::Metre, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Basin basin;
        basin.step = u"0.5";
        basin.stepUnit = c.typed;
        const std::optional<DepthStep> step = BasinStepIn(basin, c.shown);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->size, 0.5);
        EXPECT_EQ(step->decimals, 1);
        // Compared exactly: the factor must be the very number LengthFactor gives, or a plain 1
        // where no conversion applies.
        EXPECT_EQ(step->factor, c.factor);
    }
    EXPECT_FALSE(BasinStepIn(Basin{}, LengthUnit::Metre)) << "no step given";
}

// BasinIn turns the typed values into the tables' units in one pass. With metres over tables in
// ft, a reference of -1 becomes about -3.28084, and a target of 200 m3 over acre-ft about 0.16214.
// Where either side has no unit, the value stays as typed.
TEST(BasinFile, TypedValuesAreOfTheirOwnUnits)
{
    const double feetPerMetre = LengthFactor(LengthUnit::Metre, LengthUnit::Foot);
    const double acreFeetPerCubicMetre = VolumeFactor(VolumeUnit::CubicMetre, VolumeUnit::AcreFoot);
    const struct {
        const char* fault;
        TypedUnits typed;
        std::optional<LengthUnit> length;
        std::optional<VolumeUnit> volume;
        double lengthFactor, volumeFactor;
    } cases[] = {
        {"no units of their own: as written", {}, LengthUnit::Foot, VolumeUnit::AcreFoot, 1, 1},
        // Written as sixteen digits in ft, -1 m read back cut off in its box.
        {"metres and m3 over tables in ft and acre-ft",
         {LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, VolumeUnit::CubicMetre},
         LengthUnit::Foot, VolumeUnit::AcreFoot, feetPerMetre, acreFeetPerCubicMetre},
        {"units where the tables have none: as typed",
         {LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, LengthUnit::Metre, VolumeUnit::CubicMetre},
         std::nullopt, std::nullopt, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Basin basin;
        basin.waterLevel = -2;
        basin.reference = -1;
        basin.pay = BasinPay{PayPrism{-3, 0.25, 0.5}, std::nullopt};
        basin.target = SeriesTarget{200, false};
        basin.typedUnits = c.typed;
        const Basin shown = BasinIn(basin, c.length, c.volume);
        // The values are in the tables' units now, so the typed units must be gone: left in place,
        // a second BasinIn would multiply the values again.
        EXPECT_EQ(shown.typedUnits, TypedUnits{});
        EXPECT_DOUBLE_EQ(*shown.waterLevel, -2 * c.lengthFactor);
        EXPECT_DOUBLE_EQ(*shown.reference, -1 * c.lengthFactor);
        EXPECT_DOUBLE_EQ(shown.pay->prism.required, -3 * c.lengthFactor);
        EXPECT_DOUBLE_EQ(*shown.pay->prism.advance, 0.25 * c.lengthFactor);
        EXPECT_DOUBLE_EQ(shown.pay->prism.overdepth, 0.5 * c.lengthFactor);
        EXPECT_DOUBLE_EQ(shown.target->value, 200 * c.volumeFactor);
        // A percent has no volume unit, so it must stay 50 even where the volume factor is far
        // from 1.
        basin.target = SeriesTarget{50, true};
        EXPECT_EQ(BasinIn(basin, c.length, c.volume).target->value, 50) << "a percent is of the first survey's capacity";
    }
}
