// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's survey series and levels, driven as a user
// would: a second survey added, the list saved and opened again, the loss,
// the projection and the curves; a level list typed, saved and opened
// again, the zones, the pay volumes before and after dredging, and the
// levels on the chart.
#include <QtTest>

#include <filesystem>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "curve_view.h"
#include "messages.h"
#include "survey_facts_dialog.h"
#include "time_chart.h"
#include "translated.h"
#include "window_fixture.h"

namespace {

using Answer = std::vector<std::pair<QString, QString>>;

QStringList Row(const korvane::Grid& grid, int row) { return GridRowCells(grid, row); }

QString Later() { return QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).dir().filePath(QStringLiteral("later-survey.txt")); }

struct Calculated : CalculatedSample {
    using CalculatedSample::CalculatedSample;
    korvane::Grid& Table(const char* name) const { return *Control<korvane::Grid>(QLatin1String(name)); }
    QString Notes(const char* label) const { return Control<QLabel>(QLatin1String(label))->text(); }
    void Click(const char* button) const
    {
        QTest::mouseClick(Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    void Type(const char* box, const QString& text) const
    {
        auto* typed = Control<korvane::TextBox>(QLatin1String(box));
        typed->selectAll();
        typed->insert(text);
        QApplication::processEvents();
    }
    // The later survey added at the ends the records were cut at, its
    // facts as they are and the date its header gives.
    void AddLater()
    {
        f.dialogs.opens.push_back(Later());
        f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
        f.dialogs.fieldsAnswers.push_back(Answer{});
        f.dialogs.fieldsAnswers.push_back(Answer{});
        Click("ComAddSurvey");
    }
    // The sample in the units its header names, dated 2019-05-01, and the later survey.
    void SeriesOfTwo()
    {
        f.dialogs.fieldsAnswers.push_back(Answer{});
        Click("ComSurveyFacts");
        Click("ComSurveys");
        Type("TextReportDate", QStringLiteral("2019-05-01"));
        AddLater();
    }
    // Writes Report… to `name` and gives its words as pdftotext reads them;
    // each word's box against its page is checked by the caller.
    struct Word {
        QString text;
        QRectF box;
        QSizeF page;
    };
    QList<Word> ReportWords(const QString& name)
    {
        const QString pdf = f.programDir.filePath(name);
        f.dialogs.saves = {korvane::SaveChoice{pdf, 0}};
        Click("ComReport");
        QProcess words;
        words.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        words.waitForFinished(-1);
        const QString xhtml = QString::fromUtf8(words.readAllStandardOutput());
        static const QRegularExpression tag(
            QStringLiteral(R"x(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)x"));
        QList<Word> found;
        QSizeF page;
        for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!m.captured(1).isEmpty())
                page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            else
                found.push_back({m.captured(7).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                                 QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                        QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                                 page});
        }
        return found;
    }
    // The window made active again a few times, as a message's closing and
    // every return to it from the main window do.
    void ActivateAgain() const
    {
        for (int i = 0; i < 3; ++i) {
            WindowFixture::Activate(f.window);
            WindowFixture::Activate(calculation);
        }
    }
    // Closes the calculation window; true once it is closed.
    bool CloseCalculation() const
    {
        QPointer<korvane::Form_Calculate> closing = calculation;
        closing->close();
        QApplication::processEvents();
        return !closing || closing->Closed();
    }
    // The grid's own Export…, to `file` as CSV; what it wrote.
    QByteArray ExportGrid(const char* grid, const QString& file)
    {
        f.dialogs.saves = {korvane::SaveChoice{file, 0}};
        Table(grid).findChild<QAction*>(QStringLiteral("Export\u2026"))->trigger();
        QApplication::processEvents();
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    }
    // The volume the report's own table ends with.
    QString TotalOf(const korvane::Grid& volumes) const
    {
        return korvane::ToQString(volumes.TextMatrix(volumes.Rows() - 1, 1));
    }
};

}  // namespace

class SeriesLevelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("USERPROFILE"); }

    void twoSurveysMakeTheSeriesTables();
    void theSurveyListIsSavedAndOpenedAgain();
    void surveysThatCannotFormASeriesAreTold();
    void aSeriesThatCannotFollowTheFactsIsToldOnce();
    void aSeriesThatCannotFollowTheUnitsLeavesOnce();
    void exportsWriteWhatTheInputsGiveNow();
    void noExportReplacesAFileTheBasinReads();
    void levelsMakeZonesOnTheChart();
    void theZonesShownFollowTheSeriesAtOnce();
    void payVolumesBeforeAndAfterDredging();
    void everyTableOfTheReportStaysOnItsPages();
    void chartAxesTakeTheDecimalsTheirTicksNeed();
    void tabLeavesTheSurveyAndLevelLists();
};

