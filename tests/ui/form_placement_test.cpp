// SPDX-License-Identifier: GPL-3.0-or-later
// A window shown or grown stays on its screen: at 1024 by 768 the basin
// window opened at 290 with 493 pixels of height, and the calculation
// window grew past the screen's bottom.
#include <QtTest>

#include <QScreen>

#include "form.h"
#include "offscreen_screens.h"

using korvane::KeptOnScreen;

class FormPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void keptOnScreen_data();
    void keptOnScreen();
    void aFormShownOrGrownStaysOnTheScreen();
};

void FormPlacementTest::keptOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("least");
    QTest::addColumn<QRect>("kept");
    const QSize small(300, 200);
    // The screen is 1024 by 768 less a panel of 32 at its top.
    QTest::newRow("within: left where it is") << QRect(100, 100, 600, 400) << small << QRect(100, 100, 600, 400);
    // The basin window's bottom at 783 was below the screen.
    QTest::newRow("below the bottom: moved up") << QRect(90, 290, 840, 493) << small << QRect(90, 275, 840, 493);
    QTest::newRow("past the right: moved left") << QRect(600, 100, 600, 400) << small << QRect(424, 100, 600, 400);
    QTest::newRow("above and left of it: moved in") << QRect(-50, 0, 600, 400) << small << QRect(0, 32, 600, 400);
    // A window grown taller than the screen is cut to it, at its top.
    QTest::newRow("taller than it: made as tall") << QRect(100, 239, 851, 900) << small << QRect(100, 32, 851, 736);
    // Never smaller than the window can be: then at the top left.
    QTest::newRow("least larger than it") << QRect(100, 100, 1100, 900) << QSize(1050, 800)
                                           << QRect(0, 32, 1050, 800);
}

void FormPlacementTest::keptOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, least);
    QFETCH(QRect, kept);
    QCOMPARE(KeptOnScreen(frame, QRect(0, 32, 1024, 736), least), kept);
}

void FormPlacementTest::aFormShownOrGrownStaysOnTheScreen()
{
    korvane::FormCollection forms;
    auto* form = new korvane::Form(forms, 12600, 7400);
    form->setMinimumSize(400, 300);
    form->move(90, 290);
    form->Show();
    const QRect screen = form->screen()->availableGeometry();
    QCOMPARE(screen.size(), QSize(1024, 768));
    QVERIFY2(screen.contains(form->frameGeometry()), qPrintable(QStringLiteral("bottom at %1").arg(form->frameGeometry().bottom())));
    QCOMPARE(form->size(), form->DesignSize());
    form->ResizeOnScreen(QSize(form->width(), 1000));
    QVERIFY2(screen.contains(form->frameGeometry()), qPrintable(QStringLiteral("bottom at %1").arg(form->frameGeometry().bottom())));
    QCOMPARE(form->frameGeometry().height(), screen.height());
}

// The screen is made 1024 by 768, the smallest the windows are made for.
// The platform's options are parted at each ':', so its file is named
// without a folder (a Windows path's drive, "C:", parted it and the
// program ended unstarted), read from the temporary folder made the
// current one while the platform starts.
int main(int argc, char** argv)
{
    return RunOnScreens<FormPlacementTest>(
        R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})", argc, argv);
}

#include "form_placement_test.moc"
