// SPDX-License-Identifier: GPL-3.0-or-later
// The basin window's survey series and levels, driven as a user would:
// two surveys added, the basin saved and opened again, the loss, the
// projection and the curves; levels typed, the zones, the pay volumes
// before and after dredging, the levels on the chart; the keyboard's way
// through the window, and a whole basin made by keyboard alone.
#include <QtTest>

#include <filesystem>
#include <functional>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QScrollArea>
#include <QTabWidget>
#include <QListWidget>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QValueAxis>

#include "curve_view.h"
#include "kept_surveys.h"
#include "first_size.h"
#include "messages.h"
#include "survey_facts_dialog.h"
#include "time_chart.h"
#include "translated.h"
#include "window_fixture.h"

namespace {

using Answer = std::vector<std::pair<QString, QString>>;

QStringList Row(const korvane::Grid& grid, int row) { return GridRowCells(grid, row); }

// The example reports by whole paths: under Windows the build's "/work/…"
// names, in a list, a file on the list's own drive, which is no other's.
QString Sample() { return QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).absoluteFilePath(); }
QString Later() { return QFileInfo(Sample()).dir().filePath(QStringLiteral("later-survey.txt")); }
QString ExampleBasin() { return QFileInfo(Sample()).dir().filePath(QStringLiteral("basin.txt")); }

// The words of a PDF as pdftotext reads them, each run of white space one space.
QString PdfText(const QString& pdf)
{
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {pdf, QStringLiteral("-")});
    text.waitForFinished(-1);
    return QString::fromUtf8(text.readAllStandardOutput()).simplified();
}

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
    void Add(const QString& file, const QString& date, const Answer& facts = {})
    {
        ScriptAdd(file, date, facts);
        Click("ComAddSurvey");
    }
    // The dialogs Add… asks, answered for the survey `file` on `date`.
    void ScriptAdd(const QString& file, const QString& date, const Answer& facts = {})
    {
        f.dialogs.opens.push_back(file);
        f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
        f.dialogs.fieldsAnswers.push_back(facts);
        f.dialogs.fieldsAnswers.push_back(Answer{{QStringLiteral("Date (YYYY-MM-DD)"), date}});
    }
    // The example basin, opened as `korvane --basin` opens it.
    void OpenExampleBasin()
    {
        f.window->ShowBasin(QFileInfo(Later()).dir().filePath(QStringLiteral("basin.txt")));
        basin = f.Basin();
    }
    // The dialogs Compare… asks in the calculation window, answered for the later survey.
    void ScriptCompareLater()
    {
        f.dialogs.opens.push_back(Later());
        f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{ColumnEndsAnswer::Press::SuggestThenOk, std::nullopt});
    }
    void SeriesOfTwo()
    {
        OpenBasin();
        Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"));
        Add(Later(), QStringLiteral("2026-11-30"));
    }
    // The basin window made active again a few times, as a message's closing
    // and every return to it from the main window do.
    void ActivateAgain() const
    {
        for (int i = 0; i < 3; ++i) {
            WindowFixture::Activate(f.window);
            WindowFixture::Activate(basin);
        }
    }
    // Closes the basin window, its question answered No; true once it is closed.
    bool CloseBasin() const
    {
        QPointer<korvane::Form_Basin> closing = basin;
        closing->close();
        QApplication::processEvents();
        return !closing || closing->Closed();
    }
    // Export… of the table `shown`, to `file` as CSV; what it wrote.
    QByteArray ExportTable(const char* shown, const QString& file)
    {
        auto* tables = In<QListWidget>(QStringLiteral("ListTables"));
        for (int i = 0; i < tables->count(); ++i)
            if (tables->item(i)->text().startsWith(QLatin1String(shown)))
                tables->setCurrentRow(i);
        f.dialogs.saves = {korvane::SaveChoice{file, 0}};
        Click("ComExport");
        QFile written(file);
        return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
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
                found.push_back({m.captured(7)
                                     .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                                     .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                                     .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                                     .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                                     .replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                                 QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                                        QPointF(m.captured(5).toDouble(), m.captured(6).toDouble())),
                                 page});
        }
        return found;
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

// Offscreen under Windows: the platform's own fonts and style, not the system's.
bool IsWindowsOffscreen()
{
#ifdef Q_OS_WIN
    return QGuiApplication::platformName() == QLatin1String("offscreen");
#else
    return false;
#endif
}

// The application's font half as large again while it lives, as a screen
// of 144 dpi shows it; where the window system scales the pixels itself
// (Windows at 144 dpi), only what its scale leaves of that. `ratio` is
// the screen's pixels a pixel.
struct At144Dpi {
    const QFont normal = QApplication::font();
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    At144Dpi()
    {
        QFont large = normal;
        large.setPointSizeF(normal.pointSizeF() * std::max(1.0, 1.5 / ratio));
        QApplication::setFont(large);
    }
    // A size in the screen's pixels in the windows' own.
    QSize Logical(QSize onScreen) const { return (QSizeF(onScreen) / ratio).toSize(); }
    ~At144Dpi() { QApplication::setFont(normal); }
    At144Dpi(const At144Dpi&) = delete;
    At144Dpi& operator=(const At144Dpi&) = delete;
};

// One Tab from the focused widget: the focus moves on, and Shift+Tab brings
// it back, so that no widget holds it.
void TabOnce()
{
    QWidget* before = QApplication::focusWidget();
    QVERIFY(before);
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() != before, qPrintable(before->objectName()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY2(QApplication::focusWidget() == before, qPrintable(before->objectName()));
    QTest::keyClick(before, Qt::Key_Tab);
}

// Tabs on until the focus is in the widget named `name`.
void TabTo(const QString& name)
{
    for (int i = 0; i < 80 && QApplication::focusWidget()->objectName() != name; ++i) {
        TabOnce();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), name);
}

// Tabs to the button `name` and presses it with the space bar.
void Press(const char* name)
{
    TabTo(QLatin1String(name));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
}

// Types `text` into the cell under the focus of a grid and leaves it with Enter.
void TypeCell(const QString& text)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
}

