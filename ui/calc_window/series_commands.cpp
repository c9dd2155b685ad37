// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's survey series: the open report on its date with
// the basin's other surveys, and the tables and charts of how fast it fills.
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>

#include "column_ends_dialog.h"
#include "file_bytes.h"
#include "file_detail.h"
#include "form_calculate.h"
#include "handler_trap.h"
#include "kept_surveys.h"
#include "long_command.h"
#include "messages.h"
#include "survey_facts_dialog.h"
#include "table_export.h"
#include "table_grid.h"
#include "text_conversion.h"
#include "translated.h"
#include "twips.h"

namespace korvane {

namespace {

// Builds the surveys page and answers its buttons. The series lives in two members: otherSurveys_
// has the entries and loadedOthers_ what was read from them, while the open report stays out of
// both and is joined through ReportEntry. Add, Remove and Open list build a new vector and pass it
// to LoadOtherSurveys, which reads it first and stores it after, so a failed or cancelled read
// leaves the earlier series in place. ShowSurveyList then fills the grid and gives the rows the
// indexes that Remove relies on.
QString NativeName(const std::filesystem::path& file)
{
    return QDir::toNativeSeparators(QString::fromStdU16String(file.u16string()));
}

}  // namespace

QWidget* Form_Calculate::MakeSurveysPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("PageSurveys"));
    auto* column = new QVBoxLayout(page);
    auto* fields = new QFormLayout;
    column->addLayout(fields);
    TextReportDate = PageBox(*fields, "TextReportDate", tr("Report date"), &Form_Calculate::RebuildSeriesTables);

    TableSurveys = new QTableWidget(0, 4, page);
    TableSurveys->setObjectName(QStringLiteral("TableSurveys"));
    TableSurveys->setAccessibleName(tr("Survey list"));
    TableSurveys->setTabKeyNavigation(false);  // Tab goes on to the buttons under the list
    TableSurveys->setHorizontalHeaderLabels({tr("Survey"), tr("Date"), tr("Column ends"), tr("Survey facts")});
    TableSurveys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableSurveys->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableSurveys->setSelectionMode(QAbstractItemView::SingleSelection);
    TableSurveys->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(TableSurveys, 1);

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    ComAddSurvey =
        PageButton(*buttons, "ComAddSurvey", tr("Add\u2026"), tr("Add survey"), &Form_Calculate::ComAddSurvey_Click);
    ComRemoveSurvey = PageButton(*buttons, "ComRemoveSurvey", tr("Remove"), tr("Remove survey"),
                                 &Form_Calculate::ComRemoveSurvey_Click);
    buttons->addStretch(1);
    ComOpenSurveyList = PageButton(*buttons, "ComOpenSurveyList", tr("Open list\u2026"), tr("Open survey list"),
                                   &Form_Calculate::ComOpenSurveyList_Click);
    ComSaveSurveyList = PageButton(*buttons, "ComSaveSurveyList", tr("Save list\u2026"), tr("Save survey list"),
                                   &Form_Calculate::ComSaveSurveyList_Click);

    auto* more = new QFormLayout;
    column->addLayout(more);
    // PageBox adds its row to the layout it is given. Pointing fields at the second form puts the
    // boxes below under the buttons; with the first form they would land above the survey list.
    fields = more;
    TextReference = PageBox(*fields, "TextReference", tr("Reference elevation"), &Form_Calculate::RebuildSeriesTables);
    TextTarget = PageBox(*fields, "TextTarget", tr("Target"), &Form_Calculate::RebuildSeriesTables);
    TextTarget->setPlaceholderText(QStringLiteral("50%"));
    TextProjectedDate =
        PageBox(*fields, "TextProjectedDate", tr("Projected date"), &Form_Calculate::RebuildSeriesTables);
    TextProjectedDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    TextDryDensity = PageBox(*fields, "TextDryDensity", tr("Dry density"), &Form_Calculate::RebuildSeriesTables);
    TextDryDensity->setPlaceholderText(QStringLiteral("1200kg/m3"));

    LabelSeries = new QLabel(page);
    LabelSeries->setObjectName(QStringLiteral("LabelSeries"));
    LabelSeries->setWordWrap(true);
    column->addWidget(LabelSeries);
    return page;
}

