// SPDX-License-Identifier: GPL-3.0-or-later
// The basin window's survey series and levels, driven as a user would:
// two surveys added, the basin saved and opened again, the loss, the
// projection and the curves; levels typed, the zones, the pay volumes
// before and after dredging, the levels on the chart; the keyboard's way
// through the window.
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
#include <QListWidget>
#include <QSet>
#include <QStackedWidget>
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

// The calculation window open on the sample, and the basin window Basin… opens.
struct InBasin : CalculatedSample {
    using CalculatedSample::CalculatedSample;
    korvane::Form_Basin* basin = nullptr;
    void OpenBasin()
    {
        QTest::mouseClick(Control<QPushButton>(QStringLiteral("ComBasin")), Qt::LeftButton);
        QApplication::processEvents();
        basin = f.Basin();
        QVERIFY(basin);
    }
    template <typename T>
    T* In(const QString& name) const
    {
        return basin->findChild<T*>(name);
    }
    korvane::Grid& Table(const char* name) const { return *In<korvane::Grid>(QStringLiteral("Grid ") + QLatin1String(name)); }
    QString Messages() const { return In<QLabel>(QStringLiteral("LabelMessages"))->text(); }
    void Click(const char* button) const
    {
        QTest::mouseClick(In<QPushButton>(QLatin1String(button)), Qt::LeftButton);
        QApplication::processEvents();
    }
    void Type(const char* box, const QString& text) const
    {
        auto* typed = In<korvane::TextBox>(QLatin1String(box));
        typed->selectAll();
        typed->insert(text);
        QApplication::processEvents();
    }
    // A survey added at the ends the records were cut at, the units its
    // header names, on `date`.
    void Add(const QString& file, const QString& date)
    {
        f.dialogs.opens.push_back(file);
        f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
        f.dialogs.fieldsAnswers.push_back(Answer{});
        f.dialogs.fieldsAnswers.push_back(Answer{{QStringLiteral("Date (YYYY-MM-DD)"), date}});
        Click("ComAddSurvey");
    }
    void SeriesOfTwo()
    {
        OpenBasin();
        Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"));
        Add(Later(), QStringLiteral("2026-11-30"));
    }
    void Level(int row, const QString& name, const QString& elevation) const
    {
        auto* levels = In<QTableWidget>(QStringLiteral("TableLevels"));
        if (levels->rowCount() <= row)
            levels->setRowCount(row + 1);
        levels->setItem(row, 0, new QTableWidgetItem(name));
        levels->setItem(row, 1, new QTableWidgetItem(elevation));
        QApplication::processEvents();
    }
};

}  // namespace

class SeriesLevelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("USERPROFILE"); }

    void twoSurveysMakeTheSeriesTables();
    void theBasinIsSavedAndOpenedAgain();
    void anotherReportLeavesTheBasinAsItIs();
    void levelsMakeZonesOnTheChart();
    void typedValuesStayTheSameQuantityInOtherUnits();
    void payVolumesBeforeAndAfterDredging();
    void theKeyboardReachesEveryControlAndTable();
};

