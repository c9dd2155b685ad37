// SPDX-License-Identifier: GPL-3.0-or-later
#include "basin_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <map>
#include <system_error>

#include "capacity.h"
#include "csv_rows.h"
#include "file_bytes.h"
#include "file_text.h"
#include "level_list.h"
#include "survey_cells.h"

namespace korvane {

namespace {

// Reads and writes a basin as text: its surveys, its named levels and one set of choices, as key =
// value lines under headings. SectionsOf cuts the text into sections and refuses unknown or
// repeated keys; SurveyOf, LevelOf and ReadBasinChoices then turn each section into its part of a
// Basin, reading values through SectionReader. The first mistake ends the reading and comes back
// with its line. The other way, BasinText writes the same keys through BasinWriter, and WriteBasin
// parses that text again before it replaces the file, so the key lists, the reader and the writer
// must change together.
constexpr std::string_view kSurvey = "[survey]", kLevel = "[level]", kBasin = "[basin]";

// The keys each heading takes, in the order they are written.
const std::vector<std::string> kSurveyKeys = {"file",        "name",        "date",       "end1",
                                              "end2",        "datum",       "direction",  "datum_name",
                                              "length_unit", "volume_unit", "convention"};
const std::vector<std::string> kLevelKeys = {"name", "elevation"};
// SectionsOf refuses a key that is not listed here before ReadBasinChoices sees it. A key that
// BasinText writes but this list lacks would make WriteBasin throw, as its own check could not
// read the text back.
const std::vector<std::string> kBasinKeys = {
    "level_unit",          "water_level", "reference",  "target",     "projected_date",
    "dry_density",         "step",        "step_unit",   "output_length_unit",       "output_volume_unit",
    "volume_decimals",     "required_depth",      "overdepth",   "advance_maintenance",      "after",
    "after_end1",          "after_end2",  "water_level_unit",         "reference_unit",
    "target_unit",         "required_depth_unit", "overdepth_unit",          "advance_maintenance_unit"};

// A value without its outer blanks and quotes, with the line it stands on, so that a rule applied
// long after the text was split can still name that line.
struct Value {
    std::string text;
    std::size_t line = 0;
};

// The most decimals converted volumes are written with, as --volume-decimals takes them.
std::optional<int> VolumeDecimalsOfCell(const std::string& text)
{
    int decimals = -1;
    // from_chars stops at the first character that is no digit, so the end is compared too: "3.5"
    // stops at the point and is refused, though 3 was read. Empty text gives an error, and "-1" is
    // read whole but fails the range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decimals);
    if (error != std::errc() || end != text.data() + text.size() || decimals < 0
        || decimals > kMostVolumeDecimals)
        return std::nullopt;
    return decimals;
}

// A heading and the keys given beneath it.
struct Section {
    // One of the three heading constants, not a piece of the text read, so a Section stays valid
    // once that text is gone.
    std::string_view heading;
    std::size_t line = 0;
    std::map<std::string, Value> values;

    // Null when the key was not given; a key given with nothing after its "=" is found, with empty
    // text.
    const Value* Find(const std::string& key) const
    {
        const auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    }
};

using Mistake = std::optional<BasinFileError>;

BasinFileError At(std::size_t line, std::string reason) { return {line, std::move(reason)}; }

// Cuts spaces and tabs alone from both ends; text of nothing else gives an empty view. In " \tend1
// " the first kept character is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters stay.
std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(" \t");
    if (from == std::string_view::npos)
        return {};
    return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

// The lines of the text, whichever line ends it was written with.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        // With no line end left, min turns npos into the size, so the last line needs no line end
        // of its own.
        const std::size_t end = std::min(text.find_first_of("\r\n", from), text.size());
        lines.push_back(text.substr(from, end - from));
        // "\r\n" is passed over as one line end, a lone "\r" or "\n" as one character. For
        // "a\r\nb" the lines start at 0 and 3; taking "\r\n" as two ends would add an empty line
        // and put every later line number out. At the end of the text the step goes one past the
        // size, which ends the loop.
        from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& keys)
{
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : ", ") + key;
    return joined;
}

