// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_list.h"

#include <algorithm>
#include <system_error>

#include "csv_rows.h"
#include "file_bytes.h"
#include "file_text.h"
#include "survey_cells.h"

namespace korvane {

namespace {

// Reads and writes a basin's survey list as CSV and checks that its surveys can stand together.
// The text is split into rows, and each row becomes an entry or an error naming the row; the set
// is then checked for its count, for a file listed twice and for a shared date, and comes out in
// date order. Parsing keeps paths as the list writes them, and ReadSurveyList then joins them to
// the list's folder. This header fixes the order and number of cells for both reading and writing.
const CsvRow kListHeader = {"file",        "date",        "end1",       "end2", "datum", "direction", "datum_name",
                            "length_unit", "volume_unit", "convention", "name"};

}  // namespace

std::string FileCellIn(const std::filesystem::path& list, const std::filesystem::path& file)
{
    std::error_code unknown;
    const std::filesystem::path folder = std::filesystem::absolute(list, unknown).parent_path();
    std::filesystem::path named = std::filesystem::absolute(file, unknown).lexically_normal();
    const std::filesystem::path relative = named.lexically_relative(folder);
    // A path outside the folder starts with "..", and one on another root has no relative form;
    // both stay absolute. For /a/list.csv, /a/b/x.txt becomes b/x.txt.
    if (!relative.empty() && *relative.begin() != "..")
        named = relative;
    const std::u8string text = named.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path FileOfCell(const std::string& cell)
{
    // Building from char8_t marks the bytes as UTF-8; from plain char, Windows would read them in
    // its own code page.
    return std::filesystem::path(std::u8string(cell.begin(), cell.end()));
}

std::filesystem::path FoundFrom(const std::filesystem::path& list, const std::filesystem::path& named)
{
    return named.is_absolute() ? named : (list.parent_path() / named).lexically_normal();
}

std::string ListedRow(const SurveyEntry& survey)
{
    return survey.row > 0 ? "row " + std::to_string(survey.row) + ": " : std::string();
}

std::vector<SurveyEntry> Unlisted(std::vector<SurveyEntry> surveys)
{
    // With row 0, ListedRow gives no prefix and RowOf falls back to the place in the vector.
    for (SurveyEntry& survey : surveys)
        survey.row = 0;
    return surveys;
}

std::variant<std::vector<SurveyEntry>, std::string> InDateOrder(std::vector<SurveyEntry> surveys)
{
    // Sorting brings equal dates side by side, so comparing neighbours is enough. Being stable, it
    // names the two files in the order they were given.
    std::stable_sort(surveys.begin(), surveys.end(),
                     [](const SurveyEntry& a, const SurveyEntry& b) { return a.date < b.date; });
    for (std::size_t i = 1; i < surveys.size(); ++i)
        if (surveys[i].date == surveys[i - 1].date)
            return surveys[i - 1].file.filename().string() + " and " + surveys[i].file.filename().string()
                   + " are both of " + EncodeFileText(DateText(surveys[i].date));
    return surveys;
}

bool SameSurveyFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code failed;
    // Comparing the spelling first lets equal paths match even where no file exists; a failed
    // lookup counts as no match.
    return a.lexically_normal() == b.lexically_normal() || std::filesystem::equivalent(a, b, failed);
}

namespace {

// A list's rows are its own; others are numbered as given, from 1.
std::string RowOf(const std::vector<SurveyEntry>& surveys, std::size_t i)
{
    return std::to_string(surveys[i].row ? surveys[i].row : i + 1);
}

}  // namespace

std::string SameFileTwice(const std::vector<SurveyEntry>& surveys)
{
    // Each pair is compared once. With one file on rows 2, 4 and 5, the message names row 4 as the
    // survey of row 2.
    for (std::size_t later = 1; later < surveys.size(); ++later)
        for (std::size_t first = 0; first < later; ++first)
            if (SameSurveyFile(surveys[first].file, surveys[later].file))
                return surveys[later].file.filename().string() + " of row " + RowOf(surveys, later)
                       + " is the survey of row " + RowOf(surveys, first) + " already: a basin holds each survey once";
    return {};
}

std::string AfterDredgingListed(const std::vector<SurveyEntry>& surveys, const std::filesystem::path& after)
{
    for (std::size_t i = 0; i < surveys.size(); ++i)
        if (SameSurveyFile(surveys[i].file, after))
            return after.filename().string() + ", the survey after dredging, is the survey of row " + RowOf(surveys, i)
                   + ": the survey after dredging is a file of its own";
    return {};
}

std::variant<std::vector<SurveyEntry>, SurveyListError> ParseSurveyList(std::string_view text)
{
    // A UTF-8 byte order mark left in place would become part of the first cell, and the header
    // would not match.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const CsvText read = ReadCsvText(text);
    const std::vector<CsvRow>& rows = read.rows;
    // Asked before the header and the cell counts, so an open quote is named itself rather than
    // through a mistake it causes. unclosedCell counts from 1, hence the step back by one.
    if (read.unclosedRow > 0)
        return SurveyListError{read.unclosedRow, "the quote that opens its "
                                                     + (read.unclosedCell <= kListHeader.size()
                                                            ? kListHeader[read.unclosedCell - 1]
                                                            : "cell " + std::to_string(read.unclosedCell))
                                                     + " cell is never closed"};
    if (rows.empty() || rows.front() != kListHeader)
        return SurveyListError{1, "the header is not file,date,end1,end2,datum,direction,datum_name,length_unit,"
                                  "volume_unit,convention,name"};
    std::vector<SurveyEntry> surveys;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // The header is row 1, so r = 1 is row 2. A skipped empty line still uses up its number.
        const std::size_t number = r + 1;
        if (row.size() == 1 && row[0].empty())
            continue;  // an empty line
        if (row.size() != kListHeader.size())
            return SurveyListError{number, "it has " + std::to_string(row.size()) + " cells, not "
                                               + std::to_string(kListHeader.size())};
        if (HoldsNul(row))
            return SurveyListError{number, "a cell holds a NUL character"};
        // The file's name and the survey's are written in the tables (the
        // datum's name is a fact's cell).
        for (const std::size_t c : {0, 10})
            if (HoldsTabOrLineBreak(row[c]))
                return SurveyListError{number, kListHeader[c] + " holds a tab or a line break, which a TSV table cannot carry"};
        SurveyEntry survey;
        survey.row = number;
        if (row[0].empty())
            return SurveyListError{number, "it names no file"};
        survey.file = FileOfCell(row[0]);
        const auto date = ParseSurveyDate(DecodeFileText(row[1]));
        if (!date)
            return SurveyListError{number, "date '" + row[1] + "'" + DateMistake(DecodeFileText(row[1]))};
        survey.date = *date;
        survey.end1 = ColumnEndOfCell(row[2]);
        survey.end2 = ColumnEndOfCell(row[3]);
        // ColumnEndOfCell gives nothing for an empty cell and for a bad one alike, so the cell
        // itself is asked too: an empty end is allowed, "40x" is an error.
        if ((!row[2].empty() && !survey.end1) || (!row[3].empty() && !survey.end2))
            return SurveyListError{number, "a column end is not a whole number from 0 to 32767"};
        FactCells cells;
        // Cells 4 to 9 are the facts in the order of kFactColumns, which lets a mistake's column
        // index name the right cell.
        std::copy(row.begin() + 4, row.begin() + 10, cells.begin());
        auto facts = FactsOfCells(cells);
        if (const auto* mistake = std::get_if<FactMistake>(&facts))
            return SurveyListError{number, mistake->InList()};
        survey.facts = std::get<SurveyFacts>(facts);
        survey.name = DecodeFileText(row[10]);
        surveys.push_back(std::move(survey));
    }
    if (surveys.size() < 2)
        return SurveyListError{rows.size(), "a series needs two surveys or more"};
    // From here a mistake concerns two surveys at once, so the error's row is 0 and the reason
    // names them. A file listed twice under one date is told as a repeated file, since that is
    // asked first.
    if (std::string twice = SameFileTwice(surveys); !twice.empty())
        return SurveyListError{0, std::move(twice)};
    auto ordered = InDateOrder(std::move(surveys));
    if (auto* reason = std::get_if<std::string>(&ordered))
        return SurveyListError{0, *reason};
    return std::move(std::get<std::vector<SurveyEntry>>(ordered));
}