// The keys from table to table pressed in `from`, wherever the focus goes
// then: each moves `current` on or back by one, round the `count` tables.
void StepsBothWays(QWidget* from, const std::function<int()>& current, int count)
{
    from->setFocus();
    QCOMPARE(QApplication::focusWidget(), from);
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int by;
    };
    for (const Press& press : {Press{Qt::Key_Tab, Qt::ControlModifier, 1}, Press{Qt::Key_PageDown, Qt::ControlModifier, 1},
                               // Ctrl+Shift+Tab, as the system gives it and as it is typed
                               Press{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                               Press{Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                               Press{Qt::Key_PageUp, Qt::ControlModifier, -1}}) {
        const int before = current();
        QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
        QVERIFY2(current() == (before + press.by + count) % count,
                 qPrintable(QStringLiteral("%1, key %2").arg(from->objectName()).arg(press.key, 0, 16)));
    }
}

// Every table of the results, reached by Ctrl+PgDn from the first, then
// each again backwards: its cells.
QList<QStringList> EveryTable(const InBasin& c)
{
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    auto* pages = c.In<QStackedWidget>(QStringLiteral("PagesTables"));
    while (tables->currentRow() > 0)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QList<QStringList> cells;
    for (int i = 0; i < tables->count(); ++i) {
        if (i > 0)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        if (tables->currentRow() != i || pages->currentIndex() != i)
            return {};
        QStringList table{tables->item(i)->text()};
        if (const auto* grid = pages->currentWidget()->findChild<korvane::Grid*>())
            for (int row = 0; row < grid->Rows(); ++row)
                table << GridRowCells(*grid, row).join(QLatin1Char('|'));
        cells << table;
    }
    // And back, table by table, with Ctrl+Shift+Tab.
    for (int i = tables->count() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        if (tables->currentRow() != i || pages->currentIndex() != i)
            return {};
    }
    return cells;
}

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
    void theBasinIsMadeByKeyboardAlone();
    void theListsAreOpenedAndSavedAgain();
    void aSurveyWithoutFactsTakesThoseKept();
    void theSameFileTwiceNamesTheGridsRows();
    void aSeriesThatCannotFollowTheFactsIsToldOnce();
    void aSeriesThatCannotFollowTheUnitsLeavesOnce();
    void exportsWriteWhatTheInputsGiveNow();
    void noExportReplacesAFileTheBasinReads();
    void theZonesShownFollowTheSeriesAtOnce();
    void payVolumesFollowTheDatumAndTheUnits();
    void everyTableOfTheReportStaysOnItsPages();
    void aDateTheCalendarLacksIsToldSo();
    void chartAxesTakeTheDecimalsTheirTicksNeed();
    void theGridsAndChartsKeepTheirRoom();
    void surveysThatCannotFormASeriesAreTold();
    void aCurveUnderAnIdenticalOneStillShows();
    void theExampleBasinIsOfferedAndTabledAsKorvaneExtractDoes();
    void theWindowFitsSmallScreens();
    void everyChartKeepsItsPlotHighAt144Dpi();
    void aShortChartHoldsFewerTicks();
    void theFirstSizeKeepsToTheScreen();
    void addOffersEndsThatCutTheSurvey();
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
    QVERIFY2(c.Messages().contains(QStringLiteral("Reference elevation: 0.000 m, the highest level every survey reaches.")),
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
    // The same report added again under another date is refused, naming both rows.
    const qsizetype told = c.f.dialogs.messages.size();
    c.f.dialogs.opens.push_back(Later());
    c.Click("ComAddSurvey");
    QCOMPARE(c.f.dialogs.messages.size(), told + 1);
    QCOMPARE(c.f.dialogs.details.last(),
             QStringLiteral("later-survey.txt of row 3 is the survey of row 2 already: a basin holds each survey once"));
    QCOMPARE(list->rowCount(), 2);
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
    // The survey's date and name edited in place: the note follows at once, not at a later change.
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    const auto note = [&] { return c.In<QLabel>(QStringLiteral("LabelOpenReport"))->text(); };
    for (const QString& date : {QStringLiteral("2026-11-30"), QStringLiteral("2018-01-01"), QStringLiteral("2019-05-01")}) {
        surveys->item(0, 2)->setText(date);
        QVERIFY2(note().endsWith(QStringLiteral(" of %1, is the report open in the main window.").arg(date)), qPrintable(note()));
    }
    surveys->item(0, 0)->setText(QStringLiteral("Spring"));
    QVERIFY2(note().startsWith(QStringLiteral("Survey 1, Spring of 2019-05-01")), qPrintable(note()));
    surveys->item(0, 0)->setText(QString());
    QCOMPARE(note(), said);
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
    c.Type("TextStep", QStringLiteral("0.5"));
    c.Type("TextRequiredDepth", QStringLiteral("-3"));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    c.Type("TextTarget", QStringLiteral("200"));
    const auto boxes = [&] {
        QStringList texts{c.In<QTableWidget>(QStringLiteral("TableLevels"))->item(0, 1)->text()};
        for (const char* box : {"TextReference", "TextStep", "TextRequiredDepth", "TextOverdepth", "TextTarget"})
            texts << c.In<korvane::TextBox>(QLatin1String(box))->text();
        return texts;
    };
    const auto rows = [&](const char* table) {
        QStringList cells;
        for (int row = 0; row < c.Table(table).Rows(); ++row)
            cells << Row(c.Table(table), row).join(QLatin1Char('|'));
        return cells;
    };
    const auto units = [&](const QString& length, const QString& volume) {
        c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), length},
                                                   {korvane::SurveyFactsLabels::VolumeUnit(), volume}});
        c.Click("ComUnits");
    };
    const QStringList typed = boxes();
    const QStringList capacity = rows("Capacity by survey"), distribution = rows("Sediment distribution");
    const QString zonesInMetres = Row(c.Table("Zones"), 1).at(4);
    QCOMPARE(capacity.at(1).section(QLatin1Char('|'), 0, 0), QStringLiteral("-5.000"));

    // -3.5 m and -1 m are the same depths in ft: the zones keep their capacity,
    // each box shows its value with the digits that matter, and fits.
    units(QStringLiteral("ft"), QStringLiteral("the report's own"));
    QCOMPARE(boxes(), (QStringList{QStringLiteral("-11.483"), QStringLiteral("-3.281"), QStringLiteral("1.64"),
                                   QStringLiteral("-9.843"), QStringLiteral("1.64"), QStringLiteral("200")}));
    QCOMPARE(c.In<QLabel>(QStringLiteral("TextReference unit"))->text(), QStringLiteral("ft"));
    QCOMPARE(Row(c.Table("Zones"), 1).at(4), zonesInMetres);
    // The step of 0.5 m is the same step in ft: the same rows, the bottom one included.
    const QStringList capacityInFeet = rows("Capacity by survey");
    QCOMPARE(capacityInFeet.size(), capacity.size());
    QCOMPARE(capacityInFeet.at(1), QStringLiteral("-16.404|0.0|0.0"));
    for (int row = 1; row < capacity.size(); ++row)
        QCOMPARE(capacityInFeet.at(row).section(QLatin1Char('|'), 1), capacity.at(row).section(QLatin1Char('|'), 1));
    QCOMPARE(rows("Sediment distribution").size(), distribution.size());
    // The strip writes the new zero as the tables write their levels.
    QVERIFY2(c.Messages().split(QLatin1Char('\n')).contains(
                 QStringLiteral("Sediment distribution: New zero elevation of later-survey.txt: -16.404")),
             qPrintable(c.Messages()));

    // Saved and opened again, the basin gives the same tables: the step keeps its unit.
    const QString saved = c.f.programDir.filePath(QStringLiteral("feet.basin"));
    c.f.dialogs.saves = {korvane::SaveChoice{saved, 0}};
    c.Click("ComSaveBasin");
    // Every length and the target as typed, each with its unit where the tables show another.
    const QByteArray file = c.f.ReadFile(QStringLiteral("feet.basin"));
    for (const char* typedWithUnit : {"step = 0.5\nstep_unit = m\n", "reference = -1\nreference_unit = m\n",
                                      "target = 200\n", "required_depth = -3\nrequired_depth_unit = m\n",
                                      "overdepth = 0.5\noverdepth_unit = m\n", "level_unit = m\n",
                                      "elevation = -3.5\n"})
        QVERIFY2(file.contains(typedWithUnit), file.constData());
    const QStringList inFeet = boxes();
    const QStringList lossInFeet = rows("Loss"), zonesInFeet = rows("Zones");
    QVERIFY(c.basin->OpenBasinFile(saved));
    QCOMPARE(rows("Capacity by survey"), capacityInFeet);
    // Reopened, each box shows the digits that matter, not the file's sixteen.
    QCOMPARE(boxes(), inFeet);
    QCOMPARE(rows("Loss"), lossInFeet);
    QCOMPARE(rows("Zones"), zonesInFeet);
    // korvane-extract makes the very tables the window shows of the reopened file.
    for (const auto& [asked, shown] : {std::pair("loss", lossInFeet), std::pair("zones", zonesInFeet),
                                       std::pair("pay", rows("Pay volumes"))}) {
        QProcess extract;
        extract.start(QStringLiteral(KORVANE_EXTRACT),
                      {QStringLiteral("--basin"), saved, QStringLiteral("--table"), QLatin1String(asked)});
        QVERIFY(extract.waitForFinished(-1));
        QCOMPARE(extract.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(extract.readAllStandardOutput()).replace(QLatin1Char('\t'), QLatin1Char('|')),
                 shown.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // Round through acre-ft, ftUS and Mm³ and back: each box reads as typed, the tables as before.
    units(QStringLiteral("ft"), QStringLiteral("acre-ft"));
    QCOMPARE(c.In<korvane::TextBox>(QStringLiteral("TextTarget"))->text(), QStringLiteral("0.16214"));
    units(QStringLiteral("ftUS"), QStringLiteral("Mm³"));
    units(QStringLiteral("m"), QStringLiteral("m³"));
    QCOMPARE(boxes(), typed);
    QCOMPARE(rows("Capacity by survey"), capacity);
    units(QStringLiteral("the report's own"), QStringLiteral("the report's own"));
    QCOMPARE(boxes(), typed);
    QCOMPARE(rows("Capacity by survey"), capacity);
    QCOMPARE(rows("Sediment distribution"), distribution);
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
    // Every interval ends on a quarter: none straddles -3.0 or -3.5, and the note was said all the same.
    QVERIFY2(!c.Messages().contains(QStringLiteral("divided in proportion")), qPrintable(c.Messages()));
    c.Type("TextRequiredDepth", QStringLiteral("-2.9"));
    QVERIFY2(c.Messages().contains(QStringLiteral("divided in proportion")), qPrintable(c.Messages()));
    c.Type("TextRequiredDepth", QStringLiteral("-3.0"));

    // The survey dredged taken as the survey after dredging too is refused, naming its row.
    c.f.dialogs.opens = {QStringLiteral(KORVANE_SAMPLE_REPORT)};
    c.Click("ComAfterDredging");
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    QCOMPARE(c.f.dialogs.details.last(), QStringLiteral("sample-report.txt, the survey after dredging, is the survey of "
                                                        "row 1: the survey after dredging is a file of its own"));
    QVERIFY(!c.In<QPushButton>(QStringLiteral("ComClearAfter"))->isEnabled());
    QCOMPARE(Row(pay, 0).size(), 2);

    // The survey after dredging: Before, After and Removed, then what was paid.
    c.f.dialogs.opens = {Later()};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    // Nor is it added as a survey of the basin.
    c.f.dialogs.opens.push_back(Later());
    c.Click("ComAddSurvey");
    QCOMPARE(c.f.dialogs.messages.size(), 2);
    QCOMPARE(c.f.dialogs.details.last(), QStringLiteral("later-survey.txt, the survey after dredging, is the survey of "
                                                        "row 2: the survey after dredging is a file of its own"));
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 1);
    QCOMPARE(Row(pay, 0), (QStringList{QStringLiteral("Band"), QStringLiteral("Before (m³)"), QStringLiteral("After (m³)"),
                                       QStringLiteral("Removed (m³)")}));
    const QStringList removed = Row(pay, 1);
    QCOMPARE(removed.at(3).toDouble(), removed.at(1).toDouble() - removed.at(2).toDouble());
    // One of other depths is refused as the comparison refuses it.
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("far.txt"), "   -20.000 >   -19.750          16.0           0.0\r\n")};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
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
    // The message strip's text, reached by Tab, shows the focus along its edges, not only in a caret at its start.
    auto* messages = c.In<QLabel>(QStringLiteral("LabelMessages"));
    QVERIFY(forwards.contains(messages));
    // Drawn on the strip's frame, so that the lines within keep their places.
    auto* strip = qobject_cast<QScrollArea*>(messages->parentWidget()->parentWidget());
    QVERIFY(strip);
    const auto edgesInHighlight = [&] {
        const QImage drawn = strip->grab().toImage();
        const QRgb highlight = messages->palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int x = 4; x < drawn.width() - 4; ++x)
            count += (drawn.pixel(x, 0) == highlight) + (drawn.pixel(x, drawn.height() - 1) == highlight);
        return count;
    };
    messages->setFocus(Qt::TabFocusReason);
    QCOMPARE(edgesInHighlight(), 2 * (strip->width() - 8));
    QTest::keyClick(messages, Qt::Key_Tab);
    QVERIFY(!messages->hasFocus());
    QCOMPARE(edgesInHighlight(), 0);
    // The keys from table to table, from a box, either grid of inputs, the list and a table's grid.
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    auto* pages = c.In<QStackedWidget>(QStringLiteral("PagesTables"));
    for (const char* name : {"TextStep", "TableSurveys", "TableLevels", "ListTables", "Grid Loss"}) {
        if (QLatin1String(name) == QLatin1String("Grid Loss"))
            tables->setCurrentRow(1);
        StepsBothWays(c.In<QWidget>(QLatin1String(name)), [&] { return tables->currentRow(); }, tables->count());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(pages->currentIndex(), tables->currentRow());
    }
    QVERIFY(!c.In<QLabel>(QStringLiteral("LabelMessages"))->accessibleName().isEmpty());

    // The calculation window's two tables likewise, from its volume table and the tabs' grids.
    WindowFixture::Activate(c.calculation);
    auto* step = c.Control<korvane::TextBox>(QStringLiteral("TextStep"));
    step->insert(QStringLiteral("1"));
    c.f.dialogs.opens = {Later()};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComCompare")), Qt::LeftButton);
    auto* tabs = c.Control<QTabWidget>(QStringLiteral("TabsCapacity"));
    QVERIFY(tabs->isVisible() && tabs->isTabVisible(0) && tabs->isTabVisible(1));
    for (const char* name : {"MSFlexGrid1", "GridSteps", "GridComparison", "TextStep"}) {
        auto* widget = c.Control<QWidget>(QLatin1String(name));
        if (tabs->indexOf(widget) >= 0)
            tabs->setCurrentWidget(widget);
        StepsBothWays(widget, [&] { return tabs->currentIndex(); }, tabs->count());
        if (QTest::currentTestFailed())
            return;
    }
    // With the step alone there is one table: the keys leave it in front.
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComClearComparison")), Qt::LeftButton);
    c.Control<QWidget>(QStringLiteral("MSFlexGrid1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
}

void SeriesLevelsTest::theBasinIsMadeByKeyboardAlone()
{
    InBasin c;
    c.OpenBasin();
    WindowFixture::Activate(c.basin);
    QCOMPARE(QApplication::focusWidget(), c.In<QWidget>(QStringLiteral("TableSurveys")));
    // The two example surveys, each at column ends 22 and 36, through Add….
    for (const auto& [file, date] : {std::pair(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01")),
                                     std::pair(Later(), QStringLiteral("2026-11-30"))}) {
        c.ScriptAdd(file, date);
        Press("ComAddSurvey");
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 2);
    // Two levels: Add puts the focus in the new row's name; Right goes to its elevation.
    for (const auto& [name, elevation] : {std::pair(QStringLiteral("Dead pool"), QStringLiteral("-3.5")),
                                          std::pair(QStringLiteral("Sill"), QStringLiteral("-1.5"))}) {
        Press("ComAddLevel");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), c.In<QWidget>(QStringLiteral("TableLevels")));
        TypeCell(name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        TypeCell(elevation);
    }
    auto* levels = c.In<QTableWidget>(QStringLiteral("TableLevels"));
    QCOMPARE(levels->rowCount(), 2);
    QCOMPARE(levels->item(1, 0)->text(), QStringLiteral("Sill"));
    QCOMPARE(levels->item(1, 1)->text(), QStringLiteral("-1.5"));
    // The pay prism.
    TabTo(QStringLiteral("TextRequiredDepth"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-3"));
    TabTo(QStringLiteral("TextOverdepth"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.5"));
    QApplication::processEvents();
    QCOMPARE(Row(c.Table("Pay volumes"), 1).at(0), QStringLiteral("Required"));
    // Every control is left by Tab once more, on to the table list.
    TabTo(QStringLiteral("ListTables"));
    const QList<QStringList> before = EveryTable(c);
    QVERIFY(before.size() >= 7);
    QVERIFY(c.Table("Zones").Rows() > 1);

    const QString file = c.f.programDir.filePath(QStringLiteral("keys.basin"));
    c.f.dialogs.saves = {korvane::SaveChoice{file, 0}};
    Press("ComSaveBasin");
    QVERIFY(QFileInfo::exists(file));
    // Closed, Basin… pressed again in the calculation window, and the file opened.
    c.basin->close();
    QApplication::processEvents();
    QVERIFY(c.f.dialogs.questions.isEmpty());
    WindowFixture::Activate(c.calculation);
    Press("ComBasin");
    c.basin = c.f.Basin();
    QVERIFY(c.basin);
    WindowFixture::Activate(c.basin);
    c.f.dialogs.opens = {file};
    Press("ComOpenBasin");
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 2);
    TabTo(QStringLiteral("ListTables"));
    QCOMPARE(EveryTable(c), before);
}

void SeriesLevelsTest::theListsAreOpenedAndSavedAgain()
{
    InBasin c;
    c.SeriesOfTwo();
    c.Level(0, QStringLiteral("Dead pool"), QStringLiteral("-3.5"));
    c.Level(1, QStringLiteral("Flood"), QStringLiteral("-1"));
    const QStringList loss = Row(c.Table("Loss"), 2);
    const QStringList zones = Row(c.Table("Zones"), 1);
    const QString list = c.f.programDir.filePath(QStringLiteral("surveys.csv"));
    const QString levels = c.f.programDir.filePath(QStringLiteral("levels.csv"));
    c.f.dialogs.saves = {korvane::SaveChoice{list, 0}, korvane::SaveChoice{levels, 0}};
    c.Click("ComSaveSurveyList");
    c.Click("ComSaveLevels");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
    QVERIFY(c.f.ReadFile(QStringLiteral("surveys.csv"))
                .startsWith("file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name"));
    QVERIFY2(c.f.ReadFile(QStringLiteral("levels.csv")).contains("Dead pool,-3.5"), c.f.ReadFile(QStringLiteral("levels.csv")).constData());

    // Another basin window opens them: the surveys with their facts, the levels, the same tables.
    QVERIFY(c.CloseBasin());
    c.OpenBasin();
    c.f.dialogs.opens = {list, levels};
    c.Click("ComOpenSurveyList");
    c.Click("ComOpenLevels");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    QCOMPARE(surveys->rowCount(), 2);
    QCOMPARE(surveys->item(0, 4)->text(), QStringLiteral("m, m³"));
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableLevels"))->rowCount(), 2);
    QCOMPARE(Row(c.Table("Loss"), 2), loss);
    QCOMPARE(Row(c.Table("Zones"), 1), zones);

    // A list that cannot be used is told with its row, and the basin stays as it was.
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("bad.csv"),
                                       "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n"
                                       "a.txt,1974-6-1,,,,,,,,,\r\nb.txt,1975-06-01,,,,,,,,,\r\n")};
    c.Click("ComOpenSurveyList");
    QCOMPARE(c.f.dialogs.messages.size(), 1);
    QVERIFY2(c.f.dialogs.details.last().contains(QStringLiteral("row 2: ")), qPrintable(c.f.dialogs.details.last()));
    QCOMPARE(surveys->rowCount(), 2);
}

void SeriesLevelsTest::aSurveyWithoutFactsTakesThoseKept()
{
    InBasin c;
    const auto path = [](const QString& file) { return std::filesystem::path(file.toStdU16String()); };
    const std::filesystem::path kept = path(c.f.UserFolder()) / korvane::kKeptSurveysFileName;
    // The calculation window kept a datum for each report; the later one's row gives its own.
    korvane::SurveyFacts onDatum;
    onDatum.datum = 100;
    onDatum.lengthUnit = korvane::LengthUnit::Metre;
    onDatum.volumeUnit = korvane::VolumeUnit::CubicMetre;
    korvane::SurveyFacts elsewhere = onDatum;
    elsewhere.datum = 50;
    korvane::KeepSurvey(kept, path(Sample()), {22, 36, onDatum});
    korvane::KeepSurvey(kept, path(Later()), {22, 36, elsewhere});
    const QByteArray sample = Sample().toUtf8(), later = Later().toUtf8();
    const QString list = c.f.WriteFile(
        QStringLiteral("kept.csv"),
        "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n" + sample
            + ",2019-05-01,22,36,,,,,,,\r\n" + later + ",2026-11-30,22,36,100,up,,m,m3,point,\r\n");
    const QString basin = c.f.WriteFile(QStringLiteral("kept.basin"),
                                        "Korvane basin 1\n\n[survey]\nfile = " + sample
                                            + "\ndate = 2019-05-01\nend1 = 22\nend2 = 36\n\n[survey]\nfile = " + later
                                            + "\ndate = 2026-11-30\nend1 = 22\nend2 = 36\ndatum = 100\n"
                                              "length_unit = m\nvolume_unit = m3\n");
    const QString saved = c.f.programDir.filePath(QStringLiteral("saved.basin"));
    const QString both = korvane::SurveyFactsText(onDatum);
    const auto factsShown = [&] {
        auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
        return QStringList{surveys->item(0, 4)->text(), surveys->item(1, 4)->text()};
    };
    // A survey list, a basin file and the basin saved from them, opened in a
    // window of its own each: the first survey takes the facts kept for it.
    for (const auto& [button, file] : {std::pair("ComOpenSurveyList", list), std::pair("ComOpenBasin", basin),
                                       std::pair("ComOpenBasin", saved)}) {
        c.OpenBasin();
        c.f.dialogs.opens = {file};
        c.Click(button);
        QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
        QCOMPARE(factsShown(), (QStringList{both, both}));
        QVERIFY2(Row(c.Table("Loss"), 0).value(0) == QStringLiteral("Survey"), qPrintable(c.Messages()));
        QCOMPARE(Row(c.Table("Capacity by survey"), 0).value(0), QStringLiteral("Elevation (m)"));
        if (file != saved) {
            c.f.dialogs.saves = {korvane::SaveChoice{saved, 0}};
            c.Click("ComSaveBasin");
        }
        // What was found is no change: the close asks nothing.
        QVERIFY(c.CloseBasin());
        QVERIFY(c.f.dialogs.questions.isEmpty());
        // The basin saved keeps the facts without what was kept.
        if (file == basin)
            QVERIFY(QFile::remove(c.f.UserFolder() + QStringLiteral("/") + korvane::kKeptSurveysFileName));
    }
    // A survey added is offered the facts kept for it, and takes them.
    korvane::KeepSurvey(kept, path(Sample()), {22, 36, onDatum});
    c.OpenBasin();
    c.Add(Sample(), QStringLiteral("2019-05-01"));
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->item(0, 4)->text(), both);
}

void SeriesLevelsTest::theSameFileTwiceNamesTheGridsRows()
{
    InBasin c;
    c.OpenBasin();
    // The later survey first in the list: the grid shows the surveys by date.
    const QString list = c.f.WriteFile(
        QStringLiteral("reversed.csv"),
        "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n" + Later().toUtf8()
            + ",2026-11-30,22,36,,up,,m,m3,point,\r\n" + Sample().toUtf8() + ",2019-05-01,22,36,,up,,m,m3,point,\r\n");
    c.f.dialogs.opens = {list};
    c.Click("ComOpenSurveyList");
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    QCOMPARE(surveys->item(0, 2)->text(), QStringLiteral("2019-05-01"));
    // Added again, the sample is the survey of the grid's row 1, the list's row 3.
    c.f.dialogs.opens = {Sample()};
    c.Click("ComAddSurvey");
    QCOMPARE(c.f.dialogs.messages, QStringList{QStringLiteral("The survey cannot be added.")});
    QCOMPARE(c.f.dialogs.details.last(),
             QStringLiteral("sample-report.txt of row 3 is the survey of row 1 already: a basin holds each survey once"));
    QCOMPARE(surveys->rowCount(), 2);
}

void SeriesLevelsTest::aSeriesThatCannotFollowTheFactsIsToldOnce()
{
    InBasin c;
    c.OpenBasin();
    // Both surveys without units: the series is summed as the numbers stand.
    const Answer none{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("not given")},
                      {korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("not given")}};
    const QString later = c.f.programDir.filePath(QStringLiteral("later.txt"));
    QVERIFY(QFile::copy(Later(), later));
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"), none);
    c.Add(later, QStringLiteral("2026-11-30"), none);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
    QCOMPARE(c.Table("Loss").Rows(), 3);

    // The first survey given m and m³: the later one has no units to be converted from.
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    surveys->setFocus();
    surveys->setCurrentCell(0, 4);
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("m")},
                                               {korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("m³")}});
    QTest::keyClick(surveys, Qt::Key_Return);
    QApplication::processEvents();
    QCOMPARE(surveys->item(0, 4)->text(), QStringLiteral("m, m³"));
    const QString told = c.Messages();
    QVERIFY2(told.contains(QStringLiteral("units are not given")), qPrintable(told));
    QVERIFY(c.In<QListWidget>(QStringLiteral("ListTables"))->item(1)->text().contains(QStringLiteral("not made")));
    // Told in the strip, not in a message; no later activation reads the surveys again:
    // with the later survey gone, the reason stays the one told.
    QVERIFY(QFile::remove(later));
    c.ActivateAgain();
    QCOMPARE(c.Messages(), told);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY(c.CloseBasin());
    QVERIFY(c.f.dialogs.messages.isEmpty());
}

