// SPDX-License-Identifier: GPL-3.0-or-later
// Long work inside a command, and the report box taking a long text a
// piece at a time.
#include <QtTest>

#include <QDialog>
#include <QLabel>
#include <QWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "form.h"
#include "long_work.h"
#include "multi_line_text_box.h"
#include "text_conversion.h"

using korvane::LongWork;
using korvane::MultiLineTextBox;
using korvane::ToQString;

namespace {

// Events run at every chance and the progress window shows at once.
constexpr LongWork::Timing kAtOnce{std::chrono::milliseconds(0), std::chrono::milliseconds(0)};

// Each line ends in a line break, so a box holding Lines(n) has n + 1 lines, the last one empty.
// The number at the end of a line makes a lost or repeated piece show up in a comparison.
std::u16string Lines(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"  -1.000 >   0.000      45.0     12.3   line " + korvane::ToText(QString::number(i)) + u"\r\n";
    return text;
}

// Searches the window's children at all depths and skips hidden dialogs, so null means that no
// progress window is visible, not that none exists.
QProgressDialog* ShownProgress(const QWidget& window)
{
    for (auto* progress : window.findChildren<QProgressDialog*>())
        if (progress->isVisible())
            return progress;
    return nullptr;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared here. The class has no fields:
// each test builds its own windows and work, so nothing carries over from one to the next.
class LongWorkTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowsRunWhileTheWorkGoesOn();
    void progressShowsOnlyOnceTheWorkHasLasted();
    void progressDoesNotFlashUpAtTheEnd();
    void workAsideGivesItsResultOrItsFault();
    void closingTheProgressWindowCancelsTheWork();
    void cancelStopsTheWorkAside();
    void onlyTheProgressWindowTakesInput();
    void closingTheCommandsWindowCancelsTheWork();
    void activationAfterTheWorkRunsOnce();
    void aClosedFormGoesWithItsCollection();
    void aLongTextGoesInPieceByPiece();
    void aTextLeftOffAfterAPieceEndsInAWholeLine();
};

// The inner block sets the lifetime of the work, so that the last check can look at the window
// after the work is destroyed.
void LongWorkTest::theWindowsRunWhileTheWorkGoesOn()
{
    QWidget window;
    window.show();
    bool timerRan = false;
    {
        LongWork work(&window, QStringLiteral("Opening report.txt"), kAtOnce);
        // A zero timer fires only when events are processed. Nothing between here and the check
        // does that except Progress, so timerRan shows that Progress itself let the events run.
        QTimer::singleShot(0, [&] { timerRan = true; });
        work.Progress(0.25);
        QVERIFY(timerRan);
        QProgressDialog* progress = ShownProgress(window);
        QVERIFY(progress);
        QCOMPARE(progress->labelText(), QStringLiteral("Opening report.txt"));
        // The share from 0 to 1 is shown in thousandths: 0.25 gives 250 and 1.0 gives 1000.
        QCOMPARE(progress->value(), 250);
        QVERIFY2(progress->findChild<QPushButton*>(), "a Cancel button");
        QVERIFY2(!progress->isModal(), "closing another window still reaches it");
        // By default a QProgressDialog resets and hides itself on reaching its maximum. Here the
        // window has to stay until the work is destroyed, even when the share is 1.0.
        work.Progress(1.0);
        QCOMPARE(progress->value(), 1000);
        QVERIFY2(progress->isVisible(), "shown until the work is over");
    }
    // This search finds hidden dialogs too, so an empty list means the progress window was deleted
    // and not just hidden.
    QVERIFY2(window.findChildren<QProgressDialog*>().isEmpty(), "the progress window goes with the work");
}

void LongWorkTest::progressShowsOnlyOnceTheWorkHasLasted()
{
    QWidget window;
    window.show();
    // The two timings are independent: with the first at zero events run at once, while the
    // second, an hour, keeps the progress window away.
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
        // Waiting 60 ms passes the 40 ms limit in both halves, so what differs is the share done.
        // At a steady pace 0.99 after 60 ms leaves less than 1 ms, while 0.1 after 60 ms leaves
        // about 540 ms.
        LongWork work(&window, QStringLiteral("Opening"), kAfter40ms);
        QTest::qWait(60);
        work.Progress(0.99);
        QVERIFY2(!ShownProgress(window), "work about to end shows no progress window");
    }
    // A new work starts its own count of time, hence the second wait. The first one is gone by now
    // with its block.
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
    // RunAside blocks this caller until the result is there, yet has to run this thread's events
    // meanwhile, or the timer could not set the flag.
    const int result = work.RunAside([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!released && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        // If the events never ran, the loop ends after 30 seconds and gives -1, so the test fails
        // instead of hanging.
        return released ? 42 : -1;
    });
    QCOMPARE(result, 42);

