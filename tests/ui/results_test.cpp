// SPDX-License-Identifier: GPL-3.0-or-later
// Results that leave the windows: copying grid cells, exporting through
// the save dialog, and the depth–volume curve with its read-offs.
#include <QtTest>

#include <filesystem>
#include <system_error>

#include <QScrollArea>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

#include "curve_view.h"
#include "mount_namespace.h"
#include "saves_fail.h"
#include "window_fixture.h"

using korvane::SaveChoice;
using korvane::ToQString;

class ResultsTest : public QObject {
    Q_OBJECT

public:
    // `tinyFolder`: a folder on a file system of 1 MB, when one could be made.
    explicit ResultsTest(std::optional<std::filesystem::path> tinyFolder) : tinyFolder_(std::move(tinyFolder)) {}

private slots:
    // Qt Test calls this before each test function and before each data row, so none of them
    // starts with USERPROFILE set, whatever the environment or an earlier test left.
    void init() { qunsetenv("USERPROFILE"); }

    void copyPutsTextAndHtmlOnTheClipboard();
    void copiedFormulasArriveAsText();
    void exportWritesTheChosenFormat();
    void aFailedExportNamesTheFileAndKeepsIt();
    void anExportKeepsTheFilesPermissionsAndLink();
    void anExportNeverReplacesTheReportOrTheSettings();
    void theCurveHasAPointPerRowAndFollowsTheTable();
    void theCurveTicksOnRoundValues();
    void readOffs_data();
    void readOffs();
    void theCurveExportsAsImages();
    void addedControlsFitALargerFont();
    void anExportToAFullDiskKeepsTheOldFile();

private:
    // Empty on Windows and wherever the mount did not succeed; the full disk test then skips
    // instead of failing. The folder itself belongs to main, so a test may fill it but need not
    // remove it.
    std::optional<std::filesystem::path> tinyFolder_;

    using Calculated = CalculatedSample;
};

void ResultsTest::copyPutsTextAndHtmlOnTheClipboard()
{
    WindowFixture f(SettingsBytes(6, 10));
    f.TextEdit()->SetText(u"1 > 2  3.0  <4>\r\n5 > 6  7.5  8\r\n9 > 10  11  12\r\n");
    f.Click("ComFillGrid");
    QApplication::processEvents();
    korvane::Grid* grid = f.Grid();
    // Two ranges: rows 1 and 3, the depth columns; given out of order.
    auto* selection = grid->selectionModel();
    // The third row is selected before the first, yet the text expected below has "1\t2" first:
    // the copy has to go by row, not by the order of the selection. The row between them is left
    // out without a blank line in its place.
    selection->select(QItemSelection(grid->model()->index(2, 0), grid->model()->index(2, 1)), QItemSelectionModel::Select);
    selection->select(QItemSelection(grid->model()->index(0, 0), grid->model()->index(0, 1)), QItemSelectionModel::Select);
    grid->setFocus();
    QTest::keySequence(grid, QKeySequence::Copy);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), QStringLiteral("1\t2\n9\t10\n"));
    QCOMPARE(copied->html(), QStringLiteral("<table><tr><td>1</td><td>2</td></tr><tr><td>9</td><td>10</td></tr></table>"));

    // "Copy table" from the context menu: every row under the header row.
    grid->findChild<QAction*>(QStringLiteral("Copy table"))->trigger();
    // The clipboard owns the data it hands out and drops it when something new is copied, so the
    // pointer from the first copy must not be read again.
    copied = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), QStringLiteral("Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n1\t2\t3.0\t<4>\n"
                                            "5\t6\t7.5\t8\n9\t10\t11\t12\n"));
    QVERIFY(copied->html().startsWith(QStringLiteral("<table><tr><th>Initial Depth</th>")));
    // Unescaped, the cell <4> would be taken for a tag and disappear from the pasted table. The
    // plain text above keeps it as it is.
    QVERIFY(copied->html().contains(QStringLiteral("<td>&lt;4&gt;</td>")));

    grid->findChild<QAction*>(QStringLiteral("Select all"))->trigger();
    // Three rows of four columns; the header row is not part of the selection.
    QCOMPARE(grid->selectionModel()->selectedIndexes().size(), 12);
    QStringList menu;
    for (const QAction* action : grid->actions())
        menu << action->text();
    // findChild above goes by an action's object name, while this compares the visible texts and
    // their order. Both have to stay as they are for the tests that trigger actions by name.
    QCOMPARE(menu, (QStringList{"Copy", "Copy table", "Select all", QStringLiteral("Export\u2026")}));
}

