// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the markers directly (dragging a bar, pressing the ruler, the
// keys, the suggestion), the cut preview, opening by drop and by path, and
// a window that grows and remembers its place.
#include <QtTest>

#include <QMimeData>
#include <QScrollBar>

#include "window_fixture.h"

using korvane::ToQString;

// QtTest runs each private slot as a test of its own. All but the last build a fresh
// WindowFixture, whose SettingsBytes(a, b) starts marker 1 at column a and marker 2 at column b,
// so no marker position carries over from one test to the next. The tests send events to the
// window's controls and read the result back from ColumnEnd, the text boxes and the drawn
// positions. f.dialogs supplies the answers to file dialogs and collects messages, so an empty
// messages list means the window said nothing.
class MarkerMovesTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each of them starts without this variable,
    // whatever the environment held.
    void init() { qunsetenv("USERPROFILE"); }

    void draggingABarGoesThroughTheScrollBar();
    void escapePutsADraggedBarBack();
    void pressingTheRulerMovesTheNearerBar();
    void keysStepTheColumnEnd();
    void suggestMovesBothMarkers();
    void previewShowsTheThreeSegments();
    void droppedFileAndPathOpenLikeTheButton();
    void aGrownWindowKeepsBarsOnTheirBoundaries();
    void barsFollowAHorizontalScroll();
    void theRulerFollowsAHorizontalScroll();
    void aFormRemembersItsPlace();

private:
    // Fifty characters of numbers and thirty blanks. The second number ends at character 22 and
    // the third at 36, the column ends several tests start from.
    static const std::u16string kLine;
};

// An interval line of 80 characters, so every boundary up to 80 is drawn.
const std::u16string MarkerMovesTest::kLine = u"    -5.000 >    -4.750          16.0           0.0" + std::u16string(30, u' ');

