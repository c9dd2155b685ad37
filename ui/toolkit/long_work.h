// SPDX-License-Identifier: GPL-3.0-or-later
// Work inside a command that may take seconds, such as opening a large
// report. The windows keep repainting while it runs, and a progress window
// with the command's name and a Cancel button shows once it has lasted a
// moment and is not about to end. Until then what the user types or clicks
// waits for the command to end; once the progress window shows, only it
// takes input, so no other command starts in the middle of this one.
// Cancel, closing the progress window or closing the command's window asks
// the work to stop; the command decides what that leaves.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <system_error>
#include <type_traits>

#include "work_threads.h"

namespace korvane {

class Form;
class FormCollection;

// The property that marks the window handle of a progress window.
inline constexpr char kLongWorkProgress[] = "korvaneLongWorkProgress";

class LongWork {
public:
    struct Timing {
        std::chrono::milliseconds letEventsRunEvery{50};
        std::chrono::milliseconds showProgressAfter{400};
    };

    LongWork(QWidget* window, QString label, Timing timing);
    LongWork(QWidget* window, QString label) : LongWork(window, std::move(label), Timing{}) {}
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Thrown by work that stops because it was cancelled.
    struct Cancelled {};

    // The share of the work done so far, 0 to 1.
    void Progress(double done);
    // The same from the work running aside, on its own thread; shown the
    // next time the windows repaint. Throws Cancelled once the user has
    // cancelled, so the work aside ends there.
    void ProgressAside(double done)
    {
        asideDone_ = done;
        if (cancelled_)
            throw Cancelled{};
    }
    // The user cancelled the work, or closed its window.
    bool WasCancelled() const { return cancelled_; }

    // Runs `work` on a thread of its own, the windows repainting meanwhile,
    // and gives its result or throws what it threw. When no thread can be
    // started, the work runs here.
    template <typename Work>
    std::invoke_result_t<Work> RunAside(Work work)
    {
        std::future<std::invoke_result_t<Work>> result = StartAside(work);
        while (result.wait_for(timing_.letEventsRunEvery) == std::future_status::timeout) {
            done_ = std::clamp(std::max(done_, asideDone_.load()), 0.0, 1.0);
            LetEventsRun();
        }
        return result.get();
    }

private:
    class InputToProgressOnly;

    void LetEventsRun();
    void ShowProgress();

    QPointer<QWidget> window_;
    QPointer<Form> form_;  // the window as a form, when it is one
    FormCollection* forms_;
    QString label_;
    Timing timing_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceEvents_;
    double done_ = 0;
    std::atomic<double> asideDone_ = 0;
    std::atomic<bool> cancelled_ = false;
    QPointer<QProgressDialog> progress_;
    std::unique_ptr<InputToProgressOnly> inputFilter_;
};

}  // namespace korvane
