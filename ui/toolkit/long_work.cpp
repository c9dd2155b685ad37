// SPDX-License-Identifier: GPL-3.0-or-later
#include "long_work.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

constexpr int kProgressSteps = 1000;

}  // namespace

LongWork::LongWork(QWidget* window, QString label, Timing timing)
    : window_(window), label_(std::move(label)), timing_(timing)
{
    sinceStart_.start();
    sinceEvents_.start();
}

LongWork::~LongWork() { delete progress_; }

void LongWork::Progress(double done)
{
    done_ = std::clamp(done, 0.0, 1.0);
    if (sinceEvents_.elapsed() >= timing_.letEventsRunEvery.count())
        LetEventsRun();
}

void LongWork::LetEventsRun()
{
    // A progress window shows once the work has lasted a moment, unless it
    // is about to end: one that flashed up and went would only distract.
    const auto elapsed = static_cast<double>(sinceStart_.elapsed());
    const double rest = done_ > 0 ? elapsed * (1 - done_) / done_ : elapsed;
    const auto moment = static_cast<double>(timing_.showProgressAfter.count());
    if (!progress_ && elapsed >= moment && rest >= moment) {
        // No Cancel button: what the user clicks waits until the work is
        // over, and a button that answered only then would mislead. Closing
        // the progress window reaches it meanwhile, and cancels.
        progress_ = new QProgressDialog(label_, QString(), 0, kProgressSteps, window_);
        QObject::connect(progress_, &QProgressDialog::canceled, progress_, [this] { cancelled_ = true; });
        progress_->setWindowTitle(QCoreApplication::applicationName());
        progress_->setWindowModality(Qt::NonModal);  // a modal one would take input while it runs
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->show();
    }
    if (progress_)
        progress_->setValue(static_cast<int>(std::lround(done_ * kProgressSteps)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

}  // namespace korvane
