// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's survey facts and units: what the report's
// numbers are, and what the tables are written in.
#include <QDir>
#include <QFileInfo>

#include "file_bytes.h"
#include "file_detail.h"
#include "form_calculate.h"
#include "kept_surveys.h"
#include "long_command.h"
#include "messages.h"
#include "report_reader.h"
#include "report_tables.h"
#include "survey_facts_dialog.h"
#include "survey_volumes.h"
#include "text_conversion.h"
#include "translated.h"

namespace korvane {

// Settles what a report's numbers mean and in which units they are shown, and brings the tables,
// the curve titles and a compared survey into line with that. Both click handlers ask first, then
// put the answer into reportFacts_ or outputUnits_ before calling FollowCompared, because the
// checks and conversions read those members. If FollowCompared is cancelled, the handler puts the
// old value back and leaves the tables alone. Otherwise recordsReplaced_ is set before
// Form_Activate, so that the tables are built again.
HeaderFacts Form_Calculate::OfferedBy(const std::filesystem::path& file)
{
    if (file.empty())
        return {};
    try {
        return ReportHeaderFacts(file);
    } catch (const FileError&) {
        // A header that cannot be read only costs the dialog its suggestions, so the error is not
        // shown.
        return {};
    }
}

QString Form_Calculate::BothOrNeitherDatum()
{
    return tr("Give both surveys a datum, or neither: elevations compare with elevations only.");
}

// An empty path means that there is no user configuration directory. Callers test for it before
// they read or write kept facts.
std::filesystem::path Form_Calculate::KeptSurveysFile() const
{
    return facts_.userConfigDirectory.empty() ? std::filesystem::path()
                                              : facts_.userConfigDirectory / kKeptSurveysFileName;
}

// A failed write is told to the user but not returned, so callers go on as if the facts were kept.
// Without a file name or a place to keep them, nothing happens.
void Form_Calculate::KeepFacts(const QString& file, const SurveyFacts& facts, std::optional<ColumnEndsChoice> ends)
{
    if (file.isEmpty() || KeptSurveysFile().empty())
        return;
    KeptSurvey kept{std::nullopt, std::nullopt, facts};
    if (ends) {
        // The kept record holds the ends as 16-bit numbers, so they must not exceed 32767.
        kept.end1 = static_cast<std::int16_t>(ends->end1);
        kept.end2 = static_cast<std::int16_t>(ends->end2);
    }
    try {
        KeepSurvey(KeptSurveysFile(), PathOf(file), kept);
    } catch (const FileError& error) {
        // The tables use the facts all the same; only the next open lacks them.
        dialogs_.Message(tr("The survey facts could not be kept for the next time."),
                         tr("%1: %2").arg(QDir::toNativeSeparators(QString::fromStdU16String(KeptSurveysFile().u16string())),
                                          QString::fromLocal8Bit(error.what())));
    }
}

// Does its work only when the report's file name has changed, so a repeated call does not
// overwrite facts given since. A report with nothing kept goes back to default facts, so that none
// carry over from the report before it.
void Form_Calculate::TakeReportFacts()
{
    const QString file = reportFile_ ? reportFile_() : QString();
    if (file == factsReport_)
        return;
    factsReport_ = file;
    std::optional<KeptSurvey> kept;
    if (!file.isEmpty() && !KeptSurveysFile().empty())
        kept = KeptSurveyOf(KeptSurveysFile(), PathOf(file));
    const SurveyFacts facts = kept ? kept->facts : SurveyFacts{};
    factsKept_ = kept.has_value();
    if (facts != reportFacts_) {
        reportFacts_ = facts;
        recordsReplaced_ = true;
    }
}

// Starts from the report's own units and replaces each one separately. If the report gives a
// volume unit but no length unit, a chosen volume unit takes effect while a chosen length unit is
// passed over.
OutputUnits Form_Calculate::Output() const
{
    // A unit is converted only from a unit given.
    OutputUnits output{reportFacts_.lengthUnit, reportFacts_.volumeUnit, outputUnits_.volumeDecimals};
    if (outputUnits_.length && reportFacts_.lengthUnit)
        output.length = outputUnits_.length;
    if (outputUnits_.volume && reportFacts_.volumeUnit)
        output.volume = outputUnits_.volume;
    return output;
}

std::optional<UnitHeadings> Form_Calculate::Headings() const { return HeadingsOf(reportFacts_, Output()); }

// Without units the grid's headings are left as they stand, but the curve's axis titles are set
// either way, so titles naming earlier units do not linger.
void Form_Calculate::ShowUnitHeadings()
{
    const std::optional<UnitHeadings> units = Headings();
    if (units) {
        const std::vector<Text> headings = TableHeadings(TableKind::Volumes, units);
        MSFlexGrid1->SetTextMatrix(0, 0, headings[0]);
        MSFlexGrid1->SetTextMatrix(0, 1, headings[1]);
        // Headings that name units are longer than the columns were made for.
        MSFlexGrid1->WidenColumnsToContents();
    }
    Curve->SetAxisTitles(units ? ToQString(units->level) : tr("Depth"),
                         units ? tr("Volume") + ToQString(units->volumeUnit) : tr("Volume"));
}

// Fills survey.rows from survey.raw and leaves raw untouched, so a later change of units starts
// from the report's own numbers and rounding does not build up. On false, rows is unchanged.
bool Form_Calculate::ConvertCompared(ComparedSurvey& survey)
{
    const std::optional<SurveyConversion> conversion = ConversionOf(survey.facts, Output());
    if (!conversion) {
        dialogs_.Message(Translated(kUnitsNotGivenMessage), QDir::toNativeSeparators(survey.file));
        return false;
    }
    if (!conversion->Changes()) {
        // Nothing to convert: both pointers share the same rows, with no copy made.
        survey.rows = survey.raw;
        return true;
    }
    // A large survey takes a moment to convert: aside, as every long command.
    const std::shared_ptr<const VolumeRows> raw = survey.raw;
    auto converted = RunLongCommand(*this, tr("Converting %1").arg(QFileInfo(survey.file).fileName()), longWorkTiming_,
                                    [&](const AsideProgress&) {
                                        return std::make_shared<const VolumeRows>(ConvertedVolumeRows(*raw, *conversion));
                                    });
    if (!converted)
        return false;
    survey.rows = std::move(*converted);
    return true;
}

// An empty string means that the survey can be compared. The datum is checked first: a report with
// datum 4135.0 against a survey with none gives the datum message, even if units are lacking too.
QString Form_Calculate::ComparedLacks(const SurveyFacts& facts) const
{
    if (facts.datum.has_value() != reportFacts_.datum.has_value())
        return BothOrNeitherDatum();
    if (!ConversionOf(facts, Output()))
        return Translated(kUnitsNotGivenMessage);
    return {};
}

// Works on a copy of compared_ and stores it only at the end, so Cancelled leaves the comparison
// as it was. Cleared has already dropped it, and the callers go on with their change.
Form_Calculate::Followed Form_Calculate::FollowCompared()
{
    if (!compared_)
        return Followed::Followed;
    const DeletionHold hold(*this);  // a window closed while asking outlives the command
    ComparedSurvey survey = *compared_;
    std::optional<SurveyFacts> given;  // asked for, where it lacked a fact
    if (QString lacks = ComparedLacks(survey.facts); !lacks.isEmpty()) {
        const bool kept = !KeptSurveysFile().empty() && KeptSurveyOf(KeptSurveysFile(), PathOf(survey.file));
        given = AskComparedFacts(survey.file, survey.facts, kept);
        if (Closed())
            return Followed::Cancelled;
        // New facts are checked again, as they may still lack something. If the question was
        // cancelled, the first reason stands and the comparison is cleared.
        if (given)
            lacks = ComparedLacks(*given);
        if (!lacks.isEmpty()) {
            compared_.reset();
            dialogs_.Message(tr("The comparison with %1 is cleared.").arg(QFileInfo(survey.file).fileName()), lacks);
            return Followed::Cleared;
        }
    }
    // Converting units cannot mend a wrong decimal sign: 1.234 is 1234 with decimal commas but a
    // little over one with decimal points. The text itself has to be read again.
    if (given && given->convention != survey.facts.convention) {
        // Its numbers are read again with the decimal sign now given.
        std::optional<ReadSurvey> read = ReadSurveyReport(survey.file);
        std::optional<ComparedSurvey> summed;
        if (read && !Closed())
            summed = SumComparedSurvey(survey.file, std::move(read->text), survey.ends, *given);
        if (!summed || Closed())
            return Followed::Cancelled;
        survey = std::move(*summed);
    } else {
        // The numbers read still hold here. The facts must be set before ConvertCompared, which
        // takes the survey's units from them.
        if (given)
            survey.facts = *given;
        if (!ConvertCompared(survey))
            return Followed::Cancelled;
    }
    // Kept only after the reading or conversion went through, so a cancelled command leaves the
    // kept facts alone.
    if (given)
        KeepFacts(survey.file, *given, survey.ends);
    compared_ = std::move(survey);
    return Followed::Followed;
}

void Form_Calculate::ComSurveyFacts_Click()
{
    // Brings reportFacts_ and factsKept_ up to the present file first, since the dialog starts
    // from them.
    TakeReportFacts();
    const QString file = reportFile_ ? reportFile_() : QString();
    const std::optional<SurveyFacts> facts =
        AskSurveyFacts(dialogs_, tr("What the numbers of %1 are").arg(ReportName()), reportFacts_,
                       factsKept_ || AnyFact(reportFacts_), OfferedBy(PathOf(file)));
    if (!facts || Closed())
        return;
    // An unchanged answer is still kept: the user has now confirmed it, and the header's units are
    // no longer filled in next time. The tables need no rebuilding.
    if (*facts == reportFacts_) {
        KeepFacts(file, *facts, recordEnds_ ? std::optional(recordEnds_()) : std::nullopt);
        factsKept_ = true;
        return;
    }
    // The report's facts are taken; the compared survey follows, or is
    // cleared. Only a conversion the user cancelled changes nothing.
    const SurveyFacts before = std::exchange(reportFacts_, *facts);
    if (FollowCompared() == Followed::Cancelled) {
        reportFacts_ = before;
        return;
    }
    KeepFacts(file, *facts, recordEnds_ ? std::optional(recordEnds_()) : std::nullopt);
    factsKept_ = true;
    // The tables are built anew from the records, as an activation builds them.
    recordsReplaced_ = true;
    Form_Activate();
}

// Changing only the volume decimals passes the unit check below, as it asks for no unit the report
// lacks.
void Form_Calculate::ComUnits_Click()
{
    const std::optional<OutputUnits> units = AskOutputUnits(dialogs_, outputUnits_);
    if (!units || Closed() || *units == outputUnits_)
        return;
    // A unit is converted only from the unit the report's numbers are in.
    if ((units->length && !reportFacts_.lengthUnit) || (units->volume && !reportFacts_.volumeUnit)) {
        dialogs_.Message(Translated(kUnitsNotGivenMessage), tr("Give them with Survey facts\u2026 first."));
        return;
    }
    const OutputUnits before = std::exchange(outputUnits_, *units);
    if (FollowCompared() == Followed::Cancelled) {
        outputUnits_ = before;
        return;
    }
    recordsReplaced_ = true;
    Form_Activate();
}

}  // namespace korvane