    // Progress told from the work aside is shown while it runs.
    int shown = -1;
    // These flags pass between the two threads and so are atomic. The plain int is touched on this
    // thread alone, by the timer and by the check after RunAside has returned.
    std::atomic<bool> told = false, seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the work has told its share the window may still show an earlier value, so the
        // poll waits for the flag before it reads.
        if (const QProgressDialog* progress = ShownProgress(window); progress && told) {
            shown = progress->value();
            seen = shown == 500;
        }
    });
    poll.start(1);
    window.show();
    // The work stays alive until the poll has seen 500, the 0.5 in thousandths. Returning sooner
    // could end the wait before a timer had a chance to look.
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
        // The return type is spelled out because a lambda that only throws would otherwise be
        // taken to return void.
        work.RunAside([]() -> int { throw std::runtime_error("unreadable"); });
    } catch (const std::runtime_error& fault) {
        thrown = QByteArray(fault.what()) == "unreadable";
    }
    // The exception is thrown inside the work and caught here around RunAside, with its type and
    // its text intact.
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
    // Closing the window counts as Cancel, and at once: WasCancelled is asked with no Progress in
    // between.
    progress->close();
    QVERIFY(work.WasCancelled());
    // The work aside hears of it at its next progress, and stops there.
    bool stopped = false;
    try {
        // The work was cancelled before this call. ProgressAside throws Cancelled within the work,
        // and RunAside hands it on to the caller, so the return is not reached.
        work.RunAside([&] {
            work.ProgressAside(0.5);
            return 0;
        });
    } catch (const LongWork::Cancelled&) {
        stopped = true;
    }
    QVERIFY(stopped);
}

void LongWorkTest::cancelStopsTheWorkAside()
{
    QWidget window;
    window.show();
    LongWork work(&window, QStringLiteral("Working"), kAtOnce);
    std::atomic<bool> clicked = false;
    QTimer click;
    // The progress window appears only while RunAside is running, when this function cannot go on.
    // A timer on the same thread therefore looks for it and clicks its button a single time.
    QObject::connect(&click, &QTimer::timeout, [&] {
        if (QProgressDialog* progress = ShownProgress(window); progress && !clicked) {
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            clicked = true;
        }
    });
    click.start(1);
    bool stopped = false;
    try {
        work.RunAside([&] {
            // Goes on until it hears of the click.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // The loop has no test for the cancel. It is left by the exception that ProgressAside
            // throws after the click; should none come, it ends after 30 seconds and stopped
            // remains false.
            while (std::chrono::steady_clock::now() < giveUp)
                work.ProgressAside(0.5);
            return 0;
        });
    } catch (const LongWork::Cancelled&) {
        stopped = true;
    }
    QVERIFY(clicked);
    QVERIFY(stopped);
    // The cancelled state outlasts the exception, so a command can still ask for it after
    // catching.
    QVERIFY(work.WasCancelled());
}

