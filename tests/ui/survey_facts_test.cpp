// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's survey facts and units: the tables in
// elevations and the units asked for, the headings naming them, the facts
// kept for the next time, the decimal-comma warning, driven through the
// dialogs as a user would.
#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>

#include "curve_view.h"
#include "kept_surveys.h"
#include "messages.h"
#include "survey_facts_dialog.h"
#include "translated.h"
#include "window_fixture.h"

using korvane::SurveyFactsLabels;

namespace {

using Answer = std::vector<std::pair<QString, QString>>;

QStringList Row(const korvane::Grid& grid, int row) { return GridRowCells(grid, row); }

struct Calculated : CalculatedSample {
    korvane::Grid& Volumes() const { return *Control<korvane::Grid>(QStringLiteral("MSFlexGrid1")); }
    void Click(const char* button) const
    {
        QTest::mouseClick(Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    void GiveFacts(const Answer& answer)
    {
        f.dialogs.fieldsAnswers.push_back(answer);
        Click("ComSurveyFacts");
    }
    // Writes Report… and gives its text as pdftotext reads it.
    QString ReportText()
    {
        const QString pdf = f.programDir.filePath(QStringLiteral("report.pdf"));
        f.dialogs.saves = {korvane::SaveChoice{pdf, 0}};
        Click("ComReport");
        QProcess text;
        text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
        text.waitForFinished(-1);
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};

}  // namespace

class SurveyFactsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("USERPROFILE"); }

    void factsOfferTheHeadersUnitsAndMakeElevations();
    void unitsConvertEveryTable();
    void payVolumesAndDecimalsFollowTheUnits();
    void factsAreKeptForTheNextOpen();
    void aDatumThatIsNoNumberIsAskedAgain();
    void factsThatCannotBeKeptAreUsedAndTold();
    void aComparedSurveyIsAskedItsFactsAndConverted();
    void factsGivenWhileComparingAskTheComparedSurvey_data();
    void factsGivenWhileComparingAskTheComparedSurvey();
    void decimalCommasAreWarnedOrRead();
    void theHeaderIsOfferedForEveryLineEnd();
};

void SurveyFactsTest::factsOfferTheHeadersUnitsAndMakeElevations()
{
    Calculated c;
    QCOMPARE(Row(c.Volumes(), 0), (QStringList{QStringLiteral("Depth"), QStringLiteral("Volume")}));
    // Only the datum and its name are typed, so the units in the headings below can come only from
    // what the dialog offered.
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("100")},
                 {SurveyFactsLabels::DatumName(), QStringLiteral("Site grid")}});
    // The dialog was filled from the header's "(m)" and "(m3)", and said so.
    QCOMPARE(c.f.dialogs.fieldsRequests.size(), std::size_t(1));
    // A reference into the vector of requests: another dialog of fields asked while it is in use
    // could move the elements and leave it dangling.
    const korvane::FieldsRequest& asked = c.f.dialogs.fieldsRequests.front();
    QVERIFY2(asked.heading.contains(QStringLiteral("Filled in from the report's header")), qPrintable(asked.heading));
    // A choice field holds an index into its choices. Fields 3 and 4 are taken by position, so a
    // reordered dialog breaks these two checks.
    QCOMPARE(asked.fields.at(3).choices.at(asked.fields.at(3).choice), QStringLiteral("m"));
    QCOMPARE(asked.fields.at(4).choices.at(asked.fields.at(4).choice), QStringLiteral("m³"));

    QCOMPARE(Row(c.Volumes(), 0), (QStringList{QStringLiteral("Elevation (m, Site grid)"), QStringLiteral("Volume (m³)")}));
    // The first row lies 5 m from the datum and below it by default: 100 - 5 = 95.000.
    QCOMPARE(Row(c.Volumes(), 1), (QStringList{QStringLiteral("95.000"), QStringLiteral("0.0")}));
    auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QCOMPARE(curve->XTitle(), QStringLiteral("Elevation (m, Site grid)"));
    QCOMPARE(curve->YTitle(), QStringLiteral("Volume (m³)"));
    QCOMPARE(curve->Points().front().x(), 95.0);
}

