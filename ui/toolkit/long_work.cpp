// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_work.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "form.h"

namespace korvane {

namespace {

constexpr int kProgressSteps = 1000;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

// While the progress window shows, the user's input reaches only it (its
// Cancel button, its close button, Escape) and a modal window shown
// meanwhile. Closing another window is not input and still closes it.
class LongWork::InputToProgressOnly : public QObject {
public:
    explicit InputToProgressOnly(QProgressDialog& progress) : progress_(&progress) { qApp->installEventFilter(this); }
    ~InputToProgressOnly() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        // A question asked meanwhile (closing a window asks whether to save)
        // is modal, and is answered as usual.
        const auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget) {
            // Input on its way to a window handle: only the progress window's passes.
            const auto* window = qobject_cast<QWindow*>(receiver);
            return window && progress_ && window != progress_->windowHandle() && window->modality() == Qt::NonModal;
        }
        return !progress_ || (widget != progress_ && !progress_->isAncestorOf(widget) && !widget->window()->isModal());
    }

private:
    QPointer<QProgressDialog> progress_;
};

LongWork::LongWork(QWidget* window, QString label, Timing timing)
    : window_(window), form_(qobject_cast<Form*>(window)), forms_(form_ ? &form_->Forms() : nullptr),
      label_(std::move(label)), timing_(timing)
{
    if (forms_)
        forms_->WorkStarted();
    sinceStart_.start();
    sinceEvents_.start();
}

LongWork::~LongWork()
{
    inputFilter_.reset();
    delete progress_;
    if (forms_)
        forms_->WorkEnded();
}

void LongWork::Progress(double done)
{
    done_ = std::clamp(done, 0.0, 1.0);
    if (sinceEvents_.elapsed() >= timing_.letEventsRunEvery.count())
        LetEventsRun();
}

void LongWork::ShowProgress()
{
    progress_ = new QProgressDialog(label_, QCoreApplication::translate("korvane", "Cancel"), 0, kProgressSteps,
                                    window_);
    QObject::connect(progress_, &QProgressDialog::canceled, progress_, [this] { cancelled_ = true; });
    progress_->setWindowTitle(QCoreApplication::applicationName());
    // Not modal: a modal window would take every window's input, closing
    // them included; the input filter keeps it to the progress window.
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(0);
    progress_->winId();
    progress_->windowHandle()->setProperty(kLongWorkProgress, true);
    progress_->show();
    inputFilter_ = std::make_unique<InputToProgressOnly>(*progress_);
}

void LongWork::LetEventsRun()
{
    // A progress window shows once the work has lasted a moment, unless it
    // is about to end: one that flashed up and went would only distract.
    const auto elapsed = static_cast<double>(sinceStart_.elapsed());
    const double rest = done_ > 0 ? elapsed * (1 - done_) / done_ : elapsed;
    const auto moment = static_cast<double>(timing_.showProgressAfter.count());
    if (!progress_ && !cancelled_ && window_ && elapsed >= moment && rest >= moment)
        ShowProgress();
    if (progress_)
        progress_->setValue(static_cast<int>(std::lround(done_ * kProgressSteps)));
    // Input that came before the progress window waits for the command to end.
    QCoreApplication::processEvents(progress_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!window_ || (form_ && form_->Closed()))
        cancelled_ = true;
    sinceEvents_.restart();
}

}  // namespace korvane