// A spreadsheet pasting the clipboard's text shows such cells as text; the
// HTML table holds the cells as they are.
void ResultsTest::copiedFormulasArriveAsText()
{
    WindowFixture f(SettingsBytes(9, 18));
    f.TextEdit()->SetText(u"=1+1 > -2 @SUM(A1) -3.5\r\n");
    f.Click("ComFillGrid");
    f.Grid()->findChild<QAction*>(QStringLiteral("Copy table"))->trigger();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    // The apostrophe goes before =1+1 and @SUM(A1) but not before -2 and -3.5. A leading minus
    // alone is therefore no reason to mark a cell: negative numbers have to arrive as numbers.
    QCOMPARE(copied->text(), QStringLiteral("Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n'=1+1\t-2\t'@SUM(A1)\t-3.5\n"));
    QVERIFY(copied->html().contains(QStringLiteral("<td>=1+1</td>")));
}

void ResultsTest::exportWritesTheChosenFormat()
{
    WindowFixture f(SettingsBytes(5, 10));
    f.TextEdit()->SetText(u"1 > 2  3.0  4,5\r\n");
    f.Click("ComFillGrid");
    QCOMPARE(f.Control<QPushButton>("ComExport")->accessibleName(), QStringLiteral("Export"));
    const QString csv = f.programDir.filePath(QStringLiteral("records.csv"));
    const QString tsv = f.programDir.filePath(QStringLiteral("records"));  // the TSV filter adds .tsv
    const QString xlsx = f.programDir.filePath(QStringLiteral("records.xlsx"));
    // The number is the chosen filter, counted from 0. The first choice pairs a .csv name with the
    // TSV filter and the third an .xlsx name with the CSV filter: an ending in the name decides
    // the format, and the filter counts only for a name without one. The empty last entry is a
    // dialog the user cancels.
    f.dialogs.saves = {SaveChoice{csv, 1}, SaveChoice{tsv, 1}, SaveChoice{xlsx, 0}, std::nullopt};
    for (int i = 0; i < 3; ++i)
        f.Click("ComExport");
    f.Grid()->findChild<QAction*>(QStringLiteral("Export\u2026"))->trigger();  // cancelled
    // The cancelled dialog counts as the fourth: the menu action asks just as the button does, and
    // then neither writes a file nor shows a message.
    QCOMPARE(f.dialogs.saveFilters.size(), std::size_t(4));
    QCOMPARE(f.dialogs.saveFilters[0], (QStringList{"CSV (*.csv)", "TSV (*.tsv)", "Excel (*.xlsx)"}));
    // The cell 4,5 holds the CSV separator and so needs quotes, or it would be read as two
    // columns. In the TSV below, a comma is an ordinary character and the cell stays bare.
    QCOMPARE(f.ReadFile(QStringLiteral("records.csv")),
             QByteArray("Initial Depth,End Depth,Cut Volume,Fill Volume\n1,2,3.0,\"4,5\"\n"));
    QCOMPARE(f.ReadFile(QStringLiteral("records.tsv")),
             QByteArray("Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n1\t2\t3.0\t4,5\n"));
    // An .xlsx file is a ZIP archive, and those begin with the letters PK. This tells a workbook
    // from text written under the wrong name, without looking at its cells.
    QCOMPARE(f.ReadFile(QStringLiteral("records.xlsx")).left(2), QByteArray("PK"));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void ResultsTest::aFailedExportNamesTheFileAndKeepsIt()
{
    WindowFixture f(SettingsBytes(5, 10));
    f.TextEdit()->SetText(u"1 > 2  3.0  4\r\n");
    f.Click("ComFillGrid");
    f.WriteFile(QStringLiteral("kept.xlsx"), "old contents");
    const QString kept = f.programDir.filePath(QStringLiteral("kept.xlsx"));
    const QString nowhere = f.programDir.filePath(QStringLiteral("missing-folder/records.csv"));
    f.dialogs.saves = {SaveChoice{kept, 2}, SaveChoice{nowhere, 0}};
    {
        // The inner scope ends before the second click, so this object plays no part in the second
        // export. That one fails because missing-folder is never created.
        const SavesFail blocked(kept.toStdU16String());
        f.Click("ComExport");
    }
    f.Click("ComExport");
    QCOMPARE(f.dialogs.messages.size(), 2);
    for (const QString& file : {kept, nowhere}) {
        // Messages are taken off in the order of the exports, so the first has to name the kept
        // file and the second the one in the missing folder.
        const QString message = f.dialogs.messages.takeFirst();
        QVERIFY2(message.startsWith(QStringLiteral("The file ") + QDir::toNativeSeparators(file)
                                    + QStringLiteral(" could not be written: ")),
                 qPrintable(message));
        // The literal has two spaces where the file name goes, so its size plus that of the name
        // is the length of a message that gives no reason. Being longer proves that a reason
        // follows; its wording is left open because it depends on the system.
        QVERIFY(message.size() > QStringLiteral("The file  could not be written: ").size() + file.size());
    }
    // One entry for each message: the wait cursor has to be gone by the time the user is asked to
    // read and confirm it.
    QCOMPARE(f.dialogs.hourglassAtMessage, (std::vector<bool>{false, false}));
    QCOMPARE(f.ReadFile(QStringLiteral("kept.xlsx")), QByteArray("old contents"));
}

// A private table stays private; a table that is a link stays a link, and
// the file it leads to gets the export.
void ResultsTest::anExportKeepsTheFilesPermissionsAndLink()
{
#ifdef Q_OS_WIN
    QSKIP("Windows keeps no permission bits, and its links need rights a user rarely has");
#else
    WindowFixture f(SettingsBytes(5, 10));
    f.TextEdit()->SetText(u"1 > 2  3.0  4\r\n");
    f.Click("ComFillGrid");
    const QString privateTable = f.WriteFile(QStringLiteral("private.csv"), "old contents");
    // Set before the export, so that the old file has narrower rights than a newly created one
    // would normally get. An export that swaps in a new file has to carry these over.
    QFile::setPermissions(privateTable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.csv"));
    QFile(privateTable).copy(target);
    // The link and its target are in different folders. Renaming a new file over the link would
    // replace the link and leave the target with its old contents; the checks below on the link
    // and on the target catch both.
    const QString link = f.programDir.filePath(QStringLiteral("link.csv"));
    QVERIFY(QFile::link(target, link));
    f.dialogs.saves = {SaveChoice{privateTable, 0}, SaveChoice{link, 0}};
    f.Click("ComExport");
    f.Click("ComExport");
    QVERIFY(f.dialogs.messages.isEmpty());
    const QByteArray table("Initial Depth,End Depth,Cut Volume,Fill Volume\n1,2,3.0,4\n");
    QCOMPARE(f.ReadFile(QStringLiteral("private.csv")), table);
    QVERIFY(std::filesystem::status(privateTable.toStdU16String()).permissions()
            == (std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
    QVERIFY(QFileInfo(link).isSymLink());
    QFile written(target);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), table);
    // The folder the link leads to must hold nothing else, hidden files included, so a temporary
    // file made beside the target has to be gone as well.
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.csv"});
#endif
}

// The records never replace the report they came from or the settings
// file, through a link of a table's name either.
void ResultsTest::anExportNeverReplacesTheReportOrTheSettings()
{
    WindowFixture f(SettingsBytes(22, 36));
    const QString report = f.programDir.filePath(QStringLiteral("sample.txt"));
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_SAMPLE_REPORT), report));
    f.dialogs.opens = {report};
    f.Click("ComOpen");
    f.Click("ComFillGrid");
    for (const QString& name : {QStringLiteral("sample.txt"), QStringLiteral("settings.ini")}) {
        // A link of an export's name; Windows makes no symbolic links without
        // rights a user seldom has, so there it is a hard link.
        const QString link = f.programDir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".csv"));