void SurveyFactsTest::unitsConvertEveryTable()
{
    Calculated c;
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("100")}});
    c.f.dialogs.fieldsAnswers.push_back(
        Answer{{SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")}, {SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}});
    c.Click("ComUnits");
    QCOMPARE(Row(c.Volumes(), 0), (QStringList{QStringLiteral("Elevation (ft)"), QStringLiteral("Volume (acre-ft)")}));
    QCOMPARE(Row(c.Volumes(), 1).at(0), QStringLiteral("311.680"));
    auto* step = c.Control<korvane::TextBox>(QStringLiteral("TextStep"));
    step->selectAll();
    step->insert(QStringLiteral("0.5"));
    QApplication::processEvents();
    auto& steps = *c.Control<korvane::Grid>(QStringLiteral("GridSteps"));
    QCOMPARE(Row(steps, 0), (QStringList{QStringLiteral("Elevation (ft)"), QStringLiteral("Volume (acre-ft)"),
                                         QStringLiteral("Mean Area (acre)")}));
    QCOMPARE(Row(steps, 1).at(0), QStringLiteral("312.000"));
    // The export and the copy carry the headings with the units.
    const QString csv = c.f.programDir.filePath(QStringLiteral("steps.csv"));
    c.f.dialogs.saves = {korvane::SaveChoice{csv, 0}};
    c.Click("ComExport");
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(exported.readLine(), QByteArray("Elevation (ft),Volume (acre-ft),Mean Area (acre)\n"));

    // The units need the report's own: without them nothing changes.
    Calculated bare;
    bare.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")}});
    bare.Click("ComUnits");
    QCOMPARE(bare.f.dialogs.messages.last(), korvane::Translated(korvane::kUnitsNotGivenMessage));
    QCOMPARE(Row(bare.Volumes(), 0), (QStringList{QStringLiteral("Depth"), QStringLiteral("Volume")}));

    // The report names the step in the units the levels are written in; a
    // report without units names none.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) reads the report's words");
    QVERIFY2(c.ReportText().contains(QStringLiteral("\nStep: 0.5 ft\n")), qPrintable(c.ReportText()));
    auto* bareStep = bare.Control<korvane::TextBox>(QStringLiteral("TextStep"));
    bareStep->insert(QStringLiteral("0.5"));
    QApplication::processEvents();
    QVERIFY2(bare.ReportText().contains(QStringLiteral("\nStep: 0.5\n")), qPrintable(bare.ReportText()));
}

void SurveyFactsTest::payVolumesAndDecimalsFollowTheUnits()
{
    Calculated c;
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("100")}});
    // The read-offs and the pointer's volume at 95.5 (the report's -4.5, 53.3 m3)
    // and the depth at a volume, or the volumes the table runs between.
    const auto readOffs = [&](const QString& volume) {
        QStringList read;
        for (const auto& [box, typed] : {std::pair("Volume at depth", QStringLiteral("95.5")), std::pair("Depth at volume", volume),
                                         std::pair("Depth at volume", QStringLiteral("1e6"))}) {
            auto* typing = c.Control<korvane::TextBox>(QLatin1String(box));
            typing->selectAll();
            typing->insert(typed);
            QApplication::processEvents();
            read << c.Control<QLabel>(QLatin1String(box) + QStringLiteral(" result"))->text();
        }
        emit c.Control<korvane::CurveView>(QStringLiteral("Curve"))->PointerAt(95.5);
        return read << c.Control<QLabel>(QStringLiteral("LabelPointer"))->text();
    };
    // Not converted: one decimal, as ever.
    QCOMPARE(readOffs(QStringLiteral("53.3")),
             (QStringList{QStringLiteral("53.3"), QStringLiteral("95.500"),
                          QStringLiteral("Outside the table: its volumes run from 0.0 to 329.8"),
                          QStringLiteral("Depth 95.500: volume 53.3")}));

    // In acre-ft: the report's 0.1 m3 shows, in every table.
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}});
    c.Click("ComUnits");
    QCOMPARE(Row(c.Volumes(), 2).at(1), QStringLiteral(".01297"));
    // Read off with the converted tables' decimals, never rounded to a tenth of an acre-ft.
    QCOMPARE(readOffs(QStringLiteral("0.04321")),
             (QStringList{QStringLiteral("0.04321"), QStringLiteral("95.500"),
                          QStringLiteral("Outside the table: its volumes run from 0.00000 to 0.26737"),
                          QStringLiteral("Depth 95.500: volume 0.04321")}));
    // Fewer decimals asked for in Units…, and offered again as chosen.
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::VolumeDecimals(), QStringLiteral("at most 3")}});
    c.Click("ComUnits");
    QCOMPARE(Row(c.Volumes(), 2).at(1), QStringLiteral(".013"));
    QCOMPARE(readOffs(QStringLiteral("0.043")).at(3), QStringLiteral("Depth 95.500: volume 0.043"));
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComUnits");
    const korvane::FormField& decimals = c.f.dialogs.fieldsRequests.back().fields.at(2);
    QCOMPARE(decimals.label, SurveyFactsLabels::VolumeDecimals());
    QCOMPARE(decimals.choices.at(decimals.choice), QStringLiteral("at most 3"));
}