// Opens the page and builds its tables. The header's date is offered just while the page has not
// been shown and the date box is empty, so a date the user typed is not overwritten. The note kept
// in seriesNotes_ quotes the header line, and MakeSeriesTables puts it first among the notes.
void Form_Calculate::ComSurveys_Click()
{
    // The open report's date, offered from its header where it names one.
    if (!surveysShown_ && TextReportDate->text().trimmed().isEmpty()) {
        const HeaderFacts offered = OfferedBy(PathOf(reportFile_ ? reportFile_() : QString()));
        if (offered.date) {
            TextReportDate->setText(ToQString(DateText(offered.date->fact)));
            seriesNotes_ = tr("The report date is the one its header gives: %1").arg(ToQString(offered.date->line));
        }
    }
    // Has to be set before the rebuild below: MakeSeriesTables returns at once while it is false.
    surveysShown_ = true;
    ShowCapacityTables();
    TabsCapacity->setCurrentWidget(PageSurveys);
    RebuildSeriesTables();
}

// Asks until the text parses as a date or the user cancels. An empty result means cancelled or the
// window closed meanwhile, never a mistyped date.
std::optional<SurveyDate> Form_Calculate::AskSurveyDate(const QString& name, const std::optional<SurveyDate>& offered)
{
    QString typed = offered ? ToQString(DateText(*offered)) : QString();
    for (;;) {
        FieldsRequest request{
            tr("Survey date"), tr("The date %1 was surveyed").arg(name), {{SurveyDateLabel(), {}, typed, 0}}};
        const auto answer = dialogs_.AskFields(request);
        if (!answer || Closed())
            return std::nullopt;
        // The answer replaces the proposal, so after a refusal the box opens again with what the
        // user typed, ready to be corrected.
        typed = answer->front().text.trimmed();
        if (const std::optional<SurveyDate> date = ParseSurveyDate(ToText(typed)))
            return date;
        dialogs_.Message(tr("Type the date as YYYY-MM-DD, such as 1974-06-01."), typed);
    }
}

QString Form_Calculate::SurveyDateLabel()
{
    return tr("Date (YYYY-MM-DD)");
}

// Collects the column ends, the facts and the date in turn, then reads the series with the new
// survey in it. Giving up at one of these questions returns before KeepFacts and before the series
// is touched. Closed() is tested after the steps that show a dialog, since the window may have
// been closed while it was up.
void Form_Calculate::ComAddSurvey_Click()
{
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const auto file = dialogs_.OpenFile(
        tr("Text (.txt)|*.txt"), report.filePath().isEmpty() ? QString() : report.absolutePath(), tr("Add a survey"));
    if (!file)
        return;
    const std::optional<ReadSurvey> read = ReadSurveyReport(*file);
    if (!read || Closed())
        return;
    const std::filesystem::path path = PathOf(*file);
    // What was kept for this file earlier, if anything, is the starting point for the questions
    // about ends and facts. With no path for the kept surveys there is nothing to look up.
    const std::optional<KeptSurvey> kept =
        KeptSurveysFile().empty() ? std::nullopt : KeptSurveyOf(KeptSurveysFile(), path);
    const std::optional<ColumnEndsChoice> ends = AskSurveyEnds(*file, kept, read->suggestion);
    if (!ends || Closed())
        return;
    const QString name = QFileInfo(*file).fileName();
    const HeaderFacts offered = OfferedBy(path);
    const std::optional<SurveyFacts> facts =
        AskSurveyFacts(dialogs_, tr("What the numbers of %1 are").arg(name), kept ? kept->facts : SurveyFacts{},
                       kept.has_value(), offered);
    if (!facts || Closed())
        return;
    // The date found in the file's header is just a proposal here; the user still confirms or
    // changes it.
    const std::optional<SurveyDate> date =
        AskSurveyDate(name, offered.date ? std::optional(offered.date->fact) : std::nullopt);
    if (!date)
        return;
    // Done before the survey is loaded, so the answers are kept even when LoadOtherSurveys then
    // refuses the series.
    KeepFacts(*file, *facts, *ends);
    SurveyEntry entry{path,   *date, static_cast<std::int16_t>(ends->end1), static_cast<std::int16_t>(ends->end2),
                      *facts, {}};
    // A copy is extended rather than otherSurveys_ itself, because the new list may still be
    // refused or its reading cancelled.
    std::vector<SurveyEntry> entries = otherSurveys_;
    entries.push_back(std::move(entry));
    LoadOtherSurveys(std::move(entries));
}

void Form_Calculate::ComRemoveSurvey_Click()
{
    // currentRow is -1 when no row is chosen, and then the click does nothing.
    const int row = TableSurveys->currentRow();
    if (row < 0 || row >= TableSurveys->rowCount())
        return;
    // The grid is sorted by date, so a row number is not an index into otherSurveys_. The first
    // cell carries that index, and the open report's cell carries none, which makes the variant
    // invalid.
    const QVariant other = TableSurveys->item(row, 0)->data(Qt::UserRole);
    if (!other.isValid()) {
        dialogs_.Message(tr("%1 is the open report: it stays in its series.").arg(ReportName()));
        return;
    }
    std::vector<SurveyEntry> entries = otherSurveys_;
    // With others 1990 and 1974 and the report on 1980, the rows run 1974, 1980, 1990 and carry 1,
    // nothing and 0. Removing the top row thus erases entry 1, not entry 0.
    entries.erase(entries.begin() + other.toInt());
    LoadOtherSurveys(std::move(entries));
}

