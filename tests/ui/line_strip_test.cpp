// SPDX-License-Identifier: GPL-3.0-or-later
// The basin window's message strip showed half lines at its top and bottom
// edges, when scrolled and when its lines had the focus.
#include <QtTest>

#include <QLabel>
#include <QScrollBar>

#include "line_strip.h"

class LineStripTest : public QObject {
    Q_OBJECT

private slots:
    void onlyWholeLinesShow();
};

void LineStripTest::onlyWholeLinesShow()
{
    QWidget window;
    auto* lines = new QLabel(&window);
    lines->setWordWrap(true);
    lines->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines->setFocusPolicy(Qt::TabFocus);
    QStringList text;
    for (int i = 0; i < 10; ++i)
        text << QStringLiteral("Hgjy line %1 of the messages").arg(i);
    lines->setText(text.join(QLatin1Char('\n')));
    auto* strip = new korvane::LineStrip(&window, *lines, 3);
    strip->setFixedWidth(400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int line = lines->fontMetrics().lineSpacing();
    // The lines fill the label from its top a line apart, and the strip
    // shows three of them: a scroll by whole lines shows whole lines only.
    QCOMPARE(lines->height(), 10 * line);
    QCOMPARE(strip->viewport()->height(), 3 * line);
    QScrollBar* bar = strip->verticalScrollBar();
    QCOMPARE(bar->maximum(), 7 * line);
    // A line down at a time, a drag to part of a line, a page, the focus
    // given: a whole line at the top each time.
    const auto wholeLines = [&](const char* what) { QVERIFY2(bar->value() % line == 0, what); };
    for (int i = 0; i < 7; ++i) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(bar->value(), (i + 1) * line);
        wholeLines("a line down");
    }
    bar->setValue(line * 2 + line / 3);
    wholeLines("dragged to part of a line");
    QCOMPARE(bar->value(), 2 * line);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    wholeLines("a page down");
    lines->setFocus(Qt::TabFocusReason);
    wholeLines("the focus given");
}

QTEST_MAIN(LineStripTest)
#include "line_strip_test.moc"