void SeriesLevelsTest::twoSurveysMakeTheSeriesTables()
{
    Calculated c;
    // In the units the header names, accepted as offered.
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComSurveyFacts");
    const QString ownTotal = c.TotalOf(c.Table("MSFlexGrid1"));
    c.Click("ComSurveys");
    // The header's date is offered for the open report.
    QCOMPARE(c.Control<korvane::TextBox>(QStringLiteral("TextReportDate"))->text(), QStringLiteral("2026-11-30"));
    QVERIFY2(c.Notes("LabelSeries").contains(QStringLiteral("Printed: 2026-11-30")), qPrintable(c.Notes("LabelSeries")));
    c.Type("TextReportDate", QStringLiteral("2019-05-01"));
    QVERIFY(c.Notes("LabelSeries").contains(QStringLiteral("a series takes two surveys or more")));
    c.AddLater();
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    // The date was asked, offered from the later survey's header.
    QCOMPARE(c.f.dialogs.fieldsRequests.back().fields.front().text, QStringLiteral("2026-11-30"));

    auto* list = c.Control<QTableWidget>(QStringLiteral("TableSurveys"));
    QCOMPARE(list->rowCount(), 2);
    QVERIFY(list->item(0, 0)->text().contains(QStringLiteral("(open report)")));
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("2026-11-30"));

    // Both reports end at the same depth: the loss at the top is their totals' difference.
    auto& loss = c.Table("GridLoss");
    QCOMPARE(Row(loss, 0).mid(0, 3), (QStringList{QStringLiteral("Survey"), QStringLiteral("Date"), QStringLiteral("Capacity (m³)")}));
    QCOMPARE(Row(loss, 1).at(2), ownTotal);
    QCOMPARE(Row(loss, 1).at(3), QString());  // the first survey has no loss
    const double later = Row(loss, 2).at(2).toDouble();
    QCOMPARE(Row(loss, 2).at(3).toDouble(), ownTotal.toDouble() - later);
    QCOMPARE(Row(loss, 2).at(5), QStringLiteral("7.58"));  // 2019-05-01 to 2026-11-30: 2770 days

    auto& capacity = c.Table("GridCapacityBySurvey");
    QCOMPARE(Row(capacity, 0), (QStringList{QStringLiteral("Depth (m)"), QStringLiteral("Capacity 2019-05-01 (m³)"),
                                            QStringLiteral("Capacity 2026-11-30 (m³)")}));
    QVERIFY(c.Table("GridDistribution").Rows() > 1);
    QVERIFY(c.Table("GridProjection").Rows() == 2);

    // Every survey's curve, named by its date; the capacity against the date.
    auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QCOMPARE(curve->CurveNames(), (QStringList{QStringLiteral("sample-report.txt 2019-05-01"),
                                               QStringLiteral("later-survey.txt 2026-11-30")}));
    auto* overTime = c.Control<korvane::TimeChart>(QStringLiteral("ChartOverTime"));
    QCOMPARE(overTime->Points().size(), 2);
    QCOMPARE(overTime->Points().front().y(), ownTotal.toDouble());
    QVERIFY(overTime->Points().front().x() > 2019.3 && overTime->Points().front().x() < 2019.4);
    QCOMPARE(overTime->Line().size(), 2);

    // A projected date adds the projected curve; one before the last survey is told.
    QVERIFY(!c.Table("GridProjected").isVisibleTo(c.calculation) || c.Table("GridProjected").Rows() <= 1);
    c.Type("TextProjectedDate", QStringLiteral("2040-01-01"));
    QCOMPARE(Row(c.Table("GridProjected"), 0).last(), QStringLiteral("Projected 2040-01-01 (m³)"));
    c.Type("TextProjectedDate", QStringLiteral("2020-01-01"));
    QVERIFY2(c.Notes("LabelSeries").contains(QStringLiteral("Projected capacity: ")), qPrintable(c.Notes("LabelSeries")));

    // A dry density adds the mass, in tonnes; one without a unit is told.
    c.Type("TextDryDensity", QStringLiteral("1200kg/m3"));
    QCOMPARE(Row(loss, 0).size(), 14);
    QCOMPARE(Row(loss, 0).at(11), QStringLiteral("Mass lost since first (t)"));
    QCOMPARE(Row(loss, 2).at(11).toDouble(), QString::number(Row(loss, 2).at(3).toDouble() * 1.2, 'f', 1).toDouble());
    c.Type("TextDryDensity", QStringLiteral("1200"));
    QVERIFY(c.Notes("LabelSeries").contains(QStringLiteral("Dry density: type it with its unit")));

    // The workbook takes a sheet for each table there is.
    const QString book = c.f.programDir.filePath(QStringLiteral("series.xlsx"));
    c.f.dialogs.saves = {korvane::SaveChoice{book, 2}};
    c.Click("ComExport");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY(QFileInfo(book).size() > 0);

    // The report carries the series' tables on pages of their own.
    const QString pdf = c.f.programDir.filePath(QStringLiteral("series.pdf"));
    c.f.dialogs.saves = {korvane::SaveChoice{pdf, 0}};
    c.Click("ComReport");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    const QByteArray written = c.f.ReadFile(QStringLiteral("series.pdf"));
    QVERIFY(written.startsWith("%PDF-"));
    // The loss shown first, then capacity by survey, projection, distribution and the projected curve.
    QVERIFY2(written.count("/Type /Page\n") >= 5, written.left(200).constData());
    // The loss table is too wide for an upright page even in the smallest type: its page is turned.
    QVERIFY(written.contains("/MediaBox [0 0 842.000000 595.000000]"));
    QVERIFY(written.contains("/MediaBox [0 0 595.000000 842.000000]"));
}