#ifdef Q_OS_WIN
        std::error_code failed;
        std::filesystem::create_hard_link(f.programDir.filePath(name).toStdWString(), link.toStdWString(), failed);
        QVERIFY2(!failed, qPrintable(QString::fromStdString(failed.message())));
#else
        QVERIFY(QFile::link(f.programDir.filePath(name), link));
#endif
        const QByteArray before = f.ReadFile(name);
        const qsizetype told = f.dialogs.messages.size();
        f.dialogs.saves = {SaveChoice{link, 0}};
        f.Click("ComExport");
        QVERIFY2(f.dialogs.messages.size() == told + 1
                     && f.dialogs.messages.last().contains(QStringLiteral("is read for these tables")),
                 qPrintable(name));
        QCOMPARE(f.ReadFile(name), before);
    }
}

void ResultsTest::theCurveHasAPointPerRowAndFollowsTheTable()
{
    Calculated c;
    QVERIFY(c.calculation);
    auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    QCOMPARE(curve->accessibleName(), QStringLiteral("Volume curve"));
    // The 20 rows, then the last interval's end with the total cut.
    QCOMPARE(curve->PointCount(), 21);
    QCOMPARE(curve->Points().front(), QPointF(-5.0, 0.0));
    QCOMPARE(curve->Points().at(2), QPointF(-4.5, 53.3));
    QCOMPARE(curve->Points().at(19), QPointF(-0.25, 329.8));
    QCOMPARE(curve->Points().back(), QPointF(0.0, 329.8));

    // Fill Grid again with the first three lines only, then back: rebuilt.
    WindowFixture::Activate(c.f.window);
    const std::u16string text = c.f.TextEdit()->Text();
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i)
        third = text.find(u"\r\n", third) + 2;
    c.f.TextEdit()->SetText(text.substr(0, third));
    c.f.Click("ComFillGrid");
    WindowFixture::Activate(c.calculation);
    QCOMPARE(curve->PointCount(), 4);
    QCOMPARE(curve->Points().back(), QPointF(-4.25, 83.1));

    // The window is larger than the table, which keeps its design width and
    // takes the height the window gives it.
    auto* grid = c.calculation->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"));
    const QRect design = grid->geometry();
    c.calculation->resize(c.calculation->size() + QSize(100, 100));
    QCOMPARE(grid->geometry(), design.adjusted(0, 0, 0, 100));
    QVERIFY(curve->width() >= 620);
}

