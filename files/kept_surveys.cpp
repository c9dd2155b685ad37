// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_surveys.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "csv_rows.h"
#include "file_bytes.h"
#include "file_text.h"

namespace korvane {

namespace {

const CsvRow kHeader = {"file",        "end1",        "end2",        "datum",     "direction",
                        "datum_name", "length_unit", "volume_unit", "convention"};

// A report is known by its absolute path, written the same way on every
// save.
std::string KeyOf(const std::filesystem::path& report)
{
    std::error_code unknown;
    std::filesystem::path absolute = std::filesystem::absolute(report, unknown);
    if (unknown)
        absolute = report;
    const std::u8string key = absolute.lexically_normal().generic_u8string();
    return std::string(key.begin(), key.end());
}

std::optional<std::int16_t> EndOf(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::string NumberText(double value)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::optional<KeptSurvey> SurveyOfRow(const CsvRow& row)
{
    if (row.size() != kHeader.size())
        return std::nullopt;
    KeptSurvey survey;
    survey.end1 = EndOf(row[1]);
    survey.end2 = EndOf(row[2]);
    SurveyFacts& facts = survey.facts;
    if (!row[3].empty()) {
        double datum = 0;
        const auto [end, error] = std::from_chars(row[3].data(), row[3].data() + row[3].size(), datum);
        if (error != std::errc() || end != row[3].data() + row[3].size() || !std::isfinite(datum))
            return std::nullopt;
        facts.datum = datum;
    }
    const auto direction = row[4].empty() ? DepthDirection::Up : DirectionNamed(row[4]);
    const auto convention = row[8].empty() ? NumberConvention::Point : ConventionNamed(row[8]);
    if (!direction || !convention)
        return std::nullopt;
    facts.direction = *direction;
    facts.convention = *convention;
    facts.datumName = DecodeFileText(row[5]);
    if (!row[6].empty() && !(facts.lengthUnit = LengthUnitNamed(row[6])))
        return std::nullopt;
    if (!row[7].empty() && !(facts.volumeUnit = VolumeUnitNamed(row[7])))
        return std::nullopt;
    return survey;
}

CsvRow RowOf(const std::string& key, const KeptSurvey& survey)
{
    const SurveyFacts& facts = survey.facts;
    return {key,
            survey.end1 ? std::to_string(*survey.end1) : std::string(),
            survey.end2 ? std::to_string(*survey.end2) : std::string(),
            facts.datum ? NumberText(*facts.datum) : std::string(),
            DirectionName(facts.direction),
            EncodeFileText(facts.datumName),
            facts.lengthUnit ? FactsOf(*facts.lengthUnit).name : "",
            facts.volumeUnit ? FactsOf(*facts.volumeUnit).name : "",
            ConventionName(facts.convention)};
}

std::vector<CsvRow> KeptRows(const std::filesystem::path& keptFile)
{
    std::error_code unknown;
    if (!std::filesystem::exists(keptFile, unknown))
        return {};
    return ReadCsvRows(ReadFileBytes(keptFile));
}

}  // namespace

std::optional<KeptSurvey> KeptSurveyOf(const std::filesystem::path& keptFile, const std::filesystem::path& report)
{
    std::vector<CsvRow> rows;
    try {
        rows = KeptRows(keptFile);
    } catch (const FileError&) {
        return std::nullopt;
    }
    const std::string key = KeyOf(report);
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (!rows[r].empty() && rows[r][0] == key)
            return SurveyOfRow(rows[r]);
    return std::nullopt;
}

void KeepSurvey(const std::filesystem::path& keptFile, const std::filesystem::path& report, const KeptSurvey& survey)
{
    std::vector<CsvRow> rows = KeptRows(keptFile);
    const std::string key = KeyOf(report);
    std::string text;
    AppendCsvRow(text, kHeader);
    bool replaced = false;
    for (std::size_t r = rows.empty() ? 0 : 1; r < rows.size(); ++r) {
        if (!rows[r].empty() && rows[r][0] == key) {
            if (!replaced)
                AppendCsvRow(text, RowOf(key, survey));
            replaced = true;
        } else {
            AppendCsvRow(text, rows[r]);
        }
    }
    if (!replaced)
        AppendCsvRow(text, RowOf(key, survey));
    std::error_code unknown;
    std::filesystem::create_directories(keptFile.parent_path(), unknown);
    ReplaceFileContents(keptFile, text);
}

}  // namespace korvane