void SeriesLevelsTest::aSeriesThatCannotFollowTheUnitsLeavesOnce()
{
    InBasin c;
    c.OpenBasin();
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"));
    // A later survey whose file is gone by the time the units change.
    const QString gone = c.f.programDir.filePath(QStringLiteral("gone.txt"));
    QVERIFY(QFile::copy(Later(), gone));
    c.Add(gone, QStringLiteral("2026-11-30"));
    QCOMPARE(c.Table("Loss").Rows(), 3);
    QVERIFY(QFile::remove(gone));

    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::LengthUnit(), QStringLiteral("ft")}});
    c.Click("ComUnits");
    const QString told = c.Messages();
    QVERIFY2(told.contains(QStringLiteral("gone.txt")), qPrintable(told));
    c.ActivateAgain();
    QCOMPARE(c.Messages(), told);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    // The tables wait, listed with why; the basin keeps its surveys; the window closes.
    QVERIFY(c.In<QListWidget>(QStringLiteral("ListTables"))->item(1)->text().contains(QStringLiteral("not made")));
    QCOMPARE(c.In<QTableWidget>(QStringLiteral("TableSurveys"))->rowCount(), 2);
    QVERIFY(c.CloseBasin());
    QVERIFY(c.f.dialogs.messages.isEmpty());
}