void SeriesLevelsTest::twoSurveysMakeTheSeriesTables()
{
    InBasin c;
    c.OpenBasin();
    QVERIFY(c.Messages().contains(QStringLiteral("a series takes two surveys or more")));
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"));
    QVERIFY(c.Messages().contains(QStringLiteral("two surveys or more")));
    c.Add(Later(), QStringLiteral("2026-11-30"));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    // The date was asked, offered from the later survey's header.
    QCOMPARE(c.f.dialogs.fieldsRequests.back().fields.front().text, QStringLiteral("2026-11-30"));
    auto* list = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("2026-11-30"));

    // Both reports end at the same depth: the loss at the top is their totals' difference.
    auto& loss = c.Table("Loss");
    QCOMPARE(Row(loss, 0).mid(0, 3), (QStringList{QStringLiteral("Survey"), QStringLiteral("Date"), QStringLiteral("Capacity (m³)")}));
    QCOMPARE(Row(loss, 1).at(2), QStringLiteral("329.8"));
    QCOMPARE(Row(loss, 1).at(3), QString());  // the first survey has no loss
    QCOMPARE(Row(loss, 2).at(3).toDouble(), 329.8 - Row(loss, 2).at(2).toDouble());
    QCOMPARE(Row(loss, 2).at(5), QStringLiteral("7.58"));  // 2019-05-01 to 2026-11-30: 2770 days
    auto& capacity = c.Table("Capacity by survey");
    QCOMPARE(Row(capacity, 0), (QStringList{QStringLiteral("Depth (m)"), QStringLiteral("Capacity 2019-05-01 (m³)"),
                                            QStringLiteral("Capacity 2026-11-30 (m³)")}));
    QVERIFY(c.Table("Sediment distribution").Rows() > 1);
    QCOMPARE(c.Table("Projection").Rows(), 2);
    // The reference actually used, and the target chosen, said in the strip.
    QVERIFY2(c.Messages().contains(QStringLiteral("Reference elevation: 0.00, the highest level every survey reaches.")),
             qPrintable(c.Messages()));
    QVERIFY(c.Messages().contains(QStringLiteral("Target: 50% of the first survey's capacity.")));
    // A table that cannot be made stays listed, its reason in its place.
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    QCOMPARE(tables->count(), 7);
    QCOMPARE(tables->item(4)->text(), QStringLiteral("Projected capacity (not made)"));
    QVERIFY(c.In<QLabel>(QStringLiteral("Why Projected capacity"))->text().contains(QStringLiteral("projected date")));
    QVERIFY(c.Messages().contains(QStringLiteral("Projected capacity: Type the projected date.")));
    c.Type("TextProjectedDate", QStringLiteral("2040-01-01"));
    QCOMPARE(tables->item(4)->text(), QStringLiteral("Projected capacity"));
    QVERIFY(c.Table("Projected capacity").Rows() > 1);

    // Every survey's curve on the depth chart, named by its name or file and date.
    auto* curve = c.In<korvane::CurveView>(QStringLiteral("Chart Capacity by survey"));
    QCOMPARE(curve->CurveNames(), (QStringList{QStringLiteral("sample-report.txt 2019-05-01"),
                                               QStringLiteral("later-survey.txt 2026-11-30")}));
    QCOMPARE(c.In<korvane::TimeChart>(QStringLiteral("Chart Loss"))->Points().size(), 2);
    // A name typed in place names the survey in the tables.
    list->item(0, 0)->setText(QStringLiteral("First"));
    QApplication::processEvents();
    QCOMPARE(Row(loss, 1).at(0), QStringLiteral("First"));
    // A date typed in place that is no date is told, and the date stays.
    list->item(0, 2)->setText(QStringLiteral("1974-13-40"));
    QApplication::processEvents();
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("YYYY-MM-DD")));
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("2019-05-01"));
}

void SeriesLevelsTest::theBasinIsSavedAndOpenedAgain()
{
    InBasin c;
    c.SeriesOfTwo();
    c.Level(0, QStringLiteral("Dead pool"), QStringLiteral("-3.5"));
    c.Type("TextRequiredDepth", QStringLiteral("-3"));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    c.Type("TextStep", QStringLiteral("0.5"));
    const QStringList loss = Row(c.Table("Loss"), 2);
    const QString file = c.f.programDir.filePath(QStringLiteral("two.basin"));
    c.f.dialogs.saves = {korvane::SaveChoice{file, 0}};
    c.Click("ComSaveBasin");
    QVERIFY(QFileInfo::exists(file));
    // Saved: closing asks nothing.
    QPointer<korvane::Form_Basin> first = c.basin;
    first->close();
    QApplication::processEvents();
    QVERIFY(c.f.dialogs.questions.isEmpty());

    // Opened again in a new window: the surveys with their facts, the levels, the prism, the same tables.
    c.OpenBasin();
    QVERIFY(c.basin != first);
    c.f.dialogs.opens = {file};
    c.Click("ComOpenBasin");
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 2);
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->item(0, 4)->text(),
             QStringLiteral("m, m³"));
    QCOMPARE(Row(c.Table("Loss"), 2), loss);
    QCOMPARE(c.Table("Zones").Rows() > 1, true);
    QCOMPARE(Row(c.Table("Pay volumes"), 1).at(0), QStringLiteral("Required"));
    QCOMPARE(c.In<korvane::TextBox>(QStringLiteral("TextStep"))->text(), QStringLiteral("0.5"));

    // Changed since: the close asks, and Yes saves where the user says.
    c.Type("TextStep", QStringLiteral("1"));
    c.f.dialogs.answers = {true};
    c.f.dialogs.saves = {korvane::SaveChoice{file, 0}};
    c.basin->close();
    QApplication::processEvents();
    QCOMPARE(c.f.dialogs.questions.size(), 1);
    QVERIFY(c.f.ReadFile(QStringLiteral("two.basin")).contains("step = 1"));
}