// Whatever is neither [survey] nor [level] gets the keys of [basin], so the heading must be one
// SectionsOf has already let through.
const std::vector<std::string>& KeysOf(std::string_view heading)
{
    return heading == kSurvey ? kSurveyKeys : heading == kLevel ? kLevelKeys : kBasinKeys;
}

// The sections of the text, every key one its heading takes and given once.
std::variant<std::vector<Section>, BasinFileError> SectionsOf(std::string_view text)
{
    // A UTF-8 byte order mark, which some editors put first, would otherwise make the first line
    // differ from the format line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::vector<std::string_view> lines = LinesOf(text);
    if (lines.empty() || TrimBlanks(lines.front()) != kBasinFormatLine)
        return At(1, std::string("the first line is not \"") + kBasinFormatLine + "\": this is no basin file of this Korvane");
    std::vector<Section> sections;
    std::size_t basinLine = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string_view line = TrimBlanks(lines[i]);
        // Tested before comments are skipped, so a NUL is refused in a "#" line too.
        if (line.find('\0') != std::string_view::npos)
            return At(number, "it holds a NUL character");
        // "#" starts a comment only at the front of a line; after a value it is part of that
        // value.
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line != kSurvey && line != kLevel && line != kBasin)
                return At(number, "'" + std::string(line) + "' is none of the headings [survey], [level], [basin]");
            if (line == kBasin && basinLine > 0)
                return At(number, "a basin file holds one [basin], and line " + std::to_string(basinLine)
                                      + " begins it already");
            if (line == kBasin)
                basinLine = number;
            // The matching constant is stored rather than `line`, which points into the text. Each
            // heading opens a new section, so two [survey] headings make two surveys, and the keys
            // that follow belong to the last one opened.
            sections.push_back({line == kSurvey ? kSurvey : line == kLevel ? kLevel : kBasin, number, {}});
            continue;
        }
        // The first "=" parts key from value, so a value may hold more of them: "name = a=b" gives
        // "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return At(number, "'" + std::string(line) + "' is no heading and no key = value");
        const std::string key(TrimBlanks(line.substr(0, equals)));
        if (sections.empty())
            return At(number, key + " stands before any heading: [survey], [level] or [basin]");
        Section& section = sections.back();
        const std::vector<std::string>& keys = KeysOf(section.heading);
        // A misspelt key is told here; let through, it would look to the later readings like a
        // value not given.
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            return At(number, "'" + key + "' is no key of " + std::string(section.heading) + ", which takes "
                                  + Joined(keys));
        std::string_view value = TrimBlanks(line.substr(equals + 1));
        // One pair of outer quotes is taken off after the trimming, so blanks inside them stay.
        // Quotes further in are kept as they are, with no escapes: ""a"" gives "a" with its
        // quotes. The size test leaves a lone quote character alone, as it would count as both
        // front and back.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Looked up before the value is stored, since storing would replace the first one and its
        // line.
        if (const Value* given = section.Find(key))
            return At(number, key + " is given twice in one " + std::string(section.heading) + ", on line "
                                  + std::to_string(given->line) + " already");
        section.values[key] = {std::string(value), number};
    }
    return sections;
}

// Each value of a section through the rule that reads it, or why not on
// the value's line.
class SectionReader {
public:
    // Keeps a reference, so the section must outlive the reader.
    explicit SectionReader(const Section& section) : section_(section) {}

    const Value* Given(const std::string& key) const { return section_.Find(key); }
    // The line of the key, or of the heading where the key is not given, so that a mistake about
    // an absent value still has a line to point to.
    std::size_t LineOf(const std::string& key) const
    {
        const Value* value = Given(key);
        return value ? value->line : section_.line;
    }

    // The first of the values the heading needs that is not given.
    Mistake Missing(std::initializer_list<const char*> keys) const
    {
        for (const char* key : keys) {
            const Value* value = Given(key);
            // An empty value counts as missing, and the mistake is told on the heading's line in
            // both cases.
            if (!value || value->text.empty())
                return At(section_.line, "the " + std::string(section_.heading) + " has no " + key);
        }
        return std::nullopt;
    }

    // A name or file written in the tables, which a TSV table must carry.
    Mistake Carried(const std::string& key) const
    {
        const Value* value = Given(key);
        // The message names only the tab: "\r" and "\n" end a line in LinesOf, so a value read
        // from a file holds neither.
        if (value && HoldsTabOrLineBreak(value->text))
            return At(value->line, key + " holds a tab, which a TSV table cannot carry");
        return std::nullopt;
    }