// Replaces the whole series with the one in the file; nothing of the earlier list is merged in. An
// error while reading the file and a mistake found in its contents are told with different
// messages, and both leave the series as it was.
void Form_Calculate::ComOpenSurveyList_Click()
{
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const auto file =
        dialogs_.OpenFile(tr("Survey list (.csv)|*.csv"),
                          report.filePath().isEmpty() ? QString() : report.absolutePath(), tr("Open a survey list"));
    if (!file)
        return;
    std::variant<std::vector<SurveyEntry>, SurveyListError> read;
    try {
        read = ReadSurveyList(PathOf(*file));
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage),
                         FileDetail(*file, QString::fromLocal8Bit(error.what())));
        return;
    }
    if (const auto* mistake = std::get_if<SurveyListError>(&read)) {
        // A row of 0 or less means the mistake belongs to no single row, so the message leaves the
        // row out; row 3 gives "row 3: " before the reason.
        const QString where = mistake->row > 0 ? tr("row %1: ").arg(mistake->row) : QString();
        dialogs_.Message(tr("The survey list cannot be used."), QDir::toNativeSeparators(*file) + QStringLiteral(": ")
                                                                    + where + QString::fromStdString(mistake->reason));
        return;
    }
    // The open report's own row gives its date; the others are its series.
    std::vector<SurveyEntry> others;
    // With an error code, equivalent reports failure by returning false instead of throwing. An
    // entry whose file cannot be compared therefore counts as another survey and is passed to the
    // loader.
    std::error_code failed;
    for (SurveyEntry& entry : std::get<std::vector<SurveyEntry>>(read)) {
        // Compares the files themselves, not the spelling of their paths, so the open report is
        // recognised through a relative path or a link too.
        if (!report.filePath().isEmpty() && std::filesystem::equivalent(entry.file, PathOf(report.filePath()), failed))
            TextReportDate->setText(ToQString(DateText(entry.date)));
        else
            others.push_back(std::move(entry));
    }
    // Remembered just for a list that was taken into the series. ComSaveSurveyList_Click passes it
    // to FilesRead for the check on the file chosen for saving.
    if (LoadOtherSurveys(std::move(others)))
        surveyListFile_ = PathOf(*file);
}

// Saves the other surveys and the open report together, so the report needs a readable date before
// a file is even asked for.
void Form_Calculate::ComSaveSurveyList_Click()
{
    const std::optional<SurveyEntry> own = ReportEntry();
    if (!own) {
        dialogs_.Message(tr("Type the report date first: the list gives every survey its date."));
        return;
    }
    const auto choice = dialogs_.SaveFile({tr("Survey list (*.csv)")},
                                          QDir(SaveFolder()).filePath(QStringLiteral("surveys.csv")),
                                          tr("Save the survey list"));
    if (!choice || RefusedAsRead(dialogs_, choice->fileName, FilesRead(surveyListFile_)))
        return;
    std::vector<SurveyEntry> entries = otherSurveys_;
    entries.push_back(*own);
    // Gives either the entries in date order or the text of a clash. The clash is told before the
    // file is opened for writing, so an existing list is not touched by it.
    auto ordered = InDateOrder(std::move(entries));
    if (const auto* clash = std::get_if<std::string>(&ordered)) {
        dialogs_.Message(tr("The survey list cannot be saved."), QString::fromStdString(*clash));
        return;
    }
    try {
        WriteSurveyList(PathOf(choice->fileName), std::get<std::vector<SurveyEntry>>(ordered));
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kExportErrorMessage),
                         FileDetail(choice->fileName, QString::fromLocal8Bit(error.what())));
    }
}

// Makes the open report's entry from what the window shows now, and gives nothing while the date
// box does not parse. Both ends stay empty without recordEnds_, and a report with no file is known
// by its name instead.
std::optional<SurveyEntry> Form_Calculate::ReportEntry() const
{
    const std::optional<SurveyDate> date = ParseSurveyDate(TextReportDate->Text());
    if (!date)
        return std::nullopt;
    SurveyEntry entry{
        PathOf(reportFile_ ? reportFile_() : QString()), *date, std::nullopt, std::nullopt, reportFacts_, {}};
    if (entry.file.empty())
        entry.name = ToText(ReportName());
    if (recordEnds_) {
        const ColumnEndsChoice ends = recordEnds_();
        entry.end1 = static_cast<std::int16_t>(ends.end1);
        entry.end2 = static_cast<std::int16_t>(ends.end2);
    }
    return entry;
}

