// SPDX-License-Identifier: GPL-3.0-or-later
// Long commands of both windows cancelled half-way, and a window closed
// during one: what was there before stays, whole.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>

#include "window_fixture.h"

namespace {

// Events run at every chance and the progress window shows at once.
constexpr korvane::LongWork::Timing kAtOnce{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

// Enough interval lines that no command ends before its progress window
// has taken a click.
std::u16string Report(int lines)
{
    std::u16string text;
    for (int i = 0; i < lines; ++i)
        text += u"  " + korvane::ToText(QString::number(i)) + u".000 >  " + korvane::ToText(QString::number(i + 1))
                + u".000      45.0     12.3\r\n";
    return text;
}

// Does `what` to the first progress window that shows, once.
class OnProgress {
public:
    explicit OnProgress(std::function<void(QProgressDialog&)> what) : what_(std::move(what))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible() && !done_) {
                    done_ = true;
                    what_(*progress);
                }
        });
        poll_.start(0);
    }
    bool Done() const { return done_; }

private:
    std::function<void(QProgressDialog&)> what_;
    QTimer poll_;
    bool done_ = false;
};

void ClickCancel(QProgressDialog& progress) { QTest::mouseClick(progress.findChild<QPushButton*>(), Qt::LeftButton); }

constexpr int kLines = 200000;

// The calculation window of kLines records, its long work shown at once.
korvane::Form_Calculate* Calculated(WindowFixture& f)
{
    f.TextEdit()->SetText(Report(kLines));
    f.Click("ComFillGrid");
    f.ClickCalculate();
    korvane::Form_Calculate* calculation = f.Calculation();
    if (calculation)
        calculation->SetLongWorkTiming(kAtOnce);
    return calculation;
}

}  // namespace

class LongCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void fillGridCancelledKeepsTheGridAndTheRecords();
    void suggestCancelledKeepsTheMarkers();
    void rebuildCancelledKeepsTheVolumeTable();
    void capacityTablesCancelledKeepTheirRows();
    void copyCancelledKeepsTheClipboard();
    void exportCancelledKeepsTheFile();
    void closingTheWindowDuringFillGridEndsIt();
    void closingTheWindowDuringACopyOrAnExportEndsIt();
};

void LongCommandsTest::fillGridCancelledKeepsTheGridAndTheRecords()
{
    WindowFixture f(SettingsBytes(16, 26));
    f.window->SetLongWorkTiming(kAtOnce);
    f.TextEdit()->SetText(Report(kLines));
    f.Click("ComFillGrid");
    QCOMPARE(f.Grid()->Rows(), kLines + 1);
    const std::u16string cut = f.Grid()->TextMatrix(7, 2);

    f.Type(1, QStringLiteral("12"));
    f.Type(2, QStringLiteral("30"));
    OnProgress cancel(ClickCancel);
    f.Click("ComFillGrid");
    QVERIFY(cancel.Done());
    QCOMPARE(f.Grid()->Rows(), kLines + 1);
    QCOMPARE(f.Grid()->TextMatrix(7, 2), cut);
    QCOMPARE(f.depthRecords.UpperBound(), std::size_t(kLines));
    QCOMPARE(f.depthRecords[7].CutVolume.ToText(), cut);
    QVERIFY(f.dialogs.messages.isEmpty());

    // Not cancelled, the same command cuts at the new ends.
    f.Click("ComFillGrid");
    QVERIFY(f.Grid()->TextMatrix(7, 2) != cut);
}