    // The value of `key`, where given, read by `parse`; or why not, in the
    // words `why` gives for its text.
    template <typename T, typename Parse, typename Why>
    Mistake Read(const std::string& key, std::optional<T>& out, Parse parse, Why why) const
    {
        const Value* value = Given(key);
        // A key not given is no mistake here and leaves `out` as it was; whether the heading needs
        // it is for Missing or NeedsBeside to say.
        if (!value)
            return std::nullopt;
        // An empty result of `parse` is what marks the text as wrong, so after a return without
        // mistake a given key has its value in `out`. Callers rely on this when they dereference
        // it.
        out = parse(value->text);
        if (!out)
            return At(value->line, key + " '" + value->text + "'" + why(value->text));
        return std::nullopt;
    }
    Mistake Number(const std::string& key, std::optional<double>& number) const
    {
        return Read(
            key, number, [](const std::string& text) { return TypedNumber(DecodeFileText(text)); },
            [](const std::string&) { return " is not a number"; });
    }
    Mistake ColumnEnd(const std::string& key, std::optional<std::int16_t>& end) const
    {
        return Read(key, end, ColumnEndOfCell, [](const std::string&) { return " is not a whole number from 0 to 32767"; });
    }
    Mistake Date(const std::string& key, std::optional<SurveyDate>& date) const
    {
        return Read(
            key, date, [](const std::string& text) { return ParseSurveyDate(DecodeFileText(text)); },
            [](const std::string& text) { return DateMistake(DecodeFileText(text)); });
    }
    template <typename Unit>
    Mistake UnitOf(const std::string& key, std::optional<Unit> (*named)(std::string_view), std::string (*names)(),
                   std::optional<Unit>& unit) const
    {
        // `names` is called only once the text has been refused, to list the units in the message.
        return Read(key, unit, named, [names](const std::string&) { return " is none of " + names(); });
    }

private:
    const Section& section_;
};

// Runs each reading in turn; the first mistake stops it.
template <typename... Readings>
Mistake FirstMistake(Readings&&... readings)
{
    // The readings run from left to right, and none runs after a mistake. Since they are lambdas
    // that capture by reference, a later one can test what an earlier one has read.
    Mistake mistake;
    ((mistake = mistake ? mistake : readings()), ...);
    return mistake;
}

std::variant<SurveyEntry, BasinFileError> SurveyOf(const Section& section)
{
    const SectionReader read(section);
    SurveyEntry survey;
    std::optional<SurveyDate> date;
    // A value that is given but wrong is told before one that is missing: with end1 = x and no
    // date, the message is about end1. Only "file" is asked for first.
    if (const Mistake mistake = FirstMistake([&] { return read.Missing({"file"}); },
            [&] { return read.Carried("file"); }, [&] { return read.Carried("name"); },
            [&] { return read.Date("date", date); }, [&] { return read.ColumnEnd("end1", survey.end1); },
            [&] { return read.ColumnEnd("end2", survey.end2); }))
        return *mistake;
    if (const Mistake mistake = read.Missing({"date", "end1", "end2"}))
        return *mistake;
    survey.file = FileOfCell(read.Given("file")->text);
    // Date has parsed the value and Missing has made sure it was given, so `date` holds one here.
    survey.date = *date;
    if (const Value* name = read.Given("name"))
        survey.name = DecodeFileText(name->text);
    // The facts are judged together as a row of cells, one for each name in kFactColumns; a key
    // not given leaves its cell as it started. Each of those names must also be in kSurveyKeys, or
    // SectionsOf refuses it.
    FactCells cells;
    for (std::size_t c = 0; c < kFactColumns.size(); ++c)
        if (const Value* value = read.Given(kFactColumns[c]))
            cells[c] = value->text;
    auto facts = FactsOfCells(cells);
    // The mistake names a column, which leads back to the key's line, or to the heading's when the
    // fact at fault was not given.
    if (const auto* mistake = std::get_if<FactMistake>(&facts))
        return At(read.LineOf(kFactColumns[mistake->column]), mistake->InList());
    survey.facts = std::get<SurveyFacts>(facts);
    return survey;
}