// Has three outcomes. A value, possibly a null pointer for an empty list, means success; no value
// with a failure text means the surveys were refused; no value with the text left empty means the
// user cancelled or the window closed. Callers use the text to decide whether there is something
// to tell.
std::optional<std::shared_ptr<const Series>> Form_Calculate::ReadOtherSurveys(const std::vector<SurveyEntry>& entries,
                                                                           QString& failure)
{
    if (entries.empty())
        return std::shared_ptr<const Series>();
    const OutputUnits units = Output();
    const ColumnEndsChoice ends = recordEnds_ ? recordEnds_() : ColumnEndsChoice{};
    const StartingEnds starting{static_cast<std::int16_t>(ends.end1), static_cast<std::int16_t>(ends.end2)};
    auto made = RunLongCommand(*this, tr("Reading the surveys"), longWorkTiming_, [&](const AsideProgress& progress) {
        return LoadSeries(entries, starting, units, progress);
    });
    if (!made || Closed())
        return std::nullopt;
    if (const auto* why = std::get_if<std::string>(&*made)) {
        failure = QString::fromStdString(*why);
        return std::nullopt;
    }
    return std::make_shared<const Series>(std::move(std::get<Series>(*made)));
}

// Stores the entries and the series read from them together, so the two cannot drift apart, and
// notes the units and datum state they belong to. It also clears seriesLeft_, so a caller with
// such a note must set it afterwards.
void Form_Calculate::TakeOtherSurveys(std::vector<SurveyEntry> entries, std::shared_ptr<const Series> loaded)
{
    otherSurveys_ = std::move(entries);
    loadedOthers_ = std::move(loaded);
    loadedUnits_ = Output();
    // Just whether a datum is given is remembered, not which one: changing one datum for another
    // does not by itself make OthersInTablesUnits false.
    loadedDatum_ = reportFacts_.datum.has_value();
    seriesLeft_.clear();
}

bool Form_Calculate::OthersInTablesUnits() const
{
    return loadedUnits_ == Output() && loadedDatum_ == reportFacts_.datum.has_value();
}

// Returns false with the series unchanged when the read fails or is cancelled; a message appears
// just for a failure, as a cancel needs none. On success the tables are rebuilt before it returns.
bool Form_Calculate::LoadOtherSurveys(std::vector<SurveyEntry> entries)
{
    QString failure;
    std::optional<std::shared_ptr<const Series>> loaded = ReadOtherSurveys(entries, failure);
    if (!loaded) {
        if (!failure.isEmpty())
            dialogs_.Message(tr("The survey could not be added to the series."), failure);
        return false;
    }
    TakeOtherSurveys(std::move(entries), std::move(*loaded));
    RebuildSeriesTables();
    return true;
}

void Form_Calculate::ShowSurveyList()
{
    // Every survey in date order, the open report among them once it has its
    // date.
    struct Listed {
        SurveyEntry entry;
        // The entry's index in otherSurveys_, or nothing for the open report.
        std::optional<int> other;
    };
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < otherSurveys_.size(); ++i)
        listed.push_back({otherSurveys_[i], static_cast<int>(i)});
    if (const std::optional<SurveyEntry> own = ReportEntry())
        listed.push_back({*own, std::nullopt});
    // The sort is stable, so surveys of the same date keep the order they were pushed in, with the
    // open report after the others.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.entry.date < b.entry.date; });
    TableSurveys->setRowCount(static_cast<int>(listed.size()));
    for (int r = 0; r < static_cast<int>(listed.size()); ++r) {
        const SurveyEntry& entry = listed[r].entry;
        QString name = ToQString(SurveyLabel(entry));
        if (!listed[r].other)
            name = tr("%1 (open report)").arg(name.isEmpty() ? ReportName() : name);
        const QString ends = entry.end1 && entry.end2
                                 ? tr("%1 and %2").arg(QString::number(*entry.end1), QString::number(*entry.end2))
                                 : QString();
        const QString cells[] = {name, ToQString(DateText(entry.date)), ends, SurveyFactsText(entry.facts)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The index ComRemoveSurvey_Click reads back. It holds for the present otherSurveys_,
            // so the grid must be filled again whenever that vector changes.
            if (c == 0 && listed[r].other)
                item->setData(Qt::UserRole, *listed[r].other);
            if (c == 0)
                item->setToolTip(NativeName(entry.file));
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // the grid leaks nothing.
            TableSurveys->setItem(r, c, item);
        }
    }
    TableSurveys->resizeColumnsToContents();
}

}  // namespace korvane