void SeriesLevelsTest::exportsWriteWhatTheInputsGiveNow()
{
    InBasin c;
    c.SeriesOfTwo();
    // A step typed again: the tables follow it at once, and so does Export….
    c.Type("TextStep", QStringLiteral("0.5"));
    c.Type("TextStep", QStringLiteral("1"));
    auto& capacity = c.Table("Capacity by survey");
    QCOMPARE(Row(capacity, 2).at(0).toDouble() - Row(capacity, 1).at(0).toDouble(), 1.0);
    const QByteArray written = c.ExportTable("Capacity by survey", c.f.programDir.filePath(QStringLiteral("capacity.csv")));
    QCOMPARE(written.count('\n'), capacity.Rows());

    // Zones of a series that changed since they were shown: written as the
    // levels and the surveys give them now, as the window then shows them.
    c.Level(0, QStringLiteral("High"), QStringLiteral("-1"));
    c.Level(1, QStringLiteral("Low"), QStringLiteral("-3"));
    c.In<QTableWidget>(QStringLiteral("TableSurveys"))->item(0, 2)->setText(QStringLiteral("2019-05-02"));
    QApplication::processEvents();
    const QByteArray zones = c.ExportTable("Zones", c.f.programDir.filePath(QStringLiteral("zones.csv")));
    QVERIFY2(zones.contains("2019-05-02"), zones.constData());
    c.ActivateAgain();
    QCOMPARE(c.ExportTable("Zones", c.f.programDir.filePath(QStringLiteral("zones-again.csv"))), zones);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void SeriesLevelsTest::noExportReplacesAFileTheBasinReads()
{
    // The open report, the basin's lists and its file as a user keeps them, side by side.
    InBasin c(QStringLiteral("sample.txt"));
    const QString later = c.f.programDir.filePath(QStringLiteral("later.txt"));
    QVERIFY(QFile::copy(Later(), later));
    const QString after = c.f.programDir.filePath(QStringLiteral("after.txt"));
    QVERIFY(QFile::copy(Later(), after));
    const QString list = c.f.WriteFile(QStringLiteral("surveys.csv"),
                                       "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n"
                                       "sample.txt,2019-05-01,22,36,,,,,,,\r\nlater.txt,2026-11-30,22,36,,,,,,,\r\n");
    const QString levels = c.f.WriteFile(QStringLiteral("levels.csv"), "name,elevation\r\nHigh,-1\r\nLow,-3\r\n");
    const QString basin = c.f.programDir.filePath(QStringLiteral("two.basin"));
    c.OpenBasin();
    c.f.dialogs.opens = {list, levels, after};
    c.Click("ComOpenSurveyList");
    c.Click("ComOpenLevels");
    // The survey after dredging is cut at ends of its own, offered from the
    // surveys' (it was cut at the dredged survey's without a word), and kept.
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{ColumnEndsAnswer::Press::Ok, korvane::ColumnEndsChoice{22, 37}}};
    c.Click("ComAfterDredging");
    QCOMPARE(c.f.dialogs.endsRequests.size(), std::size_t(1));
    QCOMPARE(c.f.dialogs.endsRequests.back().ends, (korvane::ColumnEndsChoice{22, 36}));
    c.Type("TextRequiredDepth", QStringLiteral("-3"));  // a survey after dredging is kept with its pay prism
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    c.f.dialogs.saves = {korvane::SaveChoice{basin, 0}};
    c.Click("ComSaveBasin");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.details.join('\n')));
    {
        QFile saved(basin);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY2(text.contains("after_end1 = 22") && text.contains("after_end2 = 37"), text.constData());
    }
    QCOMPARE(c.Table("Loss").Rows(), 3);

    // A link of a table's name leads a save to the file it names. Windows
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
    const QString settings = c.f.programDir.filePath("settings.ini");
    enum class Window { Basin, Main, Calculation };  // whose button, the basin window open
    const struct {
        const char* fault;
        const char* button;
        QString chosen, read;
        Window window = Window::Basin;
    } cases[] = {
        {"the survey list overwritten", "ComExport", list, list},
        {"the level list overwritten", "ComExport", levels, levels},
        {"the basin file, through a link", "ComExport", link("basin.csv", basin), basin},
        {"the open report, through a link", "ComExport", link("report.csv", report), report},
        {"a listed survey, through a link", "ComExport", link("later.csv", later), later},
        {"the survey after dredging, through a link", "ComExport", link("after.csv", after), after},
        {"the settings file, through a link", "ComExport", link("settings.csv", settings), settings},
        {"the open report under Report…", "ComReport", link("report.pdf", report), report},
        {"the basin file under Report…, through a link", "ComReport", link("basin.pdf", basin), basin},
        // A name whose extension is no export format was written with the
        // format's added, another file than the one named and refused.
        {"a listed survey under its own name", "ComExport", later, later},
        {"the open report under its own name, under Report…", "ComReport", report, report},
        {"the records over the level list", "ComExport", levels, levels, Window::Main},
        {"the records over the basin file, through a link", "ComExport", c.f.programDir.filePath("basin.csv"), basin,
         Window::Main},
        {"the records over a listed survey, through a link", "ComExport", c.f.programDir.filePath("later.csv"), later,
         Window::Main},
        {"the records over a listed survey under its own name", "ComExport", later, later, Window::Main},
        {"the volume table over the open report under its own name", "ComExport", report, report, Window::Calculation},
        {"the calculation's report over the settings file under its own name", "ComReport", settings, settings,
         Window::Calculation},
        {"the survey list saved over the level list", "ComSaveSurveyList", levels, levels},
        {"the survey list saved over a listed survey", "ComSaveSurveyList", later, later},
        {"the survey list saved over the basin file", "ComSaveSurveyList", basin, basin},
        {"the level list saved over the survey list", "ComSaveLevels", list, list},
        {"the level list saved over the survey after dredging", "ComSaveLevels", after, after},
        {"the level list saved over the settings file, through a link", "ComSaveLevels",
         c.f.programDir.filePath("settings.csv"), settings},
        {"the basin saved over the survey list", "ComSaveBasin", list, list},
        {"the basin saved over a listed survey", "ComSaveBasin", later, later},
        {"the basin saved over the survey after dredging, through a link", "ComSaveBasin",
         c.f.programDir.filePath("after.csv"), after},
    };
    for (const auto& refused : cases) {
        QFile file(refused.read);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const qsizetype told = c.f.dialogs.messages.size();
        c.f.dialogs.saves = {korvane::SaveChoice{refused.chosen, 0}};
        switch (refused.window) {
        case Window::Basin:
            c.Click(refused.button);
            break;
        case Window::Main:
            c.f.Click(refused.button);
            QApplication::processEvents();
            break;
        case Window::Calculation:
            QTest::mouseClick(c.Control<QPushButton>(QLatin1String(refused.button)), Qt::LeftButton);
            QApplication::processEvents();
            break;
        }
        QVERIFY2(c.f.dialogs.messages.size() == told + 1 && c.f.dialogs.messages.last().contains(QStringLiteral("is read for these tables")),
                 qPrintable(QString::fromUtf8(refused.fault) + QStringLiteral(": ") + c.f.dialogs.messages.join(u'|')));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == before, refused.fault);
    }
    // Another file is written as ever, and each list and the basin saved over itself.
    QVERIFY(c.ExportTable("Loss", c.f.programDir.filePath(QStringLiteral("loss.csv"))).size() > 0);
    c.f.dialogs.saves = {korvane::SaveChoice{list, 0}, korvane::SaveChoice{levels, 0}, korvane::SaveChoice{basin, 0}};
    c.Click("ComSaveSurveyList");
    c.Click("ComSaveLevels");
    c.Click("ComSaveBasin");
    QCOMPARE(c.f.dialogs.messages.size(), qsizetype(std::size(cases)));
    QVERIFY(c.f.ReadFile(QStringLiteral("surveys.csv")).contains("later.txt,2026-11-30"));

    // A name of another extension is written in the filter's format under
    // that name; a bare name gets the format's extension, and the file of
    // that name is replaced only when the user says so: the dialog asked
    // about the bare name.
    const QByteArray loss = c.f.ReadFile(QStringLiteral("loss.csv"));
    QCOMPARE(c.ExportTable("Loss", c.f.programDir.filePath(QStringLiteral("loss.txt"))), loss);
    c.f.WriteFile(QStringLiteral("loss.csv"), "the user's own");
    c.f.dialogs.answers = {false, true};
    for (const QByteArray& kept : {QByteArray("the user's own"), loss}) {
        const qsizetype asked = c.f.dialogs.questions.size();
        c.ExportTable("Loss", c.f.programDir.filePath(QStringLiteral("loss")));
        QCOMPARE(c.f.dialogs.questions.size(), asked + 1);
        QVERIFY(c.f.dialogs.questions.last().contains(QStringLiteral("loss.csv already exists")));
        QCOMPARE(c.f.ReadFile(QStringLiteral("loss.csv")), kept);
    }
    QVERIFY(!QFileInfo::exists(c.f.programDir.filePath(QStringLiteral("loss"))));
    QVERIFY(!QFileInfo::exists(c.f.programDir.filePath(QStringLiteral("loss.txt.csv"))));
    QCOMPARE(c.f.dialogs.messages.size(), qsizetype(std::size(cases)));
}