std::variant<NamedLevel, BasinFileError> LevelOf(const Section& section)
{
    const SectionReader read(section);
    std::optional<double> elevation;
    if (const Mistake mistake = FirstMistake([&] { return read.Carried("name"); },
                                             [&] { return read.Number("elevation", elevation); }))
        return *mistake;
    if (const Mistake mistake = read.Missing({"name", "elevation"}))
        return *mistake;
    return NamedLevel{DecodeFileText(read.Given("name")->text), *elevation};
}

// What one key needs beside it: overdepth beside required_depth and the
// other way round, the pay prism beside the survey after dredging.
Mistake NeedsBeside(const SectionReader& read, const std::string& key, const std::string& needed)
{
    if (read.Given(key) && !read.Given(needed))
        return At(read.LineOf(key), key + " needs " + needed + " beside it");
    return std::nullopt;
}

// Works on the number already read, so it must come after the Number reading of the same key; a
// value not given passes.
Mistake NotBelowZero(const SectionReader& read, const std::string& key, const std::optional<double>& value)
{
    if (value && *value < 0)
        return At(read.LineOf(key), key + " '" + read.Given(key)->text + "' is below 0");
    return std::nullopt;
}

Mistake ReadBasinChoices(const Section& section, Basin& basin)
{
    const SectionReader read(section);
    std::optional<double> required, overdepth, advance;
    std::optional<std::int16_t> afterEnd1, afterEnd2;
    // The order of these readings counts. The numbers come before the NotBelowZero tests that look
    // at them, and the NeedsBeside tests come last but for those of `after`, so a value that
    // cannot be read is told before its missing partner. A unit may stand without its value.
    Mistake mistake = FirstMistake(
        [&] { return read.UnitOf<LengthUnit>("level_unit", LengthUnitNamed, LengthUnitNames, basin.levelUnit); },
        [&] { return read.Number("water_level", basin.waterLevel); },
        [&] { return read.UnitOf<LengthUnit>("water_level_unit", LengthUnitNamed, LengthUnitNames, basin.typedUnits.waterLevel); },
        [&] { return read.UnitOf<LengthUnit>("reference_unit", LengthUnitNamed, LengthUnitNames, basin.typedUnits.reference); },
        [&] { return read.UnitOf<VolumeUnit>("target_unit", VolumeUnitNamed, VolumeUnitNames, basin.typedUnits.target); },
        [&] {
            return read.UnitOf<LengthUnit>("required_depth_unit", LengthUnitNamed, LengthUnitNames, basin.typedUnits.required);
        },
        [&] { return read.UnitOf<LengthUnit>("overdepth_unit", LengthUnitNamed, LengthUnitNames, basin.typedUnits.overdepth); },
        [&] {
            return read.UnitOf<LengthUnit>("advance_maintenance_unit", LengthUnitNamed, LengthUnitNames,
                                           basin.typedUnits.advance);
        },
        [&] { return read.Number("reference", basin.reference); },
        [&] {
            return read.Read(
                "target", basin.target, [](const std::string& text) { return ParseSeriesTarget(DecodeFileText(text)); },
                [](const std::string&) { return " is neither a volume nor a percent such as 50%"; });
        },
        [&] { return read.Date("projected_date", basin.projectedDate); },
        [&] {
            return read.Read("dry_density", basin.dryDensity, ParseDryDensity, DensityMistake);
        },
        [&] {
            const Value* step = read.Given("step");
            if (!step)
                return Mistake();
            // The step is kept as the text typed and parsed here only to refuse a bad one;
            // BasinStepIn parses it again when it is used.
            basin.step = DecodeFileText(step->text);
            if (ParseDepthStep(basin.step))
                return Mistake();
            return Mistake(At(step->line, "step '" + step->text
                                              + (StepMistakeOf(basin.step) == StepMistake::Exponent
                                                     ? "' has an exponent: write the step without one, such as 0.001"
                                                     : "' is not a positive number")));
        },
        [&] { return read.UnitOf<LengthUnit>("step_unit", LengthUnitNamed, LengthUnitNames, basin.stepUnit); },
        [&] {
            return read.UnitOf<LengthUnit>("output_length_unit", LengthUnitNamed, LengthUnitNames, basin.output.length);
        },
        [&] {
            return read.UnitOf<VolumeUnit>("output_volume_unit", VolumeUnitNamed, VolumeUnitNames, basin.output.volume);
        },
        [&] {
            return read.Read("volume_decimals", basin.output.volumeDecimals, VolumeDecimalsOfCell,
                             [](const std::string&) {
                                 return " is not a whole number from 0 to " + std::to_string(kMostVolumeDecimals);
                             });
        },
        [&] { return read.Number("required_depth", required); }, [&] { return read.Number("overdepth", overdepth); },
        [&] { return read.Number("advance_maintenance", advance); },
        [&] { return NotBelowZero(read, "overdepth", overdepth); },
        [&] { return NotBelowZero(read, "advance_maintenance", advance); },
        [&] { return NeedsBeside(read, "required_depth", "overdepth"); },
        [&] { return NeedsBeside(read, "overdepth", "required_depth"); },
        [&] { return NeedsBeside(read, "advance_maintenance", "required_depth"); },
        [&] { return NeedsBeside(read, "after", "required_depth"); },
        [&] { return NeedsBeside(read, "after_end1", "after"); }, [&] { return NeedsBeside(read, "after_end2", "after"); },
        [&] { return read.Carried("after"); }, [&] { return read.ColumnEnd("after_end1", afterEnd1); },
        [&] { return read.ColumnEnd("after_end2", afterEnd2); });
    if (mistake)
        return mistake;
    if (required) {
        // `overdepth` can be dereferenced because NeedsBeside has refused a required_depth without
        // it. `advance` may be empty. Without a required_depth none of overdepth,
        // advance_maintenance or after can have been given, so nothing is dropped when this block
        // is skipped.
        basin.pay = BasinPay{PayPrism{*required, advance, *overdepth}, std::nullopt};
        if (const Value* after = read.Given("after"))
            basin.pay->after = AfterDredging{FileOfCell(after->text), afterEnd1, afterEnd2};
    }
    return std::nullopt;
}

