// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen lower than their design size both windows fit it whole: at
// 144 dpi on a screen 1280 by 800 the calculation window's buttons were
// below the screen, even maximized, and the record grid had no bottom edge.
#include <QtTest>

#include <QScreen>
#include <QSettings>
#include <QTabWidget>

#include "offscreen_screens.h"
#include "resize_rules.h"
#include "window_fixture.h"

namespace {

// The window's frame is within the height of its screen, less the
// screen's panels, and every control it shows is on the screen.
void VerifyOnScreen(const QWidget& window)
{
    const QRect screen = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    QVERIFY2(frame.top() >= screen.top() && frame.bottom() <= screen.bottom(),
             qPrintable(QStringLiteral("%1 from %2 to %3")
                            .arg(window.metaObject()->className())
                            .arg(frame.top())
                            .arg(frame.bottom())));
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (control->isVisible() && !control->objectName().isEmpty())
            QVERIFY2(screen.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())),
                     qPrintable(control->objectName()));
}

// Every control of `window` is inside it and shows whole: no button is cut
// by the window's edge, and Qt's layouts have the room they ask for.
void VerifyWhole(QWidget& window)
{
    int buttons = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible() || control->objectName().isEmpty())
            continue;
        const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
        QVERIFY2(window.rect().contains(at), qPrintable(control->objectName()));
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            ++buttons;
            QVERIFY2(button->visibleRegion() == QRegion(button->rect()), qPrintable(button->objectName()));
        }
    }
    QVERIFY(buttons > 0);
    // What Qt's layouts place has the room they ask for.
    for (QLayout* layout : window.findChildren<QLayout*>())
        if (QWidget* holder = layout->parentWidget(); holder && holder->isVisible())
            QVERIFY2(holder->height() >= layout->minimumSize().height() &&
                         holder->width() >= layout->minimumSize().width(),
                     qPrintable(QStringLiteral("%1 high for %2").arg(holder->height()).arg(layout->minimumSize().height())));
}

QScreen* ScreenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

// A step typed and the later survey compared, as a user would.
void ShowBothTables(CalculatedSample& c)
{
    auto* step = c.Control<korvane::TextBox>(QStringLiteral("TextStep"));
    step->selectAll();
    step->insert(QStringLiteral("0.5"));
    c.f.dialogs.opens.push_back(QFileInfo(QStringLiteral(KORVANE_SAMPLE_REPORT)).dir().filePath(QStringLiteral("later-survey.txt")));
    c.f.dialogs.endsAnswers.push_back({ColumnEndsAnswer::Press::SuggestThenOk, std::nullopt});
    QTest::mouseClick(c.Control<QPushButton>(QStringLiteral("ComCompare")), Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY2(c.f.dialogs.messages.isEmpty(), qPrintable(c.f.dialogs.messages.join('\n')));
    QVERIFY(c.Control<QTabWidget>(QStringLiteral("TabsCapacity"))->isVisible());
}

}  // namespace

class SmallScreenTest : public QObject {
    Q_OBJECT

private slots:
    void rulesShrinkByTheirShares_data();
    void rulesShrinkByTheirShares();
    void theMainWindowFitsAndComesBackOnTheScreen();
    void theCalculationWindowFitsWithItsTables();
    void bothAreWholeAtTheirLeastSize();
    void aScreenThatHoldsThemChangesNothing();
};

void SmallScreenTest::rulesShrinkByTheirShares_data()
{
    QTest::addColumn<QSize>("extra");
    QTest::addColumn<QRect>("grower");
    QTest::addColumn<QRect>("follower");
    // The grower is 100,100 at 10,10 and takes half the height, the
    // follower at 120,150 moves with the right edge and half the height.
    QTest::newRow("at the design size: as designed") << QSize(0, 0) << QRect(10, 10, 100, 100) << QRect(120, 150, 20, 20);
    QTest::newRow("larger: grown and moved") << QSize(40, 30) << QRect(10, 10, 140, 115) << QRect(160, 165, 20, 20);
    // Smaller, the same shares shrink and move back.
    QTest::newRow("smaller: shrunk and moved back") << QSize(-20, -40) << QRect(10, 10, 80, 80) << QRect(100, 130, 20, 20);
    // Never past the floor of 30 by 60, however small the window is made.
    QTest::newRow("below the floor: held at it") << QSize(-50, -90) << QRect(10, 10, 70, 70) << QRect(90, 120, 20, 20);
    QTest::newRow("narrower only") << QSize(-30, 10) << QRect(10, 10, 70, 105) << QRect(90, 155, 20, 20);
}