void SeriesLevelsTest::theSurveyListIsSavedAndOpenedAgain()
{
    // The list and the third survey outlive the first window's folder.
    const QString list = QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-series-test.csv"));
    const QString third = QDir(QDir::tempPath()).filePath(QStringLiteral("korvane-series-third.txt"));
    QFile::remove(list);
    {
        Calculated c;
        c.Click("ComSurveys");
        c.Type("TextReportDate", QStringLiteral("2019-05-01"));
        c.AddLater();
        // A third survey, dated as typed rather than as its header says.
        QFile::remove(third);
        QVERIFY(QFile::copy(Later(), third));
        c.f.dialogs.opens.push_back(third);
        c.f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
        c.f.dialogs.fieldsAnswers.push_back(Answer{});
        c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::Form_Calculate::tr("Date (YYYY-MM-DD)"), QStringLiteral("2031-07-01")}});
        c.Click("ComAddSurvey");
        QCOMPARE(c.Table("GridLoss").Rows(), 4);
        c.f.dialogs.saves = {korvane::SaveChoice{list, 0}};
        c.Click("ComSaveSurveyList");
        QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    }
    QFile saved(list);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY(text.startsWith("file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name"));
    QVERIFY2(text.contains("2019-05-01") && text.contains("2026-11-30") && text.contains("korvane-series-third.txt,2031-07-01"),
             text.constData());

    // Another window opens it: the open report's row gives its date, the other is added.
    Calculated c;
    c.Click("ComSurveys");
    c.Type("TextReportDate", QString());
    c.f.dialogs.opens = {list};
    c.Click("ComOpenSurveyList");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QCOMPARE(c.Control<korvane::TextBox>(QStringLiteral("TextReportDate"))->text(), QStringLiteral("2019-05-01"));
    QCOMPARE(c.Control<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 3);
    QCOMPARE(c.Table("GridLoss").Rows(), 4);
    QCOMPARE(c.Control<korvane::TimeChart>(QStringLiteral("ChartOverTime"))->Points().size(), 3);

    // The open report stays; the other goes.
    auto* rows = c.Control<QTableWidget>(QStringLiteral("TableSurveys"));
    rows->setCurrentCell(0, 0);
    c.Click("ComRemoveSurvey");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("is the open report")));
    rows->setCurrentCell(2, 0);
    c.Click("ComRemoveSurvey");
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(c.Table("GridLoss").Rows(), 3);
    rows->setCurrentCell(1, 0);
    c.Click("ComRemoveSurvey");
    QCOMPARE(rows->rowCount(), 1);
    QVERIFY(c.Table("GridLoss").Rows() <= 1);
    QFile::remove(list);
    QFile::remove(third);
}

void SeriesLevelsTest::surveysThatCannotFormASeriesAreTold()
{
    Calculated c;
    c.Click("ComSurveys");
    // Two surveys of one date are refused, naming both.
    c.Type("TextReportDate", QStringLiteral("2026-11-30"));
    c.AddLater();
    QVERIFY2(c.Notes("LabelSeries").contains(QStringLiteral("are both of 2026-11-30")), qPrintable(c.Notes("LabelSeries")));
    // A date that is no date is asked again.
    c.f.dialogs.opens.push_back(Later());
    c.f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::Form_Calculate::tr("Date (YYYY-MM-DD)"), QStringLiteral("30.11.2026")}});
    c.f.dialogs.fieldsAnswers.push_back(std::nullopt);
    const int before = c.Control<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount();
    c.Click("ComAddSurvey");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("YYYY-MM-DD")));
    QCOMPARE(c.Control<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), before);
    // A list that cannot be used names its row.
    const QString bad = c.f.WriteFile(QStringLiteral("bad.csv"), "file,date\nx.txt,2020-01-01\n");
    c.f.dialogs.opens = {bad};
    c.Click("ComOpenSurveyList");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("survey list cannot be used")));
}