void LongCommandsTest::suggestCancelledKeepsTheMarkers()
{
    WindowFixture f(SettingsBytes(5, 30));
    f.window->SetLongWorkTiming(kAtOnce);
    f.TextEdit()->SetText(Report(kLines));
    {
        OnProgress cancel(ClickCancel);
        f.Click("ComSuggest");
        QVERIFY(cancel.Done());
    }
    QCOMPARE(f.window->ColumnEnd(1), 5);
    QCOMPARE(f.window->ColumnEnd(2), 30);
    QVERIFY(!f.window->SettingsChanged());
    f.Click("ComSuggest");
    QVERIFY(f.window->ColumnEnd(1) != 5);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void LongCommandsTest::rebuildCancelledKeepsTheVolumeTable()
{
    WindowFixture f(SettingsBytes(16, 26));
    QPointer<korvane::Form_Calculate> calculation = Calculated(f);
    QVERIFY(calculation);
    auto* volumes = calculation->findChild<korvane::Grid*>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(volumes->Rows(), kLines + 1);
    const std::u16string volume = volumes->TextMatrix(kLines, 1);

    // Fewer records, then a rebuild cancelled: the table stays as it was
    // and the window open.
    f.TextEdit()->SetText(Report(kLines / 2));
    WindowFixture::Activate(f.window);
    f.Click("ComFillGrid");
    {
        OnProgress cancel(ClickCancel);
        WindowFixture::Activate(calculation);
        QVERIFY(cancel.Done());
    }
    QVERIFY(calculation);
    QVERIFY(calculation->isVisible());
    QCOMPARE(volumes->Rows(), kLines + 1);
    QCOMPARE(volumes->TextMatrix(kLines, 1), volume);
    QVERIFY(f.dialogs.messages.isEmpty());

    WindowFixture::Activate(f.window);
    WindowFixture::Activate(calculation);
    QCOMPARE(volumes->Rows(), kLines / 2 + 1);
}

void LongCommandsTest::capacityTablesCancelledKeepTheirRows()
{
    WindowFixture f(SettingsBytes(16, 26));
    QPointer<korvane::Form_Calculate> calculation = Calculated(f);
    QVERIFY(calculation);
    auto* step = calculation->findChild<korvane::TextBox*>(QStringLiteral("TextStep"));
    auto* steps = calculation->findChild<korvane::Grid*>(QStringLiteral("GridSteps"));
    const auto type = [&](const QString& text) {
        step->selectAll();
        step->insert(text);
        QApplication::processEvents();
    };
    type(QStringLiteral("1"));
    QCOMPARE(steps->Rows(), kLines + 1);  // depths 0 to 199,999

    // A new step cancelled: the table stays as it was.
    {
        OnProgress cancel(ClickCancel);
        type(QStringLiteral("0.5"));
        QVERIFY(cancel.Done());
    }
    QCOMPARE(steps->Rows(), kLines + 1);

    // Reading the report to compare with cancelled: nothing is compared,
    // and its column ends are never asked for.
    f.dialogs.opens = {f.WriteFile(QStringLiteral("other.txt"), QString::fromStdU16String(Report(kLines)).toLatin1())};
    f.dialogs.endsAnswers = {ColumnEndsAnswer{}};
    {
        OnProgress cancel(ClickCancel);
        QTest::mouseClick(calculation->findChild<QPushButton*>(QStringLiteral("ComCompare")), Qt::LeftButton);
        QVERIFY(cancel.Done());
    }
    QVERIFY(f.dialogs.endsRequests.empty());
    QVERIFY(!calculation->findChild<QPushButton*>(QStringLiteral("ComClearComparison"))->isEnabled());
    QVERIFY(f.dialogs.messages.isEmpty());

    // Cancel is final: coming back to the window does not start the work
    // again; typing the step again does.
    WindowFixture::Activate(f.window);
    WindowFixture::Activate(calculation);
    QCOMPARE(steps->Rows(), kLines + 1);
    type(QStringLiteral("0.5"));
    QCOMPARE(steps->Rows(), 2 * kLines - 1 + 1);
}

void LongCommandsTest::copyCancelledKeepsTheClipboard()
{
    WindowFixture f(SettingsBytes(16, 26));
    f.window->SetLongWorkTiming(kAtOnce);
    f.TextEdit()->SetText(Report(kLines));
    f.Click("ComFillGrid");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    {
        OnProgress cancel(ClickCancel);
        f.Grid()->findChild<QAction*>(QStringLiteral("Copy table"))->trigger();
        QVERIFY(cancel.Done());
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    f.Grid()->findChild<QAction*>(QStringLiteral("Copy table"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')), kLines + 1);
    QVERIFY2(!QGuiApplication::clipboard()->mimeData()->hasHtml(), "no HTML table for so many cells");
}

void LongCommandsTest::exportCancelledKeepsTheFile()
{
    WindowFixture f(SettingsBytes(16, 26));
    f.window->SetLongWorkTiming(kAtOnce);
    f.TextEdit()->SetText(Report(kLines));
    f.Click("ComFillGrid");
    for (const char* name : {"records.csv", "records.xlsx"}) {
        const QString file = f.WriteFile(QLatin1String(name), "old");
        f.dialogs.saves = {korvane::SaveChoice{file, 0}};
        OnProgress cancel(ClickCancel);
        f.Click("ComExport");
        QVERIFY(cancel.Done());
        // Where the Cancel is heard only once the file is whole (a slow
        // window system), the file is new and the window says so: never a
        // silent replace.
        if (f.ReadFile(QLatin1String(name)) != QByteArray("old")) {
            QCOMPARE(f.dialogs.messages.size(), 1);
            QVERIFY2(f.dialogs.messages.takeFirst().contains(QStringLiteral("already finished")), name);
        }
    }
    QCOMPARE(QDir(f.programDir.path()).entryList(QDir::Files),
             (QStringList{"records.csv", "records.xlsx", "settings.ini"}));
    QVERIFY(f.dialogs.messages.isEmpty());
}

void LongCommandsTest::closingTheWindowDuringFillGridEndsIt()
{
    WindowFixture f(SettingsBytes(16, 26));
    f.window->SetLongWorkTiming(kAtOnce);
    f.TextEdit()->SetText(Report(kLines));
    f.ClickCalculate();  // no records: the message, and the window closes
    f.dialogs.messages.clear();
    OnProgress close([&](QProgressDialog&) { f.window->close(); });
    f.Click("ComFillGrid");
    QVERIFY(close.Done());
    QTRY_VERIFY(!f.window);
    QVERIFY(f.dialogs.messages.isEmpty());
}

void LongCommandsTest::closingTheWindowDuringACopyOrAnExportEndsIt()
{
    for (const bool exporting : {false, true}) {
        WindowFixture f(SettingsBytes(16, 26));
        f.window->SetLongWorkTiming(kAtOnce);
        f.TextEdit()->SetText(Report(kLines));
        f.Click("ComFillGrid");
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        const QString file = f.WriteFile(QStringLiteral("records.csv"), "old");
        f.dialogs.saves = {korvane::SaveChoice{file, 0}};
        OnProgress close([&](QProgressDialog&) { f.window->close(); });
        if (exporting)
            f.Click("ComExport");
        else
            f.Grid()->findChild<QAction*>(QStringLiteral("Copy table"))->trigger();
        QVERIFY(close.Done());
        QTRY_VERIFY(!f.window);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        // An export the work finished before it heard of the close is whole.
        const QByteArray written = f.ReadFile(QStringLiteral("records.csv"));
        QVERIFY(written == "old" || (written.startsWith("Initial Depth,") && written.count('\n') == kLines + 1));
        QCOMPARE(QDir(f.programDir.path()).entryList(QDir::Files), (QStringList{"records.csv", "settings.ini"}));
    }
}

QTEST_MAIN(LongCommandsTest)
#include "long_commands_test.moc"