// The number as TypedNumber reads it back.
std::string NumberText(double value)
{
    // to_chars without a precision writes the shortest digits that give the same double back: 0.1
    // stays "0.1", and 0.00001 becomes "1e-05". The longest, such as -2.2250738585072014e-308,
    // takes 24 characters, so 32 hold any double.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// "key = value" lines, each value quoted where its blanks or quotes would
// otherwise be lost.
class BasinWriter {
public:
    void Heading(std::string_view heading)
    {
        text_ += "\n";
        text_ += heading;
        text_ += "\n";
    }
    void Put(const std::string& key, const std::string& value)
    {
        // An empty value leaves out its line, so it reads back as a key not given.
        if (value.empty())
            return;
        // The length 3 is needed: without it the view would end before the NUL and not look for
        // it.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw FileError(key + " '" + value + "' holds a line break or a NUL character, which a basin file cannot carry");
        // A quote at the front is quoted again because SectionsOf takes off one pair: "a" with its
        // quotes is written ""a"" and comes back whole. A quote only at the end needs nothing, as
        // the reader strips quotes in pairs.
        const bool quoted = value.front() == ' ' || value.front() == '\t' || value.front() == '"'
                            || value.back() == ' ' || value.back() == '\t';
        text_ += key + " = " + (quoted ? "\"" + value + "\"" : value) + "\n";
    }
    void Put(const std::string& key, const Text& value) { Put(key, EncodeFileText(value)); }
    void Put(const std::string& key, const std::optional<double>& value)
    {
        if (value)
            Put(key, NumberText(*value));
    }
    void Put(const std::string& key, const std::optional<std::int16_t>& end)
    {
        if (end)
            Put(key, std::to_string(*end));
    }
    template <typename Unit>
    void Put(const std::string& key, const std::optional<Unit>& unit)
    {
        if (unit)
            Put(key, std::string(FactsOf(*unit).name));
    }
    // Moves the text out, so it is called on a writer that is done with, as std::move(out).Text().
    std::string Text() && { return std::move(text_); }

private:
    // The format line comes first, as SectionsOf demands before it looks at anything else.
    std::string text_ = std::string(kBasinFormatLine) + "\n";
};

}  // namespace