void SeriesLevelsTest::aSeriesThatCannotFollowTheFactsIsToldOnce()
{
    Calculated c;
    c.Click("ComSurveys");
    c.Type("TextReportDate", QStringLiteral("2019-05-01"));
    // The later survey without units: the series is summed as the numbers stand.
    c.f.dialogs.opens.push_back(Later());
    c.f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("not given")},
                                               {korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("not given")}});
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComAddSurvey");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    const QStringList headings = Row(c.Table("MSFlexGrid1"), 0);
    const QStringList loss = Row(c.Table("GridLoss"), 2);

    // The open report given m and m³: the later survey has no units to be converted from.
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComSurveyFacts");
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    // The message's closing activates the window again, as every later activation does: none reads the surveys again.
    c.ActivateAgain();
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    QVERIFY2(c.f.dialogs.messages.front().contains(QStringLiteral("were not changed")),
             qPrintable(c.f.dialogs.messages.front()));
    QVERIFY2(c.f.dialogs.details.front().contains(QStringLiteral("units are not given")),
             qPrintable(c.f.dialogs.details.front()));
    // The facts and the tables are as they were.
    QCOMPARE(Row(c.Table("MSFlexGrid1"), 0), headings);
    QCOMPARE(Row(c.Table("GridLoss"), 2), loss);

    QVERIFY(c.CloseCalculation());
    QCOMPARE(c.f.dialogs.messages.size(), 1);
}

void SeriesLevelsTest::aSeriesThatCannotFollowTheUnitsLeavesOnce()
{
    Calculated c;
    c.f.dialogs.fieldsAnswers.push_back(Answer{});  // m and m³, as the header says
    c.Click("ComSurveyFacts");
    c.Click("ComSurveys");
    c.Type("TextReportDate", QStringLiteral("2019-05-01"));
    // A later survey whose file is gone by the time the units change.
    const QString gone = c.f.programDir.filePath(QStringLiteral("gone.txt"));
    QVERIFY(QFile::copy(Later(), gone));
    c.f.dialogs.opens.push_back(gone);
    c.f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComAddSurvey");
    QCOMPARE(c.Table("GridLoss").Rows(), 3);
    QVERIFY(QFile::remove(gone));

    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")}});
    c.Click("ComUnits");
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    c.ActivateAgain();
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    // The series goes, with a note; the open report's tables take the new units.
    QVERIFY2(c.Notes("LabelSeries").contains(QStringLiteral("have left the series")), qPrintable(c.Notes("LabelSeries")));
    QVERIFY(c.Table("GridLoss").Rows() <= 1);
    QCOMPARE(c.Control<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 1);
    QCOMPARE(Row(c.Table("MSFlexGrid1"), 0).at(0), QStringLiteral("Depth (ft)"));
    QVERIFY(c.CloseCalculation());
}