void SeriesLevelsTest::theZonesShownFollowTheSeriesAtOnce()
{
    InBasin c;
    c.SeriesOfTwo();
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("levels.csv"), "name,elevation\r\nHigh,-1\r\nLow,-3\r\n")};
    c.Click("ComOpenLevels");
    auto& zones = c.Table("Zones");
    const auto surveysShown = [&] {
        QStringList shown;
        for (int row = 1; row < zones.Rows(); ++row)
            shown << Row(zones, row).at(0);
        shown.removeDuplicates();
        return shown;
    };
    QCOMPARE(surveysShown(), (QStringList{QStringLiteral("sample-report.txt 2019-05-01"),
                                          QStringLiteral("later-survey.txt 2026-11-30")}));
    // The first survey's date typed again.
    auto* list = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    list->item(0, 2)->setText(QStringLiteral("2019-05-02"));
    QApplication::processEvents();
    QCOMPARE(surveysShown().front(), QStringLiteral("sample-report.txt 2019-05-02"));
    // A third survey added: its zones at once.
    const QString third = c.f.programDir.filePath(QStringLiteral("third.txt"));
    QVERIFY(QFile::copy(Later(), third));
    c.Add(third, QStringLiteral("2031-07-01"));
    QCOMPARE(surveysShown().back(), QStringLiteral("third.txt 2031-07-01"));
    // The later survey removed: the zones of the two left.
    list->setCurrentCell(1, 0);
    c.Click("ComRemoveSurvey");
    QCOMPARE(surveysShown(), (QStringList{QStringLiteral("sample-report.txt 2019-05-02"),
                                          QStringLiteral("third.txt 2031-07-01")}));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void SeriesLevelsTest::payVolumesFollowTheDatumAndTheUnits()
{
    InBasin c;
    c.OpenBasin();
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2019-05-01"),
          Answer{{korvane::SurveyFactsLabels::Datum(), QStringLiteral("100")}});
    // The prism typed on the datum the tables show: 97 is the report's depth -3.
    c.Type("TextRequiredDepth", QStringLiteral("97"));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    auto& pay = c.Table("Pay volumes");
    QCOMPARE(Row(pay, 0), (QStringList{QStringLiteral("Band"), QStringLiteral("Cut (m³)")}));
    QCOMPARE(Row(pay, 1), (QStringList{QStringLiteral("Required"), QStringLiteral("221.1")}));
    // In acre-ft: the report's 0.1 m3 shows.
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}});
    c.Click("ComUnits");
    QCOMPARE(Row(pay, 0).at(1), QStringLiteral("Cut (acre-ft)"));
    QCOMPARE(Row(pay, 1).at(1), QStringLiteral("0.17925"));
    // Fewer decimals asked for in Units….
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::VolumeDecimals(), QStringLiteral("at most 3")}});
    c.Click("ComUnits");
    QCOMPARE(Row(pay, 1).at(1), QStringLiteral("0.179"));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
}