namespace {

// Null when the chart has no axis in this direction or has one of another kind, since value(0) of
// an empty list is null and the cast passes null on. Callers check it or rely on an earlier check
// of the same curve.
QValueAxis* AxisOf(korvane::CurveView* curve, Qt::Orientation orientation)
{
    return qobject_cast<QValueAxis*>(curve->chart()->axes(orientation).value(0));
}

// A tick interval of 1, 2 or 5 times a power of ten.
bool IsRoundStep(double step)
{
    // The largest power of ten not above the step, so that the mantissa falls between 1 and 10: a
    // step of 0.5 gives 0.1 and 5. A mantissa of 10 is accepted too, because a step a hair below a
    // power of ten is divided by the power before it. A step of zero or less ends in NaN, for
    // which every comparison is false.
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = step / power;
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9
           || std::abs(mantissa - 10) < 1e-9;
}

}  // namespace

void ResultsTest::theCurveTicksOnRoundValues()
{
    Calculated c;
    QVERIFY(c.calculation);
    auto* curve = c.Control<korvane::CurveView>(QStringLiteral("Curve"));
    const struct {
        Qt::Orientation orientation;
        const char* format;
    } axes[] = {{Qt::Horizontal, "%.3f"}, {Qt::Vertical, "%.1f"}};  // the table's decimals
    for (const auto& a : axes) {
        QValueAxis* axis = AxisOf(curve, a.orientation);
        QVERIFY(axis);
        QCOMPARE(axis->labelFormat(), QString::fromLatin1(a.format));
        const double step = (axis->max() - axis->min()) / (axis->tickCount() - 1);
        QVERIFY2(IsRoundStep(step), qPrintable(QString::number(step)));
        QVERIFY(std::abs(std::remainder(axis->min(), step)) < 1e-9 * step);
    }
    QVERIFY(AxisOf(curve, Qt::Horizontal)->min() <= -5.0 && AxisOf(curve, Qt::Horizontal)->max() >= 0.0);
    QVERIFY(AxisOf(curve, Qt::Vertical)->max() >= 329.8);

    // Huge volumes are labelled as the table writes them, the thousands grouped.
    WindowFixture::Activate(c.f.window);
    c.f.TextEdit()->SetText(u"1 > 2  2054316000.4\r\n2 > 3  1000000000.0\r\n");
    c.f.Type(1, QStringLiteral("5"));
    c.f.Type(2, QStringLiteral("20"));
    c.f.Click("ComFillGrid");
    WindowFixture::Activate(c.calculation);
    QCOMPARE(curve->PointCount(), 3);
    QCOMPARE(AxisOf(curve, Qt::Vertical)->labelFormat(), QStringLiteral("%.1f"));
    QVERIFY(curve->chart()->localizeNumbers());
    QCOMPARE(curve->chart()->locale().toString(40000000.0, 'f', 1), QStringLiteral("40,000,000.0"));

    // A single row is drawn as a point (an end depth that is no number
    // gives the curve no end).
    QVERIFY(!qobject_cast<QLineSeries*>(curve->chart()->series().value(0))->pointsVisible());
    WindowFixture::Activate(c.f.window);
    c.f.TextEdit()->SetText(u"1 > ?  45.0\r\n");
    c.f.Click("ComFillGrid");
    WindowFixture::Activate(c.calculation);
    QCOMPARE(curve->PointCount(), 1);
    QVERIFY(qobject_cast<QLineSeries*>(curve->chart()->series().value(0))->pointsVisible());

    // Two surveys span the depths they share: one reaching to 5,000,000
    // does not flatten the other, which ends at 10.
    korvane::CurveView compared(nullptr, QStringLiteral("Depth"), QStringLiteral("Volume"));
    compared.SetPoints({{-8.7, 0}, {0, 40}, {10, 100}}, 3, 1);
    compared.SetSecondPoints({{5, 0}, {10, 30}, {5'000'000, 1e9}}, QStringLiteral("A"), QStringLiteral("B"));
    const QValueAxis* depths = AxisOf(&compared, Qt::Horizontal);
    QVERIFY2(depths->min() <= 5 && depths->min() > -8.7 && depths->max() >= 10 && depths->max() < 100,
             qPrintable(QStringLiteral("%1 to %2").arg(depths->min()).arg(depths->max())));
    QVERIFY(AxisOf(&compared, Qt::Vertical)->max() < 1e9);
}

