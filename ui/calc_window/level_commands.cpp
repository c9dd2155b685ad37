// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's levels: a basin's storage zones between named
// levels and how full each is at a water level, and the dredging pay
// volumes of the records between the required depth and its overdepth,
// before and after dredging.
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>

#include "file_bytes.h"
#include "file_detail.h"
#include "form_calculate.h"
#include "handler_trap.h"
#include "level_list.h"
#include "level_tables.h"
#include "long_command.h"
#include "messages.h"
#include "table_export.h"
#include "text_conversion.h"
#include "translated.h"
#include "twips.h"

namespace korvane {

// Builds the levels page with its widgets owned by the page, and the page by `parent`. The widget
// members set here are what the other level methods read. Until ComLevels_Click sets levelsShown_,
// MakeLevelTables returns before it reads any of them, so a change signalled earlier does no work.
QWidget* Form_Calculate::MakeLevelsPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("PageLevels"));
    auto* column = new QVBoxLayout(page);
    TableLevels = new QTableWidget(0, 2, page);
    TableLevels->setObjectName(QStringLiteral("TableLevels"));
    TableLevels->setAccessibleName(tr("Level list"));
    TableLevels->setTabKeyNavigation(false);  // Tab goes on to the buttons under the list
    TableLevels->setHorizontalHeaderLabels({tr("Name"), tr("Elevation")});
    TableLevels->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(TableLevels, 1);
    // itemChanged comes for items set by code as well as for typing, which is why ShowLevels
    // silences the table while it fills it.
    connect(TableLevels, &QTableWidget::itemChanged, this,
            [this] { RunTrapped(dialogs_, Translated(kCapacityErrorMessage), [this] { RebuildLevelTables(); }); });

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    ComAddLevel =
        PageButton(*buttons, "ComAddLevel", tr("Add level"), tr("Add level"), &Form_Calculate::ComAddLevel_Click);
    ComRemoveLevel = PageButton(*buttons, "ComRemoveLevel", tr("Remove level"), tr("Remove level"),
                                &Form_Calculate::ComRemoveLevel_Click);
    buttons->addStretch(1);
    ComOpenLevels = PageButton(*buttons, "ComOpenLevels", tr("Open\u2026"), tr("Open level list"),
                               &Form_Calculate::ComOpenLevels_Click);
    ComSaveLevels = PageButton(*buttons, "ComSaveLevels", tr("Save\u2026"), tr("Save level list"),
                               &Form_Calculate::ComSaveLevels_Click);

    auto* fields = new QFormLayout;
    column->addLayout(fields);
    TextWaterLevel = PageBox(*fields, "TextWaterLevel", tr("Water level"), &Form_Calculate::RebuildLevelTables);
    TextRequiredDepth =
        PageBox(*fields, "TextRequiredDepth", tr("Required depth"), &Form_Calculate::RebuildLevelTables);
    TextOverdepth = PageBox(*fields, "TextOverdepth", tr("Overdepth"), &Form_Calculate::RebuildLevelTables);
    TextAdvanceMaintenance =
        PageBox(*fields, "TextAdvanceMaintenance", tr("Advance maintenance"), &Form_Calculate::RebuildLevelTables);

    auto* after = new QHBoxLayout;
    column->addLayout(after);
    // From here `buttons` means the second row, under the fields; a button made after this line
    // lands beside After dredging and not beside Add level.
    buttons = after;
    ComAfterDredging = PageButton(*buttons, "ComAfterDredging", tr("After dredging\u2026"), tr("After dredging"),
                                  &Form_Calculate::ComAfterDredging_Click);
    ComClearAfter = PageButton(*buttons, "ComClearAfter", tr("Clear after"), tr("Clear after dredging"),
                               &Form_Calculate::ComClearAfter_Click);
    // Enabled only while afterRecords_ holds a survey: ComAfterDredging_Click turns it on and
    // ComClearAfter_Click off again.
    ComClearAfter->setEnabled(false);
    after->addStretch(1);

    // Takes the notes of MakeLevelTables, one to a line: mistakes in the boxes, refusals, and what
    // the pay volumes were made from.
    LabelLevels = new QLabel(page);
    LabelLevels->setObjectName(QStringLiteral("LabelLevels"));
    LabelLevels->setWordWrap(true);
    column->addWidget(LabelLevels);
    return page;
}