void SeriesLevelsTest::anotherReportLeavesTheBasinAsItIs()
{
    InBasin c;
    c.SeriesOfTwo();
    const QString said = c.In<QLabel>(QStringLiteral("LabelOpenReport"))->text();
    QVERIFY2(said.contains(QStringLiteral("Survey 1")), qPrintable(said));
    const QStringList loss = Row(c.Table("Loss"), 2);
    // The later survey opened in the main window: the basin stays, and names it.
    c.f.dialogs.opens = {Later()};
    c.f.Click("ComOpen");
    c.f.Click("ComFillGrid");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY2(korvane::ToQString(c.f.window->Caption()).contains(QStringLiteral("later")), qPrintable(korvane::ToQString(c.f.window->Caption())));
    WindowFixture::Activate(c.f.window);
    WindowFixture::Activate(c.basin);
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 2);
    QCOMPARE(Row(c.Table("Loss"), 2), loss);
    QVERIFY2(c.In<QLabel>(QStringLiteral("LabelOpenReport"))->text().contains(QStringLiteral("Survey 2")),
             qPrintable(c.In<QLabel>(QStringLiteral("LabelOpenReport"))->text()));
}

void SeriesLevelsTest::levelsMakeZonesOnTheChart()
{
    InBasin c;
    c.SeriesOfTwo();
    QVERIFY(c.In<QListWidget>(QStringLiteral("ListTables"))->item(5)->text().contains(QStringLiteral("not made")));
    c.Level(0, QStringLiteral("Dead pool"), QStringLiteral("-3.5"));
    c.Level(1, QStringLiteral("Conservation"), QStringLiteral("-1.5"));
    auto& zones = c.Table("Zones");
    QVERIFY(zones.Rows() > 2);
    QCOMPARE(Row(zones, 0).at(0), QStringLiteral("Survey"));
    // The levels across every depth chart.
    QCOMPARE(c.In<korvane::CurveView>(QStringLiteral("Chart Zones"))->LevelLines(), (QList<double>{-3.5, -1.5}));
    // A level above every survey is refused, the table listed with why.
    c.Level(1, QStringLiteral("Conservation"), QStringLiteral("40"));
    QVERIFY(c.In<QListWidget>(QStringLiteral("ListTables"))->item(5)->text().contains(QStringLiteral("not made")));
    QVERIFY(c.Messages().contains(QStringLiteral("Zones: ")));
    // A row that cannot be read is told.
    c.Level(1, QString(), QStringLiteral("-1.5"));
    QVERIFY(c.Messages().contains(QStringLiteral("Level list, row 2")));
}

void SeriesLevelsTest::typedValuesStayTheSameQuantityInOtherUnits()
{
    InBasin c;
    c.SeriesOfTwo();
    c.Level(0, QStringLiteral("Dead pool"), QStringLiteral("-3.5"));
    c.Type("TextReference", QStringLiteral("-1"));
    const QString zonesInMetres = Row(c.Table("Zones"), 1).at(4);
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")}});
    c.Click("ComUnits");
    // -3.5 m and -1 m are the same depths in ft: the zones keep their capacity.
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableLevels"))->item(0, 1)->text(), QStringLiteral("-11.48293963"));
    QCOMPARE(c.In<korvane::TextBox>(QStringLiteral("TextReference"))->text(), QStringLiteral("-3.280839895"));
    QCOMPARE(c.In<QLabel>(QStringLiteral("TextReference unit"))->text(), QStringLiteral("ft"));
    QCOMPARE(Row(c.Table("Zones"), 1).at(4), zonesInMetres);
}