std::variant<std::vector<SurveyEntry>, SurveyListError> ReadSurveyList(const std::filesystem::path& list)
{
    auto read = ParseSurveyList(ReadFileBytes(list));
    if (auto* surveys = std::get_if<std::vector<SurveyEntry>>(&read))
        for (SurveyEntry& survey : *surveys)
            survey.file = FoundFrom(list, survey.file);
    return read;
}

// Entries in date order need not have rising rows, so the whole vector is searched for the lowest.
// The pointer returned leads into `surveys` and is good only while that vector lives unchanged.
const SurveyEntry* SurveyWithoutEnds(const std::vector<SurveyEntry>& surveys, bool end1Given, bool end2Given)
{
    const SurveyEntry* first = nullptr;
    for (const SurveyEntry& survey : surveys)
        if (((!survey.end1 && !end1Given) || (!survey.end2 && !end2Given)) && (!first || survey.row < first->row))
            first = &survey;
    return first;
}

void WriteSurveyList(const std::filesystem::path& list, const std::vector<SurveyEntry>& surveys)
{
    std::string text;
    AppendCsvRow(text, kListHeader);
    for (const SurveyEntry& survey : surveys) {
        CsvRow row = {FileCellIn(list, survey.file), EncodeFileText(DateText(survey.date)),
                      survey.end1 ? std::to_string(*survey.end1) : std::string(),
                      survey.end2 ? std::to_string(*survey.end2) : std::string()};
        // Four cells, these six and the name make the eleven of the header, which ParseSurveyList
        // insists on.
        for (std::string& cell : CellsOfFacts(survey.facts))
            row.push_back(std::move(cell));
        row.push_back(EncodeFileText(survey.name));
        AppendCsvRow(text, row);
    }
    // The text is complete before the file is touched.
    ReplaceFileContents(list, text);
}

}  // namespace korvane
