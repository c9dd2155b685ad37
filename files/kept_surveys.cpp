// SPDX-License-Identifier: GPL-3.0-or-later
#include "kept_surveys.h"

#include <algorithm>
#include <system_error>

#include "csv_rows.h"
#include "file_bytes.h"
#include "file_text.h"
#include "survey_cells.h"

namespace korvane {

namespace {

// Keeps one CSV row for a report, found by a key made from its path, and turns rows into survey
// facts and back. A lookup scans the rows for that key; a save reads the whole file, rebuilds its
// text with the one row changed and replaces the file at the end. Nothing is held between calls,
// so each lookup reads the file anew.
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
    // Only the spelling is normalised: "/data/./a/../r.txt" gives "/data/r.txt", while a link and
    // its target get different keys. Rows already saved are no longer found if the key is made
    // another way.
    const std::u8string key = absolute.lexically_normal().generic_u8string();
    return std::string(key.begin(), key.end());
}

std::optional<KeptSurvey> SurveyOfRow(const CsvRow& row)
{
    // Must come before the copy, which has no bound of its own: nine cells less three leave six.
    if (row.size() != kHeader.size())
        return std::nullopt;
    FactCells cells;
    std::copy(row.begin() + 3, row.end(), cells.begin());
    const auto facts = FactsOfCells(cells);
    if (!std::holds_alternative<SurveyFacts>(facts))
        return std::nullopt;
    return KeptSurvey{ColumnEndOfCell(row[1]), ColumnEndOfCell(row[2]), std::get<SurveyFacts>(facts)};
}

CsvRow RowOf(const std::string& key, const KeptSurvey& survey)
{
    CsvRow row = {key, survey.end1 ? std::to_string(*survey.end1) : std::string(),
                  survey.end2 ? std::to_string(*survey.end2) : std::string()};
    for (std::string& cell : CellsOfFacts(survey.facts))
        row.push_back(std::move(cell));
    return row;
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
    // Row 0 is the header. The first row with the key decides; when it cannot be used, later ones
    // are not tried.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (!rows[r].empty() && rows[r][0] == key)
            return SurveyOfRow(rows[r]);
    return std::nullopt;
}

void KeepSurvey(const std::filesystem::path& keptFile, const std::filesystem::path& report, const KeptSurvey& survey)
{
    // A read failure is not caught here, unlike in the lookup: going on without the rows would
    // overwrite them with this one survey.
    std::vector<CsvRow> rows = KeptRows(keptFile);
    const std::string key = KeyOf(report);
    std::string text;
    AppendCsvRow(text, kHeader);
    bool replaced = false;
    for (std::size_t r = rows.empty() ? 0 : 1; r < rows.size(); ++r) {
        if (!rows[r].empty() && rows[r][0] == key) {
            // Duplicates of the key shrink to one row, in the place of the first.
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

std::vector<SurveyEntry> WithKeptFacts(std::vector<SurveyEntry> surveys, const std::filesystem::path& keptFile)
{
    // Only the facts are taken over, not the column ends.
    for (SurveyEntry& survey : surveys)
        if (survey.facts == SurveyFacts{})
            if (const std::optional<KeptSurvey> kept = KeptSurveyOf(keptFile, survey.file))
                survey.facts = kept->facts;
    return surveys;
}

}  // namespace korvane