void SurveyFactsTest::factsAreKeptForTheNextOpen()
{
    QString userFolder;
    {
        Calculated c;
        // With this direction the same 5 m are added to the datum instead of taken from it: 4135.5
        // + 5 = 4140.500.
        c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("4135.5")},
                     {SurveyFactsLabels::Direction(), QStringLiteral("grow downwards from the datum (down)")}});
        QCOMPARE(Row(c.Volumes(), 1).at(0), QStringLiteral("4140.500"));
        // Reads the kept file directly, looking the report up by its path, so the check does not
        // depend on the window that wrote it.
        const auto kept = korvane::KeptSurveyOf(
            std::filesystem::path(c.f.UserFolder().toStdU16String()) / korvane::kKeptSurveysFileName,
            std::filesystem::path(QStringLiteral(KORVANE_SAMPLE_REPORT).toStdU16String()));
        QVERIFY(kept);
        QCOMPARE(*kept->facts.datum, 4135.5);
        // The column end is kept along with the facts; value_or(0) turns a missing one into a
        // failed comparison.
        QCOMPARE(kept->end1.value_or(0), std::int16_t(22));
        QVERIFY(!QFile::exists(c.f.programDir.filePath(QStringLiteral("survey-facts.csv"))));
        QVERIFY2(!c.f.ReadFile(QStringLiteral("settings.ini")).contains("4135"), "settings.ini stays as it was");

        // The next calculation of the same report starts with them.
        c.calculation->close();
        QApplication::processEvents();
        // No answer is queued from here on, so the 4140.500 below can come only from the kept
        // facts.
        c.f.ClickCalculate();
        auto* again = c.f.Calculation();
        QVERIFY(again);
        QCOMPARE(korvane::ToQString(again->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"))->TextMatrix(1, 0)),
                 QStringLiteral("4140.500"));
    }
}

void SurveyFactsTest::aDatumThatIsNoNumberIsAskedAgain()
{
    Calculated c;
    // Two answers for one click: the first is refused with a message and the dialog is asked
    // again, which takes the second, queued by GiveFacts.
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::Datum(), QStringLiteral("4,135")}});
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("")}});
    QCOMPARE(c.f.dialogs.fieldsRequests.size(), std::size_t(2));
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("datum must be a number")));
    QCOMPARE(c.f.dialogs.fieldsRequests.back().fields.at(0).text, QStringLiteral("4,135"));  // as typed
    // An empty datum: depths with units, no elevations.
    QCOMPARE(Row(c.Volumes(), 0).at(0), QStringLiteral("Depth (m)"));
}

