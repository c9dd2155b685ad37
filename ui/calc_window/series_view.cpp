// SPDX-License-Identifier: GPL-3.0-or-later
// The survey series' tables and charts: each survey's capacity, the loss
// at the reference elevation and its projection, the sediment's
// distribution, the projected curve; every survey's curve on the depth
// chart and the capacity against the date beside it.
#include <QFileInfo>

#include "form_calculate.h"
#include "level_tables.h"
#include "long_command.h"
#include "messages.h"
#include "table_grid.h"
#include "text_conversion.h"
#include "translated.h"

namespace korvane {

// Turns the open report, the other surveys and the typed boxes into the series' tables, notes and
// charts. RebuildSeriesTables runs MakeSeriesTables and goes on to the level tables unless that
// was cancelled or the window closed. MakeSeriesTables reads the other surveys again when units or
// datum changed, has SeriesShown join the report to them, and remakes in one long command the
// tables whose keys in seriesMade_ no longer match. Its results then go to the members, the label,
// the charts and the survey list, and seriesInputs_ records the finished run so that the same
// inputs are not worked through twice.
std::optional<Series> Form_Calculate::SeriesShown(QString& why) const
{
    const std::optional<SurveyEntry> own = ReportEntry();
    if (!own) {
        why = TextReportDate->text().trimmed().isEmpty()
                  ? tr("Type the report date (YYYY-MM-DD) to put %1 in its series.").arg(ReportName())
                  : tr("Report date: type it as YYYY-MM-DD, such as 1974-06-01.");
        return std::nullopt;
    }
    if (!loadedOthers_ || !volumeRows_) {
        why = tr("Add a survey or open a survey list: a series takes two surveys "
                 "or more.");
        return std::nullopt;
    }
    auto joined = WithSurvey(*loadedOthers_, SeriesMember{*own, volumeRows_});
    if (const auto* refusal = std::get_if<std::string>(&joined)) {
        why = QString::fromStdString(*refusal);
        return std::nullopt;
    }
    // In the tables' units, whatever units the others were given in.
    Series series = std::move(std::get<Series>(joined));
    series.output = Output();
    return series;
}

// The zones of a series are made of its surveys: they follow it at once.
void Form_Calculate::RebuildSeriesTables()
{
    if (MakeSeriesTables())
        MakeLevelTables();
}

// Returns false when the long work was cancelled or the window closed during the reread, and true
// otherwise, which includes having nothing to do: page not yet shown, no volume rows, or inputs
// equal to the last finished run.
bool Form_Calculate::MakeSeriesTables()
{
    if (!surveysShown_ || !volumeRows_)
        return true;
    // The other surveys follow the tables' units and datum. Where they
    // cannot, the series goes, told once and noted: no later activation
    // reads them again.
    if (loadedOthers_ && !OthersInTablesUnits()) {
        QString failure;
        // Reads the same entries again in the new units. A cancel here counts like a failure: the
        // surveys leave the series too, but with the note alone and no message.
        std::optional<std::shared_ptr<const Series>> loaded = ReadOtherSurveys(otherSurveys_, failure);
        if (!loaded) {
            const QString left = tr("The other surveys have left the series: they could not be read in the "
                                    "tables' units and on their datum.");
            // Must come before seriesLeft_ is set, since TakeOtherSurveys clears it. The null
            // series it stores is what stops the next call from reading again.
            TakeOtherSurveys({}, nullptr);
            seriesLeft_ = failure.isEmpty() ? left : left + QLatin1Char(' ') + failure;
            if (!failure.isEmpty())
                dialogs_.Message(left, failure);
            if (Closed())
                return false;
        } else {
            TakeOtherSurveys(otherSurveys_, std::move(*loaded));
        }
    }
    const QStringList typed = {TextReportDate->text(), TextStep->text(),          TextReference->text(),
                               TextTarget->text(),     TextProjectedDate->text(), TextDryDensity->text()};
    // Kept aside until the end and stored in seriesInputs_ just when the run is complete. A
    // cancelled run therefore leaves the old value, and the next call tries again.
    SeriesInputs wanted{volumeRows_, loadedOthers_, typed};
    if (wanted == seriesInputs_)
        return true;

    QStringList notes;
    for (const QString& note : {seriesNotes_, seriesLeft_})
        if (!note.isEmpty())
            notes << note;
    QString why;
    std::optional<Series> series = SeriesShown(why);
    if (!why.isEmpty())
        notes << why;

    // What is typed, each told where it cannot be read.
    const auto text = [](const TextBox* box) { return ToText(box->text().trimmed()); };
    std::optional<double> reference;
    // The assignment inside the condition tells three cases apart: an empty box leaves reference
    // unset without a note, a number sets it, and unreadable text leaves it unset with a note. The
    // projected date and the density below work the same way.
    if (!text(TextReference).empty() && !(reference = TypedNumber(text(TextReference))))
        notes << tr("Reference elevation: type a number, or leave it empty for the "
                    "highest every survey reaches.");
    // Starts as the default target, which stands both for an empty box and for text that cannot be
    // read; the latter adds a note.
    SeriesTarget target;
    if (!text(TextTarget).empty()) {
        if (const std::optional<SeriesTarget> given = ParseSeriesTarget(text(TextTarget)))
            target = *given;
        else
            notes << tr("Target: type a capacity, or a percent of the first survey's "
                        "such as 50%.");
    }
    std::optional<SurveyDate> projectedDate;
    if (!text(TextProjectedDate).empty() && !(projectedDate = ParseSurveyDate(text(TextProjectedDate))))
        notes << tr("Projected date: type it as YYYY-MM-DD, such as 2040-01-01.");
    std::optional<DryDensity> density;
    if (!text(TextDryDensity).empty() && !(density = ParseDryDensity(TextDryDensity->text().trimmed().toStdString())))
        notes << tr("Dry density: type it with its unit, such as 1200kg/m3 or 75.7lb/ft3.");
    const std::optional<DepthStep> step = ParseDepthStep(TrimSpaces(TextStep->Text()));

    // Only the tables whose inputs changed are made again: the capacity at
    // the levels is read once for the three tables that share it.
    const auto madeOf = [&](QStringList keys) { return SeriesInputs{volumeRows_, loadedOthers_, std::move(keys)}; };
    // A key lists the boxes a table depends on, by position in typed: 0 report date, 1 step, 2
    // reference, 3 target, 4 projected date, 5 dry density. Typing a density changes just
    // typed[5], so the loss key alone differs and the other tables stay. A table that comes to use
    // another box needs that box in its key, or it will go stale.
    const SeriesInputs levelsKey = madeOf({typed[0], typed[1]});
    const SeriesInputs lossKey = madeOf({typed[0], typed[2], typed[3], typed[5]});
    const SeriesInputs distributionKey = madeOf({typed[0], typed[1], typed[2]});
    const SeriesInputs projectedKey = madeOf({typed[0], typed[1], typed[4]});
    struct SeriesMade {
        // Shared so that the levels can be kept in seriesLevels_ and used by a later run without
        // being read again.
        std::shared_ptr<const std::optional<CapacityBySurvey>> levels;
        std::optional<SeriesTable> capacity, loss, projection, distribution, projected;
        Text projectionNote, zeroNote;
        std::optional<std::variant<CapacityOverTime, Text>> overTime;
    };
    SeriesMade made;
    const bool remakeLevels = series && levelsKey != seriesMade_.levels;
    const bool remakeLoss = series && lossKey != seriesMade_.loss;
    const bool remakeDistribution = series && distributionKey != seriesMade_.distribution;
    // The projected table also needs a date that parses; without one it is dropped further down
    // rather than made.
    const bool remakeProjected = series && projectedDate && projectedKey != seriesMade_.projected;
    if (remakeLevels || remakeLoss || remakeDistribution || remakeProjected) {
        const Series& taken = *series;
        // Null asks the work to read the levels anew. Otherwise the kept ones serve: a new
        // reference elevation alone remakes the distribution from the levels already read, since
        // they depend on the report date and the step but not on the reference.
        std::shared_ptr<const std::optional<CapacityBySurvey>> levels = remakeLevels ? nullptr : seriesLevels_;
        // The work uses locals and returns everything in m, setting no member of the window. That
        // is why a cancelled run can simply return and leave the tables as they were.
        auto done = RunLongCommand(*this, tr("Making the survey tables"), longWorkTiming_, [&](const AsideProgress&) {
            SeriesMade m;
            m.levels = levels;
            if (!m.levels && (remakeLevels || remakeDistribution || remakeProjected))
                m.levels = std::make_shared<const std::optional<CapacityBySurvey>>(SeriesLevels(taken, step));
            if (remakeLevels)
                m.capacity = CapacityBySurveyTable(taken, *m.levels, step);
            if (remakeLoss) {
                m.loss = LossTable(taken, reference, density);
                m.projection = ProjectionTable(taken, reference, target, m.projectionNote);
                m.overTime = CapacityOverTimeOf(taken, reference, target);
            }
            if (remakeDistribution)
                m.distribution = DistributionTable(taken, *m.levels, step, reference, m.zeroNote);
            if (remakeProjected)
                m.projected = ProjectedCapacityTable(taken, *m.levels, step, *projectedDate);
            return m;
        });
        if (!done)
            return false;  // cancelled: the tables stay as they were
        made = std::move(*done);
    }
    // Each table made anew, or why it is not there; the others as they were.
    const auto kept = [](std::optional<SeriesTable>& table, const char* sheet, std::shared_ptr<const TextRows>& shown,
                         QString& note) {
        note.clear();
        shown.reset();
        if (!table)
            return;
        if (const Text* refusal = std::get_if<Text>(&*table))
            note = QString::fromUtf8(sheet) + QStringLiteral(": ") + ToQString(*refusal);
        else
            shown = std::make_shared<const TextRows>(std::move(std::get<TextRows>(*table)));
    };
    if (!series) {
        capacityBySurvey_.reset();
        loss_.reset();
        projection_.reset();
        distribution_.reset();
        // Clearing the keys along with the tables makes the next series build them all; with the
        // old keys left, a return to the same inputs would find them matching and show nothing.
        seriesMade_ = {};
        seriesLevels_.reset();
    }
    if (remakeLevels) {
        kept(made.capacity, kSeriesSheets[0], capacityBySurvey_, seriesMade_.capacityNote);
        seriesMade_.levels = levelsKey;
    }
    // Null when nothing was remade in this run, and then the levels kept earlier stay.
    if (made.levels)
        seriesLevels_ = made.levels;
    if (remakeLoss) {
        // A local text, as kept clears the note it is given. A refusal and the projection's own
        // remark can both be present and then stand on separate lines.
        QString projectionNote;
        kept(made.loss, kSeriesSheets[1], loss_, seriesMade_.lossNote);
        kept(made.projection, kSeriesSheets[2], projection_, projectionNote);
        if (!made.projectionNote.empty())
            projectionNote += (projectionNote.isEmpty() ? QString() : QStringLiteral("\n")) + ToQString(made.projectionNote);
        seriesMade_.projectionNote = projectionNote;
        seriesMade_.loss = lossKey;
        seriesOverTime_ = made.overTime;
    }
    if (remakeDistribution) {
        kept(made.distribution, kSeriesSheets[3], distribution_, seriesMade_.distributionNote);
        if (!made.zeroNote.empty())
            seriesMade_.distributionNote +=
                (seriesMade_.distributionNote.isEmpty() ? QString() : QStringLiteral("\n")) + ToQString(made.zeroNote);
        seriesMade_.distribution = distributionKey;
    }
    if (remakeProjected) {
        kept(made.projected, kSeriesSheets[4], projected_, seriesMade_.projectedNote);
        seriesMade_.projected = projectedKey;
    }
    if (!series || !projectedDate) {
        projected_.reset();
        // The key goes with the table. Otherwise clearing the date and typing the same one again
        // would match the old key, and the table would not come back.
        seriesMade_.projected.reset();
        seriesMade_.projectedNote.clear();
    }
    if (series)
        for (const QString& note : {seriesMade_.capacityNote, seriesMade_.lossNote, seriesMade_.projectionNote,
                                    seriesMade_.distributionNote, seriesMade_.projectedNote})
            if (!note.isEmpty())
                notes << note;
    LabelSeries->setText(notes.join(QLatin1Char('\n')));

    // The capacity at the reference against the date, the projection dashed.
    QList<QPointF> points, line;
    // Without a series, or when the chart was refused with a text, both lists stay empty, and
    // SetPoints is still called so that no earlier points remain.
    if (series && seriesOverTime_ && std::holds_alternative<CapacityOverTime>(*seriesOverTime_)) {
        const CapacityOverTime& chart = std::get<CapacityOverTime>(*seriesOverTime_);
        for (const auto& [year, capacity] : chart.surveys)
            points.append(QPointF(year, capacity));
        for (const auto& [year, capacity] : chart.line)
            line.append(QPointF(year, capacity));
    }
    const std::optional<UnitHeadings> units = Headings();
    ChartOverTime->SetYTitle(tr("Capacity") + (units ? ToQString(units->volumeUnit) : QString()));
    ChartOverTime->SetPoints(points, line, tr("Surveys"), tr("Projection"));

    // Every survey's curve on the depth chart, named by its date.
    QList<CurveView::NamedPoints> curves;
    QString ownName = ReportName();
    if (series)
        for (const SeriesMember& member : series->surveys) {
            const QString name =
                tr("%1 %2").arg(ToQString(SurveyLabel(member.entry)), ToQString(DateText(member.entry.date)));
            // SeriesShown put volumeRows_ into the series as the open report's rows, so the same
            // pointer marks that member. It is skipped here and passes just its dated name to
            // SetSeriesCurves.
            if (member.rows == volumeRows_) {
                ownName = tr("%1 %2").arg(ReportName(), ToQString(DateText(member.entry.date)));
                continue;
            }
            CurveView::NamedPoints drawn{name, {}};
            for (const CurvePoint& p : PointsToDraw(member.rows->Curve(), kMostPointsDrawn))
                drawn.points.append(QPointF(p.depth, p.volume));
            curves.append(drawn);
        }
    Curve->SetSeriesCurves(ownName, curves);

    seriesInputs_ = std::move(wanted);
    // Comes after the series is settled and also lists surveys when no series could be made, so
    // the user sees what has been added so far.
    ShowSurveyList();
    ShowCapacityTables();
    return true;
}

// Ties each grid to its table, sheet name and file name. A table that was refused or not made has
// a null pointer here, so users of the list must allow for that. The indexes into kSeriesSheets
// must match those used for the notes in MakeSeriesTables, or a refusal would name the wrong
// sheet.
std::vector<Form_Calculate::MoreTable> Form_Calculate::MoreTables() const
{
    return {{GridCapacityBySurvey, capacityBySurvey_, kSeriesSheets[0], QStringLiteral("capacity-by-survey.csv")},
            {GridLoss, loss_, kSeriesSheets[1], QStringLiteral("loss.csv")},
            {GridProjection, projection_, kSeriesSheets[2], QStringLiteral("projection.csv")},
            {GridDistribution, distribution_, kSeriesSheets[3], QStringLiteral("sediment-distribution.csv")},
            {GridProjected, projected_, kSeriesSheets[4], QStringLiteral("projected-capacity.csv")},
            {GridZones, zones_, kZonesSheet, QStringLiteral("zones.csv")},
            {GridPay, pay_, kPaySheet, QStringLiteral("pay-volumes.csv")}};
}

}  // namespace korvane