void SeriesLevelsTest::exportsWriteWhatTheInputsGiveNow()
{
    Calculated c;
    c.Click("ComSurveys");
    c.Type("TextReportDate", QStringLiteral("2019-05-01"));
    c.AddLater();
    // A step typed again: the series' tables follow it at once.
    c.Type("TextStep", QStringLiteral("0.5"));
    c.Type("TextStep", QStringLiteral("1"));
    auto& capacity = c.Table("GridCapacityBySurvey");
    QCOMPARE(Row(capacity, 2).at(0).toDouble() - Row(capacity, 1).at(0).toDouble(), 1.0);
    const QByteArray written =
        c.ExportGrid("GridCapacityBySurvey", c.f.programDir.filePath(QStringLiteral("capacity.csv")));
    QCOMPARE(written.count('\n'), capacity.Rows());

    // Zones of a series that changed since they were shown: the export writes
    // them as the levels and the surveys give them now, as the window then shows them.
    c.Click("ComLevels");
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("levels.csv"), "name,elevation\r\nHigh,-1\r\nLow,-3\r\n")};
    c.Click("ComOpenLevels");
    c.Click("ComSurveys");
    c.Type("TextReportDate", QStringLiteral("2019-05-02"));
    const QByteArray zones = c.ExportGrid("GridZones", c.f.programDir.filePath(QStringLiteral("zones.csv")));
    QVERIFY2(zones.contains("2019-05-02"), zones.constData());
    WindowFixture::Activate(c.f.window);
    WindowFixture::Activate(c.calculation);
    QCOMPARE(c.ExportGrid("GridZones", c.f.programDir.filePath(QStringLiteral("zones-again.csv"))), zones);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void SeriesLevelsTest::noExportReplacesAFileTheBasinReads()
{
    // The open report, its list and its levels as a user keeps them, side by side.
    Calculated c(QStringLiteral("sample.txt"));
    const QString later = c.f.programDir.filePath(QStringLiteral("later.txt"));
    QVERIFY(QFile::copy(Later(), later));
    const QString after = c.f.programDir.filePath(QStringLiteral("after.txt"));
    QVERIFY(QFile::copy(Later(), after));
    const QString list = c.f.WriteFile(QStringLiteral("surveys.csv"),
                                       "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n"
                                       "sample.txt,2019-05-01,22,36,,,,,,,\r\nlater.txt,2026-11-30,22,36,,,,,,,\r\n");
    const QString levels = c.f.WriteFile(QStringLiteral("levels.csv"), "name,elevation\r\nHigh,-1\r\nLow,-3\r\n");
    c.Click("ComSurveys");
    c.f.dialogs.opens = {list};
    c.Click("ComOpenSurveyList");
    c.Click("ComLevels");
    c.f.dialogs.opens = {levels, after};
    c.Click("ComOpenLevels");
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
    QCOMPARE(c.Table("GridLoss").Rows(), 3);

    // A link of a table's name leads an export to the file it names. Windows
    // makes no symbolic links without rights a user seldom has: there it is
    // a hard link.
    const auto link = [&](const QString& name, const QString& to) {
        const QString path = c.f.programDir.filePath(name);
#ifdef Q_OS_WIN
        std::filesystem::create_hard_link(to.toStdWString(), path.toStdWString());
#else
        QFile::link(to, path);
#endif
        return path;
    };
    const QString report = c.f.programDir.filePath("sample.txt");
    const struct {
        const char* fault;
        const char* button;
        QString chosen, read;
        bool mainWindow = false;  // the main window's button, the calculation window open
    } cases[] = {
        {"the survey list overwritten", "ComExport", list, list},
        {"the level list overwritten", "ComExport", levels, levels},
        {"the open report, through a link", "ComExport", link("report.csv", report), report},
        {"a listed survey, through a link", "ComExport", link("later.csv", later), later},
        {"the survey after dredging, through a link", "ComExport", link("after.csv", after), after},
        {"the settings file, through a link", "ComExport", link("settings.csv", c.f.programDir.filePath("settings.ini")),
         c.f.programDir.filePath("settings.ini")},
        {"the open report under Report…", "ComReport", link("report.pdf", report), report},
        {"the records over the open report, through a link", "ComExport", c.f.programDir.filePath("report.csv"), report,
         true},
        {"the records over the settings file, through a link", "ComExport", c.f.programDir.filePath("settings.csv"),
         c.f.programDir.filePath("settings.ini"), true},
        {"the records over a listed survey, through a link", "ComExport", c.f.programDir.filePath("later.csv"), later,
         true},
        {"the records over the level list", "ComExport", levels, levels, true},
        {"the survey list saved over the level list", "ComSaveSurveyList", levels, levels},
        {"the survey list saved over a listed survey", "ComSaveSurveyList", later, later},
        {"the survey list saved over the open report, through a link", "ComSaveSurveyList",
         c.f.programDir.filePath("report.csv"), report},
        {"the level list saved over the survey list", "ComSaveLevels", list, list},
        {"the level list saved over the survey after dredging", "ComSaveLevels", after, after},
        {"the level list saved over the settings file, through a link", "ComSaveLevels",
         c.f.programDir.filePath("settings.csv"), c.f.programDir.filePath("settings.ini")},
    };
    for (const auto& refused : cases) {
        QFile file(refused.read);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const qsizetype told = c.f.dialogs.messages.size();
        c.f.dialogs.saves = {korvane::SaveChoice{refused.chosen, 0}};
        if (refused.mainWindow)
            c.f.Click(refused.button);
        else
            c.Click(refused.button);
        QVERIFY2(c.f.dialogs.messages.size() == told + 1 && c.f.dialogs.messages.last().contains(QStringLiteral("is read for these tables")),
                 qPrintable(QString::fromUtf8(refused.fault) + QStringLiteral(": ") + c.f.dialogs.messages.join(u'|')));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == before, refused.fault);
    }
    // Another file is written as ever, and a list saved over itself.
    c.f.dialogs.saves = {korvane::SaveChoice{c.f.programDir.filePath(QStringLiteral("loss.csv")), 0}};
    c.Click("ComExport");
    c.f.dialogs.saves = {korvane::SaveChoice{c.f.programDir.filePath(QStringLiteral("records.csv")), 0}};
    c.f.Click("ComExport");
    c.f.dialogs.saves = {korvane::SaveChoice{list, 0}, korvane::SaveChoice{levels, 0}};
    c.Click("ComSaveSurveyList");
    c.Click("ComSaveLevels");
    QCOMPARE(c.f.dialogs.messages.size(), qsizetype(std::size(cases)));
    QVERIFY(c.f.ReadFile(QStringLiteral("loss.csv")).size() > 0);
    QVERIFY(c.f.ReadFile(QStringLiteral("records.csv")).startsWith("Initial Depth"));
}