void SurveyFactsTest::factsThatCannotBeKeptAreUsedAndTold()
{
    Calculated c;
    // The configuration folder is a file: nothing can be kept in it.
    QFile blocker(c.f.UserFolder());
    // Opening for writing creates the file, and fails if a folder of that name already exists,
    // which would spoil the setup.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("100")}});
    QCOMPARE(c.f.dialogs.messages.size(), qsizetype(1));
    QCOMPARE(c.f.dialogs.messages.last(), QStringLiteral("The survey facts could not be kept for the next time."));
    // Messages and details grow together, so the last detail belongs to the message checked above.
    QVERIFY2(c.f.dialogs.details.last().contains(QStringLiteral("survey-facts.csv")), qPrintable(c.f.dialogs.details.last()));
    QCOMPARE(Row(c.Volumes(), 1).at(0), QStringLiteral("95.000"));  // the tables use them all the same
}

void SurveyFactsTest::aComparedSurveyIsAskedItsFactsAndConverted()
{
    Calculated c;
    c.GiveFacts({{SurveyFactsLabels::Datum(), QStringLiteral("100")}});
    const QString later = QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).dir().filePath(QStringLiteral("later-survey.txt"));
    // The later survey on a datum 0.5 m higher; first without one, which is refused.
    c.f.dialogs.opens = {later, later};
    // One path and one ends answer for each of the two presses of ComCompare; a default answer is
    // OK with the ends shown.
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}, ColumnEndsAnswer{}};
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::Datum(), QString()}});
    c.Click("ComCompare");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("Give both surveys a datum, or neither")));
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::Datum(), QStringLiteral("100.5")}});
    c.Click("ComCompare");
    auto& comparison = *c.Control<korvane::Grid>(QStringLiteral("GridComparison"));
    QCOMPARE(Row(comparison, 0).at(0), QStringLiteral("Elevation (m)"));
    QCOMPARE(Row(comparison, 0).at(1), QStringLiteral("Volume A (m³)"));
    // The open report alone begins at 95.000; the other begins 5 m below its own datum, 100.5 - 5
    // = 95.500, and the comparison starts at the higher of the two.
    QCOMPARE(Row(comparison, 1).at(0), QStringLiteral("95.500"));  // where both surveys begin
    // Both follow into other units.
    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::VolumeUnit(), QStringLiteral("ML")}});
    c.Click("ComUnits");
    QCOMPARE(Row(comparison, 0).at(2), QStringLiteral("Volume B (ML)"));
    QCOMPARE(Row(comparison, 1).at(0), QStringLiteral("95.500"));
}

void SurveyFactsTest::factsGivenWhileComparingAskTheComparedSurvey_data()
{
    // The report's facts take their units from its header, as the compared survey's do.
    QTest::addColumn<QString>("reportDatum");
    QTest::addColumn<bool>("comparedCommas");    // the later survey written, and then answered, with decimal commas
    QTest::addColumn<bool>("comparedAnswered");  // false: its facts dialog is cancelled
    QTest::addColumn<QString>("comparedDatum");
    QTest::addColumn<QString>("levelHeading");   // the comparison's, empty where it was cleared
    QTest::addColumn<QString>("secondRow");      // its level and Volume B
    QTest::addColumn<QString>("reason");         // the detail of the one message, if any

    // The report's units were refused because the compared survey had none.
    QTest::newRow("units for both") << QString() << false << true << QString() << QStringLiteral("Depth (m)")
                                    << QStringLiteral("-4.750 12.8") << QString();
    // A datum for the report was refused because the compared survey had none.
    QTest::newRow("a datum for both") << QStringLiteral("100") << false << true << QStringLiteral("100.5")
                                      << QStringLiteral("Elevation (m)") << QStringLiteral("95.750 12.8") << QString();
    // Decimal commas chosen when asked kept the numbers read with the full stop.
    QTest::newRow("decimal commas for the compared") << QString() << true << true << QString()
                                                     << QStringLiteral("Depth (m)") << QStringLiteral("-4.750 12.8")
                                                     << QString();
    // Cancelling the compared survey's facts lost the report's.
    QTest::newRow("compared facts cancelled") << QString() << false << false << QString() << QString() << QString()
                                              << korvane::Translated(korvane::kUnitsNotGivenMessage);
    // A datum for one survey only lost the report's facts too.
    QTest::newRow("a datum for one") << QStringLiteral("100") << false << true << QString() << QString() << QString()
                                     << QStringLiteral("Give both surveys a datum, or neither: elevations compare "
                                                       "with elevations only.");
}

