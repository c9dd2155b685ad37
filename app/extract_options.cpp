// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "file_text.h"
#include "survey_cells.h"

namespace korvane {

namespace {

// A file named on the command line, whose arguments are UTF-8 on every system.
std::filesystem::path FileNamed(const std::string& utf8)
{
    // The bytes are copied into char8_t, which makes the path constructor read them as UTF-8.
    // Built from the plain std::string, the path would be read in the system's narrow encoding,
    // which on Windows need not be UTF-8, and a name with accents could point to another file.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A whole number from `low` to `high`, named so in the mistake's words.
CLI::Validator WholeNumber(int low, int high)
{
    // The range text is built once and captured by value with the limits, because CLI11 keeps the
    // validator and runs it during parse, long after this function has returned.
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            // The number must fill the whole text. "40x" stops at the x, so end falls short;
            // "99999999999" sets an out-of-range error; an empty text is an invalid argument; "-1"
            // parses but fails the low limit of 0. Since from_chars skips no blanks and takes no
            // plus sign, " 40" and "+40" are refused too.
            int value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return "'" + text + "' is not a whole number from " + range;
            // CLI11 takes an empty string as approval and any other text as the reason for
            // refusing the value.
            return {};
        },
        "");
}

// The options that give one report's survey facts, "--datum" or, for the
// compared report, "--compare-datum", as typed.
struct FactOptions {
    // Values stay as typed text until Facts hands them on together, so AddTo refuses none of them
    // for its content.
    std::string datum, direction, datumName, lengthUnit, volumeUnit;
    bool decimalComma = false;
    // These pointers belong to the CLI::App given to AddTo and tell whether an option was typed.
    // They are null until AddTo runs, and nameOption stays null where no datum name is offered, so
    // Facts tests the pointer before the option. Facts needs the app still alive and already
    // parsed.
    CLI::Option *datumOption = nullptr, *directionOption = nullptr, *nameOption = nullptr, *lengthOption = nullptr,
                *volumeOption = nullptr;

    // The prefix carries its own trailing dash: "--" gives "--datum" and "--compare-" gives
    // "--compare-datum". CLI11 keeps references to the members, so the object must not move or die
    // between this call and the parse.
    void AddTo(CLI::App& app, const std::string& prefix, bool named)
    {
        datumOption = app.add_option(prefix + "datum", datum)->type_name("N");
        directionOption = app.add_option(prefix + "direction", direction)->type_name("up|down");
        if (named)
            nameOption = app.add_option(prefix + "datum-name", datumName)->type_name("TEXT");
        lengthOption = app.add_option(prefix + "length-unit", lengthUnit)->type_name("U");
        volumeOption = app.add_option(prefix + "volume-unit", volumeUnit)->type_name("U");
        app.add_flag(prefix + "decimal-comma", decimalComma);
    }

    // The facts, or the mistake in them, read as a survey list's cells are.
    std::variant<SurveyFacts, UsageMistake> Facts(const std::string& prefix) const
    {
        // The options in the order of the cells; an option given empty is a slip.
        const std::pair<const CLI::Option*, const char*> options[] = {
            {datumOption, "datum"}, {directionOption, "direction"}, {nameOption, "datum-name"},
            {lengthOption, "length-unit"}, {volumeOption, "volume-unit"}};
        // One index serves three things: the cell, its entry in options and the column a
        // FactMistake reports. Reordering one list without the others would blame the wrong
        // option. The flag has no text of its own, so it becomes the word "comma" or an empty
        // cell.
        const FactCells cells = {datum, direction, datumName, lengthUnit, volumeUnit, decimalComma ? "comma" : ""};
        // An option left out also gives an empty cell, so "--datum ''" must be caught here, where
        // the option itself still tells the two apart. Index 2 is the datum's name, which may be
        // empty.
        for (std::size_t c = 0; c < std::size(options); ++c)
            if (options[c].first && *options[c].first && cells[c].empty() && c != 2)
                return UsageMistake{prefix + options[c].second + ": '' is not a value it takes"};
        auto facts = FactsOfCells(cells);
        // The column leads back to the option as typed: column 3 under the prefix "--compare-" is
        // reported as "--compare-length-unit" with the reason after it.
        if (const auto* mistake = std::get_if<FactMistake>(&facts))
            return UsageMistake{prefix + options[mistake->column].second + ": " + mistake->reason};
        return std::get<SurveyFacts>(facts);
    }

};

// What may stand beside --basin: how its tables are written, not what they are made of.
const std::set<std::string> kBesideBasin = {"--basin", "--table", "--format", "--csv", "--output", "--threads"};

}  // namespace