void SeriesLevelsTest::everyTableOfTheReportStaysOnItsPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) reads the report's words");
    InBasin c;
    c.SeriesOfTwo();
    c.Type("TextDryDensity", QStringLiteral("1200kg/m3"));
    c.Type("TextProjectedDate", QStringLiteral("2040-01-01"));
    c.Level(0, QStringLiteral("High"), QStringLiteral("-1.0"));
    c.Level(1, QStringLiteral("Low"), QStringLiteral("-3.0"));
    c.Type("TextWaterLevel", QStringLiteral("-2.0"));
    c.Type("TextRequiredDepth", QStringLiteral("-3.0"));
    c.Type("TextOverdepth", QStringLiteral("0.5"));
    // The later survey surveyed again after dredging, in a file of its own.
    QFile later(Later());
    QVERIFY(later.open(QIODevice::ReadOnly));
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("after.txt"), later.readAll())};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    c.Click("ComAfterDredging");
    c.Type("TextStep", QStringLiteral("0.5"));
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));

    const QList<InBasin::Word> words = c.ReportWords(QStringLiteral("basin.pdf"));
    // An unsaved basin's report is titled "Basin" ("Basin basin" was), and
    // names every input it was made of with its unit (the pay prism and the
    // survey after dredging were left out).
    const QString report = PdfText(c.f.programDir.filePath(QStringLiteral("basin.pdf")));
    QVERIFY2(report.startsWith(QStringLiteral("Basin Survey of 2019-05-01")), qPrintable(report.left(80)));
    for (const char* line : {"Levels: High -1 m, Low -3 m", "Water level: -2 m",
                             "Pay prism: required depth -3 m, overdepth 0.5 m, advance maintenance none given",
                             "Survey after dredging: after.txt", "Reference elevation: none given",
                             "Reference elevation: 0.000 m, the highest level every survey reaches.",
                             "Target: none given", "Projected date: 2040-01-01", "Dry density: 1200kg/m3",
                             "Step: 0.5 m", "Units: m, m³"})
        QVERIFY2(report.contains(QString::fromUtf8(line)), line);
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY(!words.isEmpty());
    QSet<QString> written;
    for (const InBasin::Word& word : words) {
        QVERIFY2(QRectF(QPointF(0, 0), word.page).contains(word.box),
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(QString::number(word.box.right()), word.text)));
        // A word's box is 1.164 em high in DejaVu Sans, the report's type.
        QVERIFY2(word.box.height() >= 6 * 1.16, qPrintable(word.text));
        written.insert(word.text.normalized(QString::NormalizationForm_KC));  // the type's "ﬁ" read as "fi"
    }
    const auto everyWordWritten = [&](const QString& where, const QString& text) {
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            QVERIFY2(written.contains(word.normalized(QString::NormalizationForm_KC)),
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(where, word)));
    };
    // Every table of every kind, made and written whole.
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    for (int i = 0; i < tables->count(); ++i) {
        const QString name = tables->item(i)->text();
        const korvane::Grid& table = c.Table(name.toUtf8().constData());
        QVERIFY2(table.Rows() > 1, qPrintable(name));
        for (int r = 0; r < table.Rows(); ++r)
            for (const QString& cell : Row(table, r))
                everyWordWritten(name, cell);
    }
    // And every line of the message strip: the defaults chosen, the notes.
    QVERIFY(!c.Messages().isEmpty());
    everyWordWritten(QStringLiteral("the message strip"), c.Messages());

    // Saved, the basin's report is titled with its file's name.
    c.f.dialogs.saves = {korvane::SaveChoice{c.f.programDir.filePath(QStringLiteral("reservoir.basin")), 0}};
    c.Click("ComSaveBasin");
    c.ReportWords(QStringLiteral("reservoir.pdf"));
    const QString saved = PdfText(c.f.programDir.filePath(QStringLiteral("reservoir.pdf")));
    QVERIFY2(saved.startsWith(QStringLiteral("reservoir.basin Survey of")), qPrintable(saved.left(80)));
}

// A date typed in place that no calendar has: told as the survey list and
// the basin file tell it ("Type the date as YYYY-MM-DD" was), the date kept.
void SeriesLevelsTest::aDateTheCalendarLacksIsToldSo()
{
    InBasin c;
    c.SeriesOfTwo();
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    const QString before = surveys->item(0, 2)->text();
    surveys->item(0, 2)->setText(QStringLiteral("2019-02-30"));
    QApplication::processEvents();
    QCOMPARE(c.f.dialogs.messages,
             QStringList{QStringLiteral("Date '2019-02-30' is written YYYY-MM-DD but is no day of the calendar.")});
    QCOMPARE(surveys->item(0, 2)->text(), before);
}

// The example basin, a text file: Open basin… lists it and Save basin…
// offers it under its own name ("basin.basin" was, with a filter that hid
// basin.txt); its zones are those korvane-extract writes, each survey
// named with its date in both ("Sample" was, in korvane-extract).
void SeriesLevelsTest::theExampleBasinIsOfferedAndTabledAsKorvaneExtractDoes()
{
    InBasin c;
    c.OpenBasin();
    c.f.dialogs.opens = {ExampleBasin()};
    c.Click("ComOpenBasin");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QCOMPARE(c.f.dialogs.openRequests.back().filter, QStringLiteral("Basin|*.basin *.txt|All files|*"));
    c.f.dialogs.saves = {std::nullopt};
    c.Click("ComSaveBasin");
    QCOMPARE(c.f.dialogs.saveRequests.back().first, ExampleBasin());
    QCOMPARE(c.f.dialogs.saveFilters.back(), (QStringList{QStringLiteral("Basin (*.basin *.txt)"), QStringLiteral("All files (*)")}));

    const struct {
        const char* table;  // as the window lists it
        const char* asked;  // as korvane-extract's --table names it
    } tables[] = {{"Zones", "zones"}, {"Pay volumes", "pay"}};
    for (const auto& t : tables) {
        QProcess extract;
        extract.start(QStringLiteral(KORVANE_EXTRACT),
                      {QStringLiteral("--basin"), ExampleBasin(), QStringLiteral("--table"), QLatin1String(t.asked)});
        QVERIFY(extract.waitForFinished(-1));
        QCOMPARE(extract.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const korvane::Grid& shown = c.Table(t.table);
        QCOMPARE(shown.Rows(), lines.size());
        for (int r = 0; r < shown.Rows(); ++r)
            QCOMPARE(Row(shown, r).join(QLatin1Char('\t')), lines[r]);
    }
    QCOMPARE(Row(c.Table("Zones"), 1).at(0), QStringLiteral("Sample 2019-05-01"));
}

// The series in acre-ft: capacities below one, whose ticks a tenth apart
// once all read "0" on the capacity over time.
void SeriesLevelsTest::chartAxesTakeTheDecimalsTheirTicksNeed()
{
    InBasin c;
    c.SeriesOfTwo();
    c.f.dialogs.fieldsAnswers.push_back(Answer{{korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}});
    c.Click("ComUnits");
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    for (const char* chart : {"Chart Loss", "Chart Projection", "Chart Capacity by survey"}) {
        const QChart* drawn = c.In<QChartView>(QLatin1String(chart))->chart();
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
    QVERIFY(c.In<korvane::TimeChart>(QStringLiteral("Chart Loss"))->Points().front().y() < 1);
}

// At 1024 by 740: the window fits (the buttons' rows and the levels' unit
// beside them made it wider), every box's unit shows whole, the survey grid
// shows three rows (a height counted in headings showed two at 144 dpi) and
// and
// the capacity chart's plot is as high as its axis title is long (the
// legend below it cut the title short).
void SeriesLevelsTest::theGridsAndChartsKeepTheirRoom()
{
    InBasin c;
    c.SeriesOfTwo();
    c.basin->resize(1024, 740);
    c.In<QListWidget>(QStringLiteral("ListTables"))->setCurrentRow(1);
    QApplication::processEvents();
    QVERIFY2(c.basin->width() <= 1024, qPrintable(QString::number(c.basin->width())));
    for (const QLabel* unit : c.basin->findChildren<QLabel*>(QRegularExpression(QStringLiteral(" unit$"))))
        QVERIFY2(unit->width() >= unit->fontMetrics().horizontalAdvance(unit->text()), qPrintable(unit->text()));
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    QVERIFY2(surveys->viewport()->height() >= 3 * surveys->verticalHeader()->defaultSectionSize(),
             qPrintable(QString::number(surveys->viewport()->height())));
    const QChart* chart = c.In<QChartView>(QStringLiteral("Chart Loss"))->chart();
    const QAbstractAxis* capacity = chart->axes(Qt::Vertical).front();
    const double title = QFontMetricsF(capacity->titleFont()).horizontalAdvance(capacity->titleText());
    QVERIFY2(chart->plotArea().height() >= title,
             qPrintable(QStringLiteral("%1 for %2").arg(chart->plotArea().height()).arg(title)));
}

void SeriesLevelsTest::surveysThatCannotFormASeriesAreTold()
{
    InBasin c;
    c.OpenBasin();
    // Two surveys of one date are refused, naming both.
    c.Add(QStringLiteral(KORVANE_SAMPLE_REPORT), QStringLiteral("2026-11-30"));
    c.Add(Later(), QStringLiteral("2026-11-30"));
    QVERIFY2(c.Messages().contains(QStringLiteral("are both of 2026-11-30")), qPrintable(c.Messages()));
    // A date that is no date is asked again.
    const QString third = c.f.programDir.filePath(QStringLiteral("third.txt"));
    QVERIFY(QFile::copy(Later(), third));
    c.f.dialogs.opens.push_back(third);
    c.f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{});
    c.f.dialogs.fieldsAnswers.push_back(Answer{{QStringLiteral("Date (YYYY-MM-DD)"), QStringLiteral("30.11.2026")}});
    c.f.dialogs.fieldsAnswers.push_back(std::nullopt);
    auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
    const int before = surveys->rowCount();
    c.Click("ComAddSurvey");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("YYYY-MM-DD")));
    QCOMPARE(surveys->rowCount(), before);
    // A list that cannot be used names its row.
    c.f.dialogs.opens = {c.f.WriteFile(QStringLiteral("bad.csv"), "file,date\nx.txt,2020-01-01\n")};
    c.Click("ComOpenSurveyList");
    QVERIFY(c.f.dialogs.messages.last().contains(QStringLiteral("survey list cannot be used")));
    QVERIFY2(c.f.dialogs.details.last().contains(QStringLiteral("row 1: ")), qPrintable(c.f.dialogs.details.last()));
}