std::vector<std::filesystem::path> FilesTheBasinReads(const std::vector<SurveyEntry>& surveys,
                                                      const std::optional<AfterDredging>& after,
                                                      std::vector<std::filesystem::path> others,
                                                      const std::filesystem::path& saved)
{
    std::vector<std::filesystem::path> files = std::move(others);
    for (const SurveyEntry& survey : surveys)
        files.push_back(survey.file);
    if (after)
        files.push_back(after->file);
    // Empty paths and the file being saved are left out. Paths are compared as given, without
    // asking the disk.
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const std::filesystem::path& file) { return file.empty() || file == saved; }),
                files.end());
    return files;
}

std::variant<Basin, BasinFileError> ParseBasin(std::string_view text)
{
    auto read = SectionsOf(text);
    if (const auto* mistake = std::get_if<BasinFileError>(&read))
        return *mistake;
    Basin basin;
    std::vector<std::pair<std::filesystem::path, std::size_t>> files;  // each survey's, with its line
    for (const Section& section : std::get<std::vector<Section>>(read)) {
        if (section.heading == kSurvey) {
            auto survey = SurveyOf(section);
            if (const auto* mistake = std::get_if<BasinFileError>(&survey))
                return *mistake;
            // Normalised so that two spellings of a path count as one survey: "2019/../s.csv" and
            // "s.csv" are both "s.csv". This works on the paths as written, before ReadBasin
            // places them.
            const std::filesystem::path file = std::get<SurveyEntry>(survey).file.lexically_normal();
            const std::size_t line = section.Find("file")->line;
            for (const auto& [other, otherLine] : files)
                if (other == file)
                    return At(line, "file " + section.Find("file")->text + " is the survey of line "
                                        + std::to_string(otherLine) + " already: a basin holds each survey once");
            files.push_back({file, line});
            basin.surveys.push_back(std::move(std::get<SurveyEntry>(survey)));
        } else if (section.heading == kLevel) {
            auto level = LevelOf(section);
            if (const auto* mistake = std::get_if<BasinFileError>(&level))
                return *mistake;
            basin.levels.push_back(std::move(std::get<NamedLevel>(level)));
        } else if (const Mistake mistake = ReadBasinChoices(section, basin)) {
            return *mistake;
        }
    }
    return basin;
}

std::variant<Basin, BasinFileError> ReadBasin(const std::filesystem::path& file)
{
    auto read = ParseBasin(ReadFileBytes(file));
    if (auto* basin = std::get_if<Basin>(&read)) {
        // ParseBasin leaves paths as the text has them; here they are found from where the basin
        // file is. Code that calls ParseBasin directly, as WriteBasin does, gets them unplaced.
        for (SurveyEntry& survey : basin->surveys)
            survey.file = FoundFrom(file, survey.file);
        if (basin->pay && basin->pay->after)
            basin->pay->after->file = FoundFrom(file, basin->pay->after->file);
    }
    return read;
}

std::optional<DepthStep> BasinStepIn(const Basin& basin, std::optional<LengthUnit> shown)
{
    std::optional<DepthStep> step = basin.step.empty() ? std::nullopt : ParseDepthStep(basin.step);
    // The factor is changed only when both the step's unit and the shown unit are known; otherwise
    // it stays as ParseDepthStep set it.
    if (step && basin.stepUnit && shown)
        step->factor = LengthFactor(*basin.stepUnit, *shown);
    return step;
}

std::variant<std::vector<NamedLevel>, std::string> BasinLevelsIn(const Basin& basin, std::optional<LengthUnit> shown)
{
    return LevelsShownIn(basin.levels, basin.levelUnit, shown);
}

