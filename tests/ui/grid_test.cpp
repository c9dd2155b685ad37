// SPDX-License-Identifier: GPL-3.0-or-later
// The grid keeps every row's cells in one text; rows changed, dropped and
// added again must keep their own cells.
#include <QtTest>

#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <utility>

#include "grid.h"

using korvane::Grid;

namespace {

std::u16string CellName(int row, int col, int round)
{
    return u"r" + QString::number(row).toStdU16String() + u"c" + QString::number(col).toStdU16String() + u"/"
           + QString::number(round).toStdU16String();
}

}  // namespace

class GridTest : public QObject {
    Q_OBJECT

private slots:
    void cellsChangedOverAndOverKeepTheirRows();
    void rowsDroppedAndAddedAgain();
    void rowsShownFromElsewhere();
    void columnsWidenToTheirLongestNumber();
    void selectAllAndAColumnHeadingSelectCells();
    void aLargeCopyReadsBackAsEveryCharacter();
    void tabLeavesTheGridArrowsMoveWithin();
};

void GridTest::cellsChangedOverAndOverKeepTheirRows()
{
    Grid grid(nullptr);
    grid.SetCols(3);
    grid.SetRows(41);
    // Every cell is set several times, so most of the kept text falls out of
    // use and is dropped on the way.
    for (int round = 0; round < 5; ++round)
        for (int row = 1; row < 41; ++row)
            for (int col = 0; col < 3; ++col)
                grid.SetTextMatrix(row, col, CellName(row, col, round + row % 3));
    grid.SetTextMatrix(0, 1, u"Header");
    for (int row = 1; row < 41; ++row)
        for (int col = 0; col < 3; ++col)
            QCOMPARE(grid.TextMatrix(row, col), CellName(row, col, 4 + row % 3));
    QCOMPARE(grid.TextMatrix(0, 1), u"Header");
}

void GridTest::rowsDroppedAndAddedAgain()
{
    Grid grid(nullptr);
    grid.SetCols(2);
    grid.SetRows(1);
    for (int row = 1; row <= 1000; ++row)
        grid.AddItem(CellName(row, 0, 0) + u"\t" + CellName(row, 1, 0));
    QCOMPARE(grid.Rows(), 1001);
    grid.SetTextMatrix(7, 1, u"changed");

    // Down to ten rows, then a new row and a grown grid.
    grid.SetRows(11);
    grid.AddItem(u"new\trow");
    grid.SetRows(14);
    QCOMPARE(grid.Rows(), 14);
    QCOMPARE(grid.TextMatrix(7, 1), u"changed");
    QCOMPARE(grid.TextMatrix(10, 0), CellName(10, 0, 0));
    QCOMPARE(grid.TextMatrix(11, 0), u"new");
    QCOMPARE(grid.TextMatrix(11, 1), u"row");
    QCOMPARE(grid.TextMatrix(13, 1), u"");
    QCOMPARE(grid.model()->data(grid.model()->index(9, 1)).toString(), QString::fromStdU16String(CellName(10, 1, 0)));

    // Clearing empties every cell and keeps the rows.
    grid.Clear();
    QCOMPARE(grid.Rows(), 14);
    QCOMPARE(grid.TextMatrix(7, 1), u"");
    grid.SetTextMatrix(2, 0, u"again");
    QCOMPARE(grid.TextMatrix(2, 0), u"again");
    QCOMPARE(grid.TextMatrix(3, 0), u"");
}

namespace {

// Rows kept outside the grid: cell (r, c) reads "rR cC".
class Numbered : public korvane::GridRows {
public:
    explicit Numbered(std::size_t count) : count_(count)
    {
        for (std::size_t r = 0; r < count; ++r)
            for (int c = 0; c < 2; ++c)
                cells_.push_back(CellName(static_cast<int>(r), c, 0));
    }
    std::size_t Count() const override { return count_; }
    std::u16string_view Cell(std::size_t row, int col) const override { return cells_[row * 2 + static_cast<std::size_t>(col)]; }

private:
    std::size_t count_;
    std::vector<std::u16string> cells_;
};

}  // namespace

// Shown rows are read where they are kept; changing their cells is refused,
// and setting the number of rows or clearing makes the rows the grid's own.
void GridTest::rowsShownFromElsewhere()
{
    Grid grid(nullptr);
    grid.SetCols(2);
    grid.SetTextMatrix(0, 0, u"Depth");
    grid.SetRows(1);
    grid.AddItem(u"own	row");
    grid.ShowRows(std::make_shared<Numbered>(500));
    QCOMPARE(grid.Rows(), 501);
    QCOMPARE(grid.TextMatrix(0, 0), u"Depth");
    QCOMPARE(grid.TextMatrix(1, 0), CellName(0, 0, 0));
    QCOMPARE(grid.TextMatrix(500, 1), CellName(499, 1, 0));
    QCOMPARE(grid.model()->rowCount(), 500);
    QCOMPARE(grid.model()->data(grid.model()->index(41, 1)).toString(), QString::fromStdU16String(CellName(41, 1, 0)));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.SetTextMatrix(3, 0, u"x"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, grid.AddItem(u"a	b"));
    QCOMPARE(grid.RowsNow()->Cell(9, 0), CellName(9, 0, 0));

    grid.Clear();
    QCOMPARE(grid.Rows(), 501);
    QCOMPARE(grid.TextMatrix(500, 1), u"");
    grid.SetTextMatrix(3, 0, u"again");
    QCOMPARE(grid.TextMatrix(3, 0), u"again");

    grid.ShowRows(std::make_shared<Numbered>(10));
    grid.SetRows(3);
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(2, 1), u"");
    grid.AddItem(u"a	b");
    QCOMPARE(grid.TextMatrix(3, 1), u"b");
}

