// SPDX-License-Identifier: GPL-3.0-or-later
// The report box takes its lines several to a paragraph; for the user it
// must still be a box of lines: a scroll bar over every line, a third
// click selecting one line, the column bands on every line.
#include <QtTest>

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <string>

#include "fixed_pitch_font.h"
#include "multi_line_text_box.h"
#include "text_conversion.h"

using korvane::MultiLineTextBox;
using korvane::ToQString;

namespace {

std::u16string NumberedLines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"line " + QString::number(i).toStdU16String() + u"\r\n";
    return text;
}

// The number of the line the caret of `cursor` is on, counting every drawn line.
int LineOf(const QTextCursor& cursor)
{
    const QTextBlock block = cursor.block();
    return block.firstLineNumber() + block.layout()->lineForTextPosition(cursor.positionInBlock()).lineNumber();
}

// A cursor on character `column` of line `line`.
QTextCursor CursorAt(const MultiLineTextBox& box, int line, int column)
{
    const QTextBlock block = box.document()->findBlockByLineNumber(line);
    const QStringList lines = block.text().split(QChar::LineSeparator);
    int position = block.position() + column;
    for (int i = 0; i < line - block.firstLineNumber(); ++i)
        position += static_cast<int>(lines[i].size()) + 1;
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    return cursor;
}

// The text of line `line`.
QString LineText(const MultiLineTextBox& box, int line)
{
    const QTextBlock block = box.document()->findBlockByLineNumber(line);
    return block.text().split(QChar::LineSeparator).at(line - block.firstLineNumber());
}

// The line drawn at the top of the box's text area.
int TopLine(const MultiLineTextBox& box)
{
    return LineOf(box.cursorForPosition(QPoint(4, 4)));
}

}  // namespace

class MultiLineTextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void theScrollBarSpansEveryLine();
    void editsKeepTheLinesCounted();
    void pastedLinesGoInSeveralToAParagraph();
    void contentWithoutTextIsNeitherPastedNorDropped_data();
    void contentWithoutTextIsNeitherPastedNorDropped();
    void aThirdClickSelectsOneLine();  // and lines are copied as lines
    void bandsAreDrawnOnEveryLine();
    void aTabTakesOneCharacterCell();
    void tabMovesTheFocusOn();
};

void MultiLineTextBoxTest::theScrollBarSpansEveryLine()
{
    constexpr int kLines = 20000;
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    box.SetText(NumberedLines(kLines));
    QCOMPARE(box.document()->lineCount(), kLines + 1);
    QVERIFY2(box.document()->blockCount() < kLines / 10, "several lines to a paragraph");
    const int lastTop = box.verticalScrollBar()->maximum();
    QVERIFY2(lastTop > kLines - 100 && lastTop < kLines, "all but a box full of lines");

    box.verticalScrollBar()->setValue(12345);
    QCOMPARE(TopLine(box), 12345);
    QCOMPARE(LineText(box, 12345), QStringLiteral("line 12345"));

    // A new width makes the layout forget the lines it had not drawn.
    box.resize(300, 300);
    QCOMPARE(box.document()->lineCount(), kLines + 1);
    QCOMPARE(box.verticalScrollBar()->maximum(), lastTop);
    QCOMPARE(TopLine(box), 12345);

    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
    QCOMPARE(LineOf(box.cursorForPosition(QPoint(4, box.viewport()->height() - 8))), kLines);
}

void MultiLineTextBoxTest::editsKeepTheLinesCounted()
{
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    box.SetText(NumberedLines(1000));
    const std::u16string kept = box.Text();

    // A line end typed inside a paragraph, another taken away, then lines
    // pasted in: the count follows each.
    QTextCursor cursor(box.document());
    cursor.setPosition(box.document()->findBlockByLineNumber(500).position() + 3);
    cursor.insertText(QStringLiteral("\n"));
    QCOMPARE(box.document()->lineCount(), 1002);
    cursor.deletePreviousChar();
    QCOMPARE(box.document()->lineCount(), 1001);
    QCOMPARE(box.Text(), kept);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("a\nb\nc"));
    QCOMPARE(box.document()->lineCount(), 1003);
    QVERIFY(box.verticalScrollBar()->maximum() > 1003 - 40);
    cursor.setPosition(0);
    cursor.setPosition(box.document()->characterCount() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(box.document()->lineCount(), 1);
}

void MultiLineTextBoxTest::pastedLinesGoInSeveralToAParagraph()
{
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    box.SetText(u"first\r\nlast\r\n");
    QTextCursor cursor(box.document());
    cursor.setPosition(5);  // the end of the first line
    box.setTextCursor(cursor);
    QString pasted;
    for (int i = 0; i < 1000; ++i)
        pasted += QStringLiteral("\npasted %1").arg(i);
    QGuiApplication::clipboard()->setText(pasted);
    box.paste();
    QCOMPARE(box.document()->lineCount(), 1003);
    QVERIFY2(box.document()->blockCount() < 100, "several lines to a paragraph");
    QString expected = QStringLiteral("first") + pasted + QStringLiteral("\r\nlast\r\n");
    expected.replace(QStringLiteral("\npasted"), QStringLiteral("\r\npasted"));
    QCOMPARE(ToQString(box.Text()), expected);
    QCOMPARE(box.textCursor().position(), 5 + static_cast<int>(pasted.size()));
    box.undo();
    QCOMPARE(ToQString(box.Text()), QStringLiteral("first\r\nlast\r\n"));
    QCOMPARE(box.document()->lineCount(), 3);
}