void SeriesLevelsTest::levelsMakeZonesOnTheChart()
{
    Calculated c;
    c.Click("ComLevels");
    auto* levels = c.Control<QTableWidget>(QStringLiteral("TableLevels"));
    // Typed in the grid as a user types them, the lower one last.
    const auto typeLevel = [&](const QString& name, const QString& elevation) {
        c.Click("ComAddLevel");
        const int row = levels->rowCount() - 1;
        levels->setItem(row, 0, new QTableWidgetItem(name));
        levels->setItem(row, 1, new QTableWidgetItem(elevation));
        QApplication::processEvents();
    };
    typeLevel(QStringLiteral("High"), QStringLiteral("-1.0"));
    typeLevel(QStringLiteral("Low"), QStringLiteral("-3.0"));
    auto& zones = c.Table("GridZones");
    QCOMPARE(Row(zones, 0), (QStringList{QStringLiteral("Zone"), QStringLiteral("Bottom"), QStringLiteral("Top"),
                                         QStringLiteral("Capacity")}));
    QCOMPARE(Row(zones, 1).at(0), QStringLiteral("Low"));
    QCOMPARE(Row(zones, 2).at(0), QStringLiteral("High"));
    // The zones add up to the volume read off at the highest level.
    c.Type("Volume at depth", QStringLiteral("-1"));
    const double total = c.Notes("Volume at depth result").toDouble();
    QCOMPARE(Row(zones, 1).at(3).toDouble() + Row(zones, 2).at(3).toDouble(), total);
    QCOMPARE(c.Control<korvane::CurveView>(QStringLiteral("Curve"))->LevelLines(), (QList<double>{-1.0, -3.0}));

    // A water level adds the storage; a level beyond the table is told.
    c.Type("TextWaterLevel", QStringLiteral("-2.0"));
    QCOMPARE(Row(zones, 0).mid(4), (QStringList{QStringLiteral("Storage at -2.000"), QStringLiteral("Full %")}));
    QCOMPARE(Row(zones, 2).at(5).toDouble() < 100, true);
    typeLevel(QStringLiteral("Sky"), QStringLiteral("50"));
    QVERIFY2(c.Notes("LabelLevels").contains(QStringLiteral("Sky")), qPrintable(c.Notes("LabelLevels")));
    levels->setCurrentCell(2, 0);
    c.Click("ComRemoveLevel");
    QCOMPARE(zones.Rows(), 3);

    // Saved, cleared and opened again.
    const QString file = c.f.programDir.filePath(QStringLiteral("levels.csv"));
    c.f.dialogs.saves = {korvane::SaveChoice{file, 0}};
    c.Click("ComSaveLevels");
    QCOMPARE(c.f.ReadFile(QStringLiteral("levels.csv")), QByteArray("name,elevation\r\nHigh,-1\r\nLow,-3\r\n"));
    levels->setRowCount(0);
    c.f.dialogs.opens = {file};
    c.Click("ComOpenLevels");
    QCOMPARE(levels->rowCount(), 2);
    QCOMPARE(levels->item(1, 0)->text(), QStringLiteral("Low"));
    QCOMPARE(zones.Rows(), 3);
}