// levelsShown_ comes first, as MakeLevelTables does nothing without it. The page is brought to the
// front after ShowCapacityTables because a QTabWidget ignores setCurrentWidget for a page it does
// not hold.
void Form_Calculate::ComLevels_Click()
{
    levelsShown_ = true;
    ShowCapacityTables();
    TabsCapacity->setCurrentWidget(PageLevels);
    RebuildLevelTables();
}

// The new row goes under the last one and has no items yet. LevelsTyped takes a missing item for
// blank text and passes over a row blank in both cells, so the row adds no level until something
// is typed in it.
void Form_Calculate::ComAddLevel_Click()
{
    const int row = TableLevels->rowCount();
    TableLevels->insertRow(row);
    TableLevels->setCurrentCell(row, 0);
    TableLevels->editItem(TableLevels->item(row, 0));
}

void Form_Calculate::ComRemoveLevel_Click()
{
    const int row = TableLevels->currentRow();
    // currentRow is -1 where no cell is current, as in an empty list.
    if (row < 0)
        return;
    TableLevels->removeRow(row);
    // Removing a row sends no itemChanged, so the tables have to be rebuilt from here.
    RebuildLevelTables();
}

// Reads the list from the cells, all or nothing: one row with only a name, only an elevation, or
// an elevation that is no number refuses the whole list and puts the reason in `why`. On success
// `why` is left untouched, which MakeLevelTables relies on when it tests it for a note. An empty
// table gives an empty list, not a refusal.
std::optional<std::vector<NamedLevel>> Form_Calculate::LevelsTyped(QString& why) const
{
    std::vector<NamedLevel> levels;
    for (int r = 0; r < TableLevels->rowCount(); ++r) {
        const auto cell = [&](int c) {
            const QTableWidgetItem* item = TableLevels->item(r, c);
            return item ? item->text().trimmed() : QString();
        };
        if (cell(0).isEmpty() && cell(1).isEmpty())
            continue;  // a row added and not yet typed
        const std::optional<double> level = TypedNumber(ToText(cell(1)));
        if (cell(0).isEmpty() || !level) {
            // Blank rows passed over still count, so the number is the row's place in the table:
            // with the first row blank and the second lacking its elevation, the message says row
            // 2.
            why = tr("Level list, row %1: give a name and an elevation, such as "
                     "Flood and 4919.0.")
                      .arg(r + 1);
            return std::nullopt;
        }
        levels.push_back({ToText(cell(0)), *level});
    }
    return levels;
}

void Form_Calculate::ShowLevels(const std::vector<NamedLevel>& levels)
{
    const QSignalBlocker quiet(TableLevels);  // one rebuild for the whole list
    TableLevels->setRowCount(static_cast<int>(levels.size()));
    for (int r = 0; r < static_cast<int>(levels.size()); ++r) {
        TableLevels->setItem(r, 0, new QTableWidgetItem(ToQString(levels[r].name)));
        // Fifteen significant digits keep an elevation as it was written; the default of six would
        // show 4919.123 as 4919.12, and LevelsTyped would then read back the shortened number.
        TableLevels->setItem(r, 1, new QTableWidgetItem(QString::number(levels[r].level, 'g', 15)));
    }
}