// The line is read in three passes: a scan of the raw arguments for help, version and repeats; the
// CLI11 parse into local variables; then the rules between options, tested in order. The first
// rule broken is the one reported, and later rules lean on what earlier ones have settled, so
// moving a check can change both its message and its meaning.
ExtractCommand ParseExtractCommand(int argc, const char* const* argv, unsigned defaultThreads)
{
    // --help and --version are answered wherever they stand, whatever else
    // the line holds.
    for (int i = 1; i < argc; ++i) {
        // This runs before CLI11 sees the line, so "--end1 --help" shows the help instead of
        // complaining about a missing number. Of the two words, the one standing first wins.
        const std::string_view arg = argv[i];
        if (arg == "--help")
            return ShowHelp{};
        if (arg == "--version")
            return ShowVersion{};
    }

    // An option given twice is a slip, named as one.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // After a bare "--" the arguments are positional, so two reports whose names begin with
        // dashes are not taken for a repeated option.
        if (arg == "--")
            break;
        if (!arg.starts_with("--"))
            continue;
        // The name ends at the equals sign, so "--end1=40" and "--end1 50" count as the same
        // option. Without an equals sign find gives npos and the whole argument is the name.
        const std::string_view name = arg.substr(0, arg.find('='));
        for (int j = 1; j < i; ++j)
            if (std::string_view(argv[j]).substr(0, std::string_view(argv[j]).find('=')) == name)
                return UsageMistake{std::string(name) + " is given twice"};
    }

    CLI::App app("korvane-extract", "korvane-extract");
    app.set_help_flag();  // the program prints its own help
    // A path such as /data/report.txt is a report, never an option.
    app.allow_windows_style_options(false);
    // CLI11 writes straight into options and the locals below through references, so they must all
    // outlive the parse. Most values go to locals first and are copied over when their option was
    // typed, which leaves the defaults of ExtractOptions in place otherwise.
    ExtractOptions options;
    options.threads = defaultThreads;
    int end1 = 0, end2 = 0, threads = 1;
    int compareEnd1 = 0, compareEnd2 = 0;
    std::string settings, output, format, step, compare;
    std::vector<std::string> reports;
    bool csv = false;
    // The limit 32767 is the largest std::int16_t, so the narrowing casts after the parse lose
    // nothing. The check looks at the text before CLI11 converts it to int.
    CLI::Option* end1Option = app.add_option("--end1", end1)->check(WholeNumber(0, 32767))->type_name("N");
    CLI::Option* end2Option = app.add_option("--end2", end2)->check(WholeNumber(0, 32767))->type_name("N");
    CLI::Option* settingsOption = app.add_option("--settings", settings)->type_name("FILE");
    app.add_flag("--volume", options.volume);
    std::vector<std::string> formatNames;  // the table formats of the one list, in its order
    for (const ExportFormatFacts& facts : kExportFormats)
        if (facts.name)
            formatNames.emplace_back(facts.name);
    // This check must stay: the name is later looked up with ExportFormatNamed and the result is
    // dereferenced without a test. The match is exact, so "XLSX" is refused.
    CLI::Option* formatOption = app.add_option("--format", format)->check(CLI::IsMember(formatNames))->type_name("F");
    app.add_flag("--csv", csv);
    CLI::Option* outputOption = app.add_option("--output", output)->type_name("FILE");
    CLI::Option* threadsOption =
        app.add_option("--threads", threads)->check(WholeNumber(1, kMostThreads))->type_name("N");
    app.add_flag("--suggest", options.suggest);
    app.add_flag("--facts", options.showFacts);
    app.add_flag("--facts-from-header", options.factsFromHeader);
    CLI::Option* stepOption = app.add_option("--step", step)->type_name("S");
    CLI::Option* compareOption = app.add_option("--compare", compare)->type_name("OTHER");
    CLI::Option* compareEnd1Option =
        app.add_option("--compare-end1", compareEnd1)->check(WholeNumber(0, 32767))->type_name("N");
    CLI::Option* compareEnd2Option =
        app.add_option("--compare-end2", compareEnd2)->check(WholeNumber(0, 32767))->type_name("N");
    FactOptions facts, compareFacts;
    facts.AddTo(app, "--", true);
    compareFacts.AddTo(app, "--compare-", false);
    std::string series, at, target, seriesTable, projectedDate, dryDensity;
    CLI::Option* seriesOption = app.add_option("--series", series)->type_name("LIST.csv");
    CLI::Option* atOption = app.add_option("--at", at)->type_name("E");
    CLI::Option* targetOption = app.add_option("--target", target)->type_name("VOLUME|N%");
    // The names "zones" and "pay" are accepted here because --basin can ask for them; the --series
    // branch turns them away later, when it is known which of the two was given.
    CLI::Option* tableOption = app.add_option("--table", seriesTable)
                                   ->check(CLI::IsMember({"capacity", "loss", "projection", "distribution",
                                                          "projected-curve", "zones", "pay"}))
                                   ->type_name("T");
    std::string basin;
    CLI::Option* basinOption = app.add_option("--basin", basin)->type_name("FILE");
    CLI::Option* projectedDateOption = app.add_option("--projected-date", projectedDate)->type_name("YYYY-MM-DD");
    CLI::Option* densityOption = app.add_option("--dry-density", dryDensity)->type_name("N(kg/m3|lb/ft3)");
    std::string levels, waterLevel, requiredDepth, overdepth, advance;
    CLI::Option* levelsOption = app.add_option("--levels", levels)->type_name("LEVELS.csv");
    CLI::Option* waterOption = app.add_option("--water-level", waterLevel)->type_name("W");
    CLI::Option* requiredOption = app.add_option("--required-depth", requiredDepth)->type_name("Dr");
    CLI::Option* overdepthOption = app.add_option("--overdepth", overdepth)->type_name("t");
    CLI::Option* advanceOption = app.add_option("--advance-maintenance", advance)->type_name("a");
    std::string after;
    int afterEnd1 = 0, afterEnd2 = 0;
    CLI::Option* afterOption = app.add_option("--after", after)->type_name("AFTER");
    CLI::Option* afterEnd1Option =
        app.add_option("--after-end1", afterEnd1)->check(WholeNumber(0, 32767))->type_name("N");
    CLI::Option* afterEnd2Option =
        app.add_option("--after-end2", afterEnd2)->check(WholeNumber(0, 32767))->type_name("N");
    std::string outputUnits;
    CLI::Option* outputUnitsOption = app.add_option("--output-units", outputUnits)->type_name("LENGTH,VOLUME");
    int volumeDecimals = 0;
    CLI::Option* volumeDecimalsOption =
        app.add_option("--volume-decimals", volumeDecimals)->check(WholeNumber(0, kMostVolumeDecimals))->type_name("N");
    // A name without dashes makes this the positional argument, and the vector lets it take
    // several reports.
    app.add_option("REPORT", reports);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Unknown options, missing values and texts refused by a check all arrive here as
        // CLI::ParseError and leave as an ordinary usage mistake, so these exceptions do not reach
        // the caller.
        return UsageMistake{error.what()};
    }

    // An Option is true when it was typed, whatever its value. "--end1 0" therefore stores 0,
    // while a missing --end1 leaves the optional empty, to be told apart from it.
    if (*end1Option)
        options.end1 = static_cast<std::int16_t>(end1);
    if (*end2Option)
        options.end2 = static_cast<std::int16_t>(end2);
    if (*settingsOption)
        options.settings = FileNamed(settings);
    if (*outputOption)
        options.output = FileNamed(output);
    if (*threadsOption)
        options.threads = static_cast<unsigned>(threads);
    // Saying the same thing twice is allowed: "--csv --format csv" passes, while "--csv --format
    // tsv" stops here. With neither, the format stays Tsv.
    if (csv && *formatOption && format != "csv")
        return UsageMistake{"--csv and --format " + format + " disagree"};
    if (csv)
        options.format = ExportFormat::Csv;
    if (*formatOption)
        options.format = *ExportFormatNamed(format);
    // A workbook is no text for a terminal.
    if (!FactsOf(options.format).delimited && !options.output)
        return UsageMistake{std::string("--format ") + FactsOf(options.format).name + " needs --output FILE"};
    // The basin file gives its surveys, levels and choices: the same beside
    // it on the command line would be a second answer to one question.
    if (*basinOption) {
        // The loop also meets the positional argument, whose name is "REPORT", so a report beside
        // --basin is refused like an option. The test is a list of what is allowed: a new option
        // is refused beside --basin until it is added to kBesideBasin.
        for (const CLI::Option* given : app.get_options())
            if (given->count() > 0 && !kBesideBasin.contains(given->get_name()))
                return UsageMistake{given->get_name() + " goes without --basin: the basin file gives the surveys, "
                                                        "levels and choices of its tables"};
        options.basin = std::filesystem::path(basin);
        // Copied only when typed, as the local is empty otherwise and would wipe out the default
        // "loss".
        if (*tableOption)
            options.seriesTable = seriesTable;
        // Leaving here skips every rule below, including the one that asks for a REPORT. Whatever
        // must hold with --basin has to be checked above this point.
        return options;
    }
    if (*stepOption) {
        options.step = ParseDepthStep(Text(step.begin(), step.end()));
        options.stepText = Text(step.begin(), step.end());
        if (!options.step)
            return UsageMistake{StepMistakeOf(Text(step.begin(), step.end())) == StepMistake::Exponent
                                    ? "--step: '" + step + "' has an exponent: write the step without one, such as 0.001"
                                    : "--step: '" + step + "' is not a positive number"};
    }
    // An OTHER forgotten after --compare: it took an option, or the report.
    if (*compareOption && (compare.starts_with("-") || reports.empty()))
        return UsageMistake{"--compare needs OTHER, the report to compare with, before REPORT"};
    // A survey list takes the place of REPORT. The options that refine a series are read inside
    // this branch, and the else branch refuses them when there is no series.
    if (*seriesOption) {
        if (!reports.empty())
            return UsageMistake{"--series takes LIST.csv instead of REPORT"};
        if (options.volume || *compareOption || options.suggest || options.showFacts)
            return UsageMistake{"--series goes without --volume, --compare, --suggest and --facts"};
        options.series = FileNamed(series);
        if (*atOption) {
            double value = 0;
            const auto [end, error] = std::from_chars(at.data(), at.data() + at.size(), value);
            // from_chars also reads "inf" and "nan", which the isfinite test keeps out. The number
            // must fill the text and use a decimal point: "12,5" stops at the comma and is
            // refused.
            if (at.empty() || error != std::errc() || end != at.data() + at.size() || !std::isfinite(value))
                return UsageMistake{"--at: '" + at + "' is not a number"};
            options.at = value;
        }
        if (*targetOption) {
            const auto parsed = ParseSeriesTarget(DecodeFileText(target));
            if (!parsed)
                return UsageMistake{"--target: '" + target + "' is neither a volume nor a percent such as 50%"};
            options.target = *parsed;
        }
        if (*tableOption && (seriesTable == "zones" || seriesTable == "pay"))
            return UsageMistake{"--table " + seriesTable + " needs --basin (beside --series, --levels makes the zones)"};
        if (*tableOption)
            options.seriesTable = seriesTable;
        if (*projectedDateOption) {
            options.projectedDate = ParseSurveyDate(DecodeFileText(projectedDate));
            if (!options.projectedDate)
                return UsageMistake{"--projected-date: '" + projectedDate + "'"
                                    + DateMistake(DecodeFileText(projectedDate))};
        }
        // Tested after both the table and the date are stored, so the order in which they were
        // typed does not matter.
        if (options.seriesTable == "projected-curve" && !options.projectedDate)
            return UsageMistake{"--table projected-curve needs --projected-date"};
        if (*densityOption) {
            options.dryDensity = ParseDryDensity(dryDensity);
            if (!options.dryDensity)
                return UsageMistake{"--dry-density: '" + dryDensity + "'" + DensityMistake(dryDensity)};
        }
    } else if (*atOption || *targetOption || *tableOption || *projectedDateOption || *densityOption) {
        // Only lines without --basin get this far, so --table here has neither a series nor a
        // basin to work on.
        return UsageMistake{"--at, --target, --table, --projected-date and --dry-density need --series"};
    }
    if (reports.empty() && !options.series)
        return UsageMistake{"REPORT is required"};
    // A number option's value, or the mistake in it.
    const auto numberOf = [](const std::string& name, const std::string& text) -> std::variant<double, UsageMistake> {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The same rule as for --at: the whole text must be one finite number. The option's name
        // is passed in so the message can point to it.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            return UsageMistake{name + ": '" + text + "' is not a number"};
        return value;
    };
    if (*levelsOption) {
        if (!options.volume && !options.series)
            return UsageMistake{"--levels needs --volume, or --series"};
        options.levels = FileNamed(levels);
    }
    if (*waterOption) {
        if (!*levelsOption)
            return UsageMistake{"--water-level needs --levels"};
        // The sign is not tested, so a water level below zero is accepted.
        const auto value = numberOf("--water-level", waterLevel);
        if (const auto* mistake = std::get_if<UsageMistake>(&value))
            return *mistake;
        options.waterLevel = std::get<double>(value);
    }
    if (*requiredOption || *overdepthOption || *advanceOption) {
        // Any of the three options leads here, so --advance-maintenance alone is also answered
        // with this message. The advance itself may be left out.
        if (!*requiredOption || !*overdepthOption)
            return UsageMistake{"--required-depth and --overdepth go together"};
        PayPrism prism;
        std::string* texts[] = {&requiredDepth, &overdepth, &advance};
        const char* names[] = {"--required-depth", "--overdepth", "--advance-maintenance"};
        double values[3] = {0, 0, 0};
        // The third text is read only if it was typed, since an empty text is no number. For
        // "--required-depth 12 --overdepth 2" the loop runs twice and values ends as 12, 2, 0.
        // Only the two allowances must not be negative; the required depth at index 0 may have
        // either sign.
        for (int i = 0; i < (*advanceOption ? 3 : 2); ++i) {
            const auto value = numberOf(names[i], *texts[i]);
            if (const auto* mistake = std::get_if<UsageMistake>(&value))
                return *mistake;
            values[i] = std::get<double>(value);
            if (i > 0 && values[i] < 0)
                return UsageMistake{std::string(names[i]) + ": '" + *texts[i] + "' is below 0"};
        }
        prism.required = values[0];
        prism.overdepth = values[1];
        // Without the option, the advance keeps the value PayPrism starts with rather than the 0
        // in the array.
        if (*advanceOption)
            prism.advance = values[2];
        options.pay = prism;
    }
    if (*afterOption) {
        if (!options.pay)
            return UsageMistake{"--after needs --required-depth and --overdepth"};
        options.after = FileNamed(after);
    }
    if ((*afterEnd1Option || *afterEnd2Option) && !*afterOption)
        return UsageMistake{"--after-end1 and --after-end2 need --after"};
    if (*afterEnd1Option)
        options.afterEnd1 = static_cast<std::int16_t>(afterEnd1);
    if (*afterEnd2Option)
        options.afterEnd2 = static_cast<std::int16_t>(afterEnd2);
    // Levels are allowed with --series, but a pay prism is not, so the outer test lets a series
    // with levels alone pass and the inner one stops a series with a prism.
    if ((options.levels && !options.series) || options.pay)
        if (options.series || options.step || *compareOption || reports.size() > 1)
            return UsageMistake{"--levels and --required-depth read one REPORT, without --step and --compare "
                                "(--levels also the surveys of --series)"};
    // A prism with a series was refused just above, so both tables here come from a single REPORT.
    if (options.levels && options.pay && !FactsOf(options.format).severalSheets)
        return UsageMistake{"--levels and --required-depth make two tables: they need --format xlsx and --output FILE"};
    if (*compareOption)
        options.compare = FileNamed(compare);
    if (*compareEnd1Option)
        options.compareEnd1 = static_cast<std::int16_t>(compareEnd1);
    if (*compareEnd2Option)
        options.compareEnd2 = static_cast<std::int16_t>(compareEnd2);
    // By now options.step and options.compare are set exactly when their options were typed, so
    // the message can choose its name from them; with both given, --step is named.
    if ((options.step || options.compare) && !options.volume && !options.series)
        return UsageMistake{std::string(options.step ? "--step" : "--compare") + " needs --volume"};
    if ((options.compareEnd1 || options.compareEnd2) && !options.compare)
        return UsageMistake{"--compare-end1 and --compare-end2 need --compare"};
    for (const std::string& report : reports)
        options.reports.push_back(FileNamed(report));
    // The prefix must be the one passed to AddTo, or a mistake would name an option that does not
    // exist. The facts are read even when none was typed, as the rules below compare them.
    const auto reportFacts = facts.Facts("--");
    if (const auto* mistake = std::get_if<UsageMistake>(&reportFacts))
        return *mistake;
    options.facts = std::get<SurveyFacts>(reportFacts);
    const auto otherFacts = compareFacts.Facts("--compare-");
    if (const auto* mistake = std::get_if<UsageMistake>(&otherFacts))
        return *mistake;
    options.compareFacts = std::get<SurveyFacts>(otherFacts);
    // The comma convention is tested beside AnyFact, so --compare-decimal-comma on its own is
    // enough to need --compare.
    if (AnyFact(options.compareFacts) || options.compareFacts.convention == NumberConvention::Comma) {
        if (!options.compare)
            return UsageMistake{"the --compare- facts need --compare"};
    }
    // Both datums or neither: "--datum 100 --compare OTHER" without --compare-datum would set
    // elevations against plain depths. The values may differ, as only their presence is compared.
    if (options.compare && options.facts.datum.has_value() != options.compareFacts.datum.has_value())
        return UsageMistake{"--datum and --compare-datum go together: elevations compare with elevations only"};
    // Kept as a flag because outputUnits is filled from the report's own units when the option is
    // missing, and its content could then no longer tell whether the user chose it.
    options.outputUnitsGiven = outputUnitsOption->count() > 0;
    if (*outputUnitsOption) {
        // The text is cut at the first comma: "ft,acre-ft" gives "ft" and "acre-ft". Without a
        // comma the whole text is the length and the volume is empty; a further comma stays in the
        // volume.
        const std::size_t comma = outputUnits.find(',');
        const std::string length = outputUnits.substr(0, comma);
        const std::string volume = comma == std::string::npos ? std::string() : outputUnits.substr(comma + 1);
        options.outputUnits.length = LengthUnitNamed(length);
        options.outputUnits.volume = VolumeUnitNamed(volume);
        if (!options.outputUnits.length || !options.outputUnits.volume)
            return UsageMistake{"--output-units: '" + outputUnits + "' is not LENGTH,VOLUME of " + LengthUnitNames()
                                + " and " + VolumeUnitNames()};
    } else {
        // The first report's units, which every other survey is written in.
        options.outputUnits = {options.facts.lengthUnit, options.facts.volumeUnit, std::nullopt};
    }
    // This must follow both branches above, since the one without --output-units replaces the
    // whole struct and would clear the decimals.
    if (*volumeDecimalsOption)
        options.outputUnits.volumeDecimals = volumeDecimals;
    // The facts change the volume tables only: on the records they would be lost.
    const bool factsGiven = AnyFact(options.facts) || options.facts.convention == NumberConvention::Comma
                            || options.outputUnitsGiven || options.factsFromHeader;
    // A pay prism counts as a volume table of its own, so the facts may go with it without
    // --volume.
    if (factsGiven && !options.volume && !options.series && !options.pay)
        return UsageMistake{"the survey facts and --output-units need --volume, --series or --required-depth: "
                            "the records are the report's own fields"};
    // Several tables fit in a workbook only, one sheet each.
    if (options.reports.size() > 1 && options.showFacts)
        return UsageMistake{"--facts takes one REPORT"};
    // --output is not tested here, because a format that is not delimited has already been refused
    // without it.
    if (options.reports.size() > 1 && (!FactsOf(options.format).severalSheets || options.suggest))
        return UsageMistake{"several reports need --format xlsx and --output FILE"};
    return options;
}

}  // namespace korvane