void LongWorkTest::onlyTheProgressWindowTakesInput()
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Fill Grid"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    {
        LongWork work(&window, QStringLiteral("Working"), kAtOnce);
        work.Progress(0.1);
        QVERIFY(ShownProgress(window));
        // Both ways of pressing the button are tried while the work is alive, the mouse and the
        // space key, and neither may reach it.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(clicks, 0);

        // A question asked meanwhile is answered as usual.
        QDialog question(&window);
        auto* yes = new QPushButton(QStringLiteral("Yes"), &question);
        QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
        // exec() does not return until the dialog is closed, so the click is queued beforehand and
        // arrives from the dialog's own event loop.
        QTimer::singleShot(0, [&] { QTest::mouseClick(yes, Qt::LeftButton); });
        QCOMPARE(question.exec(), int(QDialog::Accepted));
    }
    // The same click counts again once the work is destroyed. The total of 1 also shows that the
    // earlier input was dropped and not merely held back.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void LongWorkTest::closingTheCommandsWindowCancelsTheWork()
{
    korvane::FormCollection forms;
    // The QPointer turns null when the form is deleted, which is how the last check sees the
    // deletion.
    QPointer<korvane::Form> form = new korvane::Form(forms, 3000, 2000);
    form->Show();
    {
        // The hold is declared before the work and so is destroyed after it. The form, which is
        // the work's parent window, thus outlives the work even though it is closed half-way.
        const korvane::Form::DeletionHold hold(*form);
        LongWork work(form, QStringLiteral("Working"), kAtOnce);
        work.Progress(0.1);
        QVERIFY(!work.WasCancelled());
        form->close();
        work.Progress(0.2);
        QVERIFY(work.WasCancelled());
    }
    // The deletion comes through the event loop, so the check keeps running events until the
    // pointer is null or time runs out.
    QTRY_VERIFY2(!form, "deleted once the command let go of it");
}

// A form closed but not yet deleted when its collection goes (as a
// window closed by its own message just before the program ends) is
// deleted with it, never later against a list that is gone.
void LongWorkTest::aClosedFormGoesWithItsCollection()
{
    // Declared outside the block, the pointers outlive the collection and can tell afterwards
    // whether the forms are gone.
    QPointer<korvane::Form> closed, open;
    {
        korvane::FormCollection forms;
        closed = new korvane::Form(forms, 3000, 2000);
        open = new korvane::Form(forms, 3000, 2000);
        closed->Show();
        open->Show();
        // Unload takes the form out of the count at once, 2 becoming 1, while the object itself
        // still exists.
        closed->Unload();
        QCOMPARE(forms.Count(), 1);
        QVERIFY2(closed, "its deletion waits for the event loop");
    }
    // No events have run since the block ended, so both forms, the unloaded one and the open one,
    // were deleted by the end of the collection itself.
    QVERIFY(!closed);
    QVERIFY(!open);
    // Runs what may still be queued: a second deletion of the closed form would strike here.
    QApplication::processEvents();
}

namespace {

// A form that counts its activations and, at the first, runs long work
// whose progress window takes the focus and gives it back at the end.
class WorkingForm : public korvane::Form {
public:
    using Form::Form;
    int activations = 0;
    bool work = false;

protected:
    void Form_Activate() override
    {
        ++activations;
        if (!work)
            return;
        LongWork longWork(this, QStringLiteral("Working"), kAtOnce);
        longWork.Progress(0.1);
        QTest::qWait(50);
        longWork.Progress(0.5);
    }
};

}  // namespace