// Replaces the list with one from a file. Both ways of failing, a file that cannot be read and a
// row that cannot be used, return before ShowLevels, so the levels already typed stay.
void Form_Calculate::ComOpenLevels_Click()
{
    // reportFile_ may be an empty function, and calling it then would throw. With no report the
    // dialog is given no folder to start in.
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const auto file =
        dialogs_.OpenFile(tr("Level list (.csv)|*.csv"),
                          report.filePath().isEmpty() ? QString() : report.absolutePath(), tr("Open a level list"));
    if (!file)
        return;
    std::variant<std::vector<NamedLevel>, LevelListError> read;
    try {
        // ComSaveLevels_Click passes the same length unit when writing; the two must stay alike
        // for a saved list to read back with its own elevations.
        read = ReadLevelList(PathOf(*file), Output().length);
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kOpenErrorMessage),
                         FileDetail(*file, QString::fromLocal8Bit(error.what())));
        return;
    }
    if (const auto* mistake = std::get_if<LevelListError>(&read)) {
        dialogs_.Message(tr("The level list cannot be used."),
                         tr("%1: row %2: %3")
                             .arg(QDir::toNativeSeparators(*file), QString::number(mistake->row),
                                  QString::fromStdString(mistake->reason)));
        return;
    }
    ShowLevels(std::get<std::vector<NamedLevel>>(read));
    // Kept so that Save… may write over this very file, which FilesRead would otherwise count
    // among those not to be replaced.
    levelListFile_ = PathOf(*file);
    RebuildLevelTables();
}

void Form_Calculate::ComSaveLevels_Click()
{
    QString why;
    // Checked before the dialog opens, so nobody picks a file for a list that is then refused.
    const std::optional<std::vector<NamedLevel>> levels = LevelsTyped(why);
    if (!levels) {
        dialogs_.Message(why);
        return;
    }
    const auto choice = dialogs_.SaveFile({tr("Level list (*.csv)")},
                                          QDir(SaveFolder()).filePath(QStringLiteral("levels.csv")),
                                          tr("Save the level list"));
    // Before a list has been opened levelListFile_ is empty, and then no file read is excepted.
    if (!choice || RefusedAsRead(dialogs_, choice->fileName, FilesRead(levelListFile_)))
        return;
    try {
        WriteLevelList(PathOf(choice->fileName), *levels, Output().length);
    } catch (const FileError& error) {
        dialogs_.Message(Translated(kExportErrorMessage),
                         FileDetail(choice->fileName, QString::fromLocal8Bit(error.what())));
    }
}

// Loads the survey after dredging in steps: choose the file, read it, settle the column ends, cut
// the records. Each step can end the command, and the members are assigned only after the last, so
// a cancel or refusal keeps the after survey loaded before.
void Form_Calculate::ComAfterDredging_Click()
{
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const auto file =
        dialogs_.OpenFile(tr("Text (.txt)|*.txt"), report.filePath().isEmpty() ? QString() : report.absolutePath(),
                          tr("The survey after dredging"));
    if (!file)
        return;
    std::optional<ReadSurvey> read = ReadSurveyReport(*file);
    // The window can be closed while the reading or the question is up, so Closed() is asked
    // before going on.
    if (!read || Closed())
        return;
    const std::optional<KeptSurvey> kept =
        KeptSurveysFile().empty() ? std::nullopt : KeptSurveyOf(KeptSurveysFile(), PathOf(*file));
    const std::optional<ColumnEndsChoice> ends = AskSurveyEnds(*file, kept, read->suggestion);
    if (!ends || Closed())
        return;
    // Cut aside: the survey after is read on the open report's facts.
    auto cut =
        RunLongCommand(*this, tr("Reading %1").arg(QFileInfo(*file).fileName()), longWorkTiming_,
                       [&](const AsideProgress&) -> std::shared_ptr<const DepthRecords> {
                           auto records = std::make_shared<DepthRecords>();
                           if (ExtractRecords(*records, std::move(read->text), static_cast<std::int16_t>(ends->end1),
                                              static_cast<std::int16_t>(ends->end2))
                               != ExtractResult::Success)
                               return nullptr;
                           return records;
                       });
    if (!cut)
        return;
    if (!*cut) {
        dialogs_.Message(Translated(kColumnsOutOfOrderMessage));
        return;
    }
    afterFile_ = *file;
    afterRecords_ = std::move(*cut);
    ComClearAfter->setEnabled(true);
    RebuildLevelTables();
}

