// SPDX-License-Identifier: GPL-3.0-or-later
// The calculation window on real widgets, opened from the main window.
#include <QtTest>

#include <QTranslator>

#include "window_fixture.h"

using korvane::ToQString;

class FormCalculateTest : public QObject {
    Q_OBJECT

private slots:
    void calculateBeforeFillGridCloses();
    void showsTheRunningTotal();
    void rebuildsOnActivation();
    void oneRecordShowsZero();
    void aClosedWindowComesBackBeforeItIsDeleted();
    void textsGoThroughTheTranslation();

private:
    static QStringList Rows(korvane::Form_Calculate* window)
    {
        auto* grid = window->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"));
        QStringList rows;
        for (int r = 0; r < grid->Rows(); ++r)
            rows << ToQString(grid->TextMatrix(r, 0)) + '|' + ToQString(grid->TextMatrix(r, 1));
        return rows;
    }
};

void FormCalculateTest::calculateBeforeFillGridCloses()
{
    WindowFixture f(SettingsBytes(5, 8));
    f.ClickCalculate();
    QCOMPARE(f.dialogs.messages, QStringList{"No valid data in Grid !"});
    QCOMPARE(f.Calculation(), nullptr);
    QCOMPARE(f.forms.Count(), 1);

    // A Fill Grid on an empty report is no better.
    f.Click("ComFillGrid");
    f.ClickCalculate();
    QCOMPARE(f.dialogs.messages.size(), 2);
    QCOMPARE(f.Calculation(), nullptr);
}

void FormCalculateTest::showsTheRunningTotal()
{
    WindowFixture f(SettingsBytes(5, 12));
    f.TextEdit()->SetText(u"a > b  5.0\r\nc > d  0.04\r\ne > f  0.04\r\ng > h  25\r\n");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    korvane::Form_Calculate* calculation = f.Calculation();
    QVERIFY(calculation);
    QApplication::processEvents();
    QCOMPARE(calculation->windowTitle(), QStringLiteral("Calculation of: Korvane v:" KORVANE_VERSION));
    QCOMPARE(Rows(calculation), (QStringList{"Depth|Volume", "a|0.0", "c|5.0", "e|5.0", "g|5.0"}));
    QVERIFY(f.dialogs.messages.isEmpty());

    // A taller window gives the volume grid its height, as it gives the curve's side.
    auto* grid = calculation->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"));
    const int gap = calculation->height() - grid->geometry().bottom();
    calculation->resize(calculation->width(), calculation->height() + 300);
    QApplication::processEvents();
    QCOMPARE(calculation->height() - grid->geometry().bottom(), gap);
}

void FormCalculateTest::rebuildsOnActivation()
{
    WindowFixture f(SettingsBytes(5, 12));
    f.TextEdit()->SetText(u"a > b  1\r\nc > d  2\r\ne > f  3\r\n");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    korvane::Form_Calculate* calculation = f.Calculation();
    QVERIFY(calculation);
    QCOMPARE(Rows(calculation), (QStringList{"Depth|Volume", "a|0.0", "c|1.0", "e|3.0"}));

    // Other column ends, Fill Grid again, then back to the calculation window.
    WindowFixture::Activate(f.window);
    f.Type(1, QStringLiteral("1"));
    f.Click("ComFillGrid");
    WindowFixture::Activate(calculation);
    QCOMPARE(Rows(calculation), (QStringList{"Depth|Volume", "|0.0", "|.0", "|.0"}));

    // Calculate again, from the main window, brings the same window to the
    // front, rebuilt.
    WindowFixture::Activate(f.window);
    f.Type(1, QStringLiteral("5"));
    f.Click("ComFillGrid");
    f.ClickCalculate();
    QCOMPARE(f.Calculation(), calculation);
    QCOMPARE(Rows(calculation), (QStringList{"Depth|Volume", "a|0.0", "c|1.0", "e|3.0"}));
}

void FormCalculateTest::oneRecordShowsZero()
{
    WindowFixture f(SettingsBytes(15, 35));
    f.TextEdit()->SetText(u"-1.000 > 0.000\r\n");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    QVERIFY(f.Calculation());
    QCOMPARE(Rows(f.Calculation()), (QStringList{"Depth|Volume", "-1.000|0.0"}));
}

// A window system may delete a closed window only later (Windows does);
// Calculate pressed meanwhile still opens the calculation window.
void FormCalculateTest::aClosedWindowComesBackBeforeItIsDeleted()
{
    WindowFixture f(SettingsBytes(5, 12));
    f.TextEdit()->SetText(u"a > b  1\r\nc > d  2\r\n");
    f.Click("ComFillGrid");
    f.ClickCalculate();
    QPointer<korvane::Form_Calculate> first = f.Calculation();
    QVERIFY(first);
    first->close();  // deleted once the event loop runs, not yet
    QVERIFY(first);
    f.Click("Com_Calculate");
    korvane::Form_Calculate* second = f.Calculation();
    QVERIFY(second && second != first);
    QVERIFY(second->isVisible());
    QApplication::processEvents();
    QCOMPARE(Rows(second), (QStringList{"Depth|Volume", "a|0.0", "c|1.0"}));
}

namespace {

// A translation of two texts, one a fixed message, one a window's own.
class TwoTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) == "korvane" && QByteArray(source) == "No valid data in Grid !")
            return QStringLiteral("Keine gültigen Daten im Raster !");
        if (QByteArray(context) == "korvane::Form_Calculate" && QByteArray(source) == "Depth")
            return QStringLiteral("Tiefe");
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

// With a translation installed, the fixed messages and the windows' texts
// are shown in it; without one, exactly as they stand.
void FormCalculateTest::textsGoThroughTheTranslation()
{
    TwoTexts translation;
    QCoreApplication::installTranslator(&translation);
    {
        WindowFixture f(SettingsBytes(5, 12));
        f.ClickCalculate();
        QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("Keine gültigen Daten im Raster !")});
        f.TextEdit()->SetText(u"a > b  1\r\n");
        f.Click("ComFillGrid");
        f.ClickCalculate();
        QVERIFY(f.Calculation());
        QCOMPARE(Rows(f.Calculation()).front(), QStringLiteral("Tiefe|Volume"));
    }
    QCoreApplication::removeTranslator(&translation);
}

QTEST_MAIN(FormCalculateTest)
#include "form_calculate_test.moc"