void SurveyFactsTest::factsGivenWhileComparingAskTheComparedSurvey()
{
    QFETCH(QString, reportDatum);
    QFETCH(bool, comparedCommas);
    QFETCH(bool, comparedAnswered);
    QFETCH(QString, comparedDatum);
    QFETCH(QString, levelHeading);
    QFETCH(QString, secondRow);
    QFETCH(QString, reason);
    Calculated c;
    // Compared while the report has no facts: the later survey is asked none.
    QString later = QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).dir().filePath(QStringLiteral("later-survey.txt"));
    if (comparedCommas) {
        QFile point(later);
        QVERIFY(point.open(QIODevice::ReadOnly));
        QByteArray commas;
        while (!point.atEnd()) {
            const QByteArray line = point.readLine();
            commas += line.contains('>') ? QByteArray(line).replace('.', ',') : line;
        }
        later = c.f.WriteFile(QStringLiteral("later-commas.txt"), commas);
    }
    c.f.dialogs.opens = {later};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComCompare");
    QVERIFY(c.f.dialogs.fieldsRequests.empty());

    c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::Datum(), reportDatum}});
    Answer comparedFacts{{SurveyFactsLabels::Datum(), comparedDatum}};
    if (comparedCommas)
        comparedFacts.push_back({SurveyFactsLabels::Numbers(), SurveyFactsLabels::DecimalComma()});
    if (comparedAnswered)
        c.f.dialogs.fieldsAnswers.push_back(comparedFacts);
    else
        c.f.dialogs.fieldsAnswers.push_back(std::nullopt);
    c.Click("ComSurveyFacts");
    // The later survey is asked as Compare… asks it, from its header.
    QCOMPARE(c.f.dialogs.fieldsRequests.size(), std::size_t(2));
    const korvane::FieldsRequest& asked = c.f.dialogs.fieldsRequests.back();
    const QString comparedName = QFileInfo(later).fileName();
    QVERIFY2(asked.heading.startsWith(QStringLiteral("What the numbers of %1 are").arg(comparedName)),
             qPrintable(asked.heading));
    QVERIFY2(asked.heading.contains(QStringLiteral("Filled in from the report's header")), qPrintable(asked.heading));

    // The report's facts are taken whatever becomes of the comparison.
    QCOMPARE(Row(c.Volumes(), 0),
             (QStringList{reportDatum.isEmpty() ? QStringLiteral("Depth (m)") : QStringLiteral("Elevation (m)"),
                          QStringLiteral("Volume (m³)")}));
    auto& comparison = *c.Control<korvane::Grid>(QStringLiteral("GridComparison"));
    auto* tabs = c.Control<QTabWidget>(QStringLiteral("TabsCapacity"));
    if (levelHeading.isEmpty()) {
        QVERIFY(!tabs->isVisible());
        QVERIFY(!c.Control<QPushButton>(QStringLiteral("ComClearComparison"))->isEnabled());
        QCOMPARE(c.f.dialogs.messages, QStringList{QStringLiteral("The comparison with %1 is cleared.").arg(comparedName)});
        QCOMPARE(c.f.dialogs.details.last(), reason);
        QCOMPARE(c.Control<korvane::CurveView>(QStringLiteral("Curve"))->SecondPoints().size(), qsizetype(0));
    } else {
        QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
        QVERIFY(tabs->isVisible());
        QCOMPARE(Row(comparison, 0).mid(0, 3),
                 (QStringList{levelHeading, QStringLiteral("Volume A (m³)"), QStringLiteral("Volume B (m³)")}));
        QCOMPARE(Row(comparison, 2).at(0) + QLatin1Char(' ') + Row(comparison, 2).at(2), secondRow);
        auto* notes = c.Control<QLabel>(QStringLiteral("LabelCapacity"));
        QVERIFY2(!notes->text().contains(QStringLiteral("decimal commas")), qPrintable(notes->text()));
        // Both then follow into other units.
        c.f.dialogs.fieldsAnswers.push_back(Answer{{SurveyFactsLabels::VolumeUnit(), QStringLiteral("ML")}});
        c.Click("ComUnits");
        QCOMPARE(Row(comparison, 0).at(2), QStringLiteral("Volume B (ML)"));
        QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    }
}