void ResultsTest::readOffs_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // Sample rows: -5.000 0.0, -4.750 16.0, -4.500 53.3, -4.250 83.1 (to -3.500), ... -0.250 329.8;
    // the last interval ends at 0.000 with the total cut, 329.8.
    QTest::newRow("volume between rows") << "Volume at depth" << "-4.625" << "34.6";
    QTest::newRow("volume on a row") << "Volume at depth" << "-4.5" << "53.3";
    QTest::newRow("volume above the table") << "Volume at depth" << "-6"
                                            << "Outside the table: its depths run from -5.000 to 0.000";
    QTest::newRow("volume at the survey's top") << "Volume at depth" << "0" << "329.8";
    QTest::newRow("volume below the table") << "Volume at depth" << "0.1" << "Outside the table: its depths run from -5.000 to 0.000";
    QTest::newRow("not a number") << "Volume at depth" << "deep" << "Type a number";
    QTest::newRow("nothing typed") << "Volume at depth" << "" << "";
    QTest::newRow("a number too large for the reader") << "Volume at depth" << "1e400" << "Type a number";
    QTest::newRow("a volume too large for the reader") << "Depth at volume" << "-1e400" << "Type a number";
    QTest::newRow("depth between rows") << "Depth at volume" << "8" << "-4.875";
    QTest::newRow("depth of a flat stretch") << "Depth at volume" << "83.1"
                                             << "-4.250, the first depth with this volume";
    QTest::newRow("depth past the total") << "Depth at volume" << "400"
                                          << "Outside the table: its volumes run from 0.0 to 329.8";
}

