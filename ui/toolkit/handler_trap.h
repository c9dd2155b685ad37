// SPDX-License-Identifier: GPL-3.0-or-later
// Runs an event handler so that no exception leaves it into Qt's event
// loop, which cannot carry one: a failure shows the handler's message and
// abandons the rest of the handler; what it changed before stays changed.
#pragma once

#include <QString>

#include "user_dialogs.h"

namespace korvane {

template <typename Handler>
void RunTrapped(UserDialogs& dialogs, const QString& message, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        try {
            dialogs.Message(message);
        } catch (...) {
            // Not even the message could be shown; the program goes on.
        }
    }
}

}  // namespace korvane