void SurveyFactsTest::decimalCommasAreWarnedOrRead()
{
    WindowFixture f(SettingsBytes(19, 29));
    const QString report = f.WriteFile(QStringLiteral("commas.txt"),
                                       "VOLUME REPORT\r\n   0,000 >   1,000      16,0      0,0\r\n"
                                       "   1,000 >   2,000       3,5      0,0\r\n   2,000 >   3,000   1.000,0      0,0\r\n");
    f.dialogs.opens = {report};
    f.Click("ComOpen");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    korvane::Form_Calculate* calculation = f.Calculation();
    QVERIFY(calculation);
    auto* notes = calculation->findChild<QLabel*>(QStringLiteral("LabelCapacity"));
    // A grouped volume (1.000,0) silenced the note; it names the choice that reads the commas.
    QVERIFY2(notes->text().contains(QStringLiteral("look written with decimal commas")), qPrintable(notes->text()));
    QVERIFY2(notes->text().contains(QStringLiteral("Choose \u201C%1\u201D for %2 in Survey facts\u2026")
                                        .arg(SurveyFactsLabels::DecimalComma(), SurveyFactsLabels::Numbers())),
             qPrintable(notes->text()));
    auto* volumes = calculation->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(korvane::ToQString(volumes->TextMatrix(3, 1)), QStringLiteral("19.0"));  // read as the records give

    f.dialogs.fieldsAnswers.push_back(
        Answer{{SurveyFactsLabels::Numbers(), SurveyFactsLabels::DecimalComma()}});
    QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComSurveyFacts")), Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(korvane::ToQString(volumes->TextMatrix(3, 1)), QStringLiteral("19.5"));
    QCOMPARE(korvane::ToQString(volumes->TextMatrix(2, 0)), QStringLiteral("1.000"));
    QVERIFY(!notes->text().contains(QStringLiteral("decimal commas")));
}

void SurveyFactsTest::theHeaderIsOfferedForEveryLineEnd()
{
    QFile sample(QStringLiteral(KORVANE_SAMPLE_REPORT));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray crLf = sample.readAll();
    // A report with LF or lone CR line ends offered no facts and no date.
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r")}) {
        WindowFixture f(SettingsBytes(22, 36));
        f.dialogs.opens = {f.WriteFile(QStringLiteral("ended.txt"), QByteArray(crLf).replace("\r\n", lineEnd))};
        f.Click("ComOpen");
        f.Click("ComFillGrid");
        f.ClickCalculate();
        korvane::Form_Calculate* calculation = f.Calculation();
        QVERIFY(calculation);
        f.dialogs.fieldsAnswers.push_back(Answer{});
        QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComSurveyFacts")), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(f.dialogs.fieldsRequests.size(), std::size_t(1));
        const korvane::FieldsRequest& asked = f.dialogs.fieldsRequests.front();
        QVERIFY2(asked.heading.contains(QStringLiteral("Filled in from the report's header")), qPrintable(asked.heading));
        QCOMPARE(asked.fields.at(3).choices.at(asked.fields.at(3).choice), QStringLiteral("m"));
        QCOMPARE(asked.fields.at(4).choices.at(asked.fields.at(4).choice), QStringLiteral("m³"));
        // Added to the basin, its header's date is offered.
        QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComBasin")), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(f.Basin());
        f.dialogs.opens = {f.programDir.filePath(QStringLiteral("ended.txt"))};
        f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
        f.dialogs.fieldsAnswers = {Answer{}, Answer{}};
        QTest::mouseClick(f.Basin()->findChild<QPushButton*>(QStringLiteral("ComAddSurvey")), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(f.dialogs.fieldsRequests.back().fields.front().text, QStringLiteral("2026-11-30"));
    }
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file rather than in a header.
QTEST_MAIN(SurveyFactsTest)
#include "survey_facts_test.moc"
