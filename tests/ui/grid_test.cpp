// SPDX-License-Identifier: GPL-3.0-or-later
// The grid keeps every row's cells in one text; rows changed, dropped and
// added again must keep their own cells.
#include <QtTest>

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

QTEST_MAIN(GridTest)
#include "grid_test.moc"