// Every curve drawn with data shows its colour somewhere in the chart,
// the legend hidden (its swatches would show every colour).
void EveryCurveShows(QChartView& view)
{
    view.chart()->legend()->hide();
    const QImage drawn = view.grab().toImage();
    view.chart()->legend()->show();
    const auto shows = [&drawn](QColor colour) {
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (const QColor seen = drawn.pixelColor(x, y); std::abs(seen.red() - colour.red()) < 24
                    && std::abs(seen.green() - colour.green()) < 24 && std::abs(seen.blue() - colour.blue()) < 24)
                    return true;
        return false;
    };
    int curves = 0;
    for (QAbstractSeries* each : view.chart()->series()) {
        const auto* line = qobject_cast<QLineSeries*>(each);
        if (line && line->count() > 0) {
            ++curves;
            QVERIFY2(shows(line->pen().color()), qPrintable(line->name()));
        }
    }
    QVERIFY(curves >= 2);
}

// Three surveys of one capacity curve: each survey's colour is still drawn
// (the last one drawn solid over the others hid them, though listed); and
// in the calculation window, a report compared with a copy of itself.
void SeriesLevelsTest::aCurveUnderAnIdenticalOneStillShows()
{
    korvane::CurveView view(nullptr, QStringLiteral("Depth"), QStringLiteral("Volume"));
    view.resize(400, 300);
    const QList<QPointF> curve{{0, 0}, {5, 40}, {10, 100}};
    view.SetPoints(curve, 1, 1);
    view.SetSeriesCurves(QStringLiteral("first"), {{QStringLiteral("second"), curve}, {QStringLiteral("third"), curve}});
    EveryCurveShows(view);

    InBasin c;
    const QString copy = c.f.programDir.filePath(QStringLiteral("same-survey.txt"));
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_SAMPLE_REPORT), copy));
    c.f.dialogs.opens = {copy};
    c.f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComCompare")), Qt::LeftButton);
    QApplication::processEvents();
    auto* compared = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QCOMPARE(compared->SecondPoints(), compared->Points());
    EveryCurveShows(*compared);
}

// At its least size the window fits a screen of 1024 by 768 less a title
// bar in the usual font, and one of 1280 by 800 less a title bar in a font
// half as large again (144 dpi); there every input shows whole, the survey
// grid three rows and the level grid two. The screens, not the font's line,
// are the budget: a style's margins do not grow with its line.
void SeriesLevelsTest::theWindowFitsSmallScreens()
{
    const QFont normal = QApplication::font();
    // Read by the Windows desktop stage, which checks that its 144 dpi took.
    qInfo("Screen pixels a pixel: %g", QGuiApplication::primaryScreen()->devicePixelRatio());
    // The screens less a title bar and a task bar, in the screen's own pixels.
    const struct {
        double font, ratio;  // the font's size and the pixels' size against 96 dpi's
        QSize screen;
    } cases[] = {
        {1.0, 1.0, QSize(1024, 768 - 40)},  // 96 dpi
        {1.5, 1.0, QSize(1280, 800 - 40)},  // a font made large at 96 dpi
        // 144 dpi as Qt scales it: margins, frames and lines 1.5 screen pixels
        // a pixel, so a window just fitting in a font 1.5 times as large did not.
        {1.0, 1.5, QSize(1280, 800 - 40)},
        // And in a font with lines a fifth taller, as Windows' own dialog font
        // has them: a height counted in lines passed in this font and not there.
        // Its height alone: this font made so large is wider than Windows'.
        {1.2, 1.5, QSize(QWIDGETSIZE_MAX, 800 - 40)},
    };
    for (const auto& [scale, ratio, screen] : cases) {
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * scale);
        QApplication::setFont(font);
        const auto restore = qScopeGuard([&normal] { QApplication::setFont(normal); });
        InBasin c;
        c.SeriesOfTwo();
        // Where the window system scales the pixels itself, only its own ratio can be tried.
        const double system = c.basin->devicePixelRatioF();
        if (system != 1.0 && (ratio != system || scale != 1.0))
            continue;
        // Offscreen under Windows the font is whatever face the platform's
        // font folder offers first (DejaVu Math TeX Gyre, of wide letters),
        // a font no Windows user has: scaled by 1.5 it measures nothing
        // real. The Windows desktop stage runs this case at 144 dpi on the
        // window system itself, in its own dialog font.
        if (IsWindowsOffscreen() && ratio != 1.0)
            continue;
        c.Level(0, QStringLiteral("Dead pool"), QStringLiteral("-3.5"));
        c.Level(1, QStringLiteral("Conservation"), QStringLiteral("-1.5"));
        const auto onScreen = [ratio = ratio](QSize size) { return QSizeF(size) * ratio; };
        const QSize least = c.basin->minimumSizeHint();
        const QString measured = QStringLiteral("%1 by %2 in a font of %3 at %4 screen pixels a pixel")
                                     .arg(least.width()).arg(least.height()).arg(scale).arg(ratio);
        QVERIFY2(onScreen(least).width() <= screen.width() && onScreen(least).height() <= screen.height(), qPrintable(measured));
        // The size it first comes up at is kept to the screen the window is
        // really on, never below its least size: larger there than the case's
        // screen where that screen is larger.
        const QSize available = c.basin->screen()->availableGeometry().size();
        QVERIFY2(c.basin->width() <= std::max(least.width(), available.width())
                     && c.basin->height() <= std::max(least.height(), available.height()),
                 qPrintable(QStringLiteral("first %1 by %2 on %3 by %4; ")
                                .arg(c.basin->width()).arg(c.basin->height()).arg(available.width()).arg(available.height())
                            + measured));
        c.basin->resize(least);
        QApplication::processEvents();
        const auto fits = [](const QWidget* control) {
            if (const auto* label = qobject_cast<const QLabel*>(control))
                return label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                         : label->fontMetrics().horizontalAdvance(label->text()) <= label->width();
            if (const auto* button = qobject_cast<const QPushButton*>(control))
                return button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width();
            if (const auto* box = qobject_cast<const korvane::TextBox*>(control)) {
                const QString shown = box->text().isEmpty() ? box->placeholderText() : box->text();
                return box->fontMetrics().horizontalAdvance(shown) + 8 <= box->width();
            }
            return true;
        };
        const QRect window = c.basin->rect();
        for (const QWidget* control : c.basin->findChildren<QWidget*>()) {
            const bool input = qobject_cast<const QPushButton*>(control) || qobject_cast<const korvane::TextBox*>(control)
                               || qobject_cast<const QTableWidget*>(control) || qobject_cast<const QLabel*>(control);
            // The message strip scrolls its messages; the tables' pages are not inputs.
            if (!input || !control->isVisibleTo(c.basin) || control->objectName() == QLatin1String("LabelMessages")
                || c.In<QStackedWidget>(QStringLiteral("PagesTables"))->isAncestorOf(control))
                continue;
            const QString name = control->objectName() + QLatin1Char(' ') + measured;
            QVERIFY2(window.contains(QRect(control->mapTo(c.basin, QPoint(0, 0)), control->size())), qPrintable(name));
            QVERIFY2(fits(control), qPrintable(name));
        }
        for (const auto& [grid, rows] : {std::pair(QStringLiteral("TableSurveys"), 3), std::pair(QStringLiteral("TableLevels"), 2)}) {
            const auto* shown = c.In<QTableWidget>(grid);
            QVERIFY2(shown->viewport()->height() >= rows * shown->verticalHeader()->defaultSectionSize(), qPrintable(grid));
        }
        // On the whole screen each survey's name and file show whole: with
        // its buttons beside it the list showed the name alone at 144 dpi.
        if (screen.width() == QWIDGETSIZE_MAX)
            continue;
        c.basin->resize((QSizeF(screen) / ratio).toSize());
        QApplication::processEvents();
        const auto* surveys = c.In<QTableWidget>(QStringLiteral("TableSurveys"));
        const int fileEnd = surveys->horizontalHeader()->sectionViewportPosition(1) + surveys->columnWidth(1);
        QVERIFY2(fileEnd <= surveys->viewport()->width(),
                 qPrintable(QStringLiteral("the file ends at %1 in %2; ").arg(fileEnd).arg(surveys->viewport()->width())
                            + measured));
    }
}