void LongWorkTest::activationAfterTheWorkRunsOnce()
{
    korvane::FormCollection forms;
    auto* first = new WorkingForm(forms, 3000, 2000);
    auto* second = new WorkingForm(forms, 3000, 2000);
    first->Show();
    second->Show();
    QTRY_COMPARE(second->activations, 1);

    // The focus as the window system moves it: to the progress window of
    // the second form's command, back to that form, to the first form and back.
    auto* progress = new QDialog(second);
    // Asking for winId() creates the native window. Without it windowHandle() would be null in the
    // lines below.
    progress->winId();
    progress->windowHandle()->setTransientParent(second->windowHandle());
    // This plain QDialog stands for a progress window through the property on its QWindow, not
    // through its class.
    progress->windowHandle()->setProperty(korvane::kLongWorkProgress, true);
    // Emits the focus signal by hand and sends the activation directly. Both take effect before
    // the call returns, so the counts can be compared straight away. A null form means that the
    // focus moves without any form being activated.
    const auto focusAndActivate = [](QWindow* focus, QWidget* form) {
        emit qGuiApp->focusWindowChanged(focus);
        if (form) {
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(form, &activate);
        }
    };
    focusAndActivate(progress->windowHandle(), nullptr);
    focusAndActivate(nullptr, nullptr);
    focusAndActivate(second->windowHandle(), second);
    QCOMPARE(second->activations, 1);  // back from its own progress: no new activation
    // The way through the first form is what makes the difference: the second form then counts a
    // new activation, from 1 to 2.
    focusAndActivate(first->windowHandle(), first);
    focusAndActivate(second->windowHandle(), second);
    QCOMPARE(second->activations, 2);  // coming from another window is one

    // A form made active while another's work runs is activated once it ends.
    const int firstActivations = first->activations;
    {
        LongWork work(second, QStringLiteral("Working"), kAtOnce);
        work.Progress(0.5);
        QApplication::setActiveWindow(first);
        work.Progress(0.6);
        // The first form is active by now, but its count must not move while the work of the
        // second is alive.
        QCOMPARE(first->activations, firstActivations);
    }
    QVERIFY(first->isActiveWindow());
    QTRY_COMPARE(first->activations, firstActivations + 1);
    // The forms are deleted while their collection still exists. The dialog made above is a child
    // of the second form and goes with it.
    delete first;
    delete second;
}

void LongWorkTest::aLongTextGoesInPieceByPiece()
{
    MultiLineTextBox box(nullptr);
    // The box starts with a text and an undo history, so that the checks below can tell that both
    // were replaced.
    box.SetText(u"old text\r\n");
    box.insertPlainText(QStringLiteral("typed"));
    QVERIFY(box.document()->isUndoAvailable());

    const std::u16string text = Lines(50000);
    std::vector<double> shares;
    // The box reports the share done after a piece, and the answer true lets it go on; the next
    // test answers false.
    box.SetText(text, [&](double done) {
        shares.push_back(done);
        return true;
    });
    QCOMPARE(ToQString(box.Text()), ToQString(text));
    // There are 50000 line breaks, and the empty line after the last one makes 50001.
    QCOMPARE(box.document()->lineCount(), 50001);
    QVERIFY2(shares.size() > 1, "more than one piece");
    QVERIFY(std::is_sorted(shares.begin(), shares.end()));
    QCOMPARE(shares.back(), 1.0);
    QVERIFY2(!box.document()->isUndoAvailable(), "the old text's history is gone");
    // Although the text went in piece by piece, the cursor ends up at the start and not where the
    // last piece was added.
    QCOMPARE(box.textCursor().position(), 0);

    // Typing afterwards can be undone again.
    box.insertPlainText(QStringLiteral("x"));
    QVERIFY(box.document()->isUndoAvailable());
}

void LongWorkTest::aTextLeftOffAfterAPieceEndsInAWholeLine()
{
    MultiLineTextBox box(nullptr);
    const std::u16string text = Lines(50000);
    // Refusing at the first report leaves what has gone in so far. The box is neither emptied nor
    // filled to the end.
    box.SetText(text, [](double) { return false; });
    const std::u16string kept = box.Text();
    QVERIFY(!kept.empty());
    QVERIFY(kept.size() < text.size());
    // What was kept has to match the text from its first character, with nothing missing or
    // changed.
    QVERIFY2(text.compare(0, kept.size(), kept) == 0, "the start of the text");
    QVERIFY2(kept.ends_with(u"\r\n"), "whole lines");
}

QTEST_MAIN(LongWorkTest)
#include "long_work_test.moc"
