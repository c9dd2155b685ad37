// SPDX-License-Identifier: GPL-3.0-or-later
// Long work inside a command, and the report box taking a long text a
// piece at a time.
#include <QtTest>

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "long_work.h"
#include "multi_line_text_box.h"
#include "text_conversion.h"

using korvane::LongWork;
using korvane::MultiLineTextBox;
using korvane::ToQString;

namespace {

// Events run at every chance and the progress window shows at once.
constexpr LongWork::Timing kAtOnce{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

std::u16string Lines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"  -1.000 >   0.000      45.0     12.3   line " + korvane::ToText(QString::number(i)) + u"\r\n";
    return text;
}

QProgressDialog* ShownProgress(const QWidget& window)
{
    for (auto* progress : window.findChildren<QProgressDialog*>())
        if (progress->isVisible())
            return progress;
    return nullptr;
}

}  // namespace

class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowsRunWhileTheWorkGoesOn();
    void progressShowsOnlyOnceTheWorkHasLasted();
    void progressDoesNotFlashUpAtTheEnd();
    void workAsideGivesItsResultOrItsFault();
    void closingTheProgressWindowCancelsTheWork();
    void aLongTextGoesInPieceByPiece();
    void aTextLeftOffAfterAPieceEndsInAWholeLine();
};

void LongWorkTest::theWindowsRunWhileTheWorkGoesOn()
{
    QWidget window;
    window.show();
    bool timerRan = false;
    {
        LongWork work(&window, QStringLiteral("Opening report.txt"), kAtOnce);
        QTimer::singleShot(0, [&] { timerRan = true; });
        work.Progress(0.25);
        QVERIFY(timerRan);
        QProgressDialog* progress = ShownProgress(window);
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QStringLiteral("Opening report.txt"));
        QCOMPARE(progress->value(), 250);
        QVERIFY2(!progress->findChild<QPushButton*>(), "the work cannot be cancelled halfway");
        QVERIFY(!progress->isModal());
        work.Progress(1.0);
        QCOMPARE(progress->value(), 1000);
        QVERIFY2(progress->isVisible(), "shown until the work is over");
    }
    QVERIFY2(window.findChildren<QProgressDialog*>().isEmpty(), "the progress window goes with the work");
}

void LongWorkTest::progressShowsOnlyOnceTheWorkHasLasted()
{
    QWidget window;
    window.show();
    LongWork work(&window, QStringLiteral("Opening"), {std::chrono::milliseconds(0), std::chrono::hours(1)});
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    work.Progress(0.5);
    QVERIFY(timerRan);
    QVERIFY2(!ShownProgress(window), "short work shows no progress window");
}

void LongWorkTest::progressDoesNotFlashUpAtTheEnd()
{
    QWidget window;
    window.show();
    constexpr LongWork::Timing kAfter40ms{std::chrono::milliseconds(0), std::chrono::milliseconds(40)};
    {
        LongWork work(&window, QStringLiteral("Opening"), kAfter40ms);
        QTest::qWait(60);
        work.Progress(0.99);
        QVERIFY2(!ShownProgress(window), "work about to end shows no progress window");
    }
    LongWork work(&window, QStringLiteral("Opening"), kAfter40ms);
    QTest::qWait(60);
    work.Progress(0.1);
    QVERIFY2(ShownProgress(window), "work with much left shows it");
}

void LongWorkTest::workAsideGivesItsResultOrItsFault()
{
    QWidget window;
    LongWork work(&window, QStringLiteral("Working"), kAtOnce);

    // The work waits for a timer of this thread: it only finishes when
    // events run while it is waited for.
    std::atomic<bool> released = false;
    QTimer::singleShot(0, [&] { released = true; });
    const int result = work.RunAside([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!released && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        return released ? 42 : -1;
    });
    QCOMPARE(result, 42);

    // Progress told from the work aside is shown while it runs.
    int shown = -1;
    std::atomic<bool> told = false, seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (const QProgressDialog* progress = ShownProgress(window); progress && told) {
            shown = progress->value();
            seen = shown == 500;
        }
    });
    poll.start(1);
    window.show();
    work.RunAside([&] {
        work.ProgressAside(0.5);
        told = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!seen && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        return 0;
    });
    QCOMPARE(shown, 500);

    bool thrown = false;
    try {
        work.RunAside([]() -> int { throw std::runtime_error("unreadable"); });
    } catch (const std::runtime_error& fault) {
        thrown = QByteArray(fault.what()) == "unreadable";
    }
    QVERIFY2(thrown, "the work's fault reaches the caller");
}

void LongWorkTest::closingTheProgressWindowCancelsTheWork()
{
    QWidget window;
    window.show();
    LongWork work(&window, QStringLiteral("Working"), kAtOnce);
    work.Progress(0.1);
    QVERIFY(!work.WasCancelled());
    QProgressDialog* progress = ShownProgress(window);
    QVERIFY(progress);
    progress->close();
    QVERIFY(work.WasCancelled());
    // The work aside hears of it at its next progress, and stops there.
    bool stopped = false;
    try {
        work.RunAside([&] {
            work.ProgressAside(0.5);
            return 0;
        });
    } catch (const LongWork::Cancelled&) {
        stopped = true;
    }
    QVERIFY(stopped);
}

void LongWorkTest::aLongTextGoesInPieceByPiece()
{
    MultiLineTextBox box(nullptr);
    box.SetText(u"old text\r\n");
    box.insertPlainText(QStringLiteral("typed"));
    QVERIFY(box.document()->isUndoAvailable());

    const std::u16string text = Lines(50000);
    std::vector<double> shares;
    box.SetText(text, [&](double done) {
        shares.push_back(done);
        return true;
    });
    QCOMPARE(ToQString(box.Text()), ToQString(text));
    QCOMPARE(box.document()->lineCount(), 50001);
    QVERIFY2(shares.size() > 1, "more than one piece");
    QVERIFY(std::is_sorted(shares.begin(), shares.end()));
    QCOMPARE(shares.back(), 1.0);
    QVERIFY2(!box.document()->isUndoAvailable(), "the old text's history is gone");
    QCOMPARE(box.textCursor().position(), 0);

    // Typing afterwards can be undone again.
    box.insertPlainText(QStringLiteral("x"));
    QVERIFY(box.document()->isUndoAvailable());
}

void LongWorkTest::aTextLeftOffAfterAPieceEndsInAWholeLine()
{
    MultiLineTextBox box(nullptr);
    const std::u16string text = Lines(50000);
    box.SetText(text, [](double) { return false; });
    const std::u16string kept = box.Text();
    QVERIFY(!kept.empty());
    QVERIFY(kept.size() < text.size());
    QVERIFY2(text.compare(0, kept.size(), kept) == 0, "the start of the text");
    QVERIFY2(kept.ends_with(u"\r\n"), "whole lines");
}

QTEST_MAIN(LongWorkTest)
#include "long_work_test.moc"