// The zones' grid changes with the series it is made of, without waiting
// for the window to be made active again.
void SeriesLevelsTest::theZonesShownFollowTheSeriesAtOnce()
{
    Calculated c;
    c.Click("ComLevels");
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("levels.csv"), "name,elevation\r\nHigh,-1\r\nLow,-3\r\n")};
    c.Click("ComOpenLevels");
    auto& zones = c.Table("GridZones");
    QCOMPARE(zones.Rows(), 3);  // the open report's two zones
    c.Click("ComSurveys");
    c.Type("TextReportDate", QStringLiteral("2019-05-01"));
    const auto surveysShown = [&] {
        QStringList dates;
        for (int row = 1; row < zones.Rows(); ++row)
            dates << Row(zones, row).at(0);
        dates.removeDuplicates();
        return dates;
    };
    c.AddLater();
    QCOMPARE(surveysShown(), (QStringList{QStringLiteral("sample-report.txt 2019-05-01"),
                                          QStringLiteral("later-survey.txt 2026-11-30")}));
    // The open report's date typed again.
    c.Type("TextReportDate", QStringLiteral("2019-05-02"));
    QCOMPARE(surveysShown().front(), QStringLiteral("sample-report.txt 2019-05-02"));
    // The later survey removed: the open report's zones alone.
    auto* list = c.Control<QTableWidget>(QStringLiteral("TableSurveys"));
    list->setCurrentCell(1, 0);
    c.Click("ComRemoveSurvey");
    QCOMPARE(Row(zones, 0).at(0), QStringLiteral("Zone"));
    QCOMPARE(zones.Rows(), 3);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void SeriesLevelsTest::payVolumesBeforeAndAfterDredging()
{
    Calculated c;
    c.Click("ComLevels");
    c.Type("TextRequiredDepth", QStringLiteral("-3.0"));
    QVERIFY(c.Notes("LabelLevels").contains(QStringLiteral("give the required depth and the overdepth")));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    auto& pay = c.Table("GridPay");
    QCOMPARE(Row(pay, 1), (QStringList{QStringLiteral("Required"), QStringLiteral("221.1")}));
    QCOMPARE(Row(pay, 2), (QStringList{QStringLiteral("Allowable overdepth"), QStringLiteral("25.6")}));
    QCOMPARE(Row(pay, 3), (QStringList{QStringLiteral("Non-pay"), QStringLiteral("83.1")}));
    QCOMPARE(Row(pay, 4), (QStringList{QStringLiteral("Total cut"), QStringLiteral("329.8")}));
    QVERIFY(c.Notes("LabelLevels").contains(QStringLiteral("divided in proportion")));

    // The survey after dredging: Before, After and Removed, then what was paid.
    c.f.dialogs.opens = {Later()};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    QCOMPARE(Row(pay, 0), (QStringList{QStringLiteral("Band"), QStringLiteral("Before"), QStringLiteral("After"),
                                       QStringLiteral("Removed")}));
    QCOMPARE(Row(pay, 1).at(1), QStringLiteral("221.1"));
    const QStringList removed = Row(pay, 1);
    QCOMPARE(removed.at(3).toDouble(), removed.at(1).toDouble() - removed.at(2).toDouble());
    bool paid = false;
    for (int r = 1; r < pay.Rows(); ++r)
        paid = paid || Row(pay, r).at(0) == QStringLiteral("Paid");
    QVERIFY(paid);

    // A survey after dredging of part of the depths: the bands over the
    // shared depths, and the note names those left out; one of other
    // depths is refused as the comparison refuses it.
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("upper.txt"),
                                       "    -1.000 >    -0.750           4.6           2.8\r\n"
                                       "    -0.750 >    -0.500           0.0           9.3\r\n")};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    QCOMPARE(Row(pay, 4), (QStringList{QStringLiteral("Total cut"), QStringLiteral("4.6"), QStringLiteral("4.6"),
                                       QStringLiteral("0.0")}));
    QVERIFY2(c.Notes("LabelLevels").contains(QStringLiteral("left out: -5.000 to -1.000 and -0.500 to 0.000 of the "
                                                            "survey before dredging.")),
             qPrintable(c.Notes("LabelLevels")));
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("far.txt"), "   -20.000 >   -19.750          16.0           0.0\r\n")};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    QVERIFY(c.Notes("LabelLevels").contains(korvane::Translated(korvane::kNoOverlapMessage)));
    c.Click("ComClearAfter");
    QCOMPARE(Row(pay, 0).size(), 2);
}

