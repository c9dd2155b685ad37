// SPDX-License-Identifier: GPL-3.0-or-later
// A command's long work as every command runs it, so that each command is
// its own few lines: the form held, the progress window after a moment,
// the work aside, Cancel and closing heard, the result handed back on the
// window's thread.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "form.h"
#include "long_work.h"

namespace korvane {

// Told the share of the work done, from the thread the work runs on; it
// throws LongWork::Cancelled once the user has cancelled.
using AsideProgress = std::function<void(double done)>;

// Runs a command's long work: `form` held, so that closing it meanwhile
// ends the work but deletes the form only once the work is over; a
// progress window named `label` once the work has lasted a moment;
// `first(work)` on the window's thread (reading a box's text, telling its
// share with work.Progress), then `aside(what first gave, progress)` on a
// thread of its own while the windows repaint. Its result, or nothing when
// the user cancelled or the form was closed meanwhile; anything else either
// step throws is thrown here.
template <typename First, typename Aside>
auto RunLongCommand(Form& form, const QString& label, LongWork::Timing timing, First first, Aside aside)
    -> std::optional<std::invoke_result_t<Aside, std::invoke_result_t<First, LongWork&>&&, const AsideProgress&>>
{
    const Form::DeletionHold hold(form);
    LongWork work(&form, label, timing);
    try {
        auto input = first(work);
        const AsideProgress progress = [&work](double done) { work.ProgressAside(done); };
        auto result = work.RunAside([&] { return aside(std::move(input), progress); });
        if (work.WasCancelled() || form.Closed())
            return std::nullopt;
        return result;
    } catch (const LongWork::Cancelled&) {
        return std::nullopt;
    }
}

// The same without a first step on the window's thread.
template <typename Aside>
auto RunLongCommand(Form& form, const QString& label, LongWork::Timing timing, Aside aside)
{
    return RunLongCommand(
        form, label, timing, [](LongWork&) { return 0; },
        [&aside](int, const AsideProgress& progress) { return aside(progress); });
}

}  // namespace korvane