// Both windows as a screen of 1280 by 800 at 144 dpi shows them (the font
// half as large again, the window 1280 by 760): the calculation window after
// Compare… and every chart of the example basin keep a plot at least 200 px
// high, whose axis titles show whole. The comparison's tabs took the
// curve's height (a plot of 100 px, "Volume (a…"), and the basin's table
// took the loss chart's.
void SeriesLevelsTest::everyChartKeepsItsPlotHighAt144Dpi()
{
    const At144Dpi large;
    const QSize screen = large.Logical(QSize(1280, 800 - 40));
    const auto roomy = [&large](const QChartView* view, const QString& name) {
        const QChart* chart = view->chart();
        const QRectF plot = chart->plotArea();
        QVERIFY2(plot.height() * large.ratio >= 200,
                 qPrintable(QStringLiteral("%1: a plot %2 px high").arg(name).arg(plot.height() * large.ratio)));
        for (const QAbstractAxis* axis : chart->axes()) {
            const double title = QFontMetricsF(axis->titleFont()).horizontalAdvance(axis->titleText());
            const double room = axis->orientation() == Qt::Vertical ? plot.height() : plot.width();
            QVERIFY2(title <= room, qPrintable(QStringLiteral("%1: %2 in %3 px").arg(name, axis->titleText()).arg(room)));
        }
    };
    InBasin c;
    // The sample's units given, the later survey compared with the same,
    // the volumes in acre-ft: the volume axis's title at its longest.
    c.ScriptCompareLater();
    c.f.dialogs.fieldsAnswers = {Answer{}, Answer{},
                                 Answer{{korvane::SurveyFactsLabels::VolumeUnit(), QStringLiteral("acre-ft")}}};
    for (const char* button : {"ComSurveyFacts", "ComCompare", "ComUnits"})
        QTest::mouseClick(c.Control<QPushButton>(QLatin1String(button)), Qt::LeftButton);
    QCOMPARE(c.f.dialogs.fieldsRequests.size(), std::size_t(3));
    QCOMPARE(c.Control<korvane::CurveView>(QStringLiteral("Curve"))->YTitle(), QStringLiteral("Volume (acre-ft)"));
    QApplication::processEvents();
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY(c.Control<QTabWidget>(QStringLiteral("TabsCapacity"))->isVisible());
    c.calculation->resize(screen);
    QApplication::processEvents();
    roomy(c.Control<korvane::CurveView>(QStringLiteral("Curve")), QStringLiteral("Curve"));

    c.OpenExampleBasin();
    QVERIFY(c.basin);
    c.basin->resize(screen);
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    int charts = 0;
    for (int i = 0; i < tables->count(); ++i) {
        tables->setCurrentRow(i);
        QApplication::processEvents();
        const QString name = tables->item(i)->text();
        QVERIFY2(!name.endsWith(QLatin1String("(not made)")), qPrintable(name));
        if (const auto* chart = c.In<QChartView>(QStringLiteral("Chart ") + name)) {
            roomy(chart, name);
            ++charts;
        }
    }
    QCOMPARE(charts, 6);

    // The handle dragged up gives the table more; the window resized keeps it so.
    tables->setCurrentRow(5);
    QApplication::processEvents();
    auto* splitter = c.In<QSplitter>(QStringLiteral("Splitter Zones"));
    const int chartBefore = splitter->sizes().front();
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle - QPoint(0, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(0, 100));
    const int dragged = splitter->sizes().front();
    QVERIFY2(dragged < chartBefore - 50, qPrintable(QStringLiteral("%1 after %2").arg(dragged).arg(chartBefore)));
    c.basin->resize(screen + QSize(0, 10));
    QApplication::processEvents();
    QVERIFY2(splitter->sizes().front() < chartBefore - 40, qPrintable(QString::number(splitter->sizes().front())));
}

// The axis numbers a chart draws cut short ("40…", or "…" alone).
QStringList ElidedNumbers(const QChartView& view)
{
    static const QRegularExpression elided(QStringLiteral("^[-0-9.,]*(\\.\\.\\.|\u2026)$"));
    QStringList cut;
    for (const QGraphicsItem* item : view.scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item); text && elided.match(text->toPlainText()).hasMatch())
            cut << text->toPlainText();
    return cut;
}

// At the least size of each window in a font half as large again (144 dpi),
// every chart's axes hold no more numbers than they have room for: five
// capacities up a plot 76 px high were each cut to "…".
void SeriesLevelsTest::aShortChartHoldsFewerTicks()
{
    const At144Dpi large;
    InBasin c;
    c.ScriptCompareLater();
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComCompare")), Qt::LeftButton);
    c.calculation->resize(c.calculation->minimumSize());
    QApplication::processEvents();
    const auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QVERIFY2(ElidedNumbers(*curve).isEmpty(), qPrintable(ElidedNumbers(*curve).join(QLatin1Char(' '))));

    c.OpenExampleBasin();
    QVERIFY(c.basin);
    c.basin->resize(c.basin->minimumSizeHint());
    auto* tables = c.In<QListWidget>(QStringLiteral("ListTables"));
    for (int i = 0; i < tables->count(); ++i) {
        tables->setCurrentRow(i);
        QApplication::processEvents();
        const QString name = tables->item(i)->text();
        if (const auto* chart = c.In<QChartView>(QStringLiteral("Chart ") + name)) {
            const QValueAxis* up = qobject_cast<QValueAxis*>(chart->chart()->axes(Qt::Vertical).front());
            QVERIFY2(ElidedNumbers(*chart).isEmpty(),
                     qPrintable(QStringLiteral("%1, %2 ticks in %3 px: %4")
                                    .arg(name)
                                    .arg(up->tickCount())
                                    .arg(chart->chart()->plotArea().height())
                                    .arg(ElidedNumbers(*chart).join(QLatin1Char(' ')))));
        }
    }
}

void SeriesLevelsTest::theFirstSizeKeepsToTheScreen()
{
    const struct {
        QSize design, least, free, first;
    } cases[] = {
        // The design size where the screen has room for it, widened to the least.
        {QSize(840, 493), QSize(842, 453), QSize(1280, 760), QSize(842, 493)},
        // A screen lower than the design: the window came up past its bottom.
        {QSize(840, 493), QSize(788, 453), QSize(1280, 480), QSize(840, 480)},
        // A screen smaller than the least: the window stays whole.
        {QSize(840, 493), QSize(842, 453), QSize(800, 400), QSize(842, 453)},
    };
    for (const auto& [design, least, free, first] : cases)
        QCOMPARE(korvane::FirstSize(design, least, free), first);
}

// With no report cut in the main window, Add… offered the column ends 0
// and 0; it offers what Suggest finds, then the last survey's ends.
void SeriesLevelsTest::addOffersEndsThatCutTheSurvey()
{
    WindowFixture f;
    f.window->ShowBasin();
    QApplication::processEvents();
    korvane::Form_Basin* basin = f.Basin();
    QVERIFY(basin);
    const korvane::ColumnEndsChoice typed{20, 36};
    for (const QString& file : {Sample(), Later()}) {
        f.dialogs.opens.push_back(file);
        f.dialogs.endsAnswers.push_back(ColumnEndsAnswer{ColumnEndsAnswer::Press::Ok, typed});
        f.dialogs.fieldsAnswers.push_back(Answer{});
        f.dialogs.fieldsAnswers.push_back(
            Answer{{QStringLiteral("Date (YYYY-MM-DD)"), file == Sample() ? QStringLiteral("2019-05-01") : QStringLiteral("2026-11-30")}});
        QTest::mouseClick(basin->findChild<QPushButton*>(QStringLiteral("ComAddSurvey")), Qt::LeftButton);
        QApplication::processEvents();
    }
    QCOMPARE(f.dialogs.endsRequests.size(), std::size_t(2));
    const auto& first = f.dialogs.endsRequests.front();
    QVERIFY(first.suggestion);
    QCOMPARE(first.ends, *first.suggestion);
    QCOMPARE(f.dialogs.endsRequests.back().ends, typed);
}

QTEST_MAIN(SeriesLevelsTest)
#include "series_levels_test.moc"