void ResultsTest::readOffs()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    Calculated c;
    QVERIFY(c.calculation);
    auto* input = c.Control<korvane::TextBox>(box);
    QVERIFY(input);
    QCOMPARE(input->accessibleName(), box);
    input->setText(typed);
    auto* result = c.Control<QLabel>(box + QStringLiteral(" result"));
    // Setting the text is enough to bring the result up to date; no button is clicked and no event
    // loop runs in between.
    QTEST(result->text(), "result");
    // A screen reader says the result; the description names the read-off.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(result);
    QVERIFY(heard);
    QCOMPARE(heard->text(QAccessible::Name), result->text());
    QCOMPARE(heard->text(QAccessible::Description), box + QStringLiteral(" result"));
    // The whole result shows at the window's first size.
    QApplication::processEvents();
    // Measures the text at the label's own width, with a height too large to limit it. A wrapped
    // label has to be tall enough for all its lines; one that does not wrap has to be wide enough
    // for its single line.
    const QRect needed = result->fontMetrics().boundingRect(QRect(0, 0, result->width(), 10000),
                                                             result->wordWrap() ? Qt::TextWordWrap : 0, result->text());
    QVERIFY(needed.width() <= result->width() && needed.height() <= result->height());
    QVERIFY(result->mapTo(c.calculation, QPoint(result->width(), result->height())).x() <= c.calculation->width());
    // Coming back to the window rebuilds it and reads off again: it stays open.
    const QPointer<QWidget> calculation(c.calculation);
    WindowFixture::Activate(c.f.window);
    WindowFixture::Activate(c.calculation);
    QVERIFY(calculation && calculation->isVisible());
    QVERIFY(c.f.dialogs.messages.isEmpty());
    QTEST(result->text(), "result");
}

void ResultsTest::theCurveExportsAsImages()
{
    Calculated c;
    QVERIFY(c.calculation);
    const QString folder = c.f.programDir.path();
    // The second choice has no ending and takes .svg from filter 4, counted from 0 in the list
    // checked below. The others all carry filter 0, the CSV one, and still have to come out as
    // PNG, PDF and CSV by their names.
    c.f.dialogs.saves = {SaveChoice{folder + QStringLiteral("/curve.png"), 0},
                         SaveChoice{folder + QStringLiteral("/curve"), 4},
                         SaveChoice{folder + QStringLiteral("/curve.pdf"), 0},
                         SaveChoice{folder + QStringLiteral("/volumes.csv"), 0}};
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComExport")), Qt::LeftButton);
    QCOMPARE(c.f.dialogs.saveFilters.back(), (QStringList{"CSV (*.csv)", "TSV (*.tsv)", "Excel (*.xlsx)",
                                                          "PNG image (*.png)", "SVG image (*.svg)", "PDF (*.pdf)"}));
    // A PNG file starts with a byte that is not text, and the three letters follow it.
    QCOMPARE(c.f.ReadFile(QStringLiteral("curve.png")).mid(1, 3), QByteArray("PNG"));
    QVERIFY(c.f.ReadFile(QStringLiteral("curve.svg")).contains("<svg"));
    QCOMPARE(c.f.ReadFile(QStringLiteral("curve.pdf")).left(5), QByteArray("%PDF-"));
    QVERIFY(c.f.ReadFile(QStringLiteral("volumes.csv")).startsWith("Depth,Volume\n-5.000,0.0\n-4.750,16.0\n"));
    QVERIFY(c.f.dialogs.messages.isEmpty());
}