void Form_Calculate::ComClearAfter_Click()
{
    afterFile_.clear();
    afterRecords_.reset();
    ComClearAfter->setEnabled(false);
    RebuildLevelTables();
}

// The form the boxes and buttons use, which have no use for the answer whether the user cancelled.
void Form_Calculate::RebuildLevelTables() { MakeLevelTables(); }

// Makes the zones table, the pay table, the notes and the chart's level lines from what is typed
// and loaded now. False means only that the user cancelled the pay volumes; true also covers
// nothing to do. Mistakes in the boxes never stop it: each becomes a note, and the parts that do
// not need that value are still made.
bool Form_Calculate::MakeLevelTables()
{
    if (!levelsShown_ || !volumeRows_)
        return true;
    // Made anew only when what they are made of changed.
    QStringList typed = {TextWaterLevel->text(), TextRequiredDepth->text(), TextOverdepth->text(),
                         TextAdvanceMaintenance->text(), TextReportDate->text()};
    for (int r = 0; r < TableLevels->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            typed << (TableLevels->item(r, c) ? TableLevels->item(r, c)->text() : QString());
    // The other surveys count only while they are shown; loading them unseen does not make the
    // tables anew.
    LevelInputs wanted{volumeRows_, surveysShown_ ? loadedOthers_ : nullptr, afterRecords_, typed};
    if (wanted == levelInputs_)
        return true;
    QStringList notes;
    QString why;
    const std::optional<std::vector<NamedLevel>> levels = LevelsTyped(why);
    if (!why.isEmpty())
        notes << why;
    const auto text = [](const TextBox* box) { return ToText(box->text().trimmed()); };
    // A blank box and a mistyped one both give nothing, but only the mistyped one adds a note.
    const auto number = [&](const TextBox* box, const QString& name) -> std::optional<double> {
        if (text(box).empty())
            return std::nullopt;
        const std::optional<double> value = TypedNumber(text(box));
        if (!value)
            notes << tr("%1: type a number.").arg(name);
        return value;
    };
    const std::optional<double> water = number(TextWaterLevel, tr("Water level"));
    const std::optional<double> required = number(TextRequiredDepth, tr("Required depth"));
    const std::optional<double> overdepth = number(TextOverdepth, tr("Overdepth"));
    const std::optional<double> advance = number(TextAdvanceMaintenance, tr("Advance maintenance"));
    // This only tells the user; the negative value is kept, and prismGiven below is what holds it
    // back from the pay volumes.
    for (const auto& [value, name] :
         {std::pair(overdepth, tr("Overdepth")), std::pair(advance, tr("Advance maintenance"))})
        if (value && *value < 0)
            notes << tr("%1: a depth below the required depth is never negative.").arg(name);

    // The zones of the open report, or of every survey of its series.
    QString seriesWhy;
    // Where SeriesShown gives no series, the zones fall back to the open report alone.
    const std::optional<Series> series = surveysShown_ ? SeriesShown(seriesWhy) : std::nullopt;
    // Three outcomes: nothing without usable levels, a table, or a text saying why there is none.
    std::optional<std::variant<TextRows, Text>> zones;
    if (levels && !levels->empty()) {
        if (series) {
            std::vector<std::pair<Text, const VolumeRows*>> surveys;
            // The pointers are borrowed from `series`, which has to outlive the call to
            // SeriesZonesTable.
            for (const SeriesMember& member : series->surveys)
                surveys.push_back({SurveyLabel(member.entry) + u" " + DateText(member.entry.date), member.rows.get()});
            zones = SeriesZonesTable(surveys, *levels, water, HeadingsOf(series->firstFacts, series->output));
        } else {
            zones = ZonesTable(*volumeRows_, *levels, water, Headings());
        }
    }
    zones_.reset();
    if (zones) {
        if (const Text* refusal = std::get_if<Text>(&*zones))
            notes << tr("Zones: %1").arg(ToQString(*refusal));
        else
            zones_ = std::make_shared<const TextRows>(std::move(std::get<TextRows>(*zones)));
    }

    // The pay volumes of the records, in the tables' units and on their datum.
    pay_.reset();
    // Zero is allowed and the advance maintenance may be blank: required 12 with overdepth 2 is
    // enough, while an advance of -1 or a missing overdepth gives no pay table. The required depth
    // may have either sign.
    const bool prismGiven = required && overdepth && *overdepth >= 0 && (!advance || *advance >= 0);
    if (prismGiven) {
        const PayPrism prism{*required, advance, *overdepth, ShownDirection(reportFacts_)};
        const NumberConvention convention = reportFacts_.convention;
        const SurveyConversion conversion = ConversionOf(reportFacts_, Output()).value_or(SurveyConversion());
        // A hold of its own on the after records, so they last through the command whatever
        // becomes of afterRecords_.
        const std::shared_ptr<const DepthRecords> after = afterRecords_;
        struct Paid {
            PayVolumes before;
            std::optional<std::variant<PayBeforeAfter, const char16_t*>> after;
        };
        auto paid = RunLongCommand(*this, tr("Making the pay volumes"), longWorkTiming_, [&](const AsideProgress&) {
            Paid made{PayVolumesOf(depthRecords_, prism, convention, conversion), std::nullopt};
            if (after)
                made.after = PayVolumesBeforeAfter(depthRecords_, *after, prism, convention, conversion);
            return made;
        });
        if (!paid)
            return false;  // cancelled: the tables stay as they were, made again at the next change
        const int decimals = conversion.volumeDecimals;
        const PayBeforeAfter* both = paid->after ? std::get_if<PayBeforeAfter>(&*paid->after) : nullptr;
        // A refusal of the pair leaves no pay table at all; the volumes before dredging are not
        // shown alone in its place.
        if (paid->after && !both) {
            const char16_t* refusal = std::get<const char16_t*>(*paid->after);
            // The view makes this compare the words, not the two addresses. Only this message gets
            // the after file's name in front; other refusals stand as they are.
            notes << (refusal == std::u16string_view(kNoValidDataMessage)
                          ? QFileInfo(afterFile_).fileName() + QStringLiteral(": ")
                          : QString())
                         + Translated(refusal);
        } else if (both) {
            pay_ = std::make_shared<const TextRows>(
                PayTableBeforeAfter(both->before, both->after, prism, Headings(), decimals));
            if (!both->leftOut.empty())
                notes << ToQString(both->leftOut);
        } else {
            pay_ = std::make_shared<const TextRows>(PayTable(paid->before, prism, Headings(), decimals));
        }
        if (pay_)
            notes << ToQString(kPaySplitNote);
        if (afterRecords_)
            notes << tr("After dredging: %1").arg(QFileInfo(afterFile_).fileName());
    } else if (required || overdepth || advance) {
        notes << tr("Pay volumes: give the required depth and the overdepth.");
    }
    LabelLevels->setText(notes.join(QLatin1Char('\n')));

    // The levels across the depth chart, each named.
    QList<QPair<QString, double>> lines;
    // With a row that cannot be used there are no levels, and the empty list takes the old lines
    // off the chart.
    if (levels)
        for (const NamedLevel& level : *levels)
            lines.append({ToQString(level.name), level.level});
    Curve->SetLevelLines(lines);
    // Recorded only at the end: after a cancel the same inputs still differ from those recorded,
    // so the next call tries again.
    levelInputs_ = std::move(wanted);
    ShowCapacityTables();
    return true;
}

}  // namespace korvane