void SmallScreenTest::rulesShrinkByTheirShares()
{
    QFETCH(QSize, extra);
    QFETCH(QRect, grower);
    QFETCH(QRect, follower);
    QWidget window;
    auto* growing = new QWidget(&window);
    growing->setGeometry(10, 10, 100, 100);
    auto* following = new QWidget(&window);
    following->setGeometry(120, 150, 20, 20);
    korvane::ResizeRules rules;
    rules.Add(growing, {.growX = 1, .growY = 0.5});
    rules.Add(following, {.moveX = 1, .moveY = 0.5});
    rules.SetFloor(QSize(30, 60));
    QCOMPARE(rules.LeastSize(QSize(200, 200)), QSize(170, 140));
    rules.Apply(extra);
    QCOMPARE(growing->geometry(), grower);
    QCOMPARE(following->geometry(), follower);
}

void SmallScreenTest::theMainWindowFitsAndComesBackOnTheScreen()
{
    WindowFixture f(SettingsBytes(22, 36));
    f.dialogs.opens = {QStringLiteral(KORVANE_SAMPLE_REPORT)};
    f.Click("ComOpen");
    f.Click("ComFillGrid");
    QApplication::processEvents();
    VerifyOnScreen(*f.window);
    VerifyWhole(*f.window);
    // Smaller than designed only by the height the screen lacks.
    QVERIFY(f.window->height() < f.window->DesignSize().height());
    QCOMPARE(f.window->width(), f.window->DesignSize().width());

    // Left at its design size part below the screen, it comes back on it.
    f.window->setGeometry(QRect(QPoint(0, 33), f.window->DesignSize()));
    f.Close();
    auto* again = new korvane::Form_Korvane(f.forms, f.depthRecords, f.dialogs,
                                            {u"Korvane", 1, 0, 0, f.programDir.path().toStdU16String(),
                                             f.UserFolder().toStdU16String()});
    QVERIFY(QSettings(f.UserFolder() + QStringLiteral("/windows.ini"), QSettings::IniFormat).contains(QStringLiteral("Form_Korvane")));
    again->Show();
    QApplication::processEvents();
    VerifyOnScreen(*again);
    VerifyWhole(*again);
}

void SmallScreenTest::theCalculationWindowFitsWithItsTables()
{
    CalculatedSample c;
    QVERIFY(c.calculation);
    VerifyOnScreen(*c.calculation);
    VerifyWhole(*c.calculation);
    ShowBothTables(c);
    VerifyOnScreen(*c.calculation);
    VerifyWhole(*c.calculation);
}

// On a screen lower than even their least size both windows keep it, and
// every control is still whole there, the calculation window's tables
// shown too.
void SmallScreenTest::bothAreWholeAtTheirLeastSize()
{
    CalculatedSample c;
    QVERIFY(c.calculation);
    ShowBothTables(c);
    QScreen* tiny = ScreenNamed(QStringLiteral("tiny"));
    for (korvane::Form* window : {static_cast<korvane::Form*>(c.f.window), static_cast<korvane::Form*>(c.calculation)}) {
        window->move(tiny->geometry().topLeft());
        window->ResizeOnScreen(QSize(1, 1));
        QApplication::processEvents();
        QCOMPARE(window->size(), window->minimumSize());
        QVERIFY(window->height() < window->DesignSize().height());
        QVERIFY(window->width() <= window->DesignSize().width());
        QVERIFY(window->height() > tiny->availableGeometry().height());
        VerifyWhole(*window);
    }
}

// Taken to a screen that holds their design size, they are never smaller.
void SmallScreenTest::aScreenThatHoldsThemChangesNothing()
{
    CalculatedSample c;
    QVERIFY(c.calculation);
    QScreen* large = ScreenNamed(QStringLiteral("large"));
    for (korvane::Form* window : {static_cast<korvane::Form*>(c.f.window), static_cast<korvane::Form*>(c.calculation)}) {
        QVERIFY(window->height() < window->DesignSize().height());
        window->move(large->geometry().topLeft());
        QApplication::processEvents();
        QCOMPARE(window->minimumSize(), window->DesignSize());
        QCOMPARE(window->size(), window->DesignSize());
    }
}

// The screen is 1280 by 760 pixels at a pixel ratio of 1.5: lower than
// either window's design size, as wide as the calculation window's.
int main(int argc, char** argv)
{
    // A tiny one and a large one beside it are there to take the windows to.
    return RunOnScreens<SmallScreenTest>(
        R"({"screens": [{"name": "low", "x": 0, "y": 0, "width": 853, "height": 507, "logicalDpi": 96},
                        {"name": "tiny", "x": 853, "y": 0, "width": 560, "height": 400, "logicalDpi": 96},
                        {"name": "large", "x": 1413, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96}]})",
        argc, argv);
}

#include "small_screen_test.moc"