void SeriesLevelsTest::payVolumesBeforeAndAfterDredging()
{
    InBasin c;
    c.OpenBasin();
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"));
    c.Type("TextRequiredDepth", QStringLiteral("-3.0"));
    QVERIFY(c.Messages().contains(QStringLiteral("give the required depth and the overdepth")));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    auto& pay = c.Table("Pay volumes");
    QCOMPARE(Row(pay, 1), (QStringList{QStringLiteral("Required"), QStringLiteral("221.1")}));
    QCOMPARE(Row(pay, 2), (QStringList{QStringLiteral("Allowable overdepth"), QStringLiteral("25.6")}));
    QCOMPARE(Row(pay, 3), (QStringList{QStringLiteral("Non-pay"), QStringLiteral("83.1")}));
    QCOMPARE(Row(pay, 4), (QStringList{QStringLiteral("Total cut"), QStringLiteral("329.8")}));
    QVERIFY(c.Messages().contains(QStringLiteral("divided in proportion")));

    // The survey after dredging: Before, After and Removed, then what was paid.
    c.f.dialogs.opens = {Later()};
    c.Click("ComAfterDredging");
    QCOMPARE(Row(pay, 0), (QStringList{QStringLiteral("Band"), QStringLiteral("Before (m³)"), QStringLiteral("After (m³)"),
                                       QStringLiteral("Removed (m³)")}));
    const QStringList removed = Row(pay, 1);
    QCOMPARE(removed.at(3).toDouble(), removed.at(1).toDouble() - removed.at(2).toDouble());
    // One of other depths is refused as the comparison refuses it.
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("far.txt"), "   -20.000 >   -19.750          16.0           0.0\r\n")};
    c.Click("ComAfterDredging");
    QVERIFY(c.Messages().contains(korvane::Translated(korvane::kNoOverlapMessage)));
    c.Click("ComClearAfter");
    QCOMPARE(Row(pay, 0).size(), 2);
}

void SeriesLevelsTest::theKeyboardReachesEveryControlAndTable()
{
    InBasin c;
    c.OpenBasin();
    WindowFixture::Activate(c.basin);
    // The focus starts in the first input.
    QCOMPARE(QApplication::focusWidget(), c.In<QWidget>(QStringLiteral("TableSurveys")));
    // Tab leaves the grid forwards, Shift+Tab comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), c.In<QWidget>(QStringLiteral("ComAddSurvey")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), c.In<QWidget>(QStringLiteral("TableSurveys")));
    // Every control is reached by Tab, and the same ring backwards; none without a name.
    QList<QWidget*> forwards;
    for (int i = 0; i < 60 && !forwards.contains(QApplication::focusWidget()); ++i) {
        forwards << QApplication::focusWidget();
        QVERIFY2(!QApplication::focusWidget()->accessibleName().isEmpty() || qobject_cast<QAbstractItemView*>(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (const char* name : {"TableLevels", "TextReference", "TextStep", "ComSaveBasin", "ListTables"})
        QVERIFY2(forwards.contains(c.In<QWidget>(QLatin1String(name))), name);
    QList<QWidget*> backwards;
    for (int i = 0; i < forwards.size(); ++i) {
        backwards << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    QCOMPARE(QSet<QWidget*>(backwards.begin(), backwards.end()), QSet<QWidget*>(forwards.begin(), forwards.end()));
    // Ctrl+Tab and Ctrl+PgDn go from table to table wherever the focus is.
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    c.In<QWidget>(QStringLiteral("TextStep"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tables->currentRow(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(tables->currentRow(), 2);
    QCOMPARE(c.In<QStackedWidget>(QStringLiteral("PagesTables"))->currentIndex(), 2);
    QVERIFY(!c.In<QLabel>(QStringLiteral("LabelMessages"))->accessibleName().isEmpty());
}

QTEST_MAIN(SeriesLevelsTest)
#include "series_levels_test.moc"