// With a font larger than the windows were designed for, the controls added
// beside the windows' own show their whole text, and the record grid's
// columns share a wider grid.
void ResultsTest::addedControlsFitALargerFont()
{
    Calculated c;
    QVERIFY(c.calculation);
    QFont large = c.f.window->font();
    large.setPointSize(large.pointSize() * 2);
    for (QWidget* window : {static_cast<QWidget*>(c.f.window), static_cast<QWidget*>(c.calculation)})
        window->setFont(large);
    c.Control<korvane::TextBox>(QStringLiteral("Volume at depth"))->setText(QStringLiteral("-6"));
    QApplication::processEvents();
    const auto fits = [](QWidget* control) {
        const auto* label = qobject_cast<QLabel*>(control);
        if (label && label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        // A button fits where its text shows whole, narrower than the style's 80 px or not.
        if (const auto* button = qobject_cast<QPushButton*>(control))
            return button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width();
        return control->sizeHint().width() <= control->width();
    };
    // Inside the window, or inside a page that scrolls to show it.
    const auto inside = [](QWidget* control, QWidget* window) {
        for (QWidget* page = control->parentWidget(); page && page != window; page = page->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(page))
                return scroll->widget()->rect().contains(
                    QRect(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size()));
        return window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    };
    for (const char* name : {"ComSuggest", "ComExport"}) {
        auto* button = c.f.Control<QPushButton>(name);
        QVERIFY2(fits(button) && inside(button, c.f.window), name);
    }
    // The calculation window as it opens, and the basin window Basin… opens.
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComBasin")), Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(c.f.Basin());
    for (QWidget* window : {static_cast<QWidget*>(c.calculation), static_cast<QWidget*>(c.f.Basin())}) {
        for (auto* control : window->findChildren<QWidget*>()) {
            if ((!qobject_cast<QLabel*>(control) && !qobject_cast<QPushButton*>(control))
                || !control->isVisibleTo(window))
                continue;
            QVERIFY2(fits(control) && inside(control, window), qPrintable(control->objectName()));
        }
    }

    korvane::Grid* grid = c.f.Grid();
    const int before = grid->columnWidth(0);
    c.f.window->resize(c.f.window->size() + QSize(200, 0));
    QApplication::processEvents();
    QCOMPARE(grid->columnWidth(0), before + 50);
}

// Every kind the calculation window writes, onto a file system that is full
// once the file is open: a message with the system's reason, the old file
// whole, no temporary file left.
void ResultsTest::anExportToAFullDiskKeepsTheOldFile()
{
#ifdef _WIN32
    QSKIP("no tmpfs on Windows");
#else
    if (!tinyFolder_)
        QSKIP("no tmpfs can be mounted here");
    Calculated c;
    QVERIFY(c.calculation);
    const QDir full(QString::fromStdString(tinyFolder_->string()));
    const QStringList names = {"old.csv", "old.tsv", "old.xlsx", "old.png", "old.svg", "old.pdf"};
    // The old files have to be written before the file system is filled, as there would be no room
    // for them afterwards.
    for (const QString& name : names) {
        QFile old(full.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write("old contents"), 12);
    }
    FillFileSystem(*tinyFolder_);
    // Filter 0 for every name: the ending picks the format, so each of the six writers meets the
    // full disk once.
    for (const QString& name : names)
        c.f.dialogs.saves.push_back(SaveChoice{full.filePath(name), 0});
    for (int i = 0; i < names.size(); ++i)
        QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComExport")), Qt::LeftButton);
    QCOMPARE(c.f.dialogs.messages.size(), names.size());
    // The ending is the system's own text for this error in English. It shows that the reason
    // reached the user and that the export failed for lack of space, not for some other cause.
    for (const QString& message : c.f.dialogs.messages)
        QVERIFY2(message.endsWith(QStringLiteral(": No space left on device")), qPrintable(message));
    for (const QString& name : names) {
        QFile old(full.filePath(name));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
    }
    QCOMPARE(full.entryList(QDir::Files).size(), names.size() + 1);  // the filler, no temporary file
#endif
}

// Written out because QTEST_MAIN would create the application first, and creating it may start
// threads. The order is: mount, application, tests, removal.
int main(int argc, char** argv)
{
    // The tiny file system is made while the test is still one thread.
    std::optional<std::filesystem::path> tiny;
#ifndef _WIN32
    tiny = OwnTinyFileSystem("1m");
#endif
    QApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    ResultsTest test(tiny);
    // Returns the number of failed tests, which becomes the exit code, so 0 means that all passed.
    // It is kept in a variable because the tiny file system still has to be removed, whatever the
    // outcome.
    const int failed = QTest::qExec(&test, argc, argv);
#ifndef _WIN32
    if (tiny)
        RemoveTinyFileSystem(*tiny);
#endif
    return failed;
}
#include "results_test.moc"
