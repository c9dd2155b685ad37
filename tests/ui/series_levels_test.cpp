// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window's survey series and levels, driven as a user
// would: a second survey added, the list saved and opened again, the loss,
// the projection and the curves; a level list typed, saved and opened
// again, the zones, the pay volumes before and after dredging, and the
// levels on the chart.
#include <QtTest>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>

#include "curve_view.h"
#include "survey_facts_dialog.h"
#include "time_chart.h"
#include "window_fixture.h"

namespace {

using Answer = std::vector<std::pair<QString, QString>>;

QStringList Row(const korvane::Grid& grid, int row) { return GridRowCells(grid, row); }

QString Later() { return QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).dir().filePath(QStringLiteral("later-survey.txt")); }

struct Calculated : CalculatedSample {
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
    void levelsMakeZonesOnTheChart();
    void payVolumesBeforeAndAfterDredging();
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
    c.Click("ComClearAfter");
    QCOMPARE(Row(pay, 0).size(), 2);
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