Basin BasinIn(const Basin& basin, std::optional<LengthUnit> length, std::optional<VolumeUnit> volume)
{
    Basin shown = basin;
    const TypedUnits& typed = basin.typedUnits;
    // Multiplies a value from the unit it was typed in to the wanted one. Without a value, a typed
    // unit or a wanted unit it leaves the value alone, and it never empties one.
    const auto convert = [&](std::optional<double>& value, std::optional<LengthUnit> unit) {
        if (value && unit && length)
            *value *= LengthFactor(*unit, *length);
    };
    convert(shown.waterLevel, typed.waterLevel);
    convert(shown.reference, typed.reference);
    if (shown.pay) {
        PayPrism& prism = shown.pay->prism;
        // `convert` takes optionals, so these two go through copies; as it never empties them,
        // they can be dereferenced after it.
        std::optional<double> required = prism.required, overdepth = prism.overdepth;
        convert(required, typed.required);
        convert(overdepth, typed.overdepth);
        convert(prism.advance, typed.advance);
        prism.required = *required;
        prism.overdepth = *overdepth;
    }
    // A percent has no unit, so only a target given as a volume is scaled: 50% stays 50%.
    if (shown.target && !shown.target->percent && typed.target && volume)
        shown.target->value *= VolumeFactor(*typed.target, *volume);
    // Cleared so that the result, passed through here again, is not converted twice. The step and
    // the levels are not converted here; BasinStepIn and BasinLevelsIn do that.
    shown.typedUnits = {};
    return shown;
}

// `file` serves only to write the paths of surveys for a basin kept there; nothing is written to
// it here.
std::string BasinText(const std::filesystem::path& file, const Basin& basin)
{
    BasinWriter out;
    for (const SurveyEntry& survey : basin.surveys) {
        out.Heading(kSurvey);
        out.Put("file", FileCellIn(file, survey.file));
        out.Put("name", survey.name);
        out.Put("date", DateText(survey.date));
        out.Put("end1", survey.end1);
        out.Put("end2", survey.end2);
        const FactCells cells = CellsOfFacts(survey.facts);
        for (std::size_t c = 0; c < kFactColumns.size(); ++c)
            out.Put(kFactColumns[c], cells[c]);
    }
    for (const NamedLevel& level : basin.levels) {
        out.Heading(kLevel);
        out.Put("name", level.name);
        // The optional picks the overload for numbers; a bare double would fit the one for column
        // ends just as well, and the call would be ambiguous.
        out.Put("elevation", std::optional<double>(level.level));
    }
    // Written even when no choice is set; the reader takes an empty [basin].
    out.Heading(kBasin);
    out.Put("level_unit", basin.levelUnit);
    const TypedUnits& typed = basin.typedUnits;
    out.Put("water_level", basin.waterLevel);
    out.Put("water_level_unit", typed.waterLevel);
    out.Put("reference", basin.reference);
    out.Put("reference_unit", typed.reference);
    if (basin.target)
        out.Put("target", SeriesTargetText(*basin.target));
    out.Put("target_unit", typed.target);
    if (basin.projectedDate)
        out.Put("projected_date", DateText(*basin.projectedDate));
    if (basin.dryDensity)
        out.Put("dry_density", DryDensityText(*basin.dryDensity));
    out.Put("step", basin.step);
    out.Put("step_unit", basin.stepUnit);
    out.Put("output_length_unit", basin.output.length);
    out.Put("output_volume_unit", basin.output.volume);
    if (basin.output.volumeDecimals)
        out.Put("volume_decimals", std::to_string(*basin.output.volumeDecimals));
    if (basin.pay) {
        const PayPrism& prism = basin.pay->prism;
        out.Put("required_depth", std::optional<double>(prism.required));
        out.Put("required_depth_unit", typed.required);
        out.Put("overdepth", std::optional<double>(prism.overdepth));
        out.Put("overdepth_unit", typed.overdepth);
        out.Put("advance_maintenance", prism.advance);
        out.Put("advance_maintenance_unit", typed.advance);
        if (const std::optional<AfterDredging>& after = basin.pay->after) {
            out.Put("after", FileCellIn(file, after->file));
            out.Put("after_end1", after->end1);
            out.Put("after_end2", after->end2);
        }
    }
    return std::move(out).Text();
}

void WriteBasin(const std::filesystem::path& file, const Basin& basin)
{
    const std::string text = BasinText(file, basin);
    // What cannot be read back is never written: the reader's rules decide.
    const auto back = ParseBasin(text);
    // This catches what BasinWriter lets pass: a level with an empty name has its line left out by
    // Put and is then refused by Missing. It also catches a survey listed twice and an overdepth
    // below 0. Only the reason is passed on, since the line belongs to text that reaches no file.
    if (const auto* mistake = std::get_if<BasinFileError>(&back))
        throw FileError("the basin cannot be written so that it reads back: " + mistake->reason);
    ReplaceFileContents(file, text);
}

}  // namespace korvane
