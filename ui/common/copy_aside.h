// SPDX-License-Identifier: GPL-3.0-or-later
// Copying a grid's cells as a long command of its window: the text is made
// aside, and nothing reaches the clipboard when the copy is cancelled.
#pragma once

#include <QCoreApplication>

#include <optional>

#include "cell_copy.h"
#include "form.h"
#include "long_work.h"

namespace korvane {

inline std::optional<CopiedCells> CopyAside(Form& window, LongWork::Timing timing, const CellCopy& copy)
{
    const Form::DeletionHold hold(window);  // closing the window meanwhile ends the copy
    LongWork work(&window, QCoreApplication::translate("korvane", "Copying"), timing);
    try {
        CopiedCells copied = work.RunAside([&] { return copy.Make([&work](double done) { work.ProgressAside(done); }); });
        if (work.WasCancelled())
            return std::nullopt;
        return copied;
    } catch (const LongWork::Cancelled&) {
        return std::nullopt;
    }
}

}  // namespace korvane