// What a clipboard or a drag may offer besides text. Nothing offered at
// all is what an X session where nothing was copied yet gives a paste.
void MultiLineTextBoxTest::contentWithoutTextIsNeitherPastedNorDropped_data()
{
    QTest::addColumn<std::function<void(QMimeData&)>>("fill");
    QTest::addColumn<QString>("after");  // the box's text after a paste and a drop

    const QString unchanged = QStringLiteral("first\r\nlast\r\n");
    QTest::newRow("no formats") << std::function<void(QMimeData&)>([](QMimeData&) {}) << unchanged;
    QTest::newRow("an image only") << std::function<void(QMimeData&)>([](QMimeData& data) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        data.setImageData(image);
    }) << unchanged;
    QTest::newRow("links only") << std::function<void(QMimeData&)>([](QMimeData& data) {
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.txt"))});
    }) << unchanged;
    QTest::newRow("markup only") << std::function<void(QMimeData&)>([](QMimeData& data) {
        data.setHtml(QStringLiteral("<b>1 &gt; 2</b>"));
    }) << unchanged;
    QTest::newRow("text, pasted and dropped at the caret")
        << std::function<void(QMimeData&)>([](QMimeData& data) { data.setText(QStringLiteral("1 > 2\n")); })
        << QStringLiteral("1 > 2\r\n1 > 2\r\nfirst\r\nlast\r\n");
}

void MultiLineTextBoxTest::contentWithoutTextIsNeitherPastedNorDropped()
{
    QFETCH(std::function<void(QMimeData&)>, fill);
    QFETCH(QString, after);
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetText(u"first\r\nlast\r\n");
    box.setFocus();

    auto* offered = new QMimeData;  // the clipboard owns it
    fill(*offered);
    QGuiApplication::clipboard()->setMimeData(offered);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);

    QMimeData dragged;
    fill(dragged);
    const QPoint atStart = box.cursorRect(QTextCursor(box.document())).center();
    QDragEnterEvent enter(atStart, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QDragMoveEvent move(atStart, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QDropEvent drop(atStart, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);

    QCOMPARE(ToQString(box.Text()), after);
    QCOMPARE(enter.isAccepted(), dragged.hasFormat(QStringLiteral("text/plain")));
}

void MultiLineTextBoxTest::aThirdClickSelectsOneLine()
{
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.SetText(NumberedLines(100));
    const QPoint at = box.cursorRect(CursorAt(box, 7, 2)).center();
    QTest::mouseDClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QString selected = box.textCursor().selectedText();
    QCOMPARE(selected.left(selected.size() - 1), QStringLiteral("line 7"));
    QVERIFY2(selected.back() == QChar::LineSeparator || selected.back() == QChar::ParagraphSeparator,
             "with its line end");
    // Lines copied out of the box end as lines of plain text do.
    QTextCursor lines = CursorAt(box, 6, 0);
    lines.setPosition(CursorAt(box, 9, 0).position(), QTextCursor::KeepAnchor);
    box.setTextCursor(lines);
    box.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line 6\nline 7\nline 8\n"));
}

void MultiLineTextBoxTest::bandsAreDrawnOnEveryLine()
{
    MultiLineTextBox box(nullptr);
    box.resize(400, 300);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    std::u16string blanks;
    for (int i = 0; i < 100; ++i)
        blanks += std::u16string(i == 5 ? 2 : 20, u' ') + u"\r\n";
    box.setFont(korvane::FixedPitchFont(10));  // blanks as wide as the digits the bands are measured in
    box.SetText(blanks);
    box.SetBands({{0, 4, QColor(Qt::red)}});
    const QImage drawn = box.viewport()->grab().toImage();
    const auto colourAt = [&](int line, int column) {
        return drawn.pixelColor(box.cursorRect(CursorAt(box, line, column)).center() + QPoint(2, 0));
    };
    QCOMPARE(colourAt(0, 1), QColor(Qt::red));
    QCOMPARE(colourAt(3, 3), QColor(Qt::red));
    QVERIFY2(colourAt(3, 5) != QColor(Qt::red), "only the band's columns");
    QVERIFY2(colourAt(5, 1) == QColor(Qt::red), "a short line up to its end");
    QVERIFY2(colourAt(5, 2) != QColor(Qt::red), "and no further");
}

// Lines are cut by character positions, where a tab is one character: the
// box draws it one cell wide, wherever it stands and at any font size.
void MultiLineTextBoxTest::aTabTakesOneCharacterCell()
{
    MultiLineTextBox box(nullptr);
    box.resize(600, 200);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (const int size : {9, 10, 13}) {
        box.setFont(korvane::FixedPitchFont(size));
        box.SetText(u"1\t> 2\t\t3  4\t\t\t\t\t\t\t\t5\r\n123456789012345678901234\r\n");
        for (int column = 0; column <= 20; ++column)
            QVERIFY2(qAbs(box.cursorRect(CursorAt(box, 0, column)).left()
                          - box.cursorRect(CursorAt(box, 1, column)).left()) <= 1,
                     qPrintable(QStringLiteral("column %1 at size %2").arg(column).arg(size)));
    }
}

// A report line with a tab typed into it by chance would be cut elsewhere:
// Tab and Shift+Tab leave the box for its neighbours and change no line.
void MultiLineTextBoxTest::tabMovesTheFocusOn()
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new MultiLineTextBox(&window);
    auto* after = new QLineEdit(&window);
    QWidget::setTabOrder(before, box);
    QWidget::setTabOrder(box, after);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->SetText(u"1.0 2.0\r\n3.0 4.0\r\n");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Backtab);
    QVERIFY(before->hasFocus());
    QCOMPARE(ToQString(box->Text()), QStringLiteral("1.0 2.0\r\n3.0 4.0\r\n"));
}

QTEST_MAIN(MultiLineTextBoxTest)
#include "multi_line_text_box_test.moc"
