// SPDX-License-Identifier: GPL-3.0-or-later
#include "survey_facts_dialog.h"

#include <QObject>

#include <cmath>

#include "text_conversion.h"

namespace korvane {

// Asks for survey facts and output units through lists of dialog fields, turns the answers back
// into values, and words the facts as a short text. Answers are read by position, so the order of
// request.fields and the indexes used afterwards must change together. In the unit lists entry 0
// stands for no unit and the units follow from 1, which ChoiceOf and UnitOfChoice translate in
// both directions. The labels are functions, so each call translates them anew.
QString SurveyFactsLabels::Datum() { return QObject::tr("Datum (elevation of depth 0)"); }
QString SurveyFactsLabels::Direction() { return QObject::tr("Depths"); }
QString SurveyFactsLabels::DatumName() { return QObject::tr("Datum name"); }
QString SurveyFactsLabels::LengthUnit() { return QObject::tr("Length unit"); }
QString SurveyFactsLabels::VolumeUnit() { return QObject::tr("Volume unit"); }
QString SurveyFactsLabels::Numbers() { return QObject::tr("Numbers"); }
QString SurveyFactsLabels::DecimalComma() { return QObject::tr("16,0 and 1.234,5 (decimal comma)"); }
QString SurveyFactsLabels::VolumeDecimals() { return QObject::tr("Volume decimals"); }

namespace {

QString NotGiven() { return QObject::tr("not given"); }

// The entry for no unit must stay first, because ChoiceOf and UnitOfChoice count the units from 1.
// Its wording differs by dialog: not given for facts, the report's own for output.
QStringList LengthChoices(const QString& none)
{
    QStringList choices{none};
    for (const LengthUnitFacts& unit : kLengthUnits)
        choices << ToQString(unit.shown);
    return choices;
}

QStringList VolumeChoices(const QString& none)
{
    QStringList choices{none};
    for (const VolumeUnitFacts& unit : kVolumeUnits)
        choices << ToQString(unit.shown);
    return choices;
}

// The unit's place in the list plus one: the second unit gives 2, and UnitOfChoice turns 2 back
// into list[1]. No unit, or one not in the list, gives 0.
template <typename List, typename Unit>
int ChoiceOf(const List& list, const std::optional<Unit>& unit)
{
    for (std::size_t i = 0; i < std::size(list); ++i)
        if (unit && list[i].unit == *unit)
            return static_cast<int>(i) + 1;
    return 0;
}

template <typename List>
auto UnitOfChoice(const List& list, int choice) -> std::optional<decltype(list[0].unit)>
{
    // Entry 0 and anything outside the list become no unit, so the index below stays within
    // bounds.
    if (choice < 1 || choice > static_cast<int>(std::size(list)))
        return std::nullopt;
    return list[choice - 1].unit;
}

// Fifteen significant digits bring a typed decimal back as it was, where 17 could show 0.1 as
// 0.10000000000000001. Trailing zeros go: 4135.0 is shown as 4135.
QString NumberText(double value) { return QString::number(value, 'g', 15); }

}  // namespace

std::optional<SurveyFacts> AskSurveyFacts(UserDialogs& dialogs, const QString& heading, const SurveyFacts& given,
                                          bool keptOrGiven, const HeaderFacts& offered)
{
    SurveyFacts start = given;
    // Each fact taken from the header, with the line it stands in (runs of
    // blanks shown as one); facts of one line quoted once.
    std::vector<std::pair<QStringList, QString>> found;
    // Groups facts by the line they were found in. When one line gives both units, it appears once
    // with both facts before it, joined by "and".
    const auto offer = [&found](const QString& fact, const Text& line) {
        const QString shown = ToQString(line).simplified();
        for (auto& [facts, quoted] : found)
            if (quoted == shown) {
                facts << fact;
                return;
            }
        found.push_back({{fact}, shown});
    };
    // The header only fills gaps: a unit already in start is not replaced. Each unit filled in is
    // also passed to offer, so that the heading tells the user where it came from.
    if (!keptOrGiven) {
        if (offered.lengthUnit && !start.lengthUnit) {
            start.lengthUnit = offered.lengthUnit->fact;
            offer(QObject::tr("length unit %1").arg(ToQString(FactsOf(offered.lengthUnit->fact).shown)),
                  offered.lengthUnit->line);
        }
        if (offered.volumeUnit && !start.volumeUnit) {
            start.volumeUnit = offered.volumeUnit->fact;
            offer(QObject::tr("volume unit %1").arg(ToQString(FactsOf(offered.volumeUnit->fact).shown)),
                  offered.volumeUnit->line);
        }
    }
    QStringList said;
    for (const auto& [facts, line] : found)
        said << QStringLiteral("%1 (\u201C%2\u201D)").arg(facts.join(QObject::tr(" and ")), line);
    FieldsRequest request;
    request.title = QObject::tr("Survey facts");
    request.heading = heading;
    if (!said.isEmpty())
        request.heading += QLatin1Char('\n') + QObject::tr("Filled in from the report's header: %1. Check them.")
                                                   .arg(said.join(QStringLiteral("; ")));
    // These six places are read back as f[0] to f[5]. Fields with a list of choices carry an
    // index, the others a text.
    request.fields = {
        {SurveyFactsLabels::Datum(), {}, start.datum ? NumberText(*start.datum) : QString(), 0},
        {SurveyFactsLabels::Direction(),
         {QObject::tr("rise upwards from the datum (up)"), QObject::tr("grow downwards from the datum (down)")},
         {}, start.direction == DepthDirection::Down ? 1 : 0},
        {SurveyFactsLabels::DatumName(), {}, ToQString(start.datumName), 0},
        {SurveyFactsLabels::LengthUnit(), LengthChoices(NotGiven()), {}, ChoiceOf(kLengthUnits, start.lengthUnit)},
        {SurveyFactsLabels::VolumeUnit(), VolumeChoices(NotGiven()), {}, ChoiceOf(kVolumeUnits, start.volumeUnit)},
        {SurveyFactsLabels::Numbers(),
         {QObject::tr("16.0 and 1,234.5 (decimal point)"), SurveyFactsLabels::DecimalComma()},
         {}, start.convention == NumberConvention::Comma ? 1 : 0},
    };
    // Goes round again only for a datum that is no number. A cancelled dialog or a full answer
    // leaves the loop.
    for (;;) {
        const std::optional<std::vector<FormField>> answer = dialogs.AskFields(request);
        if (!answer || answer->size() != request.fields.size())
            return std::nullopt;
        const std::vector<FormField>& f = *answer;
        SurveyFacts facts;
        const QString datum = f[0].text.trimmed();
        bool number = true;
        if (!datum.isEmpty()) {
            const double value = datum.toDouble(&number);
            if (number && std::isfinite(value))
                facts.datum = value;
            else
                number = false;
        }
        if (!number) {
            dialogs.Message(QObject::tr("The datum must be a number, such as 4135.0, or left empty."), datum);
            // The user's own entries go into the next round, so only the datum has to be typed
            // again.
            request.fields = f;
            continue;
        }
        facts.direction = f[1].choice == 1 ? DepthDirection::Down : DepthDirection::Up;
        facts.datumName = ToText(f[2].text.trimmed());
        facts.lengthUnit = UnitOfChoice(kLengthUnits, f[3].choice);
        facts.volumeUnit = UnitOfChoice(kVolumeUnits, f[4].choice);
        facts.convention = f[5].choice == 1 ? NumberConvention::Comma : NumberConvention::Point;
        return facts;
    }
}

// The first choice in each list gives an empty optional, which leaves the report's own unit or
// resolution in force.
std::optional<OutputUnits> AskOutputUnits(UserDialogs& dialogs, const OutputUnits& given)
{
    const QString own = QObject::tr("the report's own");
    FieldsRequest request;
    request.title = QObject::tr("Units");
    request.heading = QObject::tr("The units the tables, the curve and the exports are written in.");
    // The decimals of converted volumes: the report's resolution, or fewer.
    QStringList decimals{QObject::tr("as many as the report's resolution takes")};
    // Entry 0 sets no limit, so at most n stands at place n + 1. A given limit of 3 selects entry
    // 4, and the answer 4 is read back below as 4 - 1 = 3.
    for (int n = 0; n <= 15; ++n)
        decimals << QObject::tr("at most %1").arg(n);
    request.fields = {
        {SurveyFactsLabels::LengthUnit(), LengthChoices(own), {}, ChoiceOf(kLengthUnits, given.length)},
        {SurveyFactsLabels::VolumeUnit(), VolumeChoices(own), {}, ChoiceOf(kVolumeUnits, given.volume)},
        {SurveyFactsLabels::VolumeDecimals(), decimals, {}, given.volumeDecimals ? *given.volumeDecimals + 1 : 0},
    };
    const std::optional<std::vector<FormField>> answer = dialogs.AskFields(request);
    if (!answer || answer->size() != 3)
        return std::nullopt;
    const int most = (*answer)[2].choice;
    return OutputUnits{UnitOfChoice(kLengthUnits, (*answer)[0].choice), UnitOfChoice(kVolumeUnits, (*answer)[1].choice),
                       most > 0 ? std::optional<int>(most - 1) : std::nullopt};
}

// Names only what was given or differs from the defaults: depths that rise upwards and decimal
// points add no words, and default facts give an empty string. A datum name without a datum is
// left out. Datum 100 named NAVD88 with downward depths gives "datum 100 (NAVD88), depths grow
// downwards".
QString SurveyFactsText(const SurveyFacts& facts)
{
    QStringList words;
    if (facts.datum) {
        QString datum = QObject::tr("datum %1").arg(NumberText(*facts.datum));
        if (!facts.datumName.empty())
            datum += QStringLiteral(" (%1)").arg(ToQString(facts.datumName));
        words << datum;
    }
    if (facts.direction == DepthDirection::Down)
        words << QObject::tr("depths grow downwards");
    if (facts.lengthUnit)
        words << ToQString(FactsOf(*facts.lengthUnit).shown);
    if (facts.volumeUnit)
        words << ToQString(FactsOf(*facts.volumeUnit).shown);
    if (facts.convention == NumberConvention::Comma)
        words << QObject::tr("decimal commas");
    return words.join(QStringLiteral(", "));
}

}  // namespace korvane