// Presses a bar, moves the pointer to the window's x coordinates and, when
// `release`, lets go.
static void Drag(QWidget* bar, std::initializer_list<double> windowXs, bool release = true)
{
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    for (const double x : windowXs) {
        // The event needs a position relative to the bar, and the bar moves during the drag, so
        // bar->x() is read again for each step. With the bar at 100, a target of 160 is 60 in its
        // own coordinates; once the bar has moved, the same target is another number.
        const QPoint to(static_cast<int>(std::lround(x)) - bar->x(), grip.y());
        // A move event names no button that caused it, but lists the left button as held, which is
        // what makes it part of a drag. sendEvent returns only when the event is handled, so the
        // next step sees the bar's new place.
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    // Without the release the drag is still under way when Drag returns, as the Escape test needs.
    if (release)
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
}

void MarkerMovesTest::draggingABarGoesThroughTheScrollBar()
{
    WindowFixture f(SettingsBytes(15, 35));
    f.TextEdit()->SetText(kLine + u"\r\n");
    QCOMPARE(f.FrameCol(1)->cursor().shape(), Qt::SplitHCursor);
    // Near, not on, the boundary after character 22: the bar snaps to it.
    Drag(f.FrameCol(1), {f.Boundary(18), f.Boundary(22) + 2});
    // The column end, the scroll bar, the text box and the bar have to agree after a drag. The two
    // extra pixels of the last step must not show in any of them.
    QCOMPARE(int(f.window->ColumnEnd(1)), 22);
    QCOMPARE(f.HScrollCol(1)->value(), 22);
    QCOMPARE(f.TextCol(1)->text(), QStringLiteral("22"));
    // Widgets sit on whole pixels while a character boundary may fall between two, hence the
    // tolerance of one pixel.
    QVERIFY(qAbs(f.BarMiddle(1) - f.Boundary(22)) <= 1.0);
    QVERIFY(f.window->SettingsChanged());
    QVERIFY(f.FrameCol(1)->accessibleDescription().contains(QStringLiteral("22")));

    // Far past either end, a drag stops at 0 or 80 and says nothing.
    Drag(f.FrameCol(2), {f.Boundary(80) + 500});
    QCOMPARE(int(f.window->ColumnEnd(2)), 80);
    Drag(f.FrameCol(2), {-500});
    // Marker 1 is still at 22 here, so marker 2 may be dragged past it.
    QCOMPARE(int(f.window->ColumnEnd(2)), 0);
    QVERIFY(f.dialogs.messages.isEmpty());
    QCOMPARE(f.Grid()->Rows(), 1);  // only Fill Grid fills the grid
}

void MarkerMovesTest::escapePutsADraggedBarBack()
{
    WindowFixture f(SettingsBytes(15, 35));
    f.TextEdit()->SetText(kLine + u"\r\n");
    // Two steps, so that Escape has to return to 35, where the drag began, and not to 40, the step
    // before.
    Drag(f.FrameCol(2), {f.Boundary(40), f.Boundary(44)}, false);
    QCOMPARE(int(f.window->ColumnEnd(2)), 44);
    QTest::keyClick(f.FrameCol(2), Qt::Key_Escape);
    QCOMPARE(int(f.window->ColumnEnd(2)), 35);
    QCOMPARE(f.TextCol(2)->text(), QStringLiteral("35"));
    QVERIFY(qAbs(f.BarMiddle(2) - f.Boundary(35)) <= 1.0);
    // Letting go after Escape must not move the marker again.
    QTest::mouseRelease(f.FrameCol(2), Qt::LeftButton);
    QCOMPARE(int(f.window->ColumnEnd(2)), 35);
}

void MarkerMovesTest::pressingTheRulerMovesTheNearerBar()
{
    WindowFixture f(SettingsBytes(15, 35));
    auto* ruler = f.Control<korvane::MultiLineTextBox>("TextRuler");
    QCOMPARE(ruler->viewport()->cursor().shape(), Qt::SplitHCursor);
    const auto press = [&](int column) {
        const double x = f.DrawnLeft(ruler, 1, column);
        const QPoint at = ruler->viewport()->mapFrom(f.window, QPoint(static_cast<int>(std::lround(x)), ruler->y() + 5));
        QTest::mouseClick(ruler->viewport(), Qt::LeftButton, {}, at);
    };
    // The rows run in order on one window, each starting from the ends the row before left. The
    // last is the closest call: with the markers at 5 and 40, column 22 is 17 away from the first
    // and 18 from the second, so marker 1 moves.
    const struct {
        int column;
        int end1, end2;  // afterwards
    } presses[] = {
        {20, 20, 35},  // nearer to 15
        {50, 20, 50},  // right of both: marker 2
        {5, 5, 50},    // left of both: marker 1
        {40, 5, 40},   // nearer to 50
        {22, 22, 40},  // nearer to 5
    };
    for (const auto& p : presses) {
        press(p.column);
        QCOMPARE(int(f.window->ColumnEnd(1)), p.end1);
        QCOMPARE(int(f.window->ColumnEnd(2)), p.end2);
    }
    // The bars may pass each other; a press left of both still moves marker 1.
    f.Type(1, QStringLiteral("60"));
    // The markers are at 60 and 40, so column 10 is nearer to marker 2 (30 against 50). Being left
    // of both decides before the distance does.
    press(10);
    QCOMPARE(int(f.window->ColumnEnd(1)), 10);
    QCOMPARE(int(f.window->ColumnEnd(2)), 40);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void MarkerMovesTest::keysStepTheColumnEnd()
{
    WindowFixture f(SettingsBytes(15, 75));
    // Steps build on each other: the arrow keys move by 1 and the page keys by 10. Box 1 goes 15,
    // 16, 15, 25, 15, 5, and then stops at 0 instead of -5; box 2 goes from 75 to 80 instead of
    // 85.
    const struct {
        int box;
        Qt::Key key;
        int end;
    } steps[] = {{1, Qt::Key_Up, 16},       {1, Qt::Key_Down, 15},      {1, Qt::Key_PageUp, 25},
                 {1, Qt::Key_PageDown, 15}, {1, Qt::Key_PageDown, 5},   {1, Qt::Key_PageDown, 0},
                 {1, Qt::Key_Down, 0},      {2, Qt::Key_PageUp, 80},    {2, Qt::Key_Up, 80}};
    for (const auto& s : steps) {
        QTest::keyClick(f.TextCol(s.box), s.key);
        QCOMPARE(int(f.window->ColumnEnd(s.box)), s.end);
        QCOMPARE(f.TextCol(s.box)->text(), QString::number(s.end));
    }
    QVERIFY(f.dialogs.messages.isEmpty());
}

void MarkerMovesTest::suggestMovesBothMarkers()
{
    WindowFixture f(SettingsBytes(40, 60));
    auto* suggest = f.Control<QPushButton>("ComSuggest");
    QCOMPARE(suggest->accessibleName(), QStringLiteral("Suggest column ends"));

    // Nothing to go by: a message saying which case it is, and the markers stay.
    f.Click("ComSuggest");
    QCOMPARE(f.dialogs.messages, QStringList{"No column ends can be suggested: the report has no interval lines "
                                             "(lines that contain \">\")."});
    QCOMPARE(int(f.window->ColumnEnd(1)), 40);
    // This line contains ">" and so counts as an interval line, but it has no numbers to cut,
    // which leads to the second message.
    f.TextEdit()->SetText(u"from > to cut fill\r\n");
    f.Click("ComSuggest");
    QCOMPARE(f.dialogs.messages.last(), QStringLiteral("No column ends can be suggested: too few lines of the report "
                                                       "cut into four numbers at any two positions."));
    QCOMPARE(int(f.window->ColumnEnd(1)), 40);
    // Messages pile up in the list, so it is emptied for the count below to cover only the sample
    // report.
    f.dialogs.messages.clear();

    f.dialogs.opens = {QStringLiteral(KORVANE_SAMPLE_REPORT)};
    f.Click("ComOpen");
    f.Click("ComSuggest");
    QCOMPARE(f.dialogs.messages.size(), 0);
    QCOMPARE(int(f.window->ColumnEnd(1)), 22);
    QCOMPARE(int(f.window->ColumnEnd(2)), 36);
    QCOMPARE(f.TextCol(2)->text(), QStringLiteral("36"));
    QVERIFY(qAbs(f.BarMiddle(2) - f.Boundary(36)) <= 1.0);
    // The grid is filled after the suggestion because it is cut at the column ends that hold at
    // that moment.
    f.Click("ComFillGrid");
    QCOMPARE(ToQString(f.Grid()->TextMatrix(1, 2)), QStringLiteral("16.0"));

    // Markers in the same blank gaps cut as well: a press leaves them there.
    f.Type(2, QStringLiteral("40"));
    f.Type(1, QStringLiteral("24"));
    f.Click("ComSuggest");
    // Neither marker goes back to 22 or 36: a suggestion does not replace ends that already cut
    // the report.
    QCOMPARE(int(f.window->ColumnEnd(1)), 24);
    QCOMPARE(int(f.window->ColumnEnd(2)), 40);
}

void MarkerMovesTest::previewShowsTheThreeSegments()
{
    WindowFixture f(SettingsBytes(10, 20));
    // Blanks only, so that no glyph covers the tint at the sampled points.
    f.TextEdit()->SetText(std::u16string(40, u' ') + u"\r\n");
    QApplication::processEvents();
    const QImage shown = f.TextEdit()->viewport()->grab().toImage();
    const int y = f.TextEdit()->cursorRect(f.TextEdit()->textCursor()).center().y();
    const auto colourAt = [&](int column) {
        // Half a character past the boundary is the middle of a cell, so column 5 samples the
        // sixth character, well inside the first segment of ten.
        const double x = f.DrawnLeft(f.TextEdit(), 0, column) + f.TextEdit()->CharacterWidth() / 2;
        return shown.pixelColor(f.TextEdit()->viewport()->mapFrom(f.window, QPoint(int(x), 0)).x(), y);
    };
    // Column 39 is the last of the line's 40 characters.
    const QColor depth = colourAt(5), cut = colourAt(15), fill = colourAt(30), last = colourAt(39);
    QVERIFY2(depth.red() > depth.blue(), "the depth segment is tinted red");
    QVERIFY2(cut.blue() > cut.red(), "the cut segment is tinted blue");
    QVERIFY2(fill.green() > fill.red() && fill.green() > fill.blue(), "the fill segment is tinted green");
    QCOMPARE(last, fill);  // the fill segment runs to the line's end
    const QColor plain = shown.pixelColor(shown.width() - 3, y);
    QVERIFY2(plain != fill, "past the line's end the box is untinted");
}

void MarkerMovesTest::droppedFileAndPathOpenLikeTheButton()
{
    WindowFixture f(SettingsBytes(22, 36));
    // The HEAD line does not reach the box; the interval line after it does, as the comparison
    // below shows.
    const QString report = f.WriteFile(QStringLiteral("dropped.txt"), "HEAD\r\n-1.000 > 0.000  45.0\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(report)});
    // A drop follows an accepted drag enter, so both events are sent, in that order. The data
    // carries only a file URL and no text.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window, &drop);
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("-1.000 > 0.000  45.0\r\n"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Korvane v:" KORVANE_VERSION " => ") + QDir::toNativeSeparators(report));
    // The dropped file was opened without asking for a name.
    QVERIFY(f.dialogs.openRequests.empty());

    // A path given at start-up; one that cannot be read leaves the box as it was.
    const QString other = f.WriteFile(QStringLiteral("other.txt"), "1 > 2\r\n");
    f.window->OpenReportFile(other);
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("1 > 2\r\n"));
    f.window->OpenReportFile(f.programDir.filePath(QStringLiteral("missing.txt")));
    // Exactly one message also proves that the drop and the first path were opened silently.
    QCOMPARE(f.dialogs.messages, QStringList{"There is an error opening the file"});
    QCOMPARE(ToQString(f.TextEdit()->Text()), QStringLiteral("1 > 2\r\n"));
}

void MarkerMovesTest::aGrownWindowKeepsBarsOnTheirBoundaries()
{
    WindowFixture f(SettingsBytes(22, 36));
    f.TextEdit()->SetText(kLine + u"\r\n");
    // Taken before the resize, as the checks below are shifts from these places.
    const QRect box = f.TextEdit()->geometry(), grid = f.Grid()->geometry();
    const QRect calculate = f.Control<QWidget>("Com_Calculate")->geometry();
    const QRect column1 = f.TextCol(1)->geometry();
    const int barHeight = f.FrameCol(1)->height();
    QCOMPARE(f.window->minimumSize(), f.window->DesignSize());
    // The extra 160 pixels of height are split evenly: the box grows by 80, and the grid moves
    // down by 80 and grows by 80. Both take the whole 200 of width, while the button and the
    // column boxes only move.
    f.window->resize(f.window->DesignSize() + QSize(200, 160));
    QApplication::processEvents();
    QCOMPARE(f.TextEdit()->geometry(), box.adjusted(0, 0, 200, 80));
    QCOMPARE(f.Grid()->geometry(), grid.adjusted(0, 80, 200, 160));
    QCOMPARE(f.Control<QWidget>("Com_Calculate")->geometry(), calculate.translated(200, 80));
    QCOMPARE(f.TextCol(1)->geometry(), column1.translated(0, 80));
    QCOMPARE(f.FrameCol(1)->height(), barHeight + 80);
    for (int i = 1; i <= 2; ++i)
        QVERIFY(qAbs(f.BarMiddle(i) - f.Boundary(f.window->ColumnEnd(i))) <= 1.0);
    auto* ruler = f.Control<korvane::MultiLineTextBox>("TextRuler");
    for (int c = 0; c <= 80; c += 10)
        QVERIFY(qAbs(f.DrawnLeft(ruler, 1, c) - f.DrawnLeft(f.TextEdit(), 0, c)) <= 1.0);
}

void MarkerMovesTest::barsFollowAHorizontalScroll()
{
    WindowFixture f(SettingsBytes(22, 36));
    // With 200 more characters the line is 280 long, too wide for the box, which gives the scroll
    // bar a range.
    f.TextEdit()->SetText(kLine + std::u16string(200, u'9') + u"\r\n");
    QApplication::processEvents();
    QScrollBar* scroll = f.TextEdit()->horizontalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    // The scroll bar counts pixels, so a number of characters is multiplied by the character
    // width.
    scroll->setValue(static_cast<int>(5 * f.TextEdit()->CharacterWidth()));
    QVERIFY(f.FrameCol(1)->isVisible());
    QVERIFY(qAbs(f.BarMiddle(1) - f.DrawnLeft(f.TextEdit(), 0, 22)) <= 1.0);
    // Scrolled past column 22: its bar is hidden, the other still follows.
    scroll->setValue(static_cast<int>(30 * f.TextEdit()->CharacterWidth()));
    QVERIFY(!f.FrameCol(1)->isVisible());
    QVERIFY(f.FrameCol(2)->isVisible());
    QVERIFY(qAbs(f.BarMiddle(2) - f.DrawnLeft(f.TextEdit(), 0, 36)) <= 1.0);
    // Hiding a bar is only a matter of drawing; its column end stays.
    QCOMPARE(int(f.window->ColumnEnd(1)), 22);
}

// The ruler's digits stay over the character cells they number, and a
// press on a digit picks the column that digit numbers.
void MarkerMovesTest::theRulerFollowsAHorizontalScroll()
{
    WindowFixture f(SettingsBytes(22, 36));
    f.TextEdit()->SetText(kLine + std::u16string(200, u'9') + u"\r\n");
    QApplication::processEvents();
    auto* ruler = f.Control<korvane::MultiLineTextBox>("TextRuler");
    QScrollBar* scroll = f.TextEdit()->horizontalScrollBar();
    // The last value scrolls back to the start, so the ruler has to follow in both directions.
    for (const int characters : {8, 30, 0}) {
        scroll->setValue(static_cast<int>(characters * f.TextEdit()->CharacterWidth()));
        QApplication::processEvents();
        // Starts one past the scrolled characters, so only boundaries still in view are compared:
        // 31, 38 and so on when scrolled by 30.
        for (int c = characters + 1; c <= 80; c += 7)
            QVERIFY2(qAbs(f.DrawnLeft(ruler, 1, c) - f.DrawnLeft(f.TextEdit(), 0, c)) <= 1.0,
                     qPrintable(QStringLiteral("column %1 scrolled by %2").arg(c).arg(characters)));
    }
    scroll->setValue(static_cast<int>(8 * f.TextEdit()->CharacterWidth()));
    QApplication::processEvents();
    const double x = f.DrawnLeft(ruler, 1, 40);  // the boundary after the digit of column 40
    const QPoint at = ruler->viewport()->mapFrom(f.window, QPoint(static_cast<int>(std::lround(x)), ruler->y() + 5));
    QTest::mouseClick(ruler->viewport(), Qt::LeftButton, {}, at);
    // Column 40 is drawn where column 32 stands unscrolled, so a press that ignored the scroll
    // would give 32. Marker 2 moves because 36 is nearer than 22.
    QCOMPARE(int(f.window->ColumnEnd(2)), 40);
}

void MarkerMovesTest::aFormRemembersItsPlace()
{
    QTemporaryDir folder;
    korvane::FormCollection forms;
    auto* first = new korvane::Form(forms, 3000, 3000);
    first->RememberPlacement(QStringLiteral("Test"), folder.path());
    first->Show();
    first->resize(321, 234);
    first->close();
    QApplication::processEvents();
    // Same name and folder as the first form, so it can find the size that one left.
    // RememberPlacement comes before Show in both.
    auto* second = new korvane::Form(forms, 3000, 3000);
    second->RememberPlacement(QStringLiteral("Test"), folder.path());
    second->Show();
    QCOMPARE(second->size(), QSize(321, 234));
    // This form is never closed, so the test deletes it, while the collection it was built with
    // still exists.
    delete second;
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(MarkerMovesTest)
#include "marker_moves_test.moc"
