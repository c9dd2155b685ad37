// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTest>
#include <QValueAxis>

#include "curve_view.h"

class CurveViewTest : public QObject {
    Q_OBJECT
private slots:
    void aLongReportsCurveIsLaidOutOnce();
};

// The curve of a report of 3,000,000 lines (depths to 29,000, volumes to
// 3,000,000): each range set laid the chart out again, which asked for the
// axes to be rounded again inside itself, until the stack ran out. Tried at
// many sizes, as the labels' widths decide whether the rounding comes back.
void CurveViewTest::aLongReportsCurveIsLaidOutOnce()
{
    korvane::CurveView view(nullptr, QStringLiteral("Depth"), QStringLiteral("Volume"));
    view.SetPoints({QPointF(-1000, 0), QPointF(14000, 1.5e6), QPointF(29000, 3e6)}, 3, 1);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (int width = 200; width <= 1000; width += 9) {
        view.resize(width, 150 + width / 3);
        QApplication::processEvents();
        for (const QAbstractAxis* axis : view.chart()->axes()) {
            const auto* values = qobject_cast<const QValueAxis*>(axis);
            QVERIFY(values);
            QVERIFY2(values->min() < values->max(), qPrintable(QString::number(width)));
        }
    }
    const auto* depth = qobject_cast<const QValueAxis*>(view.chart()->axes(Qt::Horizontal).front());
    QVERIFY(depth->min() <= -1000 && depth->max() >= 29000);
}

QTEST_MAIN(CurveViewTest)
#include "curve_view_test.moc"
