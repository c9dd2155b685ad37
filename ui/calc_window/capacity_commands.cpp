// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's capacity tables: the volumes at a step, another
// survey compared, and the grids, tabs and second curve that show them.
#include <QFileInfo>
#include <QTimer>

#include "column_ends.h"
#include "column_ends_dialog.h"
#include "column_suggestion.h"
#include "file_detail.h"
#include "form_calculate.h"
#include "kept_surveys.h"
#include "survey_facts_dialog.h"
#include "survey_volumes.h"
#include "table_grid.h"
#include "long_command.h"
#include "messages.h"
#include "report_reader.h"
#include "report_tables.h"
#include "text_conversion.h"
#include "translated.h"

namespace korvane {

// Turns the open report's volume rows, the typed step and an optional second survey into two
// tables, a second curve and a label of notes. A compared report passes through stages: its text
// is read, the user confirms column ends and perhaps facts, and its volumes are summed and
// converted before it lands in compared_. RebuildCapacityTables then makes the tables from
// volumeRows_, the step and compared_, and ShowCapacityTables puts them on screen. Long work can
// be cancelled and the window closed while it or a dialog runs, so an empty result or Closed()
// ends a stage before the window's state changes.
void Form_Calculate::TextStep_Change() { RebuildCapacityTables(); }

void Form_Calculate::ComCompare_Click()
{
    const QFileInfo report(reportFile_ ? reportFile_() : QString());
    const auto file = dialogs_.OpenFile(tr("Text (.txt)|*.txt"), report.filePath().isEmpty() ? QString() : report.absolutePath(),
                                        tr("Compare with..."));
    if (!file)
        return;
    std::optional<ComparedSurvey> survey = LoadComparedSurvey(*file);
    if (!survey || Closed())
        return;
    // A survey that shares no depth with this one changes nothing.
    std::optional<ComparedSurvey> before = std::exchange(compared_, survey);
    // The rebuild takes the survey from compared_, so the new one must be in place before this
    // call. It was copied there, not moved, because the message below still reads its curve.
    const Made made = RebuildCapacityTables(true);
    if (made != Made::Made) {
        // Cancelled and NoOverlap both return before the shown tables are replaced, so putting the
        // former survey back keeps compared_ in step with what is on screen. A cancel gets no
        // message.
        compared_ = std::move(before);
        if (made == Made::NoOverlap) {
            // Where each survey's depths lie, so the user sees why.
            const auto range = [this](const QString& name, const std::vector<CurvePoint>& curve) {
                const CurveReader reader(curve);
                // Both ranges are written with the depth decimals of the open report, the compared
                // survey's too.
                return tr("%1: depths %2 to %3").arg(name, DepthText(reader.Low()), DepthText(reader.High()));
            };
            dialogs_.Message(Translated(kNoOverlapMessage),
                             range(ReportName(), CurveRows()) + QLatin1Char('\n') +
                                 range(QFileInfo(*file).fileName(), survey->rows->Curve()));
        }
    }
}

void Form_Calculate::ComClearComparison_Click()
{
    // With no step typed, the rebuild then has nothing to make and both tabs go. With one, the
    // step table is made again, because the inputs are compared as a whole.
    compared_.reset();
    RebuildCapacityTables();
}

// Reads the text and looks for its column ends in one long command, so the user waits once. An
// empty result means either a cancel, which is silent, or a failure, which has already been told.
std::optional<Form_Calculate::ReadSurvey> Form_Calculate::ReadSurveyReport(const QString& file)
{
    const DeletionHold hold(*this);  // closing the window meanwhile ends the reading
    const std::filesystem::path path(file.toStdU16String());
    std::optional<ColumnEndsChoice> suggestion;
    try {
        std::optional<Text> text = RunLongCommand(*this, tr("Reading %1").arg(QFileInfo(file).fileName()), longWorkTiming_,
                              [&](const AsideProgress& progress) {
                                  // Reading fills the first four fifths of the progress: a file
                                  // half read shows 0.5 * 0.8 = 0.4. The rest is left for the
                                  // search for column ends.
                                  Text read = ReadReportFile(path, [&](double done) { progress(done * 0.8); });
                                  const auto outcome = SuggestColumnEnds(ReportLines(read));
                                  // Any other outcome is no error: the suggestion stays empty and
                                  // the user is asked for the ends without one.
                                  if (const auto* found = std::get_if<ColumnSuggestion>(&outcome))
                                      suggestion = ColumnEndsChoice{found->end1, found->end2};
                                  return read;
                              });
        if (!text)
            return std::nullopt;
        return ReadSurvey{std::move(*text), suggestion};
    } catch (const std::exception& error) {
        const QString reason = dynamic_cast<const std::bad_alloc*>(&error) ? tr("not enough memory")
                                                                           : QString::fromLocal8Bit(error.what());
        dialogs_.Message(Translated(kOpenErrorMessage), FileDetail(file, reason));
        return std::nullopt;
    }
}

std::optional<ColumnEndsChoice> Form_Calculate::AskSurveyEnds(const QString& file, const std::optional<KeptSurvey>& kept,
                                                              std::optional<ColumnEndsChoice> suggestion)
{
    // Cut at the ends kept for it, else at the ends the records were cut
    // at, unless the user says otherwise.
    ColumnEndsChoice given = recordEnds_ ? recordEnds_() : ColumnEndsChoice{};
    // Kept ends count only as a pair. With just one of them kept, the ends of the open report's
    // records stand, so the two sources are never mixed.
    if (kept && kept->end1 && kept->end2)
        given = ColumnEndsChoice{*kept->end1, *kept->end2};
    return AskColumnEnds(dialogs_, tr("Column ends of %1").arg(QFileInfo(file).fileName()), given, kLargestColumnEnd,
                         suggestion);
}

// The order matters: the text is read first because the suggested ends come from its lines, and
// the ends and facts must be settled before the volumes are summed. Giving up at any stage returns
// nothing and leaves compared_ alone.
std::optional<Form_Calculate::ComparedSurvey> Form_Calculate::LoadComparedSurvey(const QString& file)
{
    const DeletionHold hold(*this);  // closing the window meanwhile ends the reading
    const std::filesystem::path path(file.toStdU16String());
    std::optional<ReadSurvey> read = ReadSurveyReport(file);
    if (!read || Closed())
        return std::nullopt;

    // Cut at the ends and with the facts kept for it, else at the ends the
    // records were cut at, unless the user says otherwise.
    const std::optional<KeptSurvey> kept =
        KeptSurveysFile().empty() ? std::nullopt : KeptSurveyOf(KeptSurveysFile(), path);
    const auto ends = AskSurveyEnds(file, kept, read->suggestion);
    if (!ends || Closed())
        return std::nullopt;
    // Its facts, asked only where the open report has some: a survey
    // compared without any is read as the report itself is, without facts.
    SurveyFacts facts = kept ? kept->facts : SurveyFacts{};
    // A survey with a kept entry is asked about even when the open report has no facts, with the
    // kept ones as the starting answers.
    if (AnyFact(reportFacts_) || kept) {
        const std::optional<SurveyFacts> asked = AskComparedFacts(file, facts, kept.has_value());
        if (!asked || Closed())
            return std::nullopt;
        facts = *asked;
        // Facts that lack something are refused before KeepFacts, so they do not become the
        // starting answers of the next comparison.
        if (const QString lacks = ComparedLacks(facts); !lacks.isEmpty()) {
            dialogs_.Message(lacks, QDir::toNativeSeparators(file));
            return std::nullopt;
        }
        // Done before the sum, so cancelling the calculation does not cost the user the answers
        // just given.
        KeepFacts(file, facts, *ends);
    }
    return SumComparedSurvey(file, std::move(read->text), *ends, facts);
}

std::optional<SurveyFacts> Form_Calculate::AskComparedFacts(const QString& file, const SurveyFacts& given, bool kept)
{
    return AskSurveyFacts(dialogs_, tr("What the numbers of %1 are").arg(QFileInfo(file).fileName()), given, kept,
                          OfferedBy(PathOf(file)));
}

std::optional<Form_Calculate::ComparedSurvey> Form_Calculate::SumComparedSurvey(const QString& file, Text text,
                                                                                 ColumnEndsChoice ends,
                                                                                 const SurveyFacts& facts)
{
    // Read in its own units with its decimal sign; converted below.
    SurveyFacts ownUnits;
    ownUnits.convention = facts.convention;
    bool commas = false;
    std::optional<SurveyVolumes> survey =
        RunLongCommand(*this, tr("Calculating the volumes of %1").arg(QFileInfo(file).fileName()), longWorkTiming_,
                       [&](const AsideProgress& progress) -> SurveyVolumes {
                           DepthRecords records;
                           // The ends are narrowed to 16 bits here, so they arrive unchanged only
                           // up to 32767; the limit given to the column ends dialog has to stay
                           // within that. Ends out of order come back as a message, through the
                           // same variant as the refusals of SurveyVolumesOf.
                           if (ExtractRecords(records, std::move(text), static_cast<std::int16_t>(ends.end1),
                                              static_cast<std::int16_t>(ends.end2)) != ExtractResult::Success)
                               return kColumnsOutOfOrderMessage;
                           // Looked for only when the numbers are read with the full stop; once
                           // the comma is chosen there is nothing to warn of. It needs the
                           // extracted records, so it follows ExtractRecords.
                           commas = facts.convention == NumberConvention::Point
                                    && NumbersLookLikeDecimalCommas(records);
                           return SurveyVolumesOf(records, ownUnits, {}, progress);
                       });
    if (!survey)
        return std::nullopt;
    // An empty optional above was a cancel; here the work ran to its end but gave a message in
    // place of rows. The test below compares pointers, not text, so a refusal must be the message
    // constant itself.
    if (const auto* refusal = std::get_if<const char16_t*>(&*survey)) {
        // Which report has no intervals; the ends out of order are the ends just typed.
        if (*refusal == kNoValidDataMessage)
            dialogs_.Message(Translated(*refusal), QDir::toNativeSeparators(file));
        else
            dialogs_.Message(Translated(*refusal));
        return std::nullopt;
    }
    auto raw = std::make_shared<const VolumeRows>(std::move(std::get<VolumeRows>(*survey)));
    // The same shared rows fill two fields, so both start unconverted without a second copy. They
    // are const, so converting has to put new rows in place rather than alter these.
    ComparedSurvey compared{file, ends, raw, facts, raw, commas};
    if (!ConvertCompared(compared))
        return std::nullopt;
    return compared;
}

// Made means the tables follow the inputs, even if that leaves no table to show. With
// refuseNoOverlap, surveys sharing no depth change nothing and the caller is told; without it they
// end in a note. Cancelled leaves the shown tables as they were.
Form_Calculate::Made Form_Calculate::RebuildCapacityTables(bool refuseNoOverlap, bool activated)
{
    const Text typed(TrimSpaces(TextStep->Text()));
    const std::optional<DepthStep> step = ParseDepthStep(typed);
    CapacityInputs wanted{volumeRows_, typed, compared_ ? compared_->rows : nullptr};
    // The step is compared after trimming, so typing a space behind 0.5 does not start the work
    // again.
    if (wanted == capacityInputs_)
        return Made::Made;
    // Otherwise work the user has just cancelled would start again whenever the window is
    // activated. Calls that do not come from activation, such as an export, still try again.
    if (activated && wanted == cancelledInputs_)
        return Made::Cancelled;

    CapacityTable stepTable, comparisonTable;
    if (volumeRows_ && (step || compared_)) {
        // With both tables to make, the steps run from 0 to 0.5 and the comparison from there, so
        // a comparison half done shows 0.5 + 0.5 * 0.5 = 0.75. A table made alone has the whole
        // range.
        const double stepsShare = !step ? 0.0 : compared_ ? 0.5 : 1.0;
        // The work reads the rows `wanted` holds, whatever the window does meanwhile.
        const auto made = RunLongCommand(*this, tr("Making the capacity tables"), longWorkTiming_,
                                         [&](const AsideProgress& progress) {
                                             if (step)
                                                 stepTable = StepTableOf(*wanted.volumes, *step, [&](double done) {
                                                     progress(done * stepsShare);
                                                 });
                                             if (wanted.compared)
                                                 comparisonTable = ComparisonTableOf(
                                                     *wanted.volumes, *wanted.compared, step, [&](double done) {
                                                         progress(stepsShare + done * (1 - stepsShare));
                                                     });
                                             return true;
                                         });
        if (!made) {
            cancelledInputs_ = wanted;
            return Made::Cancelled;
        }
        // Returns before any member is set, which lets ComCompare_Click restore the former survey.
        // A comparison already standing when the open report changes comes without the flag and
        // goes on to the notes.
        if (refuseNoOverlap && compared_ && comparisonTable.outcome == CapacityTable::Outcome::NoOverlap)
            return Made::NoOverlap;
        // The headings name the level and the units where they are known.
        if (const std::optional<UnitHeadings> units = Headings()) {
            stepTable.rows.SetHeader(TableHeadings(TableKind::Steps, units));
            comparisonTable.rows.SetHeader(TableHeadings(TableKind::Comparison, units));
        }
    }

    // Must come before the lambda below moves the rows out of stepTable. The outcomes are not
    // moved, so the notes can still read them later.
    const Text emptySteps = volumeRows_ && step ? EmptyStepTableNote(*volumeRows_, stepTable, typed) : Text();
    const auto kept = [](CapacityTable& table, bool wantedTable) -> std::shared_ptr<const TextRows> {
        // A table that was not asked for was never filled, so its outcome alone must not decide
        // whether it is shown.
        if (!wantedTable || table.outcome != CapacityTable::Outcome::Made)
            return nullptr;
        return std::make_shared<const TextRows>(std::move(table.rows));
    };
    steps_ = kept(stepTable, volumeRows_ && step);
    comparison_ = kept(comparisonTable, volumeRows_ && compared_);

    // Why a table the user asked for is not there.
    QStringList notes;
    if (!typed.empty() && !step)
        notes << (StepMistakeOf(typed) == StepMistake::Exponent ? tr("Step: write it without an exponent, such as 0.001")
                                                                : tr("Step: type a positive number, such as 0.5"));
    if (!emptySteps.empty())
        notes << ToQString(emptySteps);
    for (const CapacityTable::Outcome outcome : {stepTable.outcome, comparisonTable.outcome}) {
        const QString note = Translated(CapacityRefusal(outcome));
        // Both tables can be refused for the same reason, which is then told once. The note on
        // missing overlap makes sense only while a survey is compared.
        if (!note.isEmpty() && !notes.contains(note) && (compared_ || outcome != CapacityTable::Outcome::NoOverlap))
            notes << note;
    }
    // Rows the curve and the tables leave out, of either report.
    const auto gaps = [&notes](const QString& name, const VolumeRows& rows) {
        if (const Text gap = CurveGapNote(rows); !gap.empty())
            notes << name + QStringLiteral(": ") + ToQString(gap);
    };
    if (volumeRows_)
        gaps(ReportName(), *volumeRows_);
    if (compared_)
        gaps(QFileInfo(compared_->file).fileName(), *compared_->rows);
    // Depths and volumes that look written with decimal commas, read with
    // the full stop, with the choice that reads them with the comma.
    const QString commaChoice = SurveyFactsLabels::DecimalComma(), numbers = SurveyFactsLabels::Numbers();
    if (volumeRows_ && commaWarning_)
        notes << ReportName() + QStringLiteral(": ") + Translated(kDecimalCommaWarning) + QLatin1Char(' ')
                     + tr("Choose \u201C%1\u201D for %2 in Survey facts\u2026 to read them with the comma.")
                           .arg(commaChoice, numbers);
    if (compared_ && compared_->decimalCommas)
        notes << QFileInfo(compared_->file).fileName() + QStringLiteral(": ") + Translated(kDecimalCommaWarning)
                     + QLatin1Char(' ')
                     + tr("Compare it again and choose \u201C%1\u201D for %2 in its facts (asked once the open "
                          "report has survey facts) to read them with the comma.")
                           .arg(commaChoice, numbers);
    LabelCapacity->setText(notes.join(QLatin1Char('\n')));
    LabelCapacity->setVisible(!notes.isEmpty());

    // Recorded only now, so a cancel or an exception further up leaves the old inputs and the next
    // call does the work again. Forgetting the cancelled inputs lets activation make them should
    // the user return to them.
    capacityInputs_ = std::move(wanted);
    cancelledInputs_.reset();
    ShowCapacityTables();
    return Made::Made;
}

void Form_Calculate::ShowCapacityTables()
{
    ShowTextTable(*GridSteps, steps_);
    ShowTextTable(*GridComparison, comparison_);
    // The comparison comes to the front when there is one.
    const int front = comparison_ ? 1 : 0;
    // Tab 0 holds the steps and tab 1 the comparison, in the order the constructor adds them;
    // TableShown relies on the same numbers.
    TabsCapacity->setTabVisible(0, steps_ != nullptr);
    TabsCapacity->setTabVisible(1, comparison_ != nullptr);
    const bool shown = steps_ || comparison_;
    // Must be read before setVisible below, after which the tabs would no longer count as
    // appearing.
    const bool appearing = shown && !TabsCapacity->isVisible();
    TabsCapacity->setVisible(shown);
    // The tables take room from the curve: a window still about its first
    // size grows to keep the curve readable, as far as the screen allows,
    // once the handler has returned.
    if (appearing)
        QTimer::singleShot(0, this, &Form_Calculate::GrowForTables);
    if (shown)
        TabsCapacity->setCurrentIndex(steps_ && !comparison_ ? 0 : front);
    // Follows the survey, not its table: one whose table could not be made can still be cleared.
    ComClearComparison->setEnabled(compared_.has_value());

    // Stays empty without a compared survey, so the call below also takes away an earlier second
    // curve. The limit on points is for drawing only; the pointer read-off uses the full curve.
    QList<QPointF> second;
    if (compared_)
        for (const CurvePoint& p : PointsToDraw(compared_->rows->Curve(), kMostPointsDrawn))
            second.append(QPointF(p.depth, p.volume));
    Curve->SetSecondPoints(second, ReportName(), compared_ ? QFileInfo(compared_->file).fileName() : QString());
}

void Form_Calculate::GrowForTables()
{
    // Runs from a timer, so the window may have been hidden or closed since. With a design height
    // of 400 the mark is 600: a window 550 high grows to 600, and one already that high is left
    // alone.
    if (!isVisible() || Closed() || height() >= DesignSize().height() * 3 / 2)
        return;
    ResizeOnScreen(QSize(width(), DesignSize().height() * 3 / 2));
}

const Grid& Form_Calculate::TableShown() const
{
    // The tab index alone is not enough, since a hidden tab widget still has a current one; its
    // table must exist too. Failing that, the comparison goes before the steps, and the volume
    // grid is there when neither exists.
    if (TabsCapacity->currentIndex() == 1 && comparison_)
        return *GridComparison;
    if (TabsCapacity->currentIndex() == 0 && steps_)
        return *GridSteps;
    return comparison_ ? *GridComparison : steps_ ? *GridSteps : *MSFlexGrid1;
}

QString Form_Calculate::ReportName() const
{
    // Calling an empty std::function throws, hence the test. Without a file name the notes and
    // messages say "this report".
    const QString name = QFileInfo(reportFile_ ? reportFile_() : QString()).fileName();
    return name.isEmpty() ? tr("this report") : name;
}

}  // namespace korvane