// Every table kind in Report…, in front or on pages of its own: no word
// outside its page, none in a type below 6 pt, every heading and every cell
// written. The loss with its masses is wider than any page.
void SeriesLevelsTest::everyTableOfTheReportStaysOnItsPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) reads the report's words");
    Calculated c;
    c.SeriesOfTwo();
    c.Type("TextDryDensity", QStringLiteral("1200kg/m3"));
    c.Type("TextProjectedDate", QStringLiteral("2040-01-01"));
    c.Click("ComLevels");
    auto* levels = c.Control<QTableWidget>(QStringLiteral("TableLevels"));
    for (const auto& [name, elevation] : {std::pair{"High", "-1.0"}, std::pair{"Low", "-3.0"}}) {
        c.Click("ComAddLevel");
        levels->setItem(levels->rowCount() - 1, 0, new QTableWidgetItem(QLatin1String(name)));
        levels->setItem(levels->rowCount() - 1, 1, new QTableWidgetItem(QLatin1String(elevation)));
        QApplication::processEvents();
    }
    c.Type("TextWaterLevel", QStringLiteral("-2.0"));
    c.Type("TextRequiredDepth", QStringLiteral("-3.0"));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    c.f.dialogs.opens = {Later()};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    c.Type("TextStep", QStringLiteral("0.5"));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));

    const QStringList further = {"GridCapacityBySurvey", "GridLoss", "GridProjection", "GridDistribution",
                                 "GridProjected", "GridZones", "GridPay"};
    auto* tabs = c.Control<QTabWidget>(QStringLiteral("TabsCapacity"));
    const auto check = [&](const QString& name, const QStringList& grids) {
        const QList<Calculated::Word> words = c.ReportWords(name);
        QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
        QVERIFY(!words.isEmpty());
        QSet<QString> written;
        for (const Calculated::Word& word : words) {
            QVERIFY2(QRectF(QPointF(0, 0), word.page).contains(word.box),
                     qPrintable(QStringLiteral("%1 in %2: \"%3\"").arg(name, QString::number(word.box.right()), word.text)));
            // A word's box is 1.164 em high in DejaVu Sans, the report's type.
            QVERIFY2(word.box.height() >= 6 * 1.16, qPrintable(QStringLiteral("%1: \"%2\"").arg(name, word.text)));
            written.insert(word.text.normalized(QString::NormalizationForm_KC));  // the type's "ﬁ" read as "fi"
        }
        for (const QString& grid : grids) {
            const korvane::Grid& table = c.Table(grid.toLatin1().constData());
            QVERIFY2(table.Rows() > 1, qPrintable(grid));
            for (int r = 0; r < table.Rows(); ++r)
                for (const QString& cell : Row(table, r))
                    for (const QString& word : cell.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        QVERIFY2(written.contains(word.normalized(QString::NormalizationForm_KC)), qPrintable(QStringLiteral("%1, %2: \"%3\"").arg(name, grid, word)));
        }
    };
    // The steps in front, every further table after them.
    tabs->setCurrentWidget(&c.Table("GridSteps"));
    check(QStringLiteral("steps.pdf"), QStringList{"GridSteps"} + further);
    // The loss in front, on upright pages.
    tabs->setCurrentWidget(&c.Table("GridLoss"));
    check(QStringLiteral("loss.pdf"), {"GridLoss"});
    // The comparison in front.
    c.f.dialogs.opens = {Later()};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.Click("ComCompare");
    tabs->setCurrentWidget(&c.Table("GridComparison"));
    check(QStringLiteral("comparison.pdf"), {"GridComparison"});
}

// The series in acre-ft: capacities below one, whose ticks a tenth apart
// once all read "0" on the capacity over time.
void SeriesLevelsTest::chartAxesTakeTheDecimalsTheirTicksNeed()
{
    Calculated c;
    c.SeriesOfTwo();
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}});
    c.Click("ComUnits");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    for (const char* chart : {"ChartOverTime", "Curve"}) {
        const QChart* drawn = c.Control<QChartView>(QLatin1String(chart))->chart();
        for (QAbstractAxis* each : drawn->axes()) {
            const auto* axis = qobject_cast<QValueAxis*>(each);
            QVERIFY(axis);
            // Ticks from the axis's start, or on round years from an anchor.
            const bool anchored = axis->tickType() == QValueAxis::TicksDynamic;
            const double spacing = anchored ? axis->tickInterval() : (axis->max() - axis->min()) / (axis->tickCount() - 1);
            const double start = anchored ? axis->tickAnchor() : axis->min();
            QStringList labels;
            for (double value = start; value <= axis->max() + spacing / 1000; value += spacing) {
                labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), value);
                QVERIFY2(std::abs(labels.back().toDouble() - value) <= spacing / 1000,
                         qPrintable(QStringLiteral("%1, %2: %3").arg(QLatin1String(chart), axis->titleText(), labels.back())));
            }
            QVERIFY2(labels.removeDuplicates() == 0, qPrintable(labels.join(QLatin1Char(' '))));
        }
    }
    QVERIFY(c.Control<korvane::TimeChart>(QStringLiteral("ChartOverTime"))->Points().front().y() < 1);
}

QTEST_MAIN(SeriesLevelsTest)
#include "series_levels_test.moc"

// The survey list and the level list give the keyboard back: Tab goes on
// to the buttons under them and Shift+Tab comes back.
void SeriesLevelsTest::tabLeavesTheSurveyAndLevelLists()
{
    Calculated c;
    for (const auto& [page, list, next] : {std::tuple{"ComSurveys", "TableSurveys", "ComAddSurvey"},
                                           std::tuple{"ComLevels", "TableLevels", "ComAddLevel"}}) {
        c.Click(page);
        auto* table = c.Control<QTableWidget>(QLatin1String(list));
        auto* button = c.Control<QPushButton>(QLatin1String(next));
        table->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(table->window()));
        table->setFocus();
        QVERIFY2(table->hasFocus(), list);
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY2(button->hasFocus(), list);
        QTest::keyClick(button, Qt::Key_Backtab);
        QVERIFY2(table->hasFocus(), list);
    }
}