// Select all takes every cell in one range, which the copy reads; clicking
// a column's heading still selects that column.
void GridTest::selectAllAndAColumnHeadingSelectCells()
{
    Grid grid(nullptr);
    grid.SetCols(2);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    for (int row = 1; row <= 3; ++row)
        grid.AddItem(CellName(row, 0, 0) + u"\t" + CellName(row, 1, 0));
    grid.resize(300, 200);
    grid.show();
    QApplication::processEvents();
    grid.selectAll();
    QCOMPARE(grid.selectionModel()->selection().size(), qsizetype(1));
    const auto all = grid.SelectionCopy().Make();
    QCOMPARE(all.text.count('\n'), 3);
    grid.clearSelection();
    auto* headings = grid.horizontalHeader();
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(1) + 5, headings->height() / 2));
    QVERIFY(grid.selectionModel()->isColumnSelected(1, QModelIndex()));
    QVERIFY(!grid.selectionModel()->isColumnSelected(0, QModelIndex()));
}

// The copy is kept as UTF-8 and written a few thousand rows at a time: the
// clipboard's text must still be every cell, non-ASCII and surrogate pairs
// included, across the rows where the writing moves on.
void GridTest::aLargeCopyReadsBackAsEveryCharacter()
{
    Grid grid(nullptr);
    grid.SetCols(2);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    QString expected;
    for (int row = 1; row <= 20000; ++row) {
        const std::u16string first = CellName(row, 0, 0) + (row % 7 == 0 ? u"üΩ" : u"");
        const std::u16string second = row % 5 == 0 ? u"🌊" : u"1.5";
        grid.AddItem(first + u"\t" + second);
        expected += QString::fromStdU16String(first) + QLatin1Char('\t') + QString::fromStdU16String(second)
                    + QLatin1Char('\n');
    }
    grid.show();
    QApplication::processEvents();
    grid.selectAll();
    grid.CopySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

QTEST_MAIN(GridTest)
#include "grid_test.moc"

namespace {

// A column of volumes with one very long one far down, and a short column.
class Volumes : public korvane::GridRows {
public:
    std::size_t Count() const override { return 100000; }
    std::u16string_view Cell(std::size_t row, int col) const override
    {
        if (col == 1)
            return u"1";
        return row == 77777 ? u"-100000000000000.0" : u"12.5";
    }
};

}  // namespace

// A long number anywhere in the table widens its column to show it whole,
// sign and all; a column its texts fit keeps its width.
void GridTest::columnsWidenToTheirLongestNumber()
{
    Grid grid(nullptr);
    grid.SetCols(2);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    grid.SetTextMatrix(0, 0, u"Difference");
    grid.SetTextMatrix(0, 1, u"Depth");
    grid.ShowRows(std::make_shared<Volumes>());
    grid.SetColWidth(0, 600);
    grid.SetColWidth(1, 1250);
    const int narrowWidth = grid.columnWidth(1);
    grid.WidenColumnsToContents();
    QVERIFY(grid.columnWidth(0) > QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("-100000000000000.0")));
    QCOMPARE(grid.columnWidth(1), narrowWidth);
}

// A grid between two buttons: Tab and Shift+Tab leave it for its neighbours
// (the keyboard must never be caught in a table), while the arrows still
// move the current cell, and Ctrl+Tab is left to the grid's parent.
void GridTest::tabLeavesTheGridArrowsMoveWithin()
{
    QWidget window;
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    auto* grid = new Grid(&window);
    auto* after = new QPushButton(QStringLiteral("After"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(grid);
    layout->addWidget(after);
    grid->SetCols(3);
    grid->SetRows(4);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->currentIndex().column(), 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentIndex().row(), 1);
    QVERIFY(grid->hasFocus());

    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    QVERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Backtab);
    QVERIFY(before->hasFocus());

    bool parentHeard = false;
    struct CtrlTabWatch : QObject {
        bool* heard;
        explicit CtrlTabWatch(bool* h) : heard(h) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
                *heard = true;
            return false;
        }
    } watch(&parentHeard);
    window.installEventFilter(&watch);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(parentHeard);
    QCOMPARE(grid->currentIndex().row(), 1);
}
